/*
 * Checks the texts of the calendar's date boxes in a fixed order and returns either the numbers or
 * the first problem, with its message, icon and the box that gets the focus. It also filters typed
 * text down to digits, and lays out an Ethiopian month on a 6 × 7 grid. That grid takes the
 * weekday of day 1 from a CDateClass conversion.
 */
#include "accessories/date_fields.h"

#include <optional>

#include "accessories/c_date_class.h"
#include "platform/forms.h"

namespace zk::accessories {

namespace {

using platform::vbCritical;
using platform::vbInformation;

// The number a box holds: digits only, and not more than nine of them (a year box takes four;
// a longer text is no date of either calendar).
std::optional<int32_t> BoxNumber(std::u16string_view text) {
  // At most nine digits keeps v below 10^9, within int32.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int32_t v = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    v = v * 10 + (c - u'0');
  }
  return v;
}

DateFieldProblem Problem(const char16_t* message, int32_t icon, DateBox focus) { return {message, icon, focus}; }

// The year box: four characters at least, a number from 1 to 9999.
std::optional<int32_t> YearNumber(std::u16string_view text) {
  const auto year = BoxNumber(text);
  // "0800" passes as 800, but "800" fails on its length.
  if (text.size() < 4 || !year || *year < 1 || *year > 9999) return std::nullopt;
  return year;
}

}  // namespace

DateCheck CheckEthiopianFields(std::u16string_view dayText, std::u16string_view monthText,
                               std::u16string_view yearText) {
  const auto day = BoxNumber(dayText);
  const auto month = BoxNumber(monthText);
  // Each check returns at once, so a missing day is reported before a missing month or year, and
  // missing values before out-of-range ones.
  if (!day) return Problem(u"Please enter the day", vbInformation, DateBox::Day);
  // A month of 0 is treated as missing.
  if (!month || *month == 0) return Problem(u"Please enter the month", vbInformation, DateBox::Month);
  const auto year = YearNumber(yearText);
  if (!year) return Problem(u"Please enter a four digit year.", vbInformation, DateBox::Year);
  if (*month > 13) return Problem(u"Month can not be greater than 13.", vbInformation, DateBox::Month);
  // These day messages carry no icon.
  if (*month != 13 && (*day > 30 || *day == 0)) {
    return Problem(u"Please enter a valid day between 1 and 30.", 0, DateBox::Day);
  }
  // Ethiopian year 2007 leaves 3 when divided by 4 and allows day 6 of month 13; 2008 allows only
  // 5.
  if (*month == 13 && (*day > EthiopianMonthDays(*year, 13) || *day == 0)) {
    return CDateClass::EthLeapYear(*year) ? Problem(u"Please enter a valid day, between 1 and 6.", 0, DateBox::Day)
                                          : Problem(u"Please enter a valid day, between 1 and 5.", 0, DateBox::Day);
  }
  return DateFields{*day, *month, *year};
}

DateCheck CheckGregorianFields(std::u16string_view dayText, std::u16string_view monthText,
                               std::u16string_view yearText) {
  const auto day = BoxNumber(dayText);
  const auto month = BoxNumber(monthText);
  if (!day) return Problem(u"Please enter the day", vbCritical, DateBox::Day);
  if (!month) return Problem(u"Please enter the month", vbCritical, DateBox::Month);
  const auto year = YearNumber(yearText);
  if (!year) return Problem(u"please enter a four digit year", vbCritical, DateBox::Year);
  // Runs before IsGregorianDate so that month 13 and above get their own message.
  if (*month > 12) return Problem(u"Please enter a month between 1 and 12", vbCritical, DateBox::Month);
  // A month of 0 has no length: it fails here for any day.
  if (!IsGregorianDate(*year, *month, *day)) return Problem(u"Please enter valid day.", vbCritical, DateBox::Day);
  return DateFields{*day, *month, *year};
}

// Non-digits are skipped and do not count toward the limit: "12a345" with maxLength 4 keeps
// "1234".
std::u16string DateBoxText(std::u16string_view text, size_t maxLength) {
  std::u16string out;
  for (char16_t c : text) {
    if (out.size() >= maxLength) break;
    if (c >= u'0' && c <= u'9') out.push_back(c);
  }
  return out;
}

// Day d goes to element d + firstColumn - 2. The month must exist, or GetGrgDate raises ZkError 5.
// Example: month 1 of 2008 begins on Saturday 12 September 2015, so firstColumn is 7 and day 1
// lands in element 6. The highest element, 35, is reached with 30 days starting on a Saturday.
MonthGrid FillMonthGrid(int32_t eMonth, int32_t eYear) {
  MonthGrid grid;
  grid.days = EthiopianMonthDays(eYear, eMonth);
  CDateClass dates;
  grid.firstColumn = dates.GetGrgDate(1, eMonth, eYear).Weekday();
  for (int32_t d = 1; d <= grid.days; ++d) grid.cells[static_cast<size_t>(d + grid.firstColumn - 2)] = d;
  return grid;
}

}  // namespace zk::accessories
