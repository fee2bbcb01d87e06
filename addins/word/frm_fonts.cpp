/*
 * Builds the conversion dialog, fills both encoding lists from EncodingItems when it loads,
 * preselects the remembered or default choices, and saves the choices back when code unloads it.
 * The two remembered values differ in kind: the source setting holds an encoding, looked up with
 * ItemByEncoding, while the target setting holds an item's stored number, looked up with
 * ItemByStored and written back from the chosen item's stored field. OK and Cancel only hide the
 * dialog and set bCancel. Closing it through the window hides it, refuses the unload and sets
 * bCancel.
 */
#include "addins/word/frm_fonts.h"

#include <charconv>

#include "addins/word/word_fonts.h"
#include "base/error.h"
#include "platform/program_settings.h"
#include "base/text.h"

namespace zk::word_addin {

using namespace zk::platform;

namespace {

constexpr int32_t kWidth = 4440, kHeight = 2880;
// Used when nothing valid is remembered or the remembered value names no item; both defaults are
// encoding values passed to SelectItem.
constexpr int32_t kDefaultTarget = 12, kDefaultSource = 8;

const EncodingItem* ItemByEncoding(int32_t encoding) {
  for (const auto& item : EncodingItems()) {
    if (item.encoding == encoding) return &item;
  }
  return nullptr;
}

const EncodingItem* ItemByStored(int32_t stored) {
  for (const auto& item : EncodingItems()) {
    if (item.stored == stored) return &item;
  }
  return nullptr;
}

// Settings are written as plain decimal text, the form Stored parses back.
std::u16string Decimal(int32_t n) { return FromUtf8(std::to_string(n)); }

}  // namespace

frmFonts::frmFonts(Forms& forms, IRegistry* settings)
    : Form(forms, u"frmFonts", kWidth, kHeight), settings_(settings) {
  Caption = u"Zanvik Converter";
  BorderStyle = vbFixedToolWindow;
  MinButton = MaxButton = ShowInTaskbar = false;
  StartUpPosition = vbStartUpScreen;
  lblHeading.Caption = u"Zanvik Converter";
  lblHeading.font = {u"MS Sans Serif", 12, true};
  lblFrom.Caption = u"Convert From:";
  // The source list is still filled and given a choice in Form_Load, but stays hidden, so
  // cmdOK_Click's source check passes only through that preselection or a choice made in code.
  lblFrom.Visible = false;
  cboFrom.Visible = false;
  lblTo.Caption = u"Convert To:";
  for (ComboBox* list : {&cboFrom, &cboTO}) {
    list->style = ComboBox::Style::DropdownList;
    // Sorted lists reorder the items by their text, so list positions don't follow EncodingItems'
    // order; items are therefore always found by their ItemData.
    list->Sorted = true;
  }
  chkFormat.Caption = u"Keep Document Formatting";
  chkFormat.Value(vbChecked);
  cmdOK.Caption = u"&OK";
  cmdCancel.Caption = u"&Cancel";
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  for (Control* c : std::initializer_list<Control*>{&lblHeading, &lblFrom, &cboFrom, &lblTo, &cboTO, &chkFormat, &cmdOK, &cmdCancel}) {
    AddControl(*c);
  }
}

std::optional<int32_t> frmFonts::ChosenEncoding(const ComboBox& list) {
  if (list.ListIndex() < 0) return std::nullopt;
  return list.ItemData(list.ListIndex());
}

void frmFonts::FillEncodingList(ComboBox& list) {
  list.Clear();
  for (const auto& item : EncodingItems()) {
    // The item data is the encoding number, which ChosenEncoding and SelectItem read back.
    list.AddItem(item.text, item.encoding);
  }
}

std::optional<int32_t> frmFonts::Stored(std::u16string_view key) const {
  if (!settings_) return std::nullopt;
  const std::string text = ToUtf8(GetSetting(*settings_, kSettingsApp, kSettingsSection, key));
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Only a whole string of decimal digits, with an optional leading minus, counts: "12" gives 12,
  // while "12a" or a value beyond int32 gives none.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

void frmFonts::SelectItem(ComboBox& list, int32_t encoding) {
  // When no item carries the encoding, the list's current choice is left unchanged.
  for (int32_t i = 0; i < list.ListCount(); ++i) {
    if (list.ItemData(i) == encoding) {
      list.ListIndex(i);
      return;
    }
  }
}

void frmFonts::Form_Load() {
  FillEncodingList(cboFrom);
  FillEncodingList(cboTO);
  // A remembered choice that names no item counts as none.
  const std::optional<int32_t> target = Stored(kTargetSetting);
  const EncodingItem* t = target ? ItemByStored(*target) : nullptr;
  SelectItem(cboTO, t ? t->encoding : kDefaultTarget);
  const std::optional<int32_t> source = Stored(kSourceSetting);
  const EncodingItem* s = source ? ItemByEncoding(*source) : nullptr;
  SelectItem(cboFrom, s ? s->encoding : kDefaultSource);
}

void frmFonts::cmdOK_Click() {
  if (cboFrom.ListIndex() < 0) {
    forms_.MsgBox(u"Please select the source!", vbCritical);
    // A failing focus move is skipped, so the message and the return still stand.
    SkipOnError([&] { cboFrom.SetFocus(); });
    return;
  }
  if (cboTO.ListIndex() < 0) {
    forms_.MsgBox(u"Please select the destination!", vbCritical);
    SkipOnError([&] { cboTO.SetFocus(); });
    return;
  }
  // Items are compared by display text. Equal texts show a message and set bCancel, and the dialog
  // is not hidden here.
  if (cboFrom.Text() == cboTO.Text()) {
    forms_.MsgBox(u"The source and destination are the same!");
    bCancel = true;
    return;
  }
  bCancel = false;
  Hide();
}

void frmFonts::cmdCancel_Click() {
  Hide();
  bCancel = true;
}

void frmFonts::Form_QueryUnload(int32_t& cancel, int32_t unloadMode) {
  // Hides first in every case. An unload that code did not start, such as one from the close box,
  // is refused and counts as a cancel, and nothing is saved.
  Hide();
  if (unloadMode != vbFormCode) {
    bCancel = true;
    cancel = 1;
    return;
  }
  if (!settings_) return;
  // Each save runs on its own, so a failing source save doesn't stop the target save; a list with
  // no choice writes nothing.
  SkipOnError([&] {
    if (const auto source = ChosenEncoding(cboFrom)) {
      SaveSetting(*settings_, kSettingsApp, kSettingsSection, kSourceSetting, Decimal(*source));
    }
  });
  SkipOnError([&] {
    if (const auto target = ChosenEncoding(cboTO)) {
      // The target is saved as its item's stored number, not its encoding, matching the
      // ItemByStored lookup in Form_Load.
      if (const EncodingItem* item = ItemByEncoding(*target)) {
        SaveSetting(*settings_, kSettingsApp, kSettingsSection, kTargetSetting, Decimal(item->stored));
      }
    }
  });
}

void frmFonts::Form_Unload(int32_t& /*cancel*/) { Hide(); }

}  // namespace zk::word_addin
