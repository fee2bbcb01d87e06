/*
 * Synthesises keystrokes for characters and virtual keys and reads and sets keyboard state, all
 * through the IKeyboard service. KeyScan maps a character to its key and modifiers, and
 * clsKeyboard's PressKey and PressString feed that to the shared Press routine. PressKeyVK uses
 * Press too, with no modifiers. CKeyboard reads lock toggles, held keys, repeat settings and the
 * layout name. EngineState creates one clsKeyboard on first request and keeps it.
 */
#include "engine/keyboard_classes.h"

#include <algorithm>
#include <array>

#include "engine/state.h"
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

std::optional<KeyScanResult> KeyScan(char16_t ch) {
  if (const auto chord = platform::KeyForChar(ch)) return KeyScanResult{chord->vk, {chord->shift, false, false}};
  // The control characters: Ctrl with the letter (Ctrl+Enter for the line feed) or with the
  // punctuation key that the character's code comes from.
  if (ch == 0x0A) return KeyScanResult{platform::vk::Return, {false, true, false}};
  // 0x0A falls inside this range and is caught just above, so it becomes Ctrl+Enter rather than
  // Ctrl+J. Otherwise the letter is offset from 'A'; for example, 0x03 gives 'A'+3-1 = 'C', so
  // Ctrl+C.
  if (ch >= 0x01 && ch <= 0x1A) return KeyScanResult{static_cast<uint16_t>('A' + ch - 1), {false, true, false}};
  switch (ch) {
    case 0x1B: return KeyScanResult{219, {false, true, false}};  // Ctrl+[
    case 0x1C: return KeyScanResult{220, {false, true, false}};  // Ctrl+backslash
    case 0x1D: return KeyScanResult{221, {false, true, false}};  // Ctrl+]
    case 0x1E: return KeyScanResult{'6', {true, true, false}};   // Ctrl+^
    case 0x1F: return KeyScanResult{189, {true, true, false}};   // Ctrl+_
    default: return std::nullopt;
  }
}

// Modifiers go down Shift, Ctrl, Alt, before the key, and come up in the same order after the
// key's key-up, each with scan code 0. With both hold and release set, nothing is sent.
void clsKeyboard::Press(uint16_t vk, platform::Modifiers mods, bool extended, bool hold, bool release) {
  const uint16_t scan = platform::ScanCodeOf(vk);
  const uint32_t ext = extended ? KEYEVENTF_EXTENDEDKEY : 0;
  if (!release) {
    if (mods.shift) keyboard_.KeybdEvent(platform::vk::Shift, 0, 0);
    if (mods.ctrl) keyboard_.KeybdEvent(platform::vk::Control, 0, 0);
    if (mods.alt) keyboard_.KeybdEvent(platform::vk::Menu, 0, 0);
    keyboard_.KeybdEvent(vk, scan, ext);
  }
  if (hold) return;
  keyboard_.KeybdEvent(vk, scan, ext | KEYEVENTF_KEYUP);
  if (mods.shift) keyboard_.KeybdEvent(platform::vk::Shift, 0, KEYEVENTF_KEYUP);
  if (mods.ctrl) keyboard_.KeybdEvent(platform::vk::Control, 0, KEYEVENTF_KEYUP);
  if (mods.alt) keyboard_.KeybdEvent(platform::vk::Menu, 0, KEYEVENTF_KEYUP);
}

void clsKeyboard::PressKey(const std::u16string& sKey, bool bHold, bool bRelease) {
  if (sKey.empty()) return;
  const auto key = KeyScan(sKey[0]);
  if (!key) return;
  // A key that yields no character, such as an arrow, is sent with the extended flag.
  const bool noChar = !platform::CharForKey(key->vk, false, false).has_value();
  Press(key->vk, key->mods, noChar, bHold, bRelease);
}

void clsKeyboard::PressString(const std::u16string& sString, bool bDoEvents) {
  for (char16_t c : sString) {
    PressKey(std::u16string(1, c));
    loop_.Sleep(kPressStringPauseMs);
    if (bDoEvents) loop_.DoEvents();
  }
}

// No modifiers are pressed, and bCompatible clears the extended flag even for a key with no
// character.
void clsKeyboard::PressKeyVK(uint16_t keyPress, bool bHold, bool bRelease, bool bCompatible) {
  const bool noChar = !platform::CharForKey(keyPress, false, false).has_value();
  Press(keyPress, {}, noChar && !bCompatible, bHold, bRelease);
}

void clsKeyboard::GetLockStatus(bool& bCapsLock, bool& bNumLock, bool& bScrollLock) const {
  // Unlike CKeyboard, which tests only the low toggle bit, each lock here counts as on when its
  // whole key state is non-zero.
  bCapsLock = keyboard_.GetKeyState(20) != 0;
  bNumLock = keyboard_.GetKeyState(144) != 0;
  bScrollLock = keyboard_.GetKeyState(145) != 0;
}

bool CKeyboard::IsDown(int16_t vk) const {
  if (vk < 0 || vk > 255) return false;
  // The async state is negative exactly when its high bit is set, meaning the key is down now.
  return keyboard_.GetAsyncKeyState(static_cast<uint16_t>(vk)) < 0;
}

void CKeyboard::SetToggle(uint16_t vk, bool on) {
  // A tap flips the toggle, so it is sent only when the state differs; otherwise it would undo a
  // matching state.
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
  // The name is cut at its first NUL, then to at most 31 characters (kLayoutNameBuffer - 1).
  if (const auto nul = name.find(u'\0'); nul != std::u16string::npos) name.resize(nul);
  if (name.size() >= kLayoutNameBuffer) name.resize(kLayoutNameBuffer - 1);
  return name;
}

std::u16string CKeyboard::Name(int16_t& iIndex) const {
  if (iIndex == 0) iIndex = static_cast<int16_t>(keyboard_.KeyboardType());
  // Only types 1 to 7 have names; for example, 4 picks element 3, the enhanced keyboard.
  if (iIndex < 1 || iIndex > static_cast<int16_t>(kKeyboardNames.size())) return {};
  return kKeyboardNames[static_cast<size_t>(iIndex - 1)];
}

clsKeyboard& EngineState::Keyboard(platform::IKeyboard& keyboard, platform::MessageLoop& loop) {
  // Made once; later calls ignore their arguments and return the same object.
  if (!keyboard_) keyboard_ = std::make_shared<clsKeyboard>(keyboard, loop);
  return *keyboard_;
}

}  // namespace zk::engine
