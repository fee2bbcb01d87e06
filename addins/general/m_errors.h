// MErrors: error numbers of the general modules and Windows error numbers.
//
// The general modules (this file, m_debug, m_random, c_stack, c_sort_helper, m_sort, m_utility)
// are built into the Word add-in and the Excel add-in alike.  Every error they raise names the
// add-in's file name in its source ("ZK2004W.SortHelper"), so the objects that raise errors are
// given that name when they are made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"

namespace zk::general {

inline constexpr std::string_view kWordAddInFile = "ZK2004W";
inline constexpr std::string_view kExcelAddInFile = "ZK2004E";

namespace MErrors {

// n Or &H80040000: the number as an object error.
int32_t ObjectErrorNumber(int32_t n);
// n And &HFFFF.
int32_t LowWord(int32_t n);
// (code Or &H80040000) + 29000, and back: (n And &HFFFF) - 29000.
int32_t NumberFromWindowsError(int32_t code);
int32_t WindowsErrorFromNumber(int32_t n);
// The system's text for a Windows error code, empty when it has none.  This platform knows the
// texts of the codes the modules raise.
std::string WindowsMessage(int32_t code);
std::string MessageOfNumber(int32_t n);
// WindowsMessage of the last error of a system call (the platform's GetLastError).
std::string LastDllErrorMessage();
// Raises &H80040000 + 29000 + code, source "<file>.Windows", the code's message.
[[noreturn]] void RaiseWindowsError(std::string_view file, int32_t code);
// RaiseWindowsError when code is not 0.
void CheckLastDllError(std::string_view file, int32_t code);

}  // namespace MErrors

// How each module raises its own errors: a number up to 1000 unchanged, with the source
// "<file>.VBError" and no description; a larger one as an object error, with the source
// "<file>.<module>" and the given description.
[[noreturn]] void RaiseModuleError(std::string_view file, std::string_view module, int32_t number,
                                   std::string description = {});

}  // namespace zk::general
