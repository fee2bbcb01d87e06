// The calendar's date boxes on any text: the six boxes (Ethiopian day, month, year, then
// Gregorian day, month, year, one per line) are checked as the form checks them, once as typed
// (the checks take any text) and once as the boxes keep it (digits only, as many as fit); a
// date they accept converts, converts back to itself and has its place in its month's grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "accessories/c_date_class.h"
#include "accessories/date_fields.h"
#include "base/text.h"

namespace {

using namespace zk::accessories;

void CheckBoxes(const std::vector<std::u16string>& boxes) {
  CDateClass dates;
  const DateCheck ethiopian = CheckEthiopianFields(boxes[0], boxes[1], boxes[2]);
  const DateCheck gregorian = CheckGregorianFields(boxes[3], boxes[4], boxes[5]);
  if (const auto* e = std::get_if<DateFields>(&ethiopian)) {
    const DateValue g = dates.GetGrgDate(e->day, e->month, e->year);
    int32_t d, m, y;
    dates.ConvToEthDate(g.date.day, g.date.month, g.date.year, d, m, y);
    if (d != e->day || m != e->month || y != e->year) std::abort();
    const MonthGrid grid = FillMonthGrid(e->month, e->year);
    const int32_t at = e->day + grid.firstColumn - 2;
    if (at < 0 || at >= static_cast<int32_t>(grid.cells.size()) || grid.cells[static_cast<size_t>(at)] != e->day) {
      std::abort();
    }
  }
  if (const auto* g = std::get_if<DateFields>(&gregorian)) {
    int32_t d, m, y;
    dates.ConvToEthDate(g->day, g->month, g->year, d, m, y);
    const DateValue back = dates.GetGrgDate(d, m, y);
    if (back.date != zk::platform::CivilDate{g->year, g->month, g->day}) std::abort();
  }
}

}  // namespace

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
  CheckBoxes(boxes);
  // What the boxes keep of the same typing: day and month two digits, the year four.
  for (size_t i = 0; i < boxes.size(); ++i) {
    const size_t max = i % 3 == 2 ? 4 : 2;
    boxes[i] = DateBoxText(boxes[i], max);
    if (boxes[i].size() > max) std::abort();
    for (char16_t c : boxes[i]) {
      if (c < u'0' || c > u'9') std::abort();
    }
  }
  CheckBoxes(boxes);
  return 0;
}
