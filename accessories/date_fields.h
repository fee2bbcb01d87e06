// The calendar's date boxes: what the checks say about the texts typed into them, and the
// month grid they choose.  Shared by the calendar form and its tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace zk::accessories {

enum class DateBox { Day, Month, Year };

// One message of the checks: its text, its message-box icon (0 none) and the box that gets
// the focus.
struct DateFieldProblem {
  std::u16string message;
  int32_t icon = 0;
  DateBox focus = DateBox::Day;
  bool operator==(const DateFieldProblem&) const = default;
};

struct DateFields {
  int32_t day = 0, month = 0, year = 0;
  bool operator==(const DateFields&) const = default;
};

using DateCheck = std::variant<DateFields, DateFieldProblem>;

// The Ethiopian boxes (day, month, year): the numbers of an Ethiopian date that exists, or
// the first message.  Every text is accepted, also one that no box would hold.
DateCheck CheckEthiopianFields(std::u16string_view day, std::u16string_view month, std::u16string_view year);
// The Gregorian boxes, likewise.
DateCheck CheckGregorianFields(std::u16string_view day, std::u16string_view month, std::u16string_view year);

// What a date box keeps of a typed or pasted text: its digits only, at most `maxLength`.
std::u16string DateBoxText(std::u16string_view text, size_t maxLength);

// One Ethiopian month laid out in the calendar's grid of 6 rows of 7 days, Sunday first.
struct MonthGrid {
  int32_t firstColumn = 1;  // the weekday of day 1, 1 Sunday to 7 Saturday
  int32_t days = 30;
  // The day number in each element (row x 7 + column), 0 for an empty element.
  std::array<int32_t, 42> cells{};
};
MonthGrid FillMonthGrid(int32_t eMonth, int32_t eYear);

}  // namespace zk::accessories
