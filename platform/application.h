// The focused application: a text box with a caret and a selection, as any Windows edit
// field behaves.  Keys that reach it are applied to its text; other Ctrl and Alt
// combinations and function keys go to its command log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace zk::platform {

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

class TextApplication {
 public:
  explicit TextApplication(IClipboard& clipboard) : clipboard_(clipboard) {}

  // A key-down that reached the application (the keyboard's logical state with it).
  void KeyDown(uint16_t vk, Modifiers mods, bool capsLock);
  // A character typed as Unicode input.
  void Char(char16_t ch);

  const std::u16string& Text() const { return text_; }
  size_t Caret() const { return caret_; }
  size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  size_t SelectionLength() const { return caret_ < anchor_ ? anchor_ - caret_ : caret_ - anchor_; }
  std::u16string SelectedText() const { return text_.substr(SelectionStart(), SelectionLength()); }
  // Commands the application received, such as "^S", "%F", "{F9}".
  const std::vector<std::string>& Commands() const { return commands_; }

  // Puts text in the box with the caret at its end (or at `caret`), nothing selected.
  void SetText(std::u16string text);
  void SetText(std::u16string text, size_t caret);

 private:
  void Insert(std::u16string_view s);
  void DeleteSelection();
  void MoveCaret(size_t to, bool extend);
  void Paste();
  void CopySelection();

  IClipboard& clipboard_;
  std::u16string text_;
  size_t caret_ = 0;
  size_t anchor_ = 0;
  std::vector<std::string> commands_;
};

}  // namespace zk::platform
