#include "accessories/c_date_class.h"

#include <string>

#include "base/error.h"
#include "base/text.h"

namespace zk::accessories {

namespace {

constexpr int64_t kYearLimit = 999999;

// Division rounded toward minus infinity, where C++ rounds toward zero: FloorDiv(-1, 4) is 0 - 1 =
// -1, while FloorDiv(7, 2) stays 3.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The Julian day of 1 March of year 0 (proleptic Gregorian) is 1721120; counting from March
// puts the leap day at the end of the counted year.
constexpr int64_t kMarch1Year0Jdn = 1721120;

// Every invalid date raises ZkError number 5 with source "CDateClass".
[[noreturn]] void InvalidDate() { throw ZkError(5, "CDateClass", "Invalid procedure call or argument"); }

void CheckGregorian(int64_t year, int32_t month, int32_t day) {
  if (!IsGregorianDate(year, month, day)) InvalidDate();
}
void CheckEthiopian(int64_t year, int32_t month, int32_t day) {
  if (!IsEthiopianDate(year, month, day)) InvalidDate();
}

// Expects a month from 1 to 12, which IsGregorianDate checks first. year % 400 keeps the leap test
// within int32 for years up to 999999. The test is unchanged for negative years: -4 % 400 is -4, a
// leap year, and -100 % 400 is -100, not one.
int32_t GregorianMonthDays(int64_t year, int32_t month) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && CDateClass::LeapYear(static_cast<int32_t>(year % 400))) return 29;
  return kDays[month - 1];
}

}  // namespace

// Counts years from 1 March, so January and February belong to the year before and the leap day
// falls last. 146097 is the number of days in 400 Gregorian years. Example: 1 March 2000 gives y
// 2000, era 5, yoe 0, doy 0 and 1721120 + 5 × 146097 = 2451605.
int64_t GregorianToJdn(int64_t year, int32_t month, int32_t day) {
  const int64_t y = month <= 2 ? year - 1 : year;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t mp = (month + 9) % 12;  // March 0 ... February 11
  // (153 × mp + 2) / 5 is the number of days in the March-based year before month mp: 306 for
  // January (mp 10).
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return kMarch1Year0Jdn + era * 146097 + doe;
}

CivilDate JdnToGregorian(int64_t jdn) {
  const int64_t z = jdn - kMarch1Year0Jdn;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // The three quotients remove the leap days of the era, so that a division by 365 yields the year
  // of the era even on the last day of a leap year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula of GregorianToJdn: doy 306 gives (1530 + 2) / 153 = 10, which is
  // January, day 1.
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // Months 1 and 2 were counted in the March-based year before, so they move to the next civil
  // year.
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
}

// Adds 365 days for each year before this one and one leap day for each completed year that leaves
// 3 when divided by 4, which is what FloorDiv(year, 4) counts. Example: 1/1/2008 gives 1724220 +
// 732555 + 502 + 1 = 2457278, which is 12 September 2015.
int64_t EthiopianToJdn(int64_t year, int32_t month, int32_t day) {
  return kEthiopianEpochJdn - 1 + 365 * (year - 1) + FloorDiv(year, 4) + 30 * (month - 1) + day;
}

CivilDate JdnToEthiopian(int64_t jdn) {
  // Estimates the year from the days since the epoch in 1461-day cycles. The +1463 puts the
  // boundary on the day after Pagume: epoch + 1095 gives 5843 / 1461 = 3, and epoch + 1096 gives
  // 4.
  const int64_t year = FloorDiv(4 * (jdn - kEthiopianEpochJdn) + 1463, 1461);
  // Months have 30 days, so days 360 to 365 of the year fall in month 13.
  const int64_t month = (jdn - EthiopianToJdn(year, 1, 1)) / 30 + 1;
  const int64_t day = jdn - EthiopianToJdn(year, static_cast<int32_t>(month), 1) + 1;
  return {static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
}

// The double modulo keeps a negative day count in 1..7: -2 gives (-1 + 7) % 7 + 1 = 7, a Saturday.
// JDN 2457278 gives 7, a Saturday.
int32_t WeekdayOfJdn(int64_t jdn) {
  // The Julian day 0 was a Monday.
  return static_cast<int32_t>(((jdn + 1) % 7 + 7) % 7) + 1;
}

// The range checks come first, so GregorianMonthDays indexes its table only with months 1 to 12.
bool IsGregorianDate(int64_t year, int32_t month, int32_t day) {
  if (year < -kYearLimit || year > kYearLimit || month < 1 || month > 12 || day < 1) return false;
  return day <= GregorianMonthDays(year, month);
}

int32_t EthiopianMonthDays(int64_t year, int32_t month) {
  if (month != 13) return 30;
  // year % 4 can be negative, and EthLeapYear maps -1 to 3, so year -1 has a 6-day Pagume.
  return CDateClass::EthLeapYear(static_cast<int32_t>(year % 4)) ? 6 : 5;
}

bool IsEthiopianDate(int64_t year, int32_t month, int32_t day) {
  if (year < -kYearLimit || year > kYearLimit || month < 1 || month > 13 || day < 1) return false;
  return day <= EthiopianMonthDays(year, month);
}

// 2000 is a leap year, 1900 is not.
bool CDateClass::LeapYear(int32_t YYYY) { return YYYY % 4 == 0 && (YYYY % 400 == 0 || YYYY % 100 != 0); }

bool CDateClass::EthLeapYear(int32_t YYYY) { return ((YYYY % 4) + 4) % 4 == 3; }

// February depends on iLeapFlag, which is 0 until a ConvToGrgDate has run on this object.
std::optional<int32_t> CDateClass::DaysInMonth(int32_t curMonth) const {
  switch (curMonth) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return iLeapFlag == 1 ? 29 : 28;
    default: return std::nullopt;
  }
}

