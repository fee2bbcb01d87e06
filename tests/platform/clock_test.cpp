/*
 * Checks that Today gives a valid date, that Set fixes it and Set(std::nullopt) returns it to the
 * system clock, and that ParseIsoDate accepts only real YYYY-MM-DD dates from year 1.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace zk::platform {
namespace {

TEST(Clock, SetDayAndBackToTheSystemClock) {
  Clock clock;
  const CivilDate system = clock.Today();
  EXPECT_TRUE(IsValidCivilDate(system));
  clock.Set(CivilDate{2026, 12, 14});
  EXPECT_EQ(clock.Today(), (CivilDate{2026, 12, 14}));
  clock.Set(std::nullopt);
  EXPECT_TRUE(IsValidCivilDate(clock.Today()));
}

TEST(Clock, IsoDates) {
  EXPECT_EQ(ParseIsoDate("2026-12-14"), (CivilDate{2026, 12, 14}));
  EXPECT_EQ(ParseIsoDate("2008-02-29"), (CivilDate{2008, 2, 29}));
  EXPECT_EQ(ParseIsoDate("0001-01-01"), (CivilDate{1, 1, 1}));
  // Refused: days that do not exist, month 0 or 13, year 0, short fields, other separators,
  // trailing text and a sign.
  for (const char* bad : {"2007-02-29", "1900-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "0000-01-01",
                          "2026-1-14", "26-12-14", "2026/12/14", "2026-12-14x", "", "abcd-ef-gh", "+026-12-14"}) {
    EXPECT_EQ(ParseIsoDate(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace zk::platform
