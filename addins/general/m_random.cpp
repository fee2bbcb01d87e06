/*
 * Implements MRandom. Random advances the state by Schrage's steps and maps it onto the range
 * asked for, and RandomFraction scales a full-range draw. SeedRandom turns any seed, or the clock,
 * into a state from 1 to 2147483646. Random seeds itself on its first call.
 */
#include "addins/general/m_random.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "addins/general/m_debug.h"

namespace zk::general {

namespace {
constexpr int64_t kModulus = 2147483647;
constexpr int32_t kMultiplier = 48271;
constexpr int32_t kQ = 44488;  // kModulus / kMultiplier
constexpr int32_t kR = 3399;   // kModulus % kMultiplier

// A state the generator can run from: 1 to kModulus - 1.
int32_t UsableState(int64_t seed) {
  // The seed is widened first so that the absolute value of -2147483648 fits; that seed gives
  // 2147483648 % 2147483647 = 1.
  const int64_t reduced = std::llabs(seed) % kModulus;
  return static_cast<int32_t>(reduced == 0 ? 1 : reduced);
}
}  // namespace

MRandom::MRandom(std::string_view file, std::function<uint32_t()> clock)
    : file_(file), clock_(std::move(clock)) {}

uint32_t MRandom::ClockNow() const {
  if (clock_) return clock_();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

void MRandom::RaiseError(int32_t number) const {
  std::string description;
  if (number == kErrorBase) MDebug::AssertTrue(false);
  if (number == kErrorRange) description = "Random: Range can't be greater than 2147483645";
  RaiseModuleError(file_, "Random", number, std::move(description));
}

int32_t MRandom::Random(int32_t lo, int32_t hi) {
  if (state_ == 0) InitRandom();
  const int64_t span = std::llabs(static_cast<int64_t>(hi) - lo);
  if (span > kMaxRange) RaiseError(kErrorRange);
  // Schrage's form keeps 48271 * state within 32 bits: state 1 gives 48271 * 1 - 3399 * 0 = 48271.
  int32_t s = kMultiplier * (state_ % kQ) - kR * (state_ / kQ);
  if (s < 0) s += static_cast<int32_t>(kModulus);
  state_ = s;
  // s runs from 1 to 2147483646, so r runs from 0 to 2147483645, the largest range Random allows.
  const int64_t r = s - 1;
  if (lo == 0 && hi == kMaxRange) return static_cast<int32_t>(r);
  // Random(1, 6) has span 5 and returns 1 + r % 6.
  if (lo < hi) return static_cast<int32_t>(lo + r % (span + 1));
  return static_cast<int32_t>(hi + r % (span + 1));
}

float MRandom::RandomFraction() {
  // The largest draws round up to 1 in single precision: they give the float just below 1.
  const float f = static_cast<float>(std::ldexp(static_cast<double>(Random(0, kMaxRange)), -31));
  return f < 1.0f ? f : std::nextafter(1.0f, 0.0f);
}

void MRandom::SeedRandom(int32_t seed) {
  if (seed == -1) {
    // A clock seed taken here is not stored in last_seed_, so a later -1 reads the clock again.
    state_ = last_seed_ != 0 ? last_seed_ : UsableState(static_cast<int32_t>(ClockNow()));
    return;
  }
  int64_t chosen = seed;
  if (seed == 0) chosen = static_cast<int32_t>(ClockNow());
  state_ = UsableState(chosen);
  last_seed_ = state_;
}

}  // namespace zk::general
