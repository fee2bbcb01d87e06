// The .xlsx reader (package, workbook, shared strings, styles, sheets), then a
// sort and the writer on whatever it accepted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/xlsx_input.h"
#include "office/excel.h"
#include "office/package.h"
#include "base/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zk::office;
  const std::string bytes = XlsxInput(data, size);
  try {
    auto b = Workbook::FromBytes(bytes, "fuzz.xlsx");
    Worksheet& ws = b->Sheet(1);
    zk::SkipOnError([&] {
      ExcelRange used = ws.UsedRange();
      if (static_cast<int64_t>(used.RowsCount()) * used.ColumnsCount() < 100000) used.Sort(used, xlDescending, xlYes);
    });
    zk::SkipOnError([&] { ws.SetText(1, 1, u"1/2"); });
    auto again = Workbook::FromBytes(b->ToBytes(), "again.xlsx");
    (void)again;
  } catch (const FileFormatError&) {
  } catch (const zk::ZkError&) {
  }
  return 0;
}
