// The errors the Word and Excel stand-ins raise, with the numbers their object models give
// (ZkError, source "Word" or "Excel").
#pragma once

#include <cstdint>
#include <string>

namespace zk::office {

// Word's.
inline constexpr int32_t kErrNoSuchMember = 5941;  // "The requested member of the collection does not exist."
inline constexpr int32_t kErrNotAvailable = 4605;  // "This method or property is not available ..."
inline constexpr int32_t kWordErrBadArgument = 5;
inline constexpr int32_t kErrMergedRows = 5991;  // a table with vertically merged cells has no rows
// Excel's.
inline constexpr int32_t kErrTypeMismatch = 13, kExcelErrBadArgument = 1004;

[[noreturn]] void ThrowWordError(int32_t number, const std::string& description);
[[noreturn]] void ThrowExcelError(int32_t number, const std::string& description);

}  // namespace zk::office
