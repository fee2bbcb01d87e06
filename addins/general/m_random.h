// MRandom: the minimal standard generator (multiplier 48271, modulus 2^31 - 1, in Schrage's
// form), which picks the quicksort's pivots and the shuffles' exchanges.
//
// One object per add-in holds the generator's state for the life of the process; it is seeded
// from the millisecond clock by the first Random when nothing seeded it before.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "addins/general/m_errors.h"

namespace zk::general {

class MRandom {
 public:
  // The base of the module's error numbers, and the range error.
  static constexpr int32_t kErrorBase = 13580;
  static constexpr int32_t kErrorRange = 13581;
  static constexpr int32_t kMaxRange = 2147483645;

  // file: the add-in's file name, for the errors' source.  clock: the system's millisecond
  // time (the platform's by default).
  explicit MRandom(std::string_view file = kWordAddInFile,
                   std::function<uint32_t()> clock = nullptr);

  // A number between lo and hi, both included (in either order).  Error 13581 when they lie
  // more than 2147483645 apart.
  int32_t Random(int32_t lo, int32_t hi);
  // A number in [0, 1): Random(0, 2147483645) times 2^-31, in single precision.
  float RandomFraction();
  // -1: back to the last seed set (or the clock, not remembered, when none was set); 0: a seed
  // from the clock; any other seed is used as its absolute value.  Every seed gives a working
  // generator: the state is taken modulo 2147483647, and a state of 0 there becomes 1.
  void SeedRandom(int32_t seed);
  void InitRandom() { SeedRandom(0); }
  // The generator's state (0: not seeded).
  int32_t CurrentSeed() const { return state_; }

  const std::string& File() const { return file_; }

 private:
  [[noreturn]] void RaiseError(int32_t number) const;
  uint32_t ClockNow() const;

  std::string file_;
  std::function<uint32_t()> clock_;
  int32_t state_ = 0;
  int32_t last_seed_ = 0;  // 0: none set
};

}  // namespace zk::general
