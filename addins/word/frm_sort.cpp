/*
 * The sort dialog's layout, defaults and event wiring, plus Options, which reads the controls into
 * a SortOptions. The constructor fills the encoding list with every EncodingItems entry except
 * Unicode, and starts in list mode: ascending, Unicode, with the word count controls disabled.
 * txtPara_KeyPress is the single key filter, used both for real keys and by WordCountBox::UserSet,
 * which replays a typed value through it. The click handlers only enable controls or set bCancel;
 * no value is read until Options.
 */
#include "addins/word/frm_sort.h"

#include "addins/word/word_fonts.h"
#include "base/error.h"
#include "base/text.h"
#include "convsort/convsort.h"
#include "platform/typeface.h"

namespace zk::word_addin {

using namespace zk::platform;

namespace {

constexpr int32_t kWidth = 4800, kHeight = 3840;
constexpr int32_t kTypeMismatch = 13;
// The Unicode item's encoding. It is kept out of cboEncoding because Unicode is chosen with
// chkUnicode instead.
constexpr int32_t kUnicodeEncoding = 12;

}  // namespace

void frmSort::txtPara_KeyPress(int32_t& KeyAscii) {
  // 49 to 57 are the key codes of "1" to "9", and 8 is Backspace. Every other key, "0" included,
  // is discarded by setting it to 0.
  if ((KeyAscii >= 49 && KeyAscii <= 57) || KeyAscii == 8) return;
  KeyAscii = 0;
}

void frmSort::txtPara_GotFocus() {
  // Selecting the whole text makes the next kept key replace it rather than append to it.
  txtPara.SelStart(0);
  txtPara.SelLength(static_cast<int32_t>(txtPara.Text().size()));
}

void WordCountBox::UserSet(std::u16string_view value) {
  // The whole text is selected: the first key that is kept replaces it (Backspace deletes it);
  // a key that is discarded changes nothing.
  std::u16string text = Text();
  // For example, text "3" with value "12": "1" replaces the selected "3", then "2" is appended,
  // giving "12". Value "0x5" keeps only "5", and a leading Backspace leaves the text empty.
  bool selected = true;
  for (char16_t c : value) {
    int32_t key = c;
    frmSort::txtPara_KeyPress(key);
    if (key == 0) continue;
    if (selected) text.clear();
    else if (key == 8 && !text.empty()) text.pop_back();
    if (key != 8) text.push_back(static_cast<char16_t>(key));
    selected = false;
  }
  // The result is written once, after every key has been replayed.
  Text(std::move(text));
}

frmSort::frmSort(Forms& forms) : Form(forms, u"frmSort", kWidth, kHeight) {
  Caption = u"Sorting Options (Zanvik)";
  BorderStyle = vbFixedToolWindow;
  MinButton = MaxButton = ShowInTaskbar = false;
  StartUpPosition = vbStartUpOwner;
  fraOrder.Caption = u"Sort Order";
  opAsc.Caption = u"Ascending";
  opDes.Caption = u"Descending";
  fraType.Caption = u"Selection Type";
  opList.Caption = u"Table/List";
  opPara.Caption = u"Paragraphs";
  lblSortBy.Caption = u"Sort by:";
  chkHeader.Caption = u"The List has Header Row";
  lblPara.Caption = u"Use the first ";
  lblPara2.Caption = u"words of each paragraph";
  chkUnicode.Caption = u"Unicode Font";
  lblEncoding.Caption = u"Encoding:";
  cboEncoding.style = ComboBox::Style::DropdownList;
  // "Tigrigna" in the legacy font's bytes.
  chkTig.Caption = FromCp1252("\x54\x47\x52\xBE");
  chkTig.font = {u"ZK2000 Main", 9.75, false};
  // Registers convsort::LegacyFontToUnicode for "ZK2000 Main", the font chkTig's caption is set
  // in.
  platform::Typefaces::InstallEncoding("ZK2000 Main", convsort::LegacyFontToUnicode);
  cmdOK.Caption = u"&OK";
  cmdCancel.Caption = u"&Cancel";

  AddControl(fraOrder);
  // Each pair of option buttons is added with its frame as parent.
  AddControl(opAsc, &fraOrder);
  AddControl(opDes, &fraOrder);
  AddControl(fraType);
  AddControl(opList, &fraType);
  AddControl(opPara, &fraType);
  AddControl(lblSortBy);
  AddControl(cboSortField);
  AddControl(chkHeader);
  AddControl(lblPara);
  AddControl(txtPara);
  AddControl(lblPara2);
  AddControl(chkUnicode);
  AddControl(lblEncoding);
  AddControl(cboEncoding);
  AddControl(chkTig);
  AddControl(cmdOK);
  AddControl(cmdCancel);

  // The legacy encodings a text can be read in.
  for (const auto& item : EncodingItems()) {
    // Each item's data is its encoding number, the value PreselectEncoding and Options look up.
    if (item.encoding != kUnicodeEncoding) cboEncoding.AddItem(item.text, item.encoding);
  }
  opAsc.Value(true);
  opList.Value(true);
  // These defaults match a default SortOptions: three words, with paragraph and encoding controls
  // off until opPara or an unchecked chkUnicode turns them on.
  txtPara.Text(u"3");
  lblPara.Enabled = lblPara2.Enabled = txtPara.Enabled = false;
  chkUnicode.Value(vbChecked);
  lblEncoding.Enabled = cboEncoding.Enabled = false;

  opList.Click = [this] { opList_Click(); };
  opPara.Click = [this] { opPara_Click(); };
  txtPara.GotFocus = [this] { txtPara_GotFocus(); };
  chkUnicode.Click = [this] { chkUnicode_Click(); };
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmSort::FillSortFields() {
  cboSortField.Clear();
  // The list always holds ten columns, whatever the table has; a column the chosen rows lack fails
  // the sort later, in MakePlan.
  for (int32_t n = 1; n <= 10; ++n) cboSortField.AddItem(u"Column " + FromUtf8(std::to_string(n)));
  cboSortField.ListIndex(0);
}

void frmSort::PreselectEncoding(int32_t encoding) {
  // Unicode's value is never in this list, so passing it always leaves "Unicode Font" checked.
  for (int32_t i = 0; i < cboEncoding.ListCount(); ++i) {
    if (cboEncoding.ItemData(i) == encoding) {
      cboEncoding.ListIndex(i);
      chkUnicode.Value(vbUnchecked);
      return;
    }
  }
  chkUnicode.Value(vbChecked);
}

void frmSort::opList_Click() {
  // Back in list mode, the first column is chosen again (skipped if that fails) and the word count
  // controls are disabled.
  SkipOnError([&] { cboSortField.ListIndex(0); });
  lblPara.Enabled = lblPara2.Enabled = txtPara.Enabled = false;
}

void frmSort::opPara_Click() {
  cboSortField.Text(u"Paragraphs");
  // Paragraph mode clears the header option and turns the word count on, then focuses it so
  // GotFocus selects its text.
  chkHeader.Value(vbUnchecked);
  lblPara.Enabled = lblPara2.Enabled = txtPara.Enabled = true;
  txtPara.SetFocus();
}

void frmSort::chkUnicode_Click() {
  const bool legacy = chkUnicode.Value() != vbChecked;
  lblEncoding.Enabled = cboEncoding.Enabled = legacy;
  // Unchecked without a choice: ZK2000, the font the texts were read in before.
  if (legacy && cboEncoding.ListIndex() < 0) {
    for (int32_t i = 0; i < cboEncoding.ListCount(); ++i) {
      // The loop doesn't stop at a match; the item data values are distinct, so at most one item
      // is chosen.
      if (cboEncoding.ItemData(i) == 8) cboEncoding.ListIndex(i);
    }
  }
}

void frmSort::cmdOK_Click() {
  bCancel = false;
  Hide();
}

void frmSort::cmdCancel_Click() {
  bCancel = true;
  Hide();
}

SortOptions frmSort::Options() const {
  SortOptions o;
  // The column is 0 when no item is chosen; only the table or list sort passes it to Word.
  o.column = cboSortField.ListIndex() + 1;
  o.header = chkHeader.Value() == vbChecked;
  o.order = opAsc.Value() ? 0 : 1;
  const std::u16string_view words = TrimSpaces(txtPara.Text());
  // At most nine digits, so stoi cannot overflow: 999999999 fits an int32. Empty, longer or
  // non-digit text raises error 13, while "0" passes this check.
  if (words.empty() || words.size() > 9 || words.find_first_not_of(u"0123456789") != std::u16string_view::npos) {
    throw ZkError(kTypeMismatch, "ZK2004W", "Type mismatch");
  }
  o.words = std::stoi(ToUtf8(words));
  o.tableOrList = opList.Value();
  o.tigrigna = chkTig.Value() == vbChecked;
  o.unicode = chkUnicode.Value() == vbChecked;
  // The encoding is set only for a legacy reading with a chosen item; otherwise it keeps its
  // default.
  if (!o.unicode && cboEncoding.ListIndex() >= 0) o.encoding = cboEncoding.ItemData(cboEncoding.ListIndex());
  return o;
}

}  // namespace zk::word_addin
