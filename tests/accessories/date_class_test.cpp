/*
 * Tests the Gregorian–Ethiopian conversions of CDateClass in four ways: against a table of known
 * dates, day by day against ICU's Ethiopic calendar, against the fixed-offset reference within its
 * span, and through the leap-year rules. They also check the month-length state left by the last
 * conversion, the errors on dates that do not exist, the order of the form's field checks with
 * their messages, icons and focus boxes, the digit filter of the date boxes, and the layout of the
 * month grid.
 */
#include "accessories/c_date_class.h"

#include <gtest/gtest.h>
#include <unicode/ucal.h>

#include <chrono>
#include <memory>
#include <string>

#include "accessories/date_fields.h"
#include "fixed_offset_reference.h"
#include "base/error.h"
#include "platform/forms.h"
#include "base/text.h"

namespace zk::accessories {
namespace {

// CivilDate is built as {year, month, day}, while this text reads day/month/year, the same order
// as the converters' text results.
std::string Text(const CivilDate& d) {
  return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year);
}

// Both dates are {year, month, day}; `what` labels the case in the trace.
struct KnownDate {
  CivilDate gregorian, ethiopian;
  const char* what;
};

// Known dates, from the calendar's worked examples and from ICU's Ethiopic calendar.
const KnownDate kKnownDates[] = {
    {{2007, 9, 12}, {2000, 1, 1}, "new year after a leap year"},
    {{2007, 9, 11}, {1999, 13, 6}, "Pagume 6 of the leap year 1999"},
    {{2007, 9, 10}, {1999, 13, 5}, "Pagume 5"},
    {{2007, 9, 5}, {1999, 12, 30}, "last day of month 12"},
    {{2008, 1, 7}, {2000, 4, 28}, "Ethiopian Christmas"},
    {{2008, 2, 29}, {2000, 6, 21}, "29 February"},
    {{2008, 3, 1}, {2000, 6, 22}, "the day after 29 February"},
    {{2008, 1, 2}, {2000, 4, 23}, "month carries into a new Gregorian year"},
    {{2008, 1, 1}, {2000, 4, 22}, "1 January"},
    {{2000, 1, 1}, {1992, 4, 22}, "1 January 2000"},
    {{2000, 2, 29}, {1992, 6, 21}, "29 February 2000 (a century that is a leap year)"},
    {{2011, 9, 11}, {2003, 13, 6}, "Pagume 6 before a Gregorian leap year"},
    {{1907, 9, 12}, {1900, 1, 1}, "new year of 1900"},
    {{2023, 9, 12}, {2016, 1, 1}, "new year after the leap year 2015"},
    {{2024, 9, 11}, {2017, 1, 1}, "new year in a common year"},
    {{1899, 9, 11}, {1892, 1, 1}, "first day the fixed offsets are right"},
    {{2099, 9, 10}, {2091, 13, 5}, "last day the fixed offsets are right"},
    {{1900, 1, 1}, {1892, 4, 23}, "1 January 1900"},
    {{1900, 2, 28}, {1892, 6, 21}, "1900 has no 29 February"},
    {{1900, 3, 1}, {1892, 6, 22}, "1 March 1900"},
    {{2100, 1, 1}, {2092, 4, 22}, "1 January 2100"},
    {{2100, 2, 28}, {2092, 6, 20}, "2100 has no 29 February"},
    {{2100, 3, 1}, {2092, 6, 21}, "1 March 2100"},
    {{2100, 9, 11}, {2092, 13, 5}, "Pagume 5 of 2092"},
    {{2100, 9, 12}, {2093, 1, 1}, "new year 2093 comes a day late"},
    {{1000, 1, 1}, {992, 4, 30}, "far before"},
    {{3000, 12, 31}, {2993, 4, 14}, "far after"},
    {{2026, 12, 14}, {2019, 4, 5}, "a Monday in Tahsas"},
};

TEST(CDateClass, KnownDatesBothWays) {
  // Each case uses a fresh CDateClass, so no state from an earlier conversion (such as iLeapFlag)
  // reaches it. The converters take day, month, year in that order, and each date is checked
  // through the out-parameters, the returned text, GetECDate, GetGCDate and the DateValue.
  for (const auto& k : kKnownDates) {
    SCOPED_TRACE(k.what);
    CDateClass dates;
    int32_t d = 0, m = 0, y = 0;
    const std::u16string text = dates.ConvToEthDate(k.gregorian.day, k.gregorian.month, k.gregorian.year, d, m, y);
    EXPECT_EQ(Text({y, m, d}), Text(k.ethiopian));
    EXPECT_EQ(ToUtf8(text), Text(k.ethiopian));
    EXPECT_EQ(ToUtf8(dates.GetECDate(k.gregorian.day, k.gregorian.month, k.gregorian.year)), Text(k.ethiopian));
    EXPECT_EQ(ToUtf8(dates.GetGCDate(k.ethiopian.day, k.ethiopian.month, k.ethiopian.year)), Text(k.gregorian));
    DateValue v;
    dates.ConvToGrgDate(k.ethiopian.day, k.ethiopian.month, k.ethiopian.year, d, m, y, v);
    EXPECT_EQ(Text({y, m, d}), Text(k.gregorian));
    EXPECT_EQ(v.date, k.gregorian);
  }
}

TEST(CDateClass, WeekdayOfTheDateValue) {
  CDateClass dates;
  // Weekday counts from Sunday as 1, so Monday is 2, Wednesday 4 and Saturday 7.
  EXPECT_EQ(dates.GetGrgDate(1, 1, 2000).Weekday(), 4);   // 12 September 2007, a Wednesday
  EXPECT_EQ(dates.GetGrgDate(5, 4, 2019).Weekday(), 2);   // 14 December 2026, a Monday
  EXPECT_EQ(dates.GetGrgDate(22, 4, 1992).Weekday(), 7);  // 1 January 2000, a Saturday
}

// Every day from 1 January 1000 to 31 December 3000, both ways, against ICU's Ethiopic
// calendar and the standard library's civil calendar.
TEST(CDateClass, EveryDayAgreesWithIcu) {
  using namespace std::chrono;
  UErrorCode status = U_ZERO_ERROR;
  // ICU's Ethiopic calendar in UTC, so a millisecond count at midnight falls on that civil day.
  std::unique_ptr<UCalendar, decltype(&ucal_close)> cal(
      ucal_open(u"UTC", -1, "en@calendar=ethiopic", UCAL_TRADITIONAL, &status), &ucal_close);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  const sys_days first = year_month_day{year{1000}, January, day{1}};
  const sys_days last = year_month_day{year{3000}, December, day{31}};
  int failures = 0;
  // Stops after ten failures so that a systematic error does not flood the output across the span
  // of about 730,000 days.
  for (sys_days sd = first; sd <= last && failures < 10; sd += days{1}) {
    const year_month_day ymd{sd};
    const CivilDate g{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                      static_cast<int>(static_cast<unsigned>(ymd.day()))};
    // sys_days counts days since 1 January 1970, and 86,400,000 ms per day turns that into ICU's
    // UDate; 1 January 1970 gives 0.
    ucal_setMillis(cal.get(), static_cast<UDate>(sd.time_since_epoch().count()) * 86400000.0, &status);
    // UCAL_EXTENDED_YEAR gives one continuous year count with no era split, and UCAL_MONTH counts
    // from 0, so Pagume (index 12) becomes month 13.
    const CivilDate e{ucal_get(cal.get(), UCAL_EXTENDED_YEAR, &status), ucal_get(cal.get(), UCAL_MONTH, &status) + 1,
                      ucal_get(cal.get(), UCAL_DATE, &status)};
    // ICU calls do nothing once status has failed, so one check after the three reads covers them
    // all.
    ASSERT_TRUE(U_SUCCESS(status));
    CDateClass dates;
    int32_t d, m, y;
    dates.ConvToEthDate(g.day, g.month, g.year, d, m, y);
    DateValue v;
    int32_t gd, gm, gy;
    dates.ConvToGrgDate(e.day, e.month, e.year, gd, gm, gy, v);
    // Both directions must hold: the Gregorian day must convert to ICU's Ethiopian date, and ICU's
    // date must convert back to the same Gregorian day.
    if (CivilDate{y, m, d} != e || v.date != g) {
      ADD_FAILURE() << Text(g) << " is " << Text(e) << " by ICU; converted " << Text({y, m, d}) << " and back "
                    << Text(v.date);
      ++failures;
    }
  }
}

// Inside the span where the fixed month offsets are right, the day count gives the same
// dates; outside it they drift (a day from Ethiopian 2092 on, weeks far off).
TEST(CDateClass, AgreesWithTheFixedOffsetsInsideTheirSpan) {
  const testing::FixedOffsetReference fixed;
  // The day counts of 11 September 1899 and 10 September 2099 bound the span that the known-date
  // table marks as the first and last days the fixed offsets are right.
  const int64_t from = GregorianToJdn(1899, 9, 11), to = GregorianToJdn(2099, 9, 10);
  int failures = 0;
  for (int64_t jdn = from; jdn <= to && failures < 10; ++jdn) {
    const CivilDate g = JdnToGregorian(jdn);
    const CivilDate e = JdnToEthiopian(jdn);
    // Each day is converted by the reference both ways and compared with the Julian-day
    // conversions taken as the truth.
    const CivilDate fe = fixed.ToEthiopian(g.day, g.month, g.year);
    const CivilDate fg = fixed.ToGregorian(e.day, e.month, e.year);
    if (fe != e || fg != g) {
      ADD_FAILURE() << Text(g) << " = " << Text(e) << " by the day count; the fixed offsets give " << Text(fe)
                    << " and " << Text(fg);
      ++failures;
    }
  }
  // Just outside: Ethiopian 1/1/2093 is 12 September 2100, the fixed offsets say the 11th.
  EXPECT_EQ(fixed.ToGregorian(1, 1, 2093), (CivilDate{2100, 9, 11}));
  EXPECT_EQ(CDateClass().GetGrgDate(1, 1, 2093).date, (CivilDate{2100, 9, 12}));
}

TEST(CDateClass, LeapYearRules) {
  struct Case {
    int32_t year;
    bool gregorian, ethiopian;
  } cases[] = {{1900, false, false}, {2000, true, false}, {2004, true, false}, {2100, false, false},
               {1999, false, true},  {2003, false, true}, {2015, false, true}, {2019, false, true},
               {3, false, true},     {0, true, false},    {-1, false, true},   {-4, true, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(CDateClass::LeapYear(c.year), c.gregorian) << c.year;
    EXPECT_EQ(CDateClass::EthLeapYear(c.year), c.ethiopian) << c.year;
  }
}

TEST(CDateClass, DaysInMonthFollowsTheLastConversion) {
  CDateClass dates;
  // A fresh object answers with a common February. Months outside 1–12 give nothing.
  EXPECT_EQ(dates.DaysInMonth(2), 28);  // a fresh object
  EXPECT_EQ(dates.DaysInMonth(1), 31);
  EXPECT_EQ(dates.DaysInMonth(4), 30);
  EXPECT_EQ(dates.DaysInMonth(0), std::nullopt);
  EXPECT_EQ(dates.DaysInMonth(13), std::nullopt);
  // Ethiopian 1/1/2000 is 12 September 2007, and that Ethiopian year runs through February 2008, a
  // leap year, so the flag becomes 1.
  dates.GetGrgDate(1, 1, 2000);  // its February is in 2008
  EXPECT_EQ(dates.iLeapFlag, 1);
  EXPECT_EQ(dates.DaysInMonth(2), 29);
  dates.GetEthDay(1, 3, 2009);  // the other direction leaves the flag alone
  EXPECT_EQ(dates.DaysInMonth(2), 29);
  // A second conversion outside a leap stretch answers as a fresh object would.
  EXPECT_EQ(dates.GetGCDate(1, 1, 2001), CDateClass().GetGCDate(1, 1, 2001));
  EXPECT_EQ(dates.iLeapFlag, 0);
  EXPECT_EQ(dates.DaysInMonth(2), 28);
}

TEST(CDateClass, DatesThatDoNotExistConvertNothing) {
  struct Case {
    int32_t day, month, year;
  };
  // Day 31 and day 0, Pagume 6 in the common year 2000, Pagume 7 in the leap year 1999, and months
  // 14 and 0.
  const Case ethiopian[] = {{31, 1, 2000}, {0, 1, 2000}, {6, 13, 2000}, {7, 13, 1999}, {1, 14, 2000}, {1, 0, 2000}};
  // 29 February in 2007 and in the century year 1900, 31 April, day 0, month 13 and day 32.
  const Case gregorian[] = {{29, 2, 2007}, {29, 2, 1900}, {31, 4, 2000}, {0, 1, 2000}, {1, 13, 2000}, {32, 1, 2000}};
  for (const auto& c : ethiopian) {
    CDateClass dates;
    int32_t d = -1, m = -1, y = -1;
    DateValue v;
    EXPECT_THROW(dates.ConvToGrgDate(c.day, c.month, c.year, d, m, y, v), ZkError) << c.day << "/" << c.month;
    // A conversion that throws leaves every out-parameter as it was.
    EXPECT_EQ(d, -1);
  }
  for (const auto& c : gregorian) {
    CDateClass dates;
    int32_t d = -1, m = -1, y = -1;
    EXPECT_THROW(dates.ConvToEthDate(c.day, c.month, c.year, d, m, y), ZkError) << c.day << "/" << c.month;
    EXPECT_EQ(d, -1);
  }
  // The last days that exist convert.
  EXPECT_EQ(ToUtf8(CDateClass().GetGCDate(6, 13, 1999)), "11/9/2007");
  EXPECT_EQ(ToUtf8(CDateClass().GetECDate(29, 2, 2000)), "21/6/1992");
}

TEST(DateFields, ChecksInTheFormsOrder) {
  using platform::vbCritical;
  using platform::vbInformation;
  struct Case {
    const char16_t *day, *month, *year;
    const char* message;  // "" when the fields are accepted
    int32_t icon;
    DateBox focus;
  };
  // Each case expects the first check that fails. Blank or non-numeric text reads as missing, and
  // month 0 reads as missing too; "0000" is refused although it has four digits, while "0999"
  // passes. Day-range messages carry no icon, and Pagume allows 6 days in 1999 but 5 in 2000.
  const Case ethiopian[] = {
      {u"", u"1", u"2000", "Please enter the day", vbInformation, DateBox::Day},
      {u"1", u"", u"2000", "Please enter the month", vbInformation, DateBox::Month},
      {u"1", u"1", u"200", "Please enter a four digit year.", vbInformation, DateBox::Year},
      {u"1", u"1", u"0000", "Please enter a four digit year.", vbInformation, DateBox::Year},
      {u"1", u"14", u"2000", "Month can not be greater than 13.", vbInformation, DateBox::Month},
      {u"1", u"0", u"2000", "Please enter the month", vbInformation, DateBox::Month},
      {u"31", u"1", u"2000", "Please enter a valid day between 1 and 30.", 0, DateBox::Day},
      {u"0", u"1", u"2000", "Please enter a valid day between 1 and 30.", 0, DateBox::Day},
      {u"7", u"13", u"1999", "Please enter a valid day, between 1 and 6.", 0, DateBox::Day},
      {u"6", u"13", u"2000", "Please enter a valid day, between 1 and 5.", 0, DateBox::Day},
      {u"0", u"13", u"2000", "Please enter a valid day, between 1 and 5.", 0, DateBox::Day},
      {u"x", u"1", u"2000", "Please enter the day", vbInformation, DateBox::Day},
      {u"1", u"1", u"20x0", "Please enter a four digit year.", vbInformation, DateBox::Year},
      {u"6", u"13", u"1999", "", 0, DateBox::Day},
      {u"1", u"1", u"0999", "", 0, DateBox::Day},
  };
  for (const auto& c : ethiopian) {
    const DateCheck r = CheckEthiopianFields(c.day, c.month, c.year);
    SCOPED_TRACE(ToUtf8(c.day) + "/" + ToUtf8(c.month) + "/" + ToUtf8(c.year));
    // An empty message means the fields are accepted; icon and focus are then not compared.
    if (*c.message == 0) {
      EXPECT_TRUE(std::holds_alternative<DateFields>(r));
    } else {
      ASSERT_TRUE(std::holds_alternative<DateFieldProblem>(r));
      EXPECT_EQ(std::get<DateFieldProblem>(r), (DateFieldProblem{FromUtf8(c.message), c.icon, c.focus}));
    }
  }
  // Every Gregorian message is critical. Month 0 falls through to the day check, unlike on the
  // Ethiopian side, and a two-digit year is refused.
  const Case gregorian[] = {
      {u"", u"1", u"2000", "Please enter the day", vbCritical, DateBox::Day},
      {u"1", u"", u"2000", "Please enter the month", vbCritical, DateBox::Month},
      {u"1", u"1", u"07", "please enter a four digit year", vbCritical, DateBox::Year},
      {u"1", u"13", u"2000", "Please enter a month between 1 and 12", vbCritical, DateBox::Month},
      {u"29", u"2", u"2007", "Please enter valid day.", vbCritical, DateBox::Day},
      {u"29", u"2", u"1900", "Please enter valid day.", vbCritical, DateBox::Day},
      {u"1", u"0", u"2000", "Please enter valid day.", vbCritical, DateBox::Day},
      {u"0", u"1", u"2000", "Please enter valid day.", vbCritical, DateBox::Day},
      {u"31", u"4", u"2000", "Please enter valid day.", vbCritical, DateBox::Day},
      {u"29", u"2", u"2008", "", 0, DateBox::Day},
  };
  for (const auto& c : gregorian) {
    const DateCheck r = CheckGregorianFields(c.day, c.month, c.year);
    SCOPED_TRACE(ToUtf8(c.day) + "/" + ToUtf8(c.month) + "/" + ToUtf8(c.year));
    if (*c.message == 0) {
      EXPECT_TRUE(std::holds_alternative<DateFields>(r));
    } else {
      ASSERT_TRUE(std::holds_alternative<DateFieldProblem>(r));
      EXPECT_EQ(std::get<DateFieldProblem>(r), (DateFieldProblem{FromUtf8(c.message), c.icon, c.focus}));
    }
  }
}

TEST(DateFields, BoxesKeepDigitsOnly) {
  EXPECT_EQ(DateBoxText(u"12", 2), u"12");
  EXPECT_EQ(DateBoxText(u"1a2b3", 2), u"12");
  // Only ASCII digits are kept, up to the limit, so the full-width ２ and ７ are dropped and "２0-0７"
  // gives "00"; "20071" is cut to "2007".
  EXPECT_EQ(DateBoxText(u"２0-0７", 4), u"00");
  EXPECT_EQ(DateBoxText(u"20071", 4), u"2007");
}

TEST(MonthGrid, FirstColumnAndDays) {
  // firstColumn uses the same Sunday-as-1 count, so day 1 sits at index firstColumn - 1 = 3 and
  // day 30 at 3 + 29 = 32. The 42 cells are six weeks of seven days.
  const MonthGrid meskerem2000 = FillMonthGrid(1, 2000);  // starts on Wednesday 12 September 2007
  EXPECT_EQ(meskerem2000.firstColumn, 4);
  EXPECT_EQ(meskerem2000.cells[2], 0);
  EXPECT_EQ(meskerem2000.cells[3], 1);
  EXPECT_EQ(meskerem2000.cells[32], 30);
  EXPECT_EQ(meskerem2000.cells[33], 0);
  EXPECT_EQ(FillMonthGrid(13, 1999).days, 6);
  EXPECT_EQ(FillMonthGrid(13, 2000).days, 5);
  // A month that starts on Saturday fills elements 6 to 35.
  for (int32_t y = 2000, m = 1;; ++m) {
    if (m > 13) m = 1, ++y;
    const MonthGrid g = FillMonthGrid(m, y);
    if (g.firstColumn != 7 || g.days != 30) continue;
    for (int32_t i = 0; i < 42; ++i) EXPECT_EQ(g.cells[static_cast<size_t>(i)] != 0, i >= 6 && i <= 35) << i;
    break;
  }
}

}  // namespace
}  // namespace zk::accessories
