// The small output routines the Unicode layouts share: typing key scripts and single
// characters, releasing modifiers, the Caps Lock test, and the clipboard route by which
// Ethiopic numerals reach the focused application.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/keyboard.h"

namespace zk::engine {

class KeyOutput {
 public:
  KeyOutput(platform::IKeyboard& keyboard, platform::IClipboard& clipboard)
      : keyboard_(keyboard), clipboard_(clipboard) {}

  // Types a key script.
  void Send(std::u16string_view script) { keyboard_.SendKeys(script); }
  // Types one character (mAlpas.SendCharW).
  void SendCharW(char16_t ch);
  // A vowel changing the syllable just typed: a Ctrl tap, then Backspace and the new syllable.
  void ReplaceSyllable(char16_t ch);
  // A synthesised key-up of Shift (16), Ctrl (17) or Alt (18), scan code 0, extended.
  void ReleaseModifier(uint16_t vk);
  // True when the keyboard state of Caps Lock is non-zero.
  bool CapsLockIsOn() const;
  // Reads Caps Lock as CapsLockIsOn does and keeps what it read (LockStates element 0).
  bool RefreshCapsLock() { return lockStates_[0] = CapsLockIsOn(); }
  // The lock keys as last read: element 0 Caps Lock (by RefreshCapsLock).
  const std::array<bool, 1>& LockStates() const { return lockStates_; }
  bool CapsLockLastRead() const { return lockStates_[0]; }

  // The window that opens the clipboard for the pastes (the toolbar's, once activated).
  intptr_t ToolbarHwnd() const { return clipboardOwner_; }
  void ToolbarHwnd(intptr_t hwnd) { clipboardOwner_ = hwnd; }

  // Releases Ctrl, then pastes the character without a Ctrl tap first.
  void PasteUnicodeChar(char16_t ch);
  // Puts the trimmed text on the clipboard and pastes it with Ctrl+V.  What the clipboard
  // held is put back once the paste has been delivered; when the clipboard cannot be
  // written the text is typed directly.
  void PasteViaClipboard(const std::u16string& text, bool ctrlTapFirst);
  // After Ctrl+0: the tens numeral of the digit just pasted (erasing it), or ten.
  void SendEthiopicTens(int32_t prevkey);
  // basClipboard.SetClipboardUnicode: true when the clipboard accepted the text.
  bool SetClipboardUnicode(intptr_t hwnd, const std::u16string& text);
  // The clipboard's text as the last paste found it.
  const std::u16string& SavedClipboardText() const { return savedClipboardText_; }

  platform::IKeyboard& Keyboard() { return keyboard_; }

 private:
  platform::IKeyboard& keyboard_;
  platform::IClipboard& clipboard_;
  intptr_t clipboardOwner_ = 0;
  std::array<bool, 1> lockStates_{};
  std::u16string savedClipboardText_;
};

}  // namespace zk::engine
