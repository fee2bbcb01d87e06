/*
 * Implements the behaviour of the form controls. Each control has three routes. There are property
 * setters, which code calls and which raise the toolkit's numbered errors. There are UserClick and
 * UserSet, which act as a user would and throw FormCommandError for input the control does not
 * take. And there is Describe, a one-line text of the control's state. Visibility and enabling are
 * inherited through the Container chain. Focus goes through the form. Events such as Click and
 * Change fire only after the state they report has been stored.
 */
#include "platform/controls.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/error.h"
#include "platform/forms.h"
#include "base/text.h"
#include "platform/typeface.h"

namespace zk::platform {

namespace {

constexpr int32_t kInvalidPropertyValue = 380;
constexpr int32_t kInvalidArrayIndex = 381;

// Errors are raised as ZkError with "Forms" as their source, together with the number and text the
// caller passes.
[[noreturn]] void Raise(int32_t number, const char* description) { throw ZkError(number, "Forms", description); }

std::string Quoted(std::u16string_view text) { return "\"" + ToUtf8(text) + "\""; }

// A whole non-negative number written in decimal digits only.
std::optional<int32_t> ParseIndex(std::u16string_view s) {
  // At most nine digits are read, so the largest value, 999999999, fits in int32_t without
  // overflow.
  if (s.empty() || s.size() > 9) return std::nullopt;
  int32_t n = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return std::nullopt;
    n = n * 10 + (c - u'0');
  }
  return n;
}

// Only ASCII letters are folded, so other cased letters compare as they are.
char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool LessIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
}

}  // namespace

// --- every control ------------------------------------------------------------------------

bool Control::Shown() const {
  // Containers nest only as deep as the form holds controls: a cycle cannot loop for ever.
  size_t depth = 0;
  // A control counts as shown only if it and every container above it are visible. A chain deeper
  // than 1000 is treated as hidden.
  for (const Control* c = this; c; c = c->Container) {
    if (!c->Visible || ++depth > 1000) return false;
  }
  return true;
}

bool Control::Usable() const {
  size_t depth = 0;
  for (const Control* c = this; c; c = c->Container) {
    // Being usable also requires Enabled at every level, so a disabled frame blocks the controls
    // inside it.
    if (!c->Visible || !c->Enabled || ++depth > 1000) return false;
  }
  return true;
}

void Control::SetFocus() {
  if (!form_) return;
  const bool had = HasFocus();
  form_->ActiveControl(this);
  // GotFocus fires only when the control did not have the focus before the call and has it after.
  if (!had && HasFocus() && GotFocus) GotFocus();
}

void Control::ZOrder() {
  if (form_) form_->ControlToFront(*this);
}

bool Control::HasFocus() const { return form_ && form_->ActiveControl() == this; }

std::u16string Control::FullName() const {
  // A negative Index gives the bare name. Otherwise the index follows in brackets, as in Name(3).
  if (Index < 0) return Name;
  return Name + u"(" + FromUtf8(std::to_string(Index)) + u")";
}

bool Control::UserClick() {
  // A hidden or disabled control ignores the click and fires no event, and the false return tells
  // the caller so.
  if (!Usable()) return false;
  if (Click) Click();
  return true;
}

void Control::UserSet(std::u16string_view) {
  throw FormCommandError("a " + KindName() + " takes no value");
}

bool PictureBox::UserClick() {
  if (!Usable()) return false;
  // MouseDown fires with 1 before Click.
  if (MouseDown) MouseDown(1);
  if (Click) Click();
  return true;
}

std::u16string Control::AsSeen(std::u16string_view text) const {
  // If the typeface gives a reading of the text in the control's font, that reading is used.
  // Otherwise the text is returned as stored.
  auto reading = Typefaces::Reading(ToUtf8(font.Name), text);
  return reading ? std::move(*reading) : std::u16string(text);
}

std::string Control::Shows(std::u16string_view text) const { return Quoted(AsSeen(text)); }

std::string ColourText(int64_t colour) {
  char text[24];
  // Only the low 32 bits are shown. For example, 255 gives "&H000000FF&" and 0x8000000F gives
  // "&H8000000F&".
  std::snprintf(text, sizeof text, "&H%08llX&", static_cast<unsigned long long>(colour & 0xFFFFFFFF));
  return text;
}

std::string FontText(const Font& font) {
  char size[32];
  // %g drops trailing zeros, so 10 gives "10" and 8.25 gives "8.25".
  std::snprintf(size, sizeof size, "%g", font.Size);
  return Quoted(font.Name) + " " + size + (font.Bold ? " bold" : "");
}

