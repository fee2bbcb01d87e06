// A cell of an Excel sheet as the sheet stores it, and cell references ("B2", column letters).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/export.h"
#include "office/excel_value.h"

namespace zk::office {

inline constexpr int32_t kMaxRows = 1048576, kMaxColumns = 16384;

// How a formula is kept: alone in its cell, shared by the cells of a filled-down group (the
// group's first cell holds the text), or over a range of cells (an array formula, a data table).
enum class FormulaForm : uint8_t { Single, Shared, Array, DataTable };

struct Cell {
  Value value;               // the value (a formula's last calculated value)
  std::u16string formula;    // without "=", as it reads in this cell; empty when none (and in
                             // a shared group's other cells)
  FormulaForm form = FormulaForm::Single;
  bool dirty = false;        // its value or formula written since read
  int32_t group = -1;        // a shared formula's group
  int32_t extentRows = 1, extentColumns = 1;  // the range of an array formula or data table
  int32_t style = 0;         // index into the cell formats
  int32_t node = -1;         // the cell as read from the file (a handle the file's reader gives)
  bool HasFormula() const { return !formula.empty() || form == FormulaForm::Shared; }
};

// A cell's formula apart from the cell (the formula members of Cell).
struct CellFormula {
  std::u16string text;
  FormulaForm form = FormulaForm::Single;
  int32_t group = -1;
  int32_t extentRows = 1, extentColumns = 1;
};

// A rectangle of cells (merged areas, the extent of an array).
struct Area {
  int32_t row1 = 1, col1 = 1, row2 = 1, col2 = 1;
  bool Intersects(const Area& o) const { return row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 && o.col1 <= col2; }
  bool operator==(const Area&) const = default;
};

// "B" -> 2, "AA" -> 27 (0 when not a column); 2 -> "B".
int32_t ColumnNumber(std::u16string_view letters);
ZK_HOST_API std::u16string ColumnLetters(int32_t col);

}  // namespace zk::office
