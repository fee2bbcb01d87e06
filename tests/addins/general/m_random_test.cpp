// The minimal standard generator: its known sequence, ranges, seeds and fractions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "addins/general/m_random.h"

namespace zk::general {
namespace {

TEST(MRandom, SeedOneGivesTheMinimalStandardSequence) {
  MRandom random;
  random.SeedRandom(1);
  EXPECT_EQ(random.Random(0, 2147483645), 48270);
  EXPECT_EQ(random.Random(0, 2147483645), 182605793);
  // The state after n steps from 1 is 48271^n mod (2^31 - 1).
  MRandom again;
  again.SeedRandom(1);
  int64_t state = 1;
  for (int n = 0; n < 10000; ++n) {
    state = state * 48271 % 2147483647;
    ASSERT_EQ(again.Random(0, 2147483645), state - 1) << n;
  }
  EXPECT_EQ(again.CurrentSeed(), state);
}

TEST(MRandom, NumbersLieBetweenTheBoundsInEitherOrder) {
  const struct {
    int32_t lo, hi, min, max;
  } cases[] = {
      {1, 5, 1, 5},
      {5, 1, 1, 5},
      {-3, 3, -3, 3},
      {7, 7, 7, 7},
      {-2147483647, -2, -2147483647, -2},
      {0, 1, 0, 1},
  };
  for (const auto& c : cases) {
    MRandom random;
    random.SeedRandom(42);
    bool saw_min = false, saw_max = false;
    for (int n = 0; n < 2000; ++n) {
      const int32_t r = random.Random(c.lo, c.hi);
      ASSERT_GE(r, c.min) << c.lo << " " << c.hi;
      ASSERT_LE(r, c.max) << c.lo << " " << c.hi;
      saw_min |= r == c.min;
      saw_max |= r == c.max;
    }
    if (static_cast<int64_t>(c.max) - c.min < 10) {
      EXPECT_TRUE(saw_min && saw_max) << c.lo << " " << c.hi;
    }
  }
}

TEST(MRandom, RangeWiderThanTheGeneratorRaisesItsError) {
  for (const auto& [lo, hi] : {std::pair{0, 2147483646}, std::pair{-1, 2147483645},
                               std::pair{std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max()},
                               std::pair{2147483646, 0}}) {
    MRandom random(kExcelAddInFile);
    random.SeedRandom(3);
    try {
      random.Random(lo, hi);
      ADD_FAILURE() << lo << " " << hi;
    } catch (const ZkError& e) {
      EXPECT_EQ(e.Number(), static_cast<int32_t>(0x80040000u | 13581u));
      EXPECT_EQ(e.Source(), "ZK2004E.Random");
      EXPECT_EQ(e.Description(), "Random: Range can't be greater than 2147483645");
    }
    EXPECT_EQ(random.CurrentSeed(), 3);  // nothing drawn
  }
}

TEST(MRandom, EverySeedGivesAWorkingGenerator) {
  // 2147483647 is the modulus: taken as it is, the state would fall to 0 and stay there.
  for (int32_t seed : {2147483647, -2147483647, std::numeric_limits<int32_t>::min(), 1, -5,
                       2147483646}) {
    MRandom random(kWordAddInFile,
                   [] { return 777u; });
    random.SeedRandom(seed);
    EXPECT_GT(random.CurrentSeed(), 0) << seed;
    EXPECT_LT(random.CurrentSeed(), 2147483647) << seed;
    int32_t previous = random.CurrentSeed();
    for (int n = 0; n < 100; ++n) {
      random.Random(0, 2147483645);
      ASSERT_NE(random.CurrentSeed(), 0) << seed;
      ASSERT_NE(random.CurrentSeed(), previous) << seed;
      previous = random.CurrentSeed();
    }
  }
  MRandom random;
  random.SeedRandom(-5);
  EXPECT_EQ(random.CurrentSeed(), 5);  // the absolute value
}

TEST(MRandom, SeedsFromTheClockAndTheLastSeed) {
  uint32_t now = 1000;
  MRandom random(kWordAddInFile, [&now] { return now; });
  // Unseeded: the first number seeds from the clock.
  EXPECT_EQ(random.CurrentSeed(), 0);
  random.Random(1, 10);
  MRandom from_1000;
  from_1000.SeedRandom(1000);
  from_1000.Random(1, 10);
  EXPECT_EQ(random.CurrentSeed(), from_1000.CurrentSeed());
  // -1 goes back to the last seed set.
  random.SeedRandom(77);
  random.Random(1, 10);
  random.SeedRandom(-1);
  EXPECT_EQ(random.CurrentSeed(), 77);
  // -1 with no seed set takes the clock and does not remember it.
  MRandom fresh(kWordAddInFile, [&now] { return now; });
  now = 4242;
  fresh.SeedRandom(-1);
  EXPECT_EQ(fresh.CurrentSeed(), 4242);
  now = 99;
  fresh.SeedRandom(-1);
  EXPECT_EQ(fresh.CurrentSeed(), 99);
  // A clock time of 2^32 - 1 reads as -1: its absolute value.
  now = 0xFFFFFFFFu;
  fresh.InitRandom();
  EXPECT_EQ(fresh.CurrentSeed(), 1);
}

TEST(MRandom, FractionsStayBelowOne) {
  MRandom random;
  random.SeedRandom(1);
  EXPECT_FLOAT_EQ(random.RandomFraction(), static_cast<float>(48270.0 / 2147483648.0));
  // A draw of 2147483645 or just below would round to 1.0 in single precision: the state whose
  // next draw is the largest one (its successor is 2147483646) is found by stepping back.
  // 48271 * x = 2147483646 (mod 2^31 - 1): x = 2147483646 * 48271^-1; 48271^-1 = 1899818559.
  const int64_t before = 2147483646LL * 1899818559LL % 2147483647LL;
  random.SeedRandom(static_cast<int32_t>(before));
  const float top = random.RandomFraction();
  EXPECT_LT(top, 1.0f);
  EXPECT_GT(top, 0.99999f);
  random.SeedRandom(9);
  for (int n = 0; n < 100000; ++n) {
    const float f = random.RandomFraction();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
}

}  // namespace
}  // namespace zk::general
