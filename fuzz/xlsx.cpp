// The .xlsx reader (package, workbook, shared strings, styles, sheets), then a
// sort and the writer on whatever it accepted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "office/excel.h"
#include "office/package.h"
#include "platform/error.h"

// An input that starts with "<" is taken as the part xl/worksheets/sheet1.xml of a package made around it, so
// that the XML readers get inputs the zip layer would otherwise reject.
static std::string Bytes(const uint8_t* data, size_t size) {
  using namespace zk::office;
  std::string in(reinterpret_cast<const char*>(data), size);
  if (in.empty() || in[0] != '<') return in;
  static const std::string tmpl = excel::Workbook().ToBytes();
  Package p = Package::FromBytes(tmpl, "template");
  p.SetPart("xl/worksheets/sheet1.xml", std::move(in));
  return p.ToBytes();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zk::office;
  const std::string bytes = Bytes(data, size);
  try {
    auto b = excel::Workbook::FromBytes(bytes, "fuzz.xlsx");
    excel::Worksheet& ws = b->Sheet(1);
    zk::SkipOnError([&] {
      excel::Range used = ws.UsedRange();
      if (static_cast<int64_t>(used.RowsCount()) * used.ColumnsCount() < 100000) used.Sort(used, excel::xlDescending, excel::xlYes);
    });
    zk::SkipOnError([&] { ws.SetText(1, 1, u"1/2"); });
    auto again = excel::Workbook::FromBytes(b->ToBytes(), "again.xlsx");
    (void)again;
  } catch (const FileFormatError&) {
  } catch (const zk::ZkError&) {
  }
  return 0;
}
