#include "addins/excel/sort_command.h"

#include <algorithm>

#include "addins/excel/excel_sort.h"
#include "addins/excel/frm_sort.h"
#include "base/text.h"

namespace zk::excel_addin {


namespace {

constexpr int32_t kHourglass = 11, kDefaultPointer = 0;

std::u16string Upper(std::u16string_view s) {
  std::u16string u(s);
  for (auto& c : u) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return u;
}

// The letters of a column from the address of the whole column ("$B:$B" gives "B").
std::u16string ColumnLetterOf(const office::ExcelRange& column) {
  const std::u16string address = column.EntireColumn().Address();
  const std::u16string first = address.substr(0, address.find(u':'));
  return first.size() > 1 ? first.substr(1) : first;
}

// The font of the first cell of the range (row by row) that holds a value; else of its first
// cell.  Only the stored cells are looked at: a selection of the whole sheet costs what its
// cells cost.
std::u16string FirstFontName(office::ExcelRange range) {
  office::Worksheet& ws = range.Sheet();
  const auto& cells = ws.CellsMap();
  for (auto it = cells.lower_bound({range.Row(), range.Column()}); it != cells.end() && it->first.first <= range.LastRow();
       ++it) {
    const auto [r, c] = it->first;
    if (c >= range.Column() && c <= range.LastColumn() && it->second.value.type != office::CellType::Empty) {
      return ws.Cells(r, c).FontName();
    }
  }
  return ws.Cells(range.Row(), range.Column()).FontName();
}

}  // namespace

bool UnicodeFontGuess(std::u16string_view fontName, bool current) {
  const std::u16string_view name = TrimSpaces(fontName);
  if (name.empty()) return current;
  if (Upper(name).find(u"UNICODE") != std::u16string::npos) return true;
  for (std::u16string_view legacy : {u"ZK2000 Main", u"ZK2000 Agazian", u"ZK2000 Title"}) {
    if (name == legacy) return false;
  }
  return true;
}

void SortSelectedRange(office::ExcelApplication& xlApp, office::ExcelRange range, const std::function<void(const ZkError&)>& report) {
  office::Worksheet& ws = range.Sheet();
  const office::ExcelRange used = ws.UsedRange();
  frmSort dialog(xlApp.Forms());
  dialog.Load();
  dialog.cboSortField.Clear();
  // Whole rows list the columns up to the last used one, not all of the sheet's.
  int32_t lastColumn = range.LastColumn();
  if (range.Column() == 1 && lastColumn == office::kMaxColumns) lastColumn = std::max(1, used.LastColumn());
  for (int32_t c = range.Column(); c <= lastColumn; ++c) {
    dialog.cboSortField.AddItem(ColumnLetterOf(ws.Columns(c)), c);
  }
  dialog.cboSortField.ListIndex(0);
  dialog.chkUnicode.Value(UnicodeFontGuess(FirstFontName(range), dialog.chkUnicode.Value() == platform::vbChecked)
                              ? platform::vbChecked
                              : platform::vbUnchecked);
  const std::optional<SortChoice> choice = dialog.Ask();
  dialog.Unload();
  if (!choice) return;

  // While the column holds the places of its texts it is hidden and the screen stands still.
  xlApp.MousePointer = kHourglass;
  xlApp.ScreenUpdating = false;
  const double width = xlApp.Columns(choice->column).ColumnWidth();
  xlApp.Columns(choice->column).ColumnWidth(0);
  xlApp.StatusBar(u"Sorting...Please wait      ");
  const bool formulaBar = xlApp.DisplayFormulaBar;
  xlApp.DisplayFormulaBar = false;
  std::optional<ZkError> failed;
  try {
    SortRangeByColumn(range, *choice);
  } catch (const ZkError& e) {
    failed = e;
  }
  xlApp.Columns(choice->column).ColumnWidth(width);
  xlApp.StatusBar(u"");
  xlApp.DisplayFormulaBar = formulaBar;
  xlApp.MousePointer = kDefaultPointer;
  xlApp.ScreenUpdating = true;
  if (failed && report) report(*failed);
}

}  // namespace zk::excel_addin
