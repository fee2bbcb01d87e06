/*
 * Loads the calendar's month names, weekday headers and label texts from three embedded TSV files
 * into one CalendarLabels, checking each file's shape as it goes. Every check that fails raises
 * std::logic_error naming the file, and most name the line too, so bad data stops the first use of
 * TheCalendarLabels. Two functions expose the "ZK2000 Main" legacy-font conversion: one for a
 * single text, and one that registers it as the font's encoding.
 */
#include "accessories/calendar_labels.h"

#include <map>

#include "accessories/data.h"
#include "convsort/convsort.h"
#include "base/text.h"
#include "platform/typeface.h"

namespace zk::accessories {

namespace {

// Turns a cell's parse failure into an error with file and line. DataError never returns, so no
// return statement follows.
std::u16string Cell(std::string_view file, const TsvRecord& r, size_t field) {
  try {
    return convsort::ParseCell(r.Field(field));
  } catch (const std::logic_error& e) {
    DataError(file, r, e.what());
  }
}

CalendarLabels Read() {
  CalendarLabels labels;
  constexpr std::string_view kMonths = "calendar-months.tsv", kWeekdays = "calendar-weekdays.tsv",
                             kLabels = "calendar-labels.tsv";
  int count = 0;
  for (const TsvRecord& r : ParseTsv(AccessoryDataFile(kMonths))) {
    // Month numbers must run 1, 2, 3 … in file order. count > 13 stops a 14th record before it
    // writes past the array.
    if (DataNumber(kMonths, r, 0) != ++count || count > 13) DataError(kMonths, r, "months out of order");
    labels.months[static_cast<size_t>(count - 1)] = Cell(kMonths, r, 1);
  }
  if (count != 13) throw std::logic_error(std::string(kMonths) + ": 13 months expected");
  count = 0;
  for (const TsvRecord& r : ParseTsv(AccessoryDataFile(kWeekdays))) {
    if (count >= 7) DataError(kWeekdays, r, "more than seven weekdays");
    const std::string_view colour = r.Field(3);
    // The colour must be "0x" and six hex digits, such as "0x00FF00", read base 16.
    if (colour.size() != 8 || colour.substr(0, 2) != "0x") DataError(kWeekdays, r, "bad colour");
    labels.weekdays[static_cast<size_t>(count++)] = {
        FromUtf8(r.Field(0)), Cell(kWeekdays, r, 2),
        static_cast<platform::COLORREF>(std::stoul(std::string(colour.substr(2)), nullptr, 16))};
  }
  if (count != 7) throw std::logic_error(std::string(kWeekdays) + ": 7 weekdays expected");
  // Each control name maps to its field. A name that appears twice keeps its last text.
  const std::map<std::string_view, std::u16string*> targets = {{"lblMonth", &labels.lblMonth},
                                                               {"lblYear", &labels.lblYear},
                                                               {"lblDay", &labels.lblDay},
                                                               {"Label9", &labels.Label9},
                                                               {"Label8", &labels.Label8}};
  for (const TsvRecord& r : ParseTsv(AccessoryDataFile(kLabels))) {
    const auto it = targets.find(r.Field(0));
    if (it == targets.end()) DataError(kLabels, r, "unknown control " + std::string(r.Field(0)));
    *it->second = Cell(kLabels, r, 1);
  }
  // Catches a label missing from the file as well as one with an empty cell.
  for (const auto& [name, text] : targets) {
    if (text->empty()) throw std::logic_error(std::string(kLabels) + ": no " + std::string(name));
  }
  return labels;
}

}  // namespace

const CalendarLabels& TheCalendarLabels() {
  // Read on the first call. If Read throws, the static stays uninitialised and the next call reads
  // again.
  static const CalendarLabels labels = Read();
  return labels;
}

std::u16string LegacyToUnicode(std::u16string_view legacy) {
  // Leading and trailing blanks are removed only after the conversion to Unicode.
  return std::u16string(TrimSpaces(convsort::LegacyFontToUnicode(legacy)));
}

void InstallLegacyFont() { platform::Typefaces::InstallEncoding("ZK2000 Main", convsort::LegacyFontToUnicode); }

}  // namespace zk::accessories
