// The calendar's older fixed-offset conversion (each Ethiopian month starts on a fixed
// Gregorian day, moved by one after an Ethiopian leap year), from its two tables in data/.
// The day-count conversion must agree with it wherever it is right: from 11 September 1899
// to 10 September 2099.
#pragma once

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "accessories/c_date_class.h"
#include "convsort/data.h"

namespace zk::accessories::testing {

// Reads both tables once, when constructed. ToEthiopian uses only the per-Gregorian-month start
// days, and ToGregorian only the per-Ethiopian-month rows, so either can be called first.
class FixedOffsetReference {
 public:
  FixedOffsetReference() {
    // Both files are read before any parsing; Read throws if either cannot be opened, so a missing
    // table fails construction.
    const std::string offsets = Read("gregorian-offsets.tsv"), months = Read("ethiopian-month-table.tsv");
    for (const auto& r : ParseTsv(offsets)) {
      // Field 0 is a 1-based Gregorian month; at() throws for a month outside 1..12 instead of
      // writing past the array.
      offsetA_.at(static_cast<size_t>(convsort::ParseNumber(r.Field(0)) - 1)) = convsort::ParseNumber(r.Field(1));
    }
    for (const auto& r : ParseTsv(months)) {
      // Row fields, in order: Gregorian month, day offset, extra offset in a leap year, days in
      // that Gregorian month, extra days in a leap year.
      Row& row = rows_.at(static_cast<size_t>(convsort::ParseNumber(r.Field(0)) - 1));
      row = {convsort::ParseNumber(r.Field(1)), convsort::ParseNumber(r.Field(2)), convsort::ParseNumber(r.Field(3)),
             convsort::ParseNumber(r.Field(4)), convsort::ParseNumber(r.Field(5))};
    }
  }

  CivilDate ToEthiopian(int gDay, int gMonth, int gYear) const {
    int eMonth = gMonth <= 8 ? gMonth + 4 : gMonth - 8;
    int a = offsetA_[static_cast<size_t>(gMonth - 1)];
    int eDay = 0;
    bool septemberBack = false;
    // September holds the new year, and days before it fall in month 13 or month 12. Example: 11
    // September 2007 has a leap next year, so b is 11 and eDay is 0; adding 6 gives day 6 of month
    // 13 of 1999.
    if (gMonth == 9) {
      const bool leapNext = CDateClass::LeapYear(gYear + 1);
      const int b = leapNext ? 11 : 10, c = leapNext ? 6 : 5;
      eDay = gDay - b;
      if (eDay <= 0) {
        eDay += c;
        septemberBack = true;
        if (eDay > 0) {
          eMonth = 13;
        } else {
          eDay += 30;
          eMonth = 12;
        }
      }
    } else {
      // January and February move by one in a leap Gregorian year; October to December move by one
      // when the next Gregorian year is leap.
      if ((gMonth <= 2 && CDateClass::LeapYear(gYear)) || (gMonth >= 10 && CDateClass::LeapYear(gYear + 1))) ++a;
      eDay = gDay - a;
      // A day before this month's start belongs to the previous 30-day month.
      if (eDay <= 0) {
        eDay += 30;
        --eMonth;
      }
    }
    // Seven years apart from the new year on, eight before it, and eight for the days counted back
    // into month 12 or 13.
    const int eYear = gMonth >= 9 && !septemberBack ? gYear - 7 : gYear - 8;
    return {eYear, eMonth, eDay};
  }

  CivilDate ToGregorian(int eDay, int eMonth, int eYear) const {
    const int L = CDateClass::LeapYear(eYear + 8) ? 1 : 0;
    const Row& row = rows_.at(static_cast<size_t>(eMonth - 1));
    int gMonth = row.gregorianMonth;
    int gDay = eDay + row.offset + L * row.offsetLeap;
    const int days = row.days + L * row.daysLeap;
    // Past the end of the Gregorian month it moves to the next one, with December wrapping to
    // January.
    if (gDay > days) {
      gDay -= days;
      gMonth = gMonth % 12 + 1;
    }
    // Days of months 12 and 13 that land in September still come before the Ethiopian year change,
    // so they take eYear + 8.
    const bool lateSeptember = (eMonth == 12 || eMonth == 13) && gMonth == 9;
    const int gYear = gMonth >= 9 && !lateSeptember ? eYear + 7 : eYear + 8;
    return {gYear, gMonth, gDay};
  }

 private:
  struct Row {
    int gregorianMonth = 0, offset = 0, offsetLeap = 0, days = 0, daysLeap = 0;
  };
  static std::string Read(const std::string& name) {
    std::ifstream in(std::string(ZK_TEST_DATA_DIR) + "/" + name);
    if (!in) throw std::runtime_error("cannot read test data " + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::array<int, 12> offsetA_{};
  std::array<Row, 13> rows_{};
};

}  // namespace zk::accessories::testing
