/*
 * Parses the data files' key names into virtual keys. KeyByName reads a single character, an F
 * key, or a name from a fixed list. KeyCombinationByName strips Shift+, Ctrl+ and Alt+ prefixes
 * and then hands the rest to KeyByName. HookKeyOf adds the hook's modifier flags to the virtual
 * key.
 */
#include "engine/key_names.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/keys.h"

namespace zk::engine {

namespace {

struct NamedKey {
  std::string_view name;
  uint16_t vk;
};
constexpr std::array<NamedKey, 8> kNamedKeys = {{{"Shift", platform::vk::Shift},
                                                 {"Ctrl", platform::vk::Control},
                                                 {"Alt", platform::vk::Menu},
                                                 {"CapsLock", platform::vk::Capital},
                                                 {"NumLock", platform::vk::NumLock},
                                                 {"ScrollLock", platform::vk::Scroll},
                                                 {"OEM8", 223},
                                                 {"Space", platform::vk::Space}}};

}  // namespace

std::optional<uint16_t> KeyByName(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    // Upper-case letters and digits are their own virtual key codes; 'A' is 65.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<uint16_t>(c);
    // Punctuation by the character its key types unshifted.
    if (!std::ispunct(static_cast<unsigned char>(c))) return std::nullopt;
    const auto chord = platform::KeyForChar(static_cast<char16_t>(c));
    if (chord && !chord->shift) return chord->vk;
    return std::nullopt;
  }
  // One or two digits after F. The name[1] check refuses a leading zero such as F01, and F0 or F13
  // fail the range; F12 gives F1 + 11.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12 && name[1] != '0') return static_cast<uint16_t>(platform::vk::F1 + n - 1);
    return std::nullopt;
  }
  for (const auto& k : kNamedKeys) {
    if (k.name == name) return k.vk;
  }
  return std::nullopt;
}

std::optional<KeyCombination> KeyCombinationByName(std::string_view name) {
  KeyCombination key;
  while (true) {
    const std::size_t plus = name.find('+');
    if (plus == std::string_view::npos) break;
    const std::string_view mod = name.substr(0, plus);
    // Each prefix must be a modifier not yet set, so Shift+Shift+A fails. "Shift+" with nothing
    // after it also fails, since an empty name is no key.
    bool* flag = mod == "Shift" ? &key.shift : mod == "Ctrl" ? &key.ctrl : mod == "Alt" ? &key.alt : nullptr;
    if (!flag || *flag) return std::nullopt;
    *flag = true;
    name.remove_prefix(plus + 1);
  }
  const auto vk = KeyByName(name);
  if (!vk) return std::nullopt;
  key.vk = *vk;
  return key;
}

int32_t HookKeyOf(const KeyCombination& key) {
  return key.vk + (key.shift ? platform::HookShiftFlag : 0) + (key.ctrl ? platform::HookCtrlFlag : 0) +
         (key.alt ? platform::HookAltFlag : 0);
}

}  // namespace zk::engine
