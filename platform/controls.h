// The controls on the forms: what each one shows and holds, the events it raises, and what
// a user can do with it.  A user reaches only a control that is visible and enabled, itself
// and every frame it sits in; clicking or setting any other one is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace zk::platform {

class Form;

// What a user cannot do on a form (an unknown control, a hidden or disabled one, a value the
// control does not take).  Not an error of the program: the command line reports it.
class FormCommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Font {
  std::u16string Name = u"MS Sans Serif";
  double Size = 8.25;
  bool Bold = false;
};

// A colour as the form designer writes it, "&H00BBGGRR&" (a system colour "&H800000nn&"); a
// font as "\"Arial\" 12 bold".
std::string ColourText(int64_t colour);
std::string FontText(const Font& font);

// Alignment of a control's text.
inline constexpr int32_t vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2;

// Check box values.
inline constexpr int32_t vbUnchecked = 0, vbChecked = 1, vbGrayed = 2;

class ZK_HOST_API Control {
 public:
  explicit Control(std::u16string name, int32_t left = 0, int32_t top = 0, int32_t width = 0,
                   int32_t height = 0)
      : Name(std::move(name)), Left(left), Top(top), Width(width), Height(height) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  std::u16string Name;
  int32_t Index = -1;  // the element of a control array; -1 for a control on its own
  int32_t Left, Top, Width, Height;  // twips, in the form or in the container
  bool Visible = true;
  bool Enabled = true;
  std::u16string ToolTipText;
  Font font;
  // Colours (an RGB value or a system colour, as OLE colours are); none: the kind's own
  // (a label, frame or check box lets its container show through).
  std::optional<int64_t> BackColor, ForeColor;
  int32_t Alignment = vbLeftJustify;
  // 0 none, 1 a single line; none: the kind's own (text and picture boxes have one).
  std::optional<int32_t> BorderStyle;
  // Its place in the tab order among the controls of its container; none: the order added.
  std::optional<int32_t> TabIndex;
  // The frame the control sits in; none: the form itself.
  Control* Container = nullptr;
  std::function<void()> Click;
  // Raised when the control gets the focus.
  std::function<void()> GotFocus;

  // The form it is on (set when the form adds it); none for a control of no form.
  Form* Parent() const { return form_; }
  // Visible itself and in every container; and enabled as well: a user can reach it.
  bool Shown() const;
  bool Usable() const;
  // Gives it the focus on its form.
  void SetFocus();
  // Brings it to the front of its form's controls (painted last, reached first).
  void ZOrder();
  bool HasFocus() const;
  // The name as the user names it: "cmdOK", "opStartup(0)".
  std::u16string FullName() const;

  // The user clicks it.  Returns false, and nothing happens, when it cannot be reached.
  virtual bool UserClick();
  // The user gives it a value (text, a choice, a check); throws FormCommandError when the
  // control takes no value or not this one.  The caller checks that it can be reached.
  virtual void UserSet(std::u16string_view value);
  // The kind as a word ("button", "text box") and what it shows, for a text rendering; its
  // look where it is its own (font, colours, alignment, border).
  virtual std::string KindName() const = 0;
  virtual std::string Describe() const { return {}; }
  std::string DescribeLook() const;
  // A text of the control as a user sees it: in a legacy font, the Ethiopic it stands for.
  std::u16string AsSeen(std::u16string_view text) const;

 protected:
  // The text as seen, quoted.
  std::string Shows(std::u16string_view text) const;

 private:
  friend class Form;
  Form* form_ = nullptr;
};

class ZK_HOST_API Button : public Control {
 public:
  using Control::Control;
  std::u16string Caption;
  // The picture on its face, if any.
  Bitmap Picture;
  // The mouse comes over it.
  std::function<void()> MouseEnter;
  std::string KindName() const override { return "button"; }
  std::string Describe() const override;
};

// The flat picture button of the toolbars, the notepad and the other forms, the ccXPButton3
// control: a Button (caption, font, tool tip, Visible and Click are all the forms use of it).
namespace ccXPButton3 {
using XPButton3 = Button;
}  // namespace ccXPButton3

class ZK_HOST_API Label : public Control {
 public:
  using Control::Control;
  std::u16string Caption;
  std::string KindName() const override { return "label"; }
  std::string Describe() const override;
};

class ZK_HOST_API Frame : public Control {
 public:
  using Control::Control;
  std::u16string Caption;
  std::string KindName() const override { return "frame"; }
  std::string Describe() const override;
};

