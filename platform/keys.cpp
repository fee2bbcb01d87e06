/*
 * Holds the US-layout tables behind three lookups: KeyForChar from a character to a key,
 * CharForKey from a key to a character, and ScanCodeOf from a key to a scan code. One kOem table
 * serves all three, so a punctuation key's characters and scan code cannot disagree. IsModifierKey
 * and GenericKey decide how the keyboard bus files modifier keys.
 */
#include "platform/keys.h"

#include <array>
#include <string_view>

namespace zk::platform {

namespace {

// Unshifted and shifted characters of the OEM punctuation keys.
struct OemKey {
  uint16_t vk;
  char16_t plain;
  char16_t shifted;
  uint16_t scan;
};
// Each row holds the vk, its plain and shifted characters, and its scan code, searched in order:
// 186 types ';' or ':' and has scan code 39.
constexpr std::array<OemKey, 11> kOem = {{{186, u';', u':', 39},
                                          {187, u'=', u'+', 13},
                                          {188, u',', u'<', 51},
                                          {189, u'-', u'_', 12},
                                          {190, u'.', u'>', 52},
                                          {191, u'/', u'?', 53},
                                          {192, u'`', u'~', 41},
                                          {219, u'[', u'{', 26},
                                          {220, u'\\', u'|', 43},
                                          {221, u']', u'}', 27},
                                          {222, u'\'', u'"', 40}}};

// Indexed by digit: '!' at index 1 is Shift+1, ')' at index 0 is Shift+0.
constexpr std::u16string_view kDigitShifted = u")!@#$%^&*(";

// Scan codes of A..Z.
constexpr std::array<uint16_t, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                  49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

// 16 to 18 are the generic Shift, Ctrl and Alt; 160 to 165 are their left and right keys.
bool IsModifierKey(uint16_t k) { return (k >= 16 && k <= 18) || (k >= 160 && k <= 165); }

uint16_t GenericKey(uint16_t k) {
  if (k == vk::LShift || k == vk::RShift) return vk::Shift;
  if (k == vk::LControl || k == vk::RControl) return vk::Control;
  if (k == vk::LMenu || k == vk::RMenu) return vk::Menu;
  return k;
}

std::optional<KeyChord> KeyForChar(char16_t ch) {
  if (ch >= u'a' && ch <= u'z') return KeyChord{static_cast<uint16_t>(ch - u'a' + 'A'), false};
  // Upper case always needs Shift here; Caps Lock is not taken into account.
  if (ch >= u'A' && ch <= u'Z') return KeyChord{static_cast<uint16_t>(ch), true};
  if (ch >= u'0' && ch <= u'9') return KeyChord{static_cast<uint16_t>(ch), false};
  if (const auto pos = kDigitShifted.find(ch); pos != std::u16string_view::npos) {
    // '@' is at index 2, so it is key '2' (50) with Shift.
    return KeyChord{static_cast<uint16_t>('0' + pos), true};
  }
  for (const auto& k : kOem) {
    if (k.plain == ch) return KeyChord{k.vk, false};
    if (k.shifted == ch) return KeyChord{k.vk, true};
  }
  switch (ch) {
    case u' ': return KeyChord{vk::Space, false};
    case u'\b': return KeyChord{vk::Back, false};
    case u'\t': return KeyChord{vk::Tab, false};
    case u'\r': return KeyChord{vk::Return, false};
    // Other control characters such as '\n' have no key and end as Unicode input.
    default: return std::nullopt;
  }
}

std::optional<char16_t> CharForKey(uint16_t k, bool shift, bool capsLock) {
  if (k >= 'A' && k <= 'Z') {
    // A letter is upper case when exactly one of Shift and Caps Lock is on: 'Q' with both gives
    // 'q'.
    return static_cast<char16_t>((shift != capsLock) ? k : k - 'A' + u'a');
  }
  if (k >= '0' && k <= '9') {
    return shift ? kDigitShifted[static_cast<size_t>(k - '0')] : static_cast<char16_t>(k);
  }
  for (const auto& o : kOem) {
    if (o.vk == k) return shift ? o.shifted : o.plain;
  }
  if (k == vk::Space) return u' ';
  // The keypad: its digits (Num Lock on, as synthesised keys always are) and operators.
  if (k >= vk::Numpad0 && k <= vk::Numpad0 + 9) return static_cast<char16_t>(u'0' + (k - vk::Numpad0));
  switch (k) {
    case vk::Multiply: return u'*';
    case vk::Add: return u'+';
    case vk::Subtract: return u'-';
    case vk::Decimal: return u'.';
    case vk::Divide: return u'/';
    default: return std::nullopt;
  }
}

uint16_t ScanCodeOf(uint16_t k) {
  // Made generic first, so RShift gets Shift's 42.
  k = GenericKey(k);
  if (k >= 'A' && k <= 'Z') return kLetterScan[static_cast<size_t>(k - 'A')];
  // The top row runs '1' to '9' as 2 to 10, with '0' after them as 11.
  if (k >= '1' && k <= '9') return static_cast<uint16_t>(k - '1' + 2);
  if (k == '0') return 11;
  for (const auto& o : kOem) {
    if (o.vk == k) return o.scan;
  }
  // Only F1 to F10 are consecutive (59 to 68); F11 and F12 are 87 and 88 below, and F13 and up
  // give 0.
  if (k >= vk::F1 && k < vk::F1 + 10) return static_cast<uint16_t>(59 + (k - vk::F1));
  switch (k) {
    case vk::Escape: return 1;
    case vk::Back: return 14;
    case vk::Tab: return 15;
    case vk::Return: return 28;
    case vk::Control: return 29;
    case vk::Shift: return 42;
    case vk::Menu: return 56;
    case vk::Space: return 57;
    case vk::Capital: return 58;
    case vk::NumLock: return 69;
    case vk::Scroll: return 70;
    case vk::F1 + 10: return 87;
    case vk::F1 + 11: return 88;
    case vk::Home: return 71;
    case vk::Up: return 72;
    case vk::PageUp: return 73;
    case vk::Left: return 75;
    case vk::Right: return 77;
    case vk::End: return 79;
    case vk::Down: return 80;
    case vk::PageDown: return 81;
    case vk::Insert: return 82;
    case vk::Delete: return 83;
    case vk::Add: return 78;
    default: return 0;
  }
}

bool IsExtendedKey(uint16_t k) {
  // PageUp (33) to Down (40) covers the Page keys, End, Home and the four arrows.
  return (k >= vk::PageUp && k <= vk::Down) || k == vk::Insert || k == vk::Delete;
}

}  // namespace zk::platform
