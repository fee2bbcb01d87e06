// The last error of a system call (GetLastError, SetLastError): one value per thread, set by
// the platform's calls that fail and read by the code that reports them.
#pragma once

#include <cstdint>

#include "base/export.h"

namespace zk::platform {

inline constexpr uint32_t ERROR_SUCCESS = 0, ERROR_FILE_NOT_FOUND = 2, ERROR_PATH_NOT_FOUND = 3,
                          ERROR_ACCESS_DENIED = 5, ERROR_FILE_EXISTS = 80, ERROR_INVALID_PARAMETER = 87,
                          ERROR_INVALID_NAME = 123, ERROR_BAD_PATHNAME = 161, ERROR_DIRECTORY = 267;

ZK_HOST_API uint32_t GetLastError();
ZK_HOST_API void SetLastError(uint32_t code);

}  // namespace zk::platform
