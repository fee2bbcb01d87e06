// What a layout types, as data: an ordered list of actions run by one executor.
#pragma once

#include <cstdint>

namespace zk::engine {

enum class Act {
  None,     // end of the list
  Script,   // the Alt+Ctrl tap "%(^)"
  Release,  // a synthesised key-up of the modifier `value` (16, 17, 18)
  Literal,  // the dispatcher's nested literal entry with the code `value`
  Char,     // one character
  Paste,    // a numeral through the clipboard (Ctrl released first)
  Tens,     // the tens numeral after Ctrl+0
  Clip,     // one character through the clipboard (no modifier released)
};

struct Action {
  Act act;
  int32_t value;
};

}  // namespace zk::engine
