// A cell of an Excel sheet as the sheet stores it, and cell references ("B2", column letters).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "office/excel_value.h"

namespace zk::office {

inline constexpr int32_t kMaxRows = 1048576, kMaxColumns = 16384;

struct Cell {
  Value value;               // the value (a formula's last calculated value)
  std::u16string formula;    // without "="; empty when none
  bool sharedFormula = false;
  int32_t style = 0;         // index into the cell formats
  int32_t node = -1;         // the cell as read from the file (a handle the file's reader gives)
  bool dirty = false;        // changed since read
};

// "B" -> 2, "AA" -> 27 (0 when not a column); 2 -> "B".
int32_t ColumnNumber(std::u16string_view letters);
std::u16string ColumnLetters(int32_t col);

}  // namespace zk::office
