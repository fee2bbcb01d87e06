// The send-keys notation in which the system types: "^" Ctrl, "%" Alt, "+" Shift before a
// key or a parenthesised group, "{BS}", "{F9}", "{LEFT}", "{NUMLOCK}" and the other key names
// in braces (the table CSendKeys reads too, key_names.h; and F1 to F24),
// "{{}" and "{}}" for the braces themselves, Chr(8) as Backspace.  A modifier with nothing
// after it (end of the script or of a group) is a tap of that modifier.  Any other
// character is typed as itself: by its key on the US layout (upper case and shifted
// characters with Shift), or as Unicode input when no key types it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace zk::platform {

struct ScriptEvent {
  enum class Kind { KeyDown, KeyUp, Char };
  Kind kind = Kind::KeyDown;
  uint16_t vk = 0;
  char16_t ch = 0;
  bool operator==(const ScriptEvent&) const = default;
};

class KeyScriptError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// How deep modifiers and parenthesised groups may nest ("^(+(a))" is three deep).
inline constexpr size_t kMaxKeyScriptNesting = 200;

// The key-downs, key-ups and Unicode characters a script types, in order.
// Throws KeyScriptError for an unbalanced group or brace, an unknown key name, or nesting
// deeper than kMaxKeyScriptNesting.
std::vector<ScriptEvent> ParseKeyScript(std::u16string_view script);

}  // namespace zk::platform
