// A text window that can take the focus (the application the user types in): a text box
// with a caret and a selection, as any Windows edit field behaves.  Keys that reach it are
// applied to its text; other Ctrl and Alt combinations and function keys go to its command
// log.  Characters are kept as they come: Unicode text, or legacy-font text as one code unit
// per byte (its Windows-1252 reading).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/focus.h"

namespace zk::platform {

class TextApplication : public IFocusWindow {
 public:
  explicit TextApplication(IClipboard& clipboard) : clipboard_(clipboard) {}

  // A key-down that reached the application (the keyboard's logical state with it).
  void KeyDown(uint16_t vk, Modifiers mods, bool capsLock) override;
  // A character typed as such (Unicode input, or a byte of legacy-font text).
  void Char(char16_t ch) override;
  std::u16string WindowText() const override { return text_; }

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
