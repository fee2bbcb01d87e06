#include "engine/keyboard_classes.h"

#include <algorithm>
#include <array>

#include "platform/keys.h"

namespace zk::engine {

namespace {

using platform::KEYEVENTF_EXTENDEDKEY;
using platform::KEYEVENTF_KEYUP;

// Keyboard type names, by type 1 to 7.
constexpr std::array<const char16_t*, 7> kKeyboardNames = {
    u"IBM® PC/XT® or compatible (83-key) keyboard",
    u"Olivetti® 'ICO' (102-key) keyboard",
    u"IBM® PC/AT® (84-key) or similar keyboard",
    u"IBM® enhanced (101- or 102-key) keyboard",
    u"Nokia® 1050 and similar keyboards",
    u"Nokia® 9140 and similar keyboards",
    u"Japanese Keyboard"};

constexpr size_t kLayoutNameBuffer = 32;

}  // namespace

void clsKeyboard::Press(uint16_t vk, bool shift, bool extended, bool hold, bool release) {
  const uint16_t scan = platform::ScanCodeOf(vk);
  const uint32_t ext = extended ? KEYEVENTF_EXTENDEDKEY : 0;
  if (!release) {
    if (shift) keyboard_.KeybdEvent(16, 0, 0);
    keyboard_.KeybdEvent(vk, scan, ext);
  }
  if (hold) return;
  keyboard_.KeybdEvent(vk, scan, ext | KEYEVENTF_KEYUP);
  if (shift) keyboard_.KeybdEvent(16, 0, KEYEVENTF_KEYUP);
}

void clsKeyboard::PressKey(const std::u16string& sKey, bool bHold, bool bRelease) {
  if (sKey.empty()) return;
  const auto chord = platform::KeyForChar(sKey[0]);
  if (!chord) return;
  const bool noChar = !platform::CharForKey(chord->vk, false, false).has_value();
  Press(chord->vk, chord->shift, noChar, bHold, bRelease);
}

void clsKeyboard::PressString(const std::u16string& sString, bool bDoEvents) {
  for (char16_t c : sString) {
    PressKey(std::u16string(1, c));
    if (bDoEvents) loop_.DoEvents();
  }
}

void clsKeyboard::PressKeyVK(uint16_t keyPress, bool bHold, bool bRelease, bool bCompatible) {
  const bool noChar = !platform::CharForKey(keyPress, false, false).has_value();
  Press(keyPress, false, noChar && !bCompatible, bHold, bRelease);
}

void clsKeyboard::GetLockStatus(bool& bCapsLock, bool& bNumLock, bool& bScrollLock) const {
  bCapsLock = keyboard_.GetKeyState(20) != 0;
  bNumLock = keyboard_.GetKeyState(144) != 0;
  bScrollLock = keyboard_.GetKeyState(145) != 0;
}

bool CKeyboard::IsDown(int16_t vk) const {
  if (vk < 0 || vk > 255) return false;
  return keyboard_.GetAsyncKeyState(static_cast<uint16_t>(vk)) < 0;
}

void CKeyboard::SetToggle(uint16_t vk, bool on) {
  if (Toggled(vk) == on) return;
  keyboard_.KeybdEvent(vk, 0, KEYEVENTF_EXTENDEDKEY);
  keyboard_.KeybdEvent(vk, 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
}

void CKeyboard::RepeatRate(int32_t rate) { keyboard_.SetRepeatSpeed(std::clamp(rate, 0, platform::kMaxRepeatSpeed)); }

void CKeyboard::RepeatDelay(int32_t delay) {
  keyboard_.SetRepeatDelay(std::clamp(delay, 0, platform::kMaxRepeatDelay));
}

std::u16string CKeyboard::Layout() const {
  std::u16string name = keyboard_.LayoutName();
  if (const auto nul = name.find(u'\0'); nul != std::u16string::npos) name.resize(nul);
  if (name.size() >= kLayoutNameBuffer) name.resize(kLayoutNameBuffer - 1);
  return name;
}

std::u16string CKeyboard::Name(int16_t& iIndex) const {
  if (iIndex == 0) iIndex = static_cast<int16_t>(keyboard_.KeyboardType());
  if (iIndex < 1 || iIndex > static_cast<int16_t>(kKeyboardNames.size())) return {};
  return kKeyboardNames[static_cast<size_t>(iIndex - 1)];
}

}  // namespace zk::engine
