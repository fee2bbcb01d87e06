/*
 * Keeps the last error code in a per-thread variable that starts at ERROR_SUCCESS.
 */
#include "platform/last_error.h"

namespace zk::platform {

namespace {
thread_local uint32_t lastError = ERROR_SUCCESS;
}

uint32_t GetLastError() { return lastError; }
void SetLastError(uint32_t code) { lastError = code; }

}  // namespace zk::platform
