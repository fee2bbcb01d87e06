/*
 * Throws ZkError with the given number and description, source "Word" or "Excel"; neither function
 * returns.
 */
#include "office/errors.h"

#include "base/error.h"

namespace zk::office {

void ThrowWordError(int32_t number, const std::string& description) { throw ZkError(number, "Word", description); }
void ThrowExcelError(int32_t number, const std::string& description) { throw ZkError(number, "Excel", description); }

}  // namespace zk::office