std::string Control::DescribeLook() const {
  std::vector<std::string> parts;
  const Font plain;
  // Only what differs from a default Font, or what is set, is listed. A control with none of these
  // gives an empty string.
  if (font.Name != plain.Name || font.Size != plain.Size || font.Bold != plain.Bold) parts.push_back("font " + FontText(font));
  if (ForeColor) parts.push_back("fore " + ColourText(*ForeColor));
  if (BackColor) parts.push_back("back " + ColourText(*BackColor));
  if (Alignment == vbRightJustify) parts.push_back("right aligned");
  if (Alignment == vbCenter) parts.push_back("centred");
  // A BorderStyle set to 0 still appears, as "no border", because the check is on whether it is
  // set, not on its value.
  if (BorderStyle) parts.push_back(*BorderStyle ? "single border" : "no border");
  if (TabIndex) parts.push_back("tab index " + std::to_string(*TabIndex));
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

std::string Button::Describe() const { return Shows(Caption); }
std::string Label::Describe() const { return Shows(Caption); }
std::string Frame::Describe() const { return Shows(Caption); }

// --- text box -----------------------------------------------------------------------------

void TextBox::Text(std::u16string text) {
  // Setting the same text again fires no Change and keeps the selection.
  if (text == text_) return;
  text_ = std::move(text);
  // A new text puts the caret at its start.
  selStart_ = 0;
  selLength_ = 0;
  if (Change) Change();
}

void TextBox::SelStart(int32_t start) {
  // The start is clamped to 0 through the text's length, and any selection length is dropped.
  selStart_ = std::clamp(start, 0, static_cast<int32_t>(std::min<size_t>(text_.size(), INT32_MAX)));
  selLength_ = 0;
}

void TextBox::SelLength(int32_t length) {
  const int32_t size = static_cast<int32_t>(std::min<size_t>(text_.size(), INT32_MAX));
  // The length is limited to what remains after the start, so SelStart must be set first. For
  // example, with five characters, SelStart 3 and SelLength 10 give a length of 2.
  selLength_ = std::clamp(length, 0, size - selStart_);
}

void TextBox::UserSet(std::u16string_view value) {
  // A user types no more than the box takes.
  if (MaxLength > 0 && value.size() > static_cast<size_t>(MaxLength)) value = value.substr(0, static_cast<size_t>(MaxLength));
  Text(std::u16string(value));
}

std::string TextBox::Describe() const { return Shows(text_); }

// --- check box ----------------------------------------------------------------------------

void CheckBox::Value(int32_t v) {
  // Values outside vbUnchecked to vbGrayed raise error 380 before anything changes. Click fires
  // only when the value actually changes.
  if (v < vbUnchecked || v > vbGrayed) Raise(kInvalidPropertyValue, "Invalid property value");
  if (v == value_) return;
  value_ = v;
  if (Click) Click();
}

bool CheckBox::UserClick() {
  if (!Usable()) return false;
  // A greyed box goes to unchecked, not to checked.
  Value(value_ == vbUnchecked ? vbChecked : vbUnchecked);
  return true;
}

void CheckBox::UserSet(std::u16string_view value) {
  if (value != u"0" && value != u"1") throw FormCommandError("a check box takes 0 or 1");
  Value(value == u"1" ? vbChecked : vbUnchecked);
}

std::string CheckBox::Describe() const {
  return Shows(Caption) + (value_ == vbChecked ? " [x]" : value_ == vbGrayed ? " [-]" : " [ ]");
}

// --- option button ------------------------------------------------------------------------

void OptionButton::Value(bool on) {
  // Turning a button off is silent: no Click fires and the other buttons are not touched.
  if (!on) {
    value_ = false;
    return;
  }
  if (Parent()) {
    for (Control* c : Parent()->Controls()) {
      auto* other = dynamic_cast<OptionButton*>(c);
      // The group is made of the parent's option buttons with the same Container. They are cleared
      // directly, so they fire no events.
      if (other && other != this && other->Container == Container) other->value_ = false;
    }
  }
  // The group is cleared even when this button was already on, but Click fires only when the
  // button turns on.
  if (value_) return;
  value_ = true;
  if (Click) Click();
}

bool OptionButton::UserClick() {
  if (!Usable()) return false;
  Value(true);
  return true;
}

void OptionButton::UserSet(std::u16string_view value) {
  if (value != u"1") throw FormCommandError("an option button is chosen with 1 (another one of its group clears it)");
  Value(true);
}

std::string OptionButton::Describe() const { return Shows(Caption) + (value_ ? " (o)" : " ( )"); }

// --- combo box ----------------------------------------------------------------------------

int32_t ComboBox::AddItem(std::u16string text, int32_t itemData) {
  auto at = items_.end();
  if (Sorted) {
    // upper_bound puts an item after any that compare equal to it, ignoring case. For example,
    // adding "banana" to ["apple", "Cherry"] gives position 1.
    at = std::upper_bound(items_.begin(), items_.end(), text,
                          [](const std::u16string& t, const Item& item) { return LessIgnoringCase(t, item.text); });
  }
  const auto pos = static_cast<int32_t>(at - items_.begin());
  items_.insert(at, Item{std::move(text), itemData});
  // Inserting at or before the chosen item moves it up by one, so the same item stays chosen. A
  // listIndex_ of -1 is never shifted.
  if (listIndex_ >= pos) ++listIndex_;
  newIndex_ = pos;
  return pos;
}

void ComboBox::RemoveItem(int32_t index) {
  if (index < 0 || index >= ListCount()) Raise(kInvalidArrayIndex, "Invalid property array index");
  items_.erase(items_.begin() + index);
  // Removing the chosen item leaves no item chosen, and an item after it moves down by one. No
  // event fires.
  if (listIndex_ == index) {
    listIndex_ = -1;
  } else if (listIndex_ > index) {
    --listIndex_;
  }
}

void ComboBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  newIndex_ = -1;
  editText_.clear();
}

