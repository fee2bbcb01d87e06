// The errors the Word and Excel stand-ins raise, with the numbers their object models give
// (ZkError, source "Word" or "Excel").
#pragma once

#include <cstdint>
#include <string>

namespace zk::office {

[[noreturn]] void ThrowWordError(int32_t number, const std::string& description);
[[noreturn]] void ThrowExcelError(int32_t number, const std::string& description);

}  // namespace zk::office

namespace zk::office::word {
inline constexpr int32_t kErrNoSuchMember = 5941;  // "The requested member of the collection does not exist."
inline constexpr int32_t kErrNotAvailable = 4605;  // "This method or property is not available ..."
inline constexpr int32_t kErrBadArgument = 5;
}  // namespace zk::office::word

namespace zk::office::excel {
inline constexpr int32_t kErrTypeMismatch = 13, kErrBadArgument = 1004;
}  // namespace zk::office::excel
