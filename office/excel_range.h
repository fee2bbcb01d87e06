// Excel's Range: a rectangle of a sheet's cells, with their values, formulas, font, column
// widths, and the sort of its rows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/export.h"
#include "office/excel_cell.h"
#include "office/excel_value.h"

namespace zk::office {

inline constexpr int32_t xlAscending = 1, xlDescending = 2;
inline constexpr int32_t xlGuess = 0, xlYes = 1, xlNo = 2;
inline constexpr int32_t xlTopToBottom = 1;

class Worksheet;
struct CellView;

// Everything a cell holds, taken whole (value, formula in its array form, format, rich text and
// what else the file keeps with it), as Excel's Range.Value(xlRangeValueXMLSpreadsheet) takes
// it.  Put into a cell, its formula moves from where it was taken as if copied there.
struct ZK_HOST_API CellContents {
  const Worksheet* sheet = nullptr;
  int32_t row = 0, column = 0;
  // The cell (held: false when it was empty): its value, format, handle and whether it was
  // written since it was read, and its formula (none when it has none) in its array form.
  bool held = false, dirty = false;
  CellType type = CellType::Empty;
  int32_t style = 0, node = -1;
  double number = 0;
  std::u16string text;
  std::shared_ptr<const CellFormula> formula;
};

class ZK_HOST_API ExcelRange {
 public:
  ExcelRange() = default;
  ExcelRange(Worksheet* sheet, int32_t row1, int32_t col1, int32_t row2, int32_t col2);
  Worksheet& Sheet() const;
  int32_t Row() const { return r1_; }
  int32_t Column() const { return c1_; }
  int32_t LastRow() const { return r2_; }
  int32_t LastColumn() const { return c2_; }
  int32_t RowsCount() const { return r2_ - r1_ + 1; }
  int32_t ColumnsCount() const { return c2_ - c1_ + 1; }
  // "$B$2:$D$20", "$B$2"; a whole column "$B:$B".
  std::u16string Address() const;
  ExcelRange EntireColumn() const;
  std::vector<ExcelRange> Columns() const;
  // The cells in Excel's order (row by row).
  std::vector<ExcelRange> Cells() const;
  ExcelRange CellAt(int32_t row, int32_t column) const;  // 1-based within the range
  // The first cell's value; writing sets every cell of the range (text is coerced).
  office::Value Value() const;
  void Value(const std::u16string& text);
  void Value(const office::Value& v);
  // The first cell's value as text (as VB's CStr reads it).
  std::u16string ValueText() const;
  // Whether the first cell holds a formula.
  bool HasFormula() const;
  // The first cell's formula with its "=" ("=A1&B1"); a cell without one gives its value as
  // text (as Excel does).  A cell of a shared formula gives the formula it stands for.
  std::u16string Formula() const;
  // The first cell whole, and the first cell made what `contents` holds.
  CellContents Contents() const;
  void Contents(const CellContents& contents);
  // Gives every cell of the range the formula ("=" and the formula; other text is written as
  // Value).  The host does not calculate: each cell keeps the value it holds as the formula's
  // last calculated value, so writing a cell's former value and then its former formula gives
  // it back as it was.
  void Formula(const std::u16string& formula);
  std::u16string FontName() const;
  double ColumnWidth() const;
  void ColumnWidth(double width);
  void Select();
  void Sort(const ExcelRange& key1, int32_t order1 = xlAscending, int32_t header = xlNo, int32_t orientation = xlTopToBottom);
  bool Valid() const { return sheet_ != nullptr; }

 private:
  // What the first cell holds (nothing when it is not stored).
  std::optional<CellView> First() const;
  Worksheet* sheet_ = nullptr;
  int32_t r1_ = 1, c1_ = 1, r2_ = 1, c2_ = 1;
};

// The order of two values in an ascending sort (-1, 0, 1); blanks after everything.
ZK_HOST_API int CompareForSort(const Value& a, const Value& b);

}  // namespace zk::office
