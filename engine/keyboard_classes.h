// The two key-synthesis classes over the keyboard services: clsKeyboard presses keys for
// characters or virtual keys and reads the lock keys; CKeyboard reads and sets keyboard state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/message_loop.h"

namespace zk::engine {

inline constexpr int64_t kPressStringPauseMs = 20;

// The key and the modifiers that type a character on the US layout (VkKeyScan): the keys of
// KeyForChar, and Ctrl with a key for the control characters.
struct KeyScanResult {
  uint16_t vk = 0;
  platform::Modifiers mods;
};
std::optional<KeyScanResult> KeyScan(char16_t ch);

class clsKeyboard {
 public:
  clsKeyboard(platform::IKeyboard& keyboard, platform::MessageLoop& loop) : keyboard_(keyboard), loop_(loop) {}

  // Presses the key of the first character of sKey with the modifiers it needs (Shift, Ctrl
  // and Alt, pressed in that order and released in that order).  bHold leaves it down;
  // bRelease sends only the key-up and the modifier releases.
  void PressKey(const std::u16string& sKey, bool bHold = false, bool bRelease = false);
  // Presses each character in turn with a pause of kPressStringPauseMs after each, letting
  // pending events run after the pause when asked.
  void PressString(const std::u16string& sString, bool bDoEvents);
  void PressKeyVK(uint16_t keyPress, bool bHold = false, bool bRelease = false, bool bCompatible = false);
  void GetLockStatus(bool& bCapsLock, bool& bNumLock, bool& bScrollLock) const;

 private:
  void Press(uint16_t vk, platform::Modifiers mods, bool extended, bool hold, bool release);
  platform::IKeyboard& keyboard_;
  platform::MessageLoop& loop_;
};

class CKeyboard {
 public:
  explicit CKeyboard(platform::IKeyboard& keyboard) : keyboard_(keyboard) {}

  bool CapsLock() const { return Toggled(20); }
  void CapsLock(bool bState) { SetToggle(20, bState); }
  bool NumLock() const { return Toggled(144); }
  void NumLock(bool bState) { SetToggle(144, bState); }
  bool ScrollLock() const { return Toggled(145); }
  void ScrollLock(bool bState) { SetToggle(145, bState); }

  bool AltKeyIsDown() const { return IsDown(18); }
  bool CtrlKeyIsDown() const { return IsDown(17); }
  bool ShiftKeyIsDown() const { return IsDown(16); }
  // True while the key is down now (asynchronous key state).
  bool IsDown(int16_t vk) const;

  std::u16string Layout() const;
  int32_t RepeatRate() const { return keyboard_.RepeatSpeed(); }
  int32_t RepeatDelay() const { return keyboard_.RepeatDelay(); }
  // The repeat speed (0 slowest to 31 fastest) and delay (0 shortest to 3 longest); a value
  // beyond the range sets its nearest end.
  void RepeatRate(int32_t rate);
  void RepeatDelay(int32_t delay);
  int32_t FKeyCount() const { return keyboard_.FunctionKeyCount(); }
  int32_t TypeIs() const { return keyboard_.KeyboardType(); }
  // The name of a keyboard type; index 0 is first set to this keyboard's type.
  std::u16string Name(int16_t& iIndex) const;

 private:
  bool Toggled(uint16_t vk) const { return (keyboard_.GetKeyState(vk) & 1) != 0; }
  void SetToggle(uint16_t vk, bool on);
  platform::IKeyboard& keyboard_;
};

}  // namespace zk::engine
