/*
 * TextApplication models a text box: a UTF-16 buffer with a caret and an anchor that together
 * bound the selection. Keys arrive through KeyDown, and Char forwards backspace and return to it.
 * Ctrl shortcuts use the clipboard, editing and caret keys change the text, caret and anchor, and
 * keys that give a character insert it. Any other key, or a Ctrl or Alt chord, is recorded in
 * commands_ as a name prefixed with ^ for Ctrl, % for Alt and + for Shift. Insert and
 * DeleteSelection both leave the caret and anchor together.
 */
#include "platform/application.h"

#include "platform/keys.h"
#include "base/text.h"

namespace zk::platform {

namespace {

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A key that gives a character when shifted is named by its letter for A to Z, otherwise by its
// unshifted character. F keys become "{F1}" to "{F24}", and any other key becomes "{VK" plus its
// number.
std::string KeyName(uint16_t k) {
  if (auto c = CharForKey(k, true, false)) {
    if (k >= 'A' && k <= 'Z') return std::string(1, static_cast<char>(k));
    return ToUtf8(std::u16string(1, *CharForKey(k, false, false)));
  }
  if (k >= vk::F1 && k < vk::F1 + 24) return "{F" + std::to_string(k - vk::F1 + 1) + "}";
  return "{VK" + std::to_string(k) + "}";
}

}  // namespace

void TextApplication::SetText(std::u16string text) {
  // Without a caret given, the caret goes to the end of the text.
  const size_t end = text.size();
  SetText(std::move(text), end);
}

void TextApplication::SetText(std::u16string text, size_t caret) {
  text_ = std::move(text);
  // The caret is clamped to the text, and the selection collapses onto it.
  caret_ = anchor_ = caret > text_.size() ? text_.size() : caret;
}

void TextApplication::Insert(std::u16string_view s) {
  DeleteSelection();
  // The selection is removed first, so inserted text replaces it.
  text_.insert(caret_, s);
  caret_ += s.size();
  anchor_ = caret_;
}

void TextApplication::DeleteSelection() {
  const size_t start = SelectionStart();
  // With an empty selection nothing is erased; only the anchor is reset.
  text_.erase(start, SelectionLength());
  caret_ = anchor_ = start;
}

void TextApplication::MoveCaret(size_t to, bool extend) {
  caret_ = to > text_.size() ? text_.size() : to;
  // When extending, the anchor stays put, so the selection grows from it.
  if (!extend) anchor_ = caret_;
}

void TextApplication::Paste() {
  // The Unicode text first; an application that finds none takes the 8-bit text.
  Insert(clipboard_.GetText());
}

void TextApplication::CopySelection() {
  // An empty selection leaves the clipboard as it was.
  if (SelectionLength() == 0) return;
  clipboard_.SetText(SelectedText());
}

void TextApplication::Char(char16_t ch) {
  // Backspace and carriage return are routed as keys, so they delete or insert a line feed; other
  // characters are inserted as they are.
  if (ch == u'\b') {
    KeyDown(vk::Back, {}, false);
  } else if (ch == u'\r') {
    KeyDown(vk::Return, {}, false);
  } else {
    Insert(std::u16string_view(&ch, 1));
  }
}

void TextApplication::KeyDown(uint16_t k, Modifiers mods, bool capsLock) {
  k = GenericKey(k);
  // Modifier and lock keys pressed alone do nothing.
  if (IsModifierKey(k) || k == vk::Capital || k == vk::NumLock || k == vk::Scroll) return;
  if (mods.ctrl && !mods.alt) {
    switch (k) {
      case 'V': Paste(); return;
      case 'X':
        // Cut is copy then delete; with an empty selection both steps do nothing.
        CopySelection();
        DeleteSelection();
        return;
      case 'C': CopySelection(); return;
      default: break;
    }
  }
  if (mods.ctrl || mods.alt) {
    // These chords fall through to the plain key's handling below.
    if (k == vk::Back || k == vk::Left || k == vk::Right) {
      // Word-wise editing is not modelled; treat as the plain key.
    } else {
      commands_.push_back(std::string(mods.ctrl ? "^" : "") + (mods.alt ? "%" : "") +
                          (mods.shift ? "+" : "") + KeyName(k));
      return;
    }
  }
  switch (k) {
    case vk::Back:
      if (SelectionLength() == 0 && caret_ > 0) {
        size_t from = caret_ - 1;
        // A surrogate pair is deleted whole: after "a" and an emoji of two units, with the caret
        // at 3, from goes from 2 to 1 and both units are removed.
        if (from > 0 && IsLowSurrogate(text_[from])) --from;
        anchor_ = from;
      }
      DeleteSelection();
      return;
    case vk::Delete:
      // The anchor is set one unit past the caret, so DeleteSelection removes that unit.
      if (SelectionLength() == 0 && caret_ < text_.size()) anchor_ = caret_ + 1;
      DeleteSelection();
      return;
    case vk::Return: Insert(u"\n"); return;
    case vk::Tab: Insert(u"\t"); return;
    case vk::Left:
      // Without Shift, an arrow first collapses an existing selection to its edge.
      if (!mods.shift && SelectionLength() > 0) {
        MoveCaret(SelectionStart(), false);
      } else {
        MoveCaret(caret_ > 0 ? caret_ - 1 : 0, mods.shift);
      }
      return;
    case vk::Right:
      if (!mods.shift && SelectionLength() > 0) {
        MoveCaret(SelectionStart() + SelectionLength(), false);
      } else {
        // MoveCaret clamps this at the end of the text.
        MoveCaret(caret_ + 1, mods.shift);
      }
      return;
    case vk::Home: MoveCaret(0, mods.shift); return;
    case vk::End: MoveCaret(text_.size(), mods.shift); return;
    default: break;
  }
  // Any key not handled above either inserts its character or is recorded by name.
  if (const auto c = CharForKey(k, mods.shift, capsLock)) {
    Insert(std::u16string_view(&*c, 1));
  } else {
    commands_.push_back(KeyName(k));
  }
}

}  // namespace zk::platform