// No zero padding: day 5, month 1, year 2016 gives "5/1/2016". A negative year keeps its minus
// sign.
std::u16string DateText(int64_t day, int64_t month, int64_t year) {
  return FromUtf8(std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year));
}

// Example: 12, 9, 2015 sets 1, 1, 2008 and returns "1/1/2008".
std::u16string CDateClass::ConvToEthDate(int32_t gDay, int32_t gMonth, int32_t gYear, int32_t& eDay,
                                         int32_t& eMonth, int32_t& eYear) {
  CheckGregorian(gYear, gMonth, gDay);
  const CivilDate e = JdnToEthiopian(GregorianToJdn(gYear, gMonth, gDay));
  eDay = e.day;
  eMonth = e.month;
  eYear = e.year;
  return DateText(eDay, eMonth, eYear);
}

// GetECDate calls this and the two methods below, so it converts the same date three times.
int32_t CDateClass::GetEthDay(int32_t gDay, int32_t gMonth, int32_t gYear) {
  int32_t d, m, y;
  ConvToEthDate(gDay, gMonth, gYear, d, m, y);
  return d;
}

int32_t CDateClass::GetEthMonth(int32_t gDay, int32_t gMonth, int32_t gYear) {
  int32_t d, m, y;
  ConvToEthDate(gDay, gMonth, gYear, d, m, y);
  return m;
}

int32_t CDateClass::GetEthYear(int32_t gDay, int32_t gMonth, int32_t gYear) {
  int32_t d, m, y;
  ConvToEthDate(gDay, gMonth, gYear, d, m, y);
  return y;
}

void CDateClass::ConvToGrgDate(int32_t eDay, int32_t eMonth, int32_t eYear, int32_t& gDay, int32_t& gMonth,
                               int32_t& gYear, DateValue& gDate) {
  CheckEthiopian(eYear, eMonth, eDay);
  // The Ethiopian year eYear contains the February of Gregorian year eYear + 8: 2008 starts on 12
  // September 2015 and contains February 2016, so the flag becomes 1. The widening to int64 keeps
  // eYear + 8 from overflowing.
  iLeapFlag = LeapYear(static_cast<int32_t>((static_cast<int64_t>(eYear) + 8) % 400)) ? 1 : 0;
  const CivilDate g = JdnToGregorian(EthiopianToJdn(eYear, eMonth, eDay));
  gDay = g.day;
  gMonth = g.month;
  gYear = g.year;
  gDate = DateValue{g};
}

// Like GetGrgMonth and GetGrgYear, this runs a full conversion and resets iLeapFlag. GetGCDate
// therefore converts three times.
int32_t CDateClass::GetGrgDay(int32_t eDay, int32_t eMonth, int32_t eYear) {
  return GetGrgDate(eDay, eMonth, eYear).date.day;
}

int32_t CDateClass::GetGrgMonth(int32_t eDay, int32_t eMonth, int32_t eYear) {
  return GetGrgDate(eDay, eMonth, eYear).date.month;
}

int32_t CDateClass::GetGrgYear(int32_t eDay, int32_t eMonth, int32_t eYear) {
  return GetGrgDate(eDay, eMonth, eYear).date.year;
}

std::u16string CDateClass::GetGCDate(int32_t eDay, int32_t eMonth, int32_t eYear) {
  return DateText(GetGrgDay(eDay, eMonth, eYear), GetGrgMonth(eDay, eMonth, eYear), GetGrgYear(eDay, eMonth, eYear));
}

std::u16string CDateClass::GetECDate(int32_t gDay, int32_t gMonth, int32_t gYear) {
  return DateText(GetEthDay(gDay, gMonth, gYear), GetEthMonth(gDay, gMonth, gYear), GetEthYear(gDay, gMonth, gYear));
}

std::u16string CDateClass::GetEthDate(int32_t gDay, int32_t gMonth, int32_t gYear) {
  int32_t d, m, y;
  return ConvToEthDate(gDay, gMonth, gYear, d, m, y);
}

// Keeps only the DateValue and discards the separate day, month and year outputs.
DateValue CDateClass::GetGrgDate(int32_t eDay, int32_t eMonth, int32_t eYear) {
  int32_t d, m, y;
  DateValue v;
  ConvToGrgDate(eDay, eMonth, eYear, d, m, y, v);
  return v;
}

}  // namespace zk::accessories