const std::u16string& ComboBox::List(int32_t index) const {
  if (index < 0 || index >= ListCount()) Raise(kInvalidArrayIndex, "Invalid property array index");
  return items_[static_cast<size_t>(index)].text;
}

int32_t ComboBox::ItemData(int32_t index) const {
  if (index < 0 || index >= ListCount()) Raise(kInvalidArrayIndex, "Invalid property array index");
  return items_[static_cast<size_t>(index)].data;
}

void ComboBox::ItemData(int32_t index, int32_t data) {
  if (index < 0 || index >= ListCount()) Raise(kInvalidArrayIndex, "Invalid property array index");
  items_[static_cast<size_t>(index)].data = data;
}

// -1 is allowed and means no item. Click fires only when the index changes.
void ComboBox::ListIndex(int32_t index) {
  if (index < -1 || index >= ListCount()) Raise(kInvalidPropertyValue, "Invalid property value");
  if (index == listIndex_) return;
  listIndex_ = index;
  // The item's text is copied into the edit text, so it stays after the item is later unchosen.
  if (index >= 0) editText_ = items_[static_cast<size_t>(index)].text;
  if (Click) Click();
}

std::u16string ComboBox::Text() const {
  if (listIndex_ >= 0) return items_[static_cast<size_t>(listIndex_)].text;
  // A drop-down list with no item chosen reads as empty, whatever edit text remains.
  return style == Style::DropdownList ? std::u16string() : editText_;
}

void ComboBox::Text(std::u16string text) {
  for (int32_t i = 0; i < ListCount(); ++i) {
    // The match is exact and case-sensitive. A match chooses the item through ListIndex, so Click
    // may fire.
    if (items_[static_cast<size_t>(i)].text == text) {
      ListIndex(i);
      return;
    }
  }
  if (style == Style::DropdownList) Raise(kInvalidPropertyValue, "Invalid property value");
  // Free text clears the chosen item without a Click. Change fires only when the edit text
  // differs.
  listIndex_ = -1;
  const bool changed = editText_ != text;
  editText_ = std::move(text);
  if (changed && Change) Change();
}

bool ComboBox::UserClick() { throw FormCommandError("a combo box is not clicked: choose an item with a value"); }

void ComboBox::UserSet(std::u16string_view value) {
  for (int32_t i = 0; i < ListCount(); ++i) {
    const std::u16string& text = items_[static_cast<size_t>(i)].text;
    // Text is tried before position, so an item whose text is "2" wins over the item at position
    // 2.
    if (text == value || AsSeen(text) == value) {
      ListIndex(i);
      return;
    }
  }
  if (const auto index = ParseIndex(value); index && *index < ListCount()) {
    ListIndex(*index);
    return;
  }
  if (style == Style::DropdownList) {
    throw FormCommandError("the list has no item " + Quoted(value) + " (items are chosen by text or position)");
  }
  // In a box that takes free text, an unmatched value becomes its edit text.
  Text(std::u16string(value));
}

std::string ComboBox::Describe() const {
  std::string out = Shows(Text());
  out += listIndex_ >= 0 ? " (item " + std::to_string(listIndex_) + ")" : " (no item)";
  out += " of [";
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i) out += ", ";
    out += Shows(items_[i].text);
  }
  return out + "]";
}

// --- tab strip ----------------------------------------------------------------------------

void TabStrip::SelectedIndex(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(Tabs.size())) Raise(kInvalidPropertyValue, "Invalid property value");
  // TabClick fires even when the index does not change, because there is no equality check.
  selected_ = index;
  if (TabClick) TabClick(index);
}

bool TabStrip::UserClick() { throw FormCommandError("a tab strip is not clicked: choose a tab with a value"); }

void TabStrip::UserSet(std::u16string_view value) {
  for (size_t i = 0; i < Tabs.size(); ++i) {
    // A tab is matched by its stored text or by the text as seen, and only after that by its
    // position.
    if (Tabs[i] == value || AsSeen(Tabs[i]) == value) {
      SelectedIndex(static_cast<int32_t>(i));
      return;
    }
  }
  if (const auto index = ParseIndex(value); index && *index < static_cast<int32_t>(Tabs.size())) {
    SelectedIndex(*index);
    return;
  }
  throw FormCommandError("the tab strip has no tab " + Quoted(value));
}

std::string TabStrip::Describe() const {
  std::string out;
  for (size_t i = 0; i < Tabs.size(); ++i) {
    if (i) out += " | ";
    // The selected tab is shown in square brackets, and tabs are separated by " | ".
    out += (static_cast<int32_t>(i) == selected_ ? "[" : "") + Shows(Tabs[i]) +
           (static_cast<int32_t>(i) == selected_ ? "]" : "");
  }
  return out;
}

}  // namespace zk::platform
