// CDateClass: dates between the Gregorian calendar and the Ethiopian calendar (twelve months
// of 30 days and a thirteenth month, Pagume, of 5 days, 6 in a year that leaves 3 when
// divided by 4).  Both directions go through a day count (the Julian day number), so every
// date of either calendar converts exactly, and the two directions are inverses.
//
// The form creates a fresh object for each operation; an object holds only iLeapFlag.
// A conversion of a date that does not exist (month 14, day 31, Pagume 6 in a common year,
// 29 February in a common year, day 0) raises ZkError 5; the form's checks keep such dates
// out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock.h"

namespace zk::accessories {

using platform::CivilDate;

// Day counts.  Day 1 of month 1 of the Ethiopian year 1 is the Julian day 1724221.
inline constexpr int64_t kEthiopianEpochJdn = 1724221;
int64_t GregorianToJdn(int64_t year, int32_t month, int32_t day);
CivilDate JdnToGregorian(int64_t jdn);
int64_t EthiopianToJdn(int64_t year, int32_t month, int32_t day);
// An Ethiopian date as day, month, year in a CivilDate.
CivilDate JdnToEthiopian(int64_t jdn);
// The weekday of a day count, 1 Sunday to 7 Saturday.
int32_t WeekdayOfJdn(int64_t jdn);

// Whether the date exists (any year from -999999 to 999999; day and month in range).
bool IsGregorianDate(int64_t year, int32_t month, int32_t day);
bool IsEthiopianDate(int64_t year, int32_t month, int32_t day);
// Days of an Ethiopian month: 30, or 5 or 6 for month 13.
int32_t EthiopianMonthDays(int64_t year, int32_t month);

// A date value (the Gregorian result of a conversion) and its weekday, 1 Sunday to 7 Saturday.
struct DateValue {
  CivilDate date;
  int32_t Weekday() const { return WeekdayOfJdn(GregorianToJdn(date.year, date.month, date.day)); }
  bool operator==(const DateValue&) const = default;
};

class CDateClass {
 public:
  // The Gregorian rule.
  static bool LeapYear(int32_t YYYY);
  // The Ethiopian rule: the year leaves 3 when divided by 4 (counting below zero the same way).
  static bool EthLeapYear(int32_t YYYY);
  // 31, 30, or 28/29 for February by iLeapFlag; nothing for a month outside 1 to 12.
  std::optional<int32_t> DaysInMonth(int32_t curMonth) const;

  // Gregorian to Ethiopian; returns the text "day/month/year".
  std::u16string ConvToEthDate(int32_t gDay, int32_t gMonth, int32_t gYear, int32_t& eDay, int32_t& eMonth,
                               int32_t& eYear);
  int32_t GetEthDay(int32_t gDay, int32_t gMonth, int32_t gYear);
  int32_t GetEthMonth(int32_t gDay, int32_t gMonth, int32_t gYear);
  int32_t GetEthYear(int32_t gDay, int32_t gMonth, int32_t gYear);

  // Ethiopian to Gregorian; sets iLeapFlag.
  void ConvToGrgDate(int32_t eDay, int32_t eMonth, int32_t eYear, int32_t& gDay, int32_t& gMonth, int32_t& gYear,
                     DateValue& gDate);
  int32_t GetGrgDay(int32_t eDay, int32_t eMonth, int32_t eYear);
  int32_t GetGrgMonth(int32_t eDay, int32_t eMonth, int32_t eYear);
  int32_t GetGrgYear(int32_t eDay, int32_t eMonth, int32_t eYear);

  // "day/month/year" of the Gregorian date of an Ethiopian one, and the other way round.
  std::u16string GetGCDate(int32_t eDay, int32_t eMonth, int32_t eYear);
  std::u16string GetECDate(int32_t gDay, int32_t gMonth, int32_t gYear);
  std::u16string GetEthDate(int32_t gDay, int32_t gMonth, int32_t gYear);
  DateValue GetGrgDate(int32_t eDay, int32_t eMonth, int32_t eYear);

  // 1 when the last Ethiopian-to-Gregorian conversion fell in a year whose February has 29
  // days (the Gregorian year eYear + 8), else 0.
  int16_t iLeapFlag = 0;
};

// "day/month/year" in decimal.
std::u16string DateText(int64_t day, int64_t month, int64_t year);

}  // namespace zk::accessories
