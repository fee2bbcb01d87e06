/*
 * Builds the error numbers, sources and texts of the general modules. Windows codes map into
 * object-error numbers offset by 29000 and back again, and RaiseModuleError gives each module's
 * own numbers their form.
 */
#include "addins/general/m_errors.h"

#include "platform/last_error.h"

namespace zk::general {

namespace MErrors {

namespace {
constexpr int32_t kWindowsErrorOffset = 29000;
}

int32_t ObjectErrorNumber(int32_t n) { return n | kObjectErrorBase; }

int32_t LowWord(int32_t n) { return n & 0xFFFF; }

int32_t NumberFromWindowsError(int32_t code) {
  // The sum is done unsigned because the object-error base is negative as an int32_t; code 5 gives
  // 0x80040005 + 29000, whose low word is 29005.
  return static_cast<int32_t>(static_cast<uint32_t>(code | kObjectErrorBase) +
                              static_cast<uint32_t>(kWindowsErrorOffset));
}

// The round trip holds for codes up to 36535, for which 29000 + code still fits in the low 16
// bits.
int32_t WindowsErrorFromNumber(int32_t n) { return (n & 0xFFFF) - kWindowsErrorOffset; }

std::string WindowsMessage(int32_t code) {
  switch (code) {
    case 2:
      return "The system cannot find the file specified.";
    case 3:
      return "The system cannot find the path specified.";
    case 5:
      return "Access is denied.";
    case 80:
      return "The file exists.";
    case 87:
      return "The parameter is incorrect.";
    case 123:
      return "The filename, directory name, or volume label syntax is incorrect.";
    case 161:
      return "The specified path is invalid.";
    case 206:
      return "The filename or extension is too long.";
    case 267:
      return "The directory name is invalid.";
    default:
      // Any other code has no text here, so its error carries an empty description.
      return {};
  }
}

std::string MessageOfNumber(int32_t n) { return WindowsMessage(WindowsErrorFromNumber(n)); }

std::string LastDllErrorMessage() { return WindowsMessage(static_cast<int32_t>(platform::GetLastError())); }

void RaiseWindowsError(std::string_view file, int32_t code) {
  const int32_t number = static_cast<int32_t>(static_cast<uint32_t>(kObjectErrorBase) +
                                              static_cast<uint32_t>(kWindowsErrorOffset) +
                                              static_cast<uint32_t>(code));
  throw ZkError(number, std::string(file) + ".Windows", WindowsMessage(code));
}

void CheckLastDllError(std::string_view file, int32_t code) {
  if (code != 0) RaiseWindowsError(file, code);
}

}  // namespace MErrors

void RaiseModuleError(std::string_view file, std::string_view module, int32_t number,
                      std::string description) {
  // The description is dropped for these numbers; a module number such as 13581 instead becomes
  // 0x8004350D.
  if (number <= 1000) throw ZkError(number, std::string(file) + ".VBError", "");
  throw ZkError(MErrors::ObjectErrorNumber(number), std::string(file) + "." + std::string(module),
                std::move(description));
}

}  // namespace zk::general
