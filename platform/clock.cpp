/*
 * Provides today's date from a fixed day or from the system's local time, and checks and parses
 * Gregorian dates. ParseIsoDate reads the digits and then hands the result to IsValidCivilDate for
 * the calendar check.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace zk::platform {

CivilDate Clock::Today() const {
  if (fixed_) return *fixed_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, which is why the offsets below are added.
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool IsValidCivilDate(const CivilDate& d) {
  // The plain range checks come first, so a negative month or day is never cast to unsigned.
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  const std::chrono::year_month_day ymd{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                        std::chrono::day{static_cast<unsigned>(d.day)}};
  // ok() checks the length of the month and leap years. For example, 2023-02-29 is false and
  // 2024-02-29 is true.
  return ymd.ok();
}

std::optional<CivilDate> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](size_t from, size_t count) -> int32_t {
    int32_t v = 0;
    for (size_t i = from; i < from + count; ++i) {
      // A character that is not a digit, even a sign, gives -1, which IsValidCivilDate then
      // rejects.
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  const CivilDate d{number(0, 4), number(5, 2), number(8, 2)};
  // For example, "2024-02-30" has the right shape, but it names no day and yields std::nullopt.
  if (!IsValidCivilDate(d)) return std::nullopt;
  return d;
}

}  // namespace zk::platform
