// Typing codes: the number the key coding gives one keystroke and the layouts read.  A key's
// own code is its scan code; Shift and Ctrl add an offset to it.
#pragma once

#include <cstdint>

namespace zk::engine {

// The code of one keystroke as a layout receives it.
using TypingCode = int32_t;

inline constexpr int32_t ShiftKeyOffset = 5300;
inline constexpr int32_t CtrlKeyOffset = 500;

// Whether a typing code is one of the vowel codes (the Alpas vowel keys and the labialisation
// codes that stand for vowels).
constexpr bool IsVowelCodeAlpas(int32_t code) {
  switch (code) {
    case 18: case 22: case 23: case 24: case 30: case 47:
    case 1471: case 1473: case 1475: case 1476:
      return true;
    default:
      return false;
  }
}

}  // namespace zk::engine
