// Moving a formula read from a workbook: any text, moved by any distance, and back again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/text.h"
#include "office/excel_formula.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zk::office::MoveFormula;
  if (size < 3) return 0;
  const int32_t rows = static_cast<int16_t>(data[0] | (data[1] << 8)) * 64;
  const int32_t columns = static_cast<int8_t>(data[2]);
  const std::u16string formula = zk::FromUtf8(std::string(reinterpret_cast<const char*>(data) + 3, size - 3));
  const std::u16string there = MoveFormula(formula, rows, columns);
  (void)MoveFormula(there, -rows, -columns);
  return 0;
}
