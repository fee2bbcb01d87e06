// The Excel add-in's sort on whatever workbook the reader accepts, by each column of the used
// range (up to a size); the input's last byte chooses the order, the header row, the language
// and the encoding.  Whatever the cells hold, every row must come back whole and every cell
// exactly (a formula moved with its row); a sort that Excel refuses must leave the sheet as it
// was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "addins/excel/excel_sort.h"
#include "fuzz/xlsx_input.h"
#include "office/excel.h"
#include "office/excel_formula.h"
#include "office/package.h"
#include "base/error.h"

namespace {

using namespace zk::office;

// A cell's formula as it would read in the sheet's middle row (moved there through the row
// below, so that every reference is written alike): the same for a formula wherever a sort
// moved it, unless the sort pushed one of its references off the sheet.
std::u16string Canonical(const Worksheet& ws, int32_t row, int32_t col) {
  const std::u16string f = ws.FormulaText(row, col);
  return f.empty() ? f : MoveFormula(MoveFormula(f, 1, 0), kMaxRows / 2 - 1 - row, 0);
}

bool AnyRefError(const std::vector<std::u16string>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const std::u16string& r) { return r.find(u"#REF!") != std::u16string::npos; });
}

// The rows of the range as their cells' contents, one text per row.
std::vector<std::u16string> Rows(Worksheet& ws, const ExcelRange& r) {
  std::vector<std::u16string> out;
  for (int32_t row = r.Row(); row <= r.LastRow(); ++row) {
    std::u16string line;
    for (int32_t col = r.Column(); col <= r.LastColumn(); ++col) {
      if (const Cell* c = ws.Get(row, col)) {
        line += static_cast<char16_t>(u'0' + static_cast<int>(c->value.type));
        line += c->value.text + u'\x1f' + NumberText(c->value.number) + u'\x1f' + Canonical(ws, row, col) + u'\x1f' +
                static_cast<char16_t>(c->style + 1) + static_cast<char16_t>(u'0' + c->extentRows) +
                static_cast<char16_t>(u'0' + c->extentColumns);
      }
      line += u'\x1e';
    }
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[size - 1];
  try {
    auto b = Workbook::FromBytes(XlsxInput(data, size - 1), "fuzz.xlsx");
    Worksheet& ws = b->Sheet(1);
    const ExcelRange used = ws.UsedRange();
    if (static_cast<int64_t>(used.RowsCount()) * used.ColumnsCount() > 20000 || used.ColumnsCount() > 8) return 0;
    for (int32_t col = used.Column(); col <= used.LastColumn(); ++col) {
      zk::excel_addin::SortChoice c;
      c.column = col;
      c.order = (choice & 1) ? xlDescending : xlAscending;
      c.header = (choice & 2) ? xlYes : xlNo;
      c.tigrigna = choice & 4;
      c.unicode = !(choice & 8);
      std::vector<std::u16string> before = Rows(ws, used);
      bool refused = false;
      try {
        zk::excel_addin::SortRangeByColumn(used, c);
      } catch (const zk::ZkError&) {
        refused = true;
      }
      std::vector<std::u16string> after = Rows(ws, used);
      if (refused) {
        if (after != before) std::abort();  // a refused sort changed the sheet
        continue;
      }
      std::sort(before.begin(), before.end());
      std::sort(after.begin(), after.end());
      // A row or a cell did not come back exactly (a reference the sort pushed off the sheet
      // reads #REF!, as in Excel).
      if (after != before && (AnyRefError(before) || !AnyRefError(after))) std::abort();
    }
  } catch (const FileFormatError&) {
  } catch (const zk::ZkError&) {
  }
  return 0;
}