class ZK_HOST_API TextBox : public Control {
 public:
  using Control::Control;
  // The text; setting it raises Change when it differs.
  const std::u16string& Text() const { return text_; }
  void Text(std::u16string text);
  int32_t MaxLength = 0;  // characters a user can type; 0: any number
  bool MultiLine = false;
  // The selection: its start and length, kept inside the text.
  int32_t SelStart() const { return selStart_; }
  void SelStart(int32_t start);
  int32_t SelLength() const { return selLength_; }
  void SelLength(int32_t length);
  std::function<void()> Change;
  std::function<void(int32_t& keyCode, int32_t shift)> KeyDown;
  void UserSet(std::u16string_view value) override;
  std::string KindName() const override { return "text box"; }
  std::string Describe() const override;

 private:
  std::u16string text_;
  int32_t selStart_ = 0, selLength_ = 0;
};

class ZK_HOST_API CheckBox : public Control {
 public:
  using Control::Control;
  std::u16string Caption;
  // vbUnchecked, vbChecked or vbGrayed; a change raises Click.
  int32_t Value() const { return value_; }
  void Value(int32_t v);
  bool UserClick() override;  // checks or clears it
  void UserSet(std::u16string_view value) override;  // "0" or "1"
  std::string KindName() const override { return "check box"; }
  std::string Describe() const override;

 private:
  int32_t value_ = vbUnchecked;
};

// Option buttons with the same container form a group: one of them is chosen at a time.
class ZK_HOST_API OptionButton : public Control {
 public:
  using Control::Control;
  std::u16string Caption;
  bool Value() const { return value_; }
  // Choosing it clears the others of its group and raises Click; clearing raises nothing.
  void Value(bool on);
  bool UserClick() override;  // chooses it
  void UserSet(std::u16string_view value) override;  // "1" chooses it
  std::string KindName() const override { return "option button"; }
  std::string Describe() const override;

 private:
  bool value_ = false;
};

// A combo box: a list of items (text and item data) with one chosen, or none (ListIndex -1);
// the style with an edit field also takes text that is no item.
class ZK_HOST_API ComboBox : public Control {
 public:
  enum class Style { DropdownCombo = 0, DropdownList = 2 };
  using Control::Control;
  Style style = Style::DropdownCombo;
  bool Sorted = false;  // items kept in the order of their text, case ignored

  // Adds an item at the end (or in its sorted place); returns its position.
  int32_t AddItem(std::u16string text, int32_t itemData = 0);
  void RemoveItem(int32_t index);
  void Clear();
  int32_t ListCount() const { return static_cast<int32_t>(items_.size()); }
  // An item's text and data; an index out of range raises error 381.
  const std::u16string& List(int32_t index) const;
  int32_t ItemData(int32_t index) const;
  void ItemData(int32_t index, int32_t data);
  int32_t NewIndex() const { return newIndex_; }
  // The chosen item, -1 for none; choosing another raises Click.  Out of range: error 380.
  int32_t ListIndex() const { return listIndex_; }
  void ListIndex(int32_t index);
  // The chosen item's text, or what was typed into the edit field.
  std::u16string Text() const;
  // The edit field's text; choosing the item of that text when there is one.
  void Text(std::u16string text);
  std::function<void()> Change;

  bool UserClick() override;  // refused: a choice is made with a value
  // An item's text, else an item's position, else (with an edit field) any text.
  void UserSet(std::u16string_view value) override;
  std::string KindName() const override { return "combo box"; }
  std::string Describe() const override;

 private:
  struct Item {
    std::u16string text;
    int32_t data = 0;
  };
  std::vector<Item> items_;
  int32_t listIndex_ = -1;
  int32_t newIndex_ = -1;
  std::u16string editText_;
};

// A row of tabs, one of them selected.
class ZK_HOST_API TabStrip : public Control {
 public:
  using Control::Control;
  std::vector<std::u16string> Tabs;  // the captions
  int32_t SelectedIndex() const { return selected_; }
  // Selects a tab and raises TabClick with its index; out of range: error 380.
  void SelectedIndex(int32_t index);
  std::function<void(int32_t index)> TabClick;
  bool UserClick() override;  // refused: a tab is chosen with a value
  // A tab's caption or its index.
  void UserSet(std::u16string_view value) override;
  std::string KindName() const override { return "tab strip"; }
  std::string Describe() const override;

 private:
  int32_t selected_ = 0;
};

class PictureBox : public Control {
 public:
  using Control::Control;
  intptr_t Picture = 0;
  int32_t MousePointer = 0;
  std::function<void(int32_t button)> MouseDown;
  // What is painted on the box, in pixels.
  Canvas canvas;
  bool UserClick() override;  // the left button goes down (MouseDown), then Click
  std::string KindName() const override { return "picture box"; }
};

class Image : public Control {
 public:
  using Control::Control;
  intptr_t Picture = 0;  // the picture's handle
  std::string KindName() const override { return "image"; }
};

}  // namespace zk::platform
