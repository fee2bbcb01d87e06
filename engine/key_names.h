// Keys by readable name, as the data files write them: a key by what it types unshifted ("A",
// "1", ";", "`"), or Shift, Ctrl, Alt, F1 to F12, CapsLock, NumLock, ScrollLock, OEM8 (the extra
// OEM key, 223); a combination with its modifiers first ("Shift+Ctrl+K", "Ctrl+Alt").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zk::engine {

struct KeyCombination {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  uint16_t vk = 0;
};

// The virtual key of one key name; none for a name that names no key.
std::optional<uint16_t> KeyByName(std::string_view name);

// A key with its modifiers ("Shift+'"); none for anything else, a modifier named twice
// included.
std::optional<KeyCombination> KeyCombinationByName(std::string_view name);

// The hook control's value of a combination (virtual key plus the modifier flags).
int32_t HookKeyOf(const KeyCombination& key);

}  // namespace zk::engine
