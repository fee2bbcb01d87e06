// frmSort: the Word add-in's sort dialog.  It asks for the order, the kind of selection (a
// table or list, or paragraphs), the column or the number of leading words, the header row,
// Tigrigna rules and how the texts are read: as Unicode, or in a legacy font's encoding (the
// command preselects the encoding the selection's font is in).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms.h"

namespace zk::word_addin {

// The options the command hands on.
struct SortOptions {
  int32_t column = 1;        // the chosen "Column n" item's n
  bool header = false;       // the first row stays in place
  int32_t order = 0;         // 0 ascending, 1 descending (Word's SortOrder)
  int32_t words = 3;         // paragraphs: the sort looks at this many leading words
  bool tableOrList = true;   // rows of a table or list, else paragraphs
  bool tigrigna = false;     // Tigrigna keys, else Amharic keys
  bool unicode = true;       // the texts are Unicode, else legacy-font text of `encoding`
  int32_t encoding = 8;      // the legacy encoding (eConvertType) when not Unicode
};

// The word count box: it takes the keys "1" to "9" and Backspace only, so "0" cannot be typed.
class WordCountBox : public platform::TextBox {
 public:
  using TextBox::TextBox;
  // The user selects the whole text (as on getting the focus) and types the value key by key.
  void UserSet(std::u16string_view value) override;
};

class frmSort : public platform::Form {
 public:
  explicit frmSort(platform::Forms& forms);

  platform::Frame fraOrder{u"fraOrder", 120, 120, 2175, 855};
  platform::OptionButton opAsc{u"opAsc", 240, 240, 1815, 255};
  platform::OptionButton opDes{u"opDes", 240, 540, 1815, 255};
  platform::Frame fraType{u"fraType", 2400, 120, 2175, 855};
  platform::OptionButton opList{u"opList", 240, 240, 1815, 255};
  platform::OptionButton opPara{u"opPara", 240, 540, 1815, 255};
  platform::Label lblSortBy{u"lblSortBy", 120, 1080, 855, 255};
  platform::ComboBox cboSortField{u"cboSortField", 1020, 1050, 3555, 315};
  platform::CheckBox chkHeader{u"chkHeader", 120, 1440, 4455, 255};
  platform::Label lblPara{u"lblPara", 120, 1800, 1095, 255};
  WordCountBox txtPara{u"txtPara", 1260, 1770, 495, 315};
  platform::Label lblPara2{u"lblPara2", 1860, 1800, 2715, 255};
  platform::CheckBox chkUnicode{u"chkUnicode", 120, 2160, 2175, 255};
  platform::Label lblEncoding{u"lblEncoding", 2400, 2160, 855, 255};
  platform::ComboBox cboEncoding{u"cboEncoding", 3300, 2130, 1275, 315};
  platform::CheckBox chkTig{u"chkTig", 120, 2520, 2175, 255};
  platform::Button cmdOK{u"cmdOK", 1920, 2940, 1215, 375};
  platform::Button cmdCancel{u"cmdCancel", 3360, 2940, 1215, 375};

  // True when the user cancelled (or closed the dialog with its close box).
  bool bCancel = true;

  // The word count box's keys: KeyAscii of one key, set to 0 when the key is discarded.
  static void txtPara_KeyPress(int32_t& KeyAscii);
  // The word count box gets the focus: its whole text is selected.
  void txtPara_GotFocus();

  // Fills the sort-by list with "Column 1" to "Column 10" and selects the first.
  void FillSortFields();
  // Preselects how the texts are read: a legacy encoding the list offers unchecks "Unicode
  // Font" and selects it; any other value (Unicode, an unknown font) keeps "Unicode Font".
  void PreselectEncoding(int32_t encoding);
  // The options as the dialog holds them now.  A word count that is no number raises error 13
  // "Type mismatch".
  SortOptions Options() const;

  void opList_Click();
  void opPara_Click();
  void chkUnicode_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
};

}  // namespace zk::word_addin
