// The calendar's date boxes on any text: the six boxes (Ethiopian day, month, year, then
// Gregorian day, month, year, one per line) are checked as the form checks them; a date they
// accept converts, and converts back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "accessories/c_date_class.h"
#include "accessories/date_fields.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = zk::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::u16string> boxes(6);
  size_t box = 0;
  for (char16_t c : text) {
    if (c == u'\n') {
      if (++box == boxes.size()) break;
    } else {
      boxes[box].push_back(c);
    }
  }
  using namespace zk::accessories;
  for (auto& b : boxes) {
    const std::u16string kept = DateBoxText(b, 4);
    if (kept.size() > 4) std::abort();
  }
  CDateClass dates;
  const DateCheck ethiopian = CheckEthiopianFields(boxes[0], boxes[1], boxes[2]);
  const DateCheck gregorian = CheckGregorianFields(boxes[3], boxes[4], boxes[5]);
  if (const auto* e = std::get_if<DateFields>(&ethiopian)) {
    const DateValue g = dates.GetGrgDate(e->day, e->month, e->year);
    int32_t d, m, y;
    dates.ConvToEthDate(g.date.day, g.date.month, g.date.year, d, m, y);
    if (d != e->day || m != e->month || y != e->year) std::abort();
    const MonthGrid grid = FillMonthGrid(e->month, e->year);
    if (grid.cells[static_cast<size_t>(e->day + grid.firstColumn - 2)] != e->day) std::abort();
  }
  if (const auto* g = std::get_if<DateFields>(&gregorian)) {
    int32_t d, m, y;
    dates.ConvToEthDate(g->day, g->month, g->year, d, m, y);
    const DateValue back = dates.GetGrgDate(d, m, y);
    if (back.date != zk::platform::CivilDate{g->year, g->month, g->day}) std::abort();
  }
  return 0;
}
