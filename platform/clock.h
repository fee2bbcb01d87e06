// The machine's clock as the programs read it: today's date.  A clock can be set to a fixed
// day (tests, `zk2009 --today`), so what a program shows for "today" is reproducible.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zk::platform {

// A day of the (proleptic) Gregorian calendar.
struct CivilDate {
  int32_t year = 0, month = 0, day = 0;
  bool operator==(const CivilDate&) const = default;
};

class IClock {
 public:
  virtual ~IClock() = default;
  // The local date (Date).
  virtual CivilDate Today() const = 0;
};

class Clock : public IClock {
 public:
  CivilDate Today() const override;
  // From now on Today is this day; std::nullopt goes back to the system clock.
  void Set(std::optional<CivilDate> day) { fixed_ = day; }

 private:
  std::optional<CivilDate> fixed_;
};

// Whether the day exists in the Gregorian calendar (years 1 to 9999).
bool IsValidCivilDate(const CivilDate& d);
// "YYYY-MM-DD" with four, two and two digits naming a valid day; std::nullopt otherwise.
std::optional<CivilDate> ParseIsoDate(std::string_view text);

}  // namespace zk::platform
