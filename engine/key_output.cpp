/*
 * Sends text to the focused program through the platform keyboard and clipboard. Single characters
 * go as key-script text, braced where the script gives them a meaning. Numerals and other longer
 * text go through PasteViaClipboard, which puts the text on the clipboard, sends Ctrl+V, and
 * restores the old contents only after the queued input.
 */
#include "engine/key_output.h"

#include "engine/phonetic_tables.h"
#include "platform/keys.h"
#include "base/text.h"

namespace zk::engine {

void KeyOutput::SendCharW(char16_t ch) {
  // Characters that mean something in a key script go in braces.
  static constexpr std::u16string_view kSpecial = u"+^%~(){}[]";
  // For example, '+' goes as "{+}" so that it is not read as Shift.
  if (kSpecial.find(ch) != std::u16string_view::npos) {
    const char16_t braced[] = {u'{', ch, u'}', 0};
    keyboard_.SendKeys(braced);
  } else {
    keyboard_.SendKeys(std::u16string_view(&ch, 1));
  }
}

void KeyOutput::ReplaceSyllable(char16_t ch) {
  // A lone Ctrl tap, then a backspace and the new character, so the character before the caret is
  // replaced.
  Send(u"^");
  const char16_t script[] = {u'\b', ch, 0};
  Send(script);
}

void KeyOutput::ReleaseModifier(uint16_t vk) {
  keyboard_.KeybdEvent(vk, 0, platform::KEYEVENTF_EXTENDEDKEY | platform::KEYEVENTF_KEYUP);
}

bool KeyOutput::CapsLockIsOn() const { return keyboard_.GetKeyState(platform::vk::Capital) != 0; }

void KeyOutput::PasteUnicodeChar(char16_t ch) {
  ReleaseModifier(platform::vk::Control);
  PasteViaClipboard(std::u16string(1, ch), false);
}

bool KeyOutput::SetClipboardUnicode(intptr_t hwnd, const std::u16string& text) {
  if (!clipboard_.Open(hwnd)) return false;
  clipboard_.Empty();
  const bool ok = clipboard_.SetData(platform::CF_UNICODETEXT, platform::EncodeUnicodeText(text));
  clipboard_.Close();
  return ok;
}

void KeyOutput::PasteViaClipboard(const std::u16string& text, bool ctrlTapFirst) {
  if (ctrlTapFirst) Send(u"^");
  savedClipboardText_ = clipboard_.GetText();
  auto saved = clipboard_.Save();
  const std::u16string trimmed(TrimSpaces(text));
  if (!SetClipboardUnicode(clipboardOwner_, trimmed)) {
    // Pasting now would paste whatever the clipboard holds: type the text instead.
    for (char16_t ch : trimmed) keyboard_.SendUnicode(ch);
    clipboard_.Restore(saved);
    return;
  }
  // Empty 8-bit text, without emptying the clipboard, so that the Unicode text is pasted.
  if (clipboard_.Open(clipboardOwner_)) {
    clipboard_.SetData(platform::CF_TEXT, std::string(1, '\0'));
    clipboard_.Close();
  }
  Send(u"^(v)");
  if (savedClipboardText_.size() > 2) {
    Send(u" ");
    Send(u"+({LEFT})");
    Send(u"^(x)");
  }
  // The restore waits for the queued input, so that Ctrl+V pastes the new text and not the
  // restored contents.
  keyboard_.AfterQueuedInput([this, saved = std::move(saved)] { clipboard_.Restore(saved); });
}

void KeyOutput::SendEthiopicTens(int32_t prevkey) {
  ReleaseModifier(platform::vk::Control);
  // A row matching the previous code replaces that digit with a backspace and the row's numeral.
  // With no match, the ten numeral is pasted after it.
  for (const auto& row : kTens) {
    if (row.prevkey == prevkey) {
      Send(u"{BS}");
      PasteViaClipboard(std::u16string(1, row.numeral), false);
      return;
    }
  }
  PasteViaClipboard(std::u16string(1, kTen), false);
}

}  // namespace zk::engine
