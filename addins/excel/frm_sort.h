// frmSort: the Excel add-in's sort dialog.  It lists the columns of the selection, and asks
// for the order, the header row, whether the texts are in a Unicode font, and Tigrigna or
// Amharic rules.  A caller fills the column list, shows it modally, then reads Choice().
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms.h"

namespace zk::excel_addin {

// What the user chose, as the command reads it after the dialog.
struct SortChoice {
  std::u16string columnLetter;  // the text of the chosen column item
  int32_t column = 0;           // its item data: the column number
  int32_t order = 1;            // 1 ascending, 2 descending (Excel's Order1)
  int32_t header = 2;           // 1 the range has a header row, 2 it has none (Excel's Header)
  bool tigrigna = false;        // Tigrigna keys, else Amharic keys
  bool unicode = true;          // the texts are Unicode, else ZK2000 legacy-font text
};

class frmSort : public platform::Form {
 public:
  explicit frmSort(platform::Forms& forms);

  platform::Label lblTitle{u"lblTitle", 120, 60, 3600, 360};
  platform::Frame Frame1{u"Frame1", 120, 480, 3600, 735};
  platform::ComboBox cboSortField{u"cboSortField", 240, 270, 3255, 315};
  platform::Frame Frame2{u"Frame2", 120, 1320, 3600, 615};
  platform::OptionButton opAsc{u"opAsc", 240, 270, 1455, 255};
  platform::OptionButton opDes{u"opDes", 1920, 270, 1455, 255};
  platform::Frame Frame3{u"Frame3", 120, 2040, 3600, 1095};
  platform::CheckBox chkHeader{u"chkHeader", 240, 270, 3255, 255};
  platform::CheckBox chkUnicode{u"chkUnicode", 240, 525, 3255, 255};
  platform::CheckBox chkTig{u"chkTig", 240, 780, 3255, 255};
  platform::Button cmdOK{u"cmdOK", 840, 3240, 1215, 375};
  platform::Button cmdCancel{u"cmdCancel", 2280, 3240, 1215, 375};

  // True when the user cancelled; also when the dialog was closed with its close box.
  bool bCancel = true;

  // Shows the dialog modally; the choice, or nothing when the user cancelled or closed it.
  std::optional<SortChoice> Ask();
  // The options as the dialog holds them now (the chosen column item must exist).
  SortChoice Choice() const;

 private:
  void cmdOK_Click();
  void cmdCancel_Click();
};

}  // namespace zk::excel_addin
