/*
 * Builds the sort dialog and runs it as a modal question. The constructor sets the captions,
 * places the controls in their frames and sets the defaults: Ascending, no header, Unicode
 * checked. OK needs a chosen column before it hides the dialog; Cancel records the cancellation
 * and hides it. Ask sets bCancel first, so only OK's hide yields a choice, which Choice reads from
 * the controls.
 */
#include "addins/excel/frm_sort.h"

#include "base/text.h"
#include "convsort/convsort.h"
#include "platform/typeface.h"

namespace zk::excel_addin {

using namespace zk::platform;

namespace {
constexpr int32_t kWidth = 3960, kHeight = 4125;
}  // namespace

frmSort::frmSort(Forms& forms) : Form(forms, u"frmSort", kWidth, kHeight) {
  Caption = u"Sorting Options (Zanvik)";
  BorderStyle = vbFixedToolWindow;
  MinButton = MaxButton = ShowInTaskbar = false;
  StartUpPosition = vbStartUpOwner;
  lblTitle.Caption = u"Sorting Options";
  lblTitle.font = {u"MS Sans Serif", 12, true};
  Frame1.Caption = u"Sort by:";
  cboSortField.style = ComboBox::Style::DropdownList;
  Frame2.Caption = u"Sort Order";
  opAsc.Caption = u"Ascending";
  opDes.Caption = u"Descending";
  Frame3.Caption = u"Options";
  chkHeader.Caption = u"The list has header row";
  chkUnicode.Caption = u"Unicode Font";
  // "Tigrigna" in the legacy font's bytes.
  chkTig.Caption = FromCp1252("\x54\x47\x52\xBE");
  chkTig.font = {u"ZK2000 Main", 9.75, false};
  // Registers ZK2000 Main, the font of the check box's caption, with the legacy-to-Unicode
  // conversion.
  platform::Typefaces::InstallEncoding("ZK2000 Main", convsort::LegacyFontToUnicode);
  cmdOK.Caption = u"&OK";
  cmdCancel.Caption = u"&Cancel";

  AddControl(lblTitle);
  AddControl(Frame1);
  AddControl(cboSortField, &Frame1);
  AddControl(Frame2);
  AddControl(opAsc, &Frame2);
  AddControl(opDes, &Frame2);
  AddControl(Frame3);
  AddControl(chkHeader, &Frame3);
  AddControl(chkUnicode, &Frame3);
  AddControl(chkTig, &Frame3);
  AddControl(cmdOK);
  AddControl(cmdCancel);

  opAsc.Value(true);
  chkHeader.Value(vbUnchecked);
  chkUnicode.Value(vbChecked);
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmSort::cmdOK_Click() {
  if (cboSortField.ListIndex() < 0) {
    forms_.MsgBox(u"Please select the sort coloumn!", vbCritical);
    return;
  }
  bCancel = false;
  Hide();
}

void frmSort::cmdCancel_Click() {
  bCancel = true;
  Hide();
}

std::optional<SortChoice> frmSort::Ask() {
  bCancel = true;
  const ModalEnd end = Show(true);
  // Any ending other than a hide, or a bCancel still set, gives nothing. The list index is checked
  // again because Choice needs an item.
  if (end != ModalEnd::Hidden || bCancel || cboSortField.ListIndex() < 0) return std::nullopt;
  return Choice();
}

SortChoice frmSort::Choice() const {
  SortChoice c;
  c.columnLetter = cboSortField.Text();
  c.column = cboSortField.ItemData(cboSortField.ListIndex());
  // The numbers follow Excel's Order1 and Header: 1 for ascending or for a header row, 2
  // otherwise.
  c.order = opAsc.Value() ? 1 : 2;
  c.header = chkHeader.Value() == vbChecked ? 1 : 2;
  c.tigrigna = chkTig.Value() == vbChecked;
  c.unicode = chkUnicode.Value() == vbChecked;
  return c;
}

}  // namespace zk::excel_addin
