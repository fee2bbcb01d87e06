// MDebug: the assertion of the general modules (it checks nothing in a built add-in) and timing
// by the high-resolution counter.
#pragma once

#include <cstdint>
#include <string_view>

#include "addins/general/value.h"

namespace zk::general {

namespace MDebug {

// Does nothing.
inline void AssertTrue(bool /*condition*/, std::string_view /*message*/ = {}) {}

// The tracing and checking hooks of a debugging build; a built add-in has them empty, so they
// do nothing.
inline void TraceText(std::string_view /*text*/) {}
inline void TraceValue(const Value& /*value*/) {}
inline void TraceStop() {}
inline void TraceCall(std::string_view /*module*/, std::string_view /*procedure*/, const Value& /*argument*/,
                      const Value& /*result*/) {}
inline void AssertEqual(const Value& /*expected*/, const Value& /*actual*/) {}

// True when the system has a high-resolution counter (it always has here).
bool HasPerformanceCounter();

// The counter's frequency, read on the first StartTiming and kept for the process.
struct TimingState {
  int64_t frequency = 0;
};

// counter receives the counter's value now.
void StartTiming(TimingState& state, int64_t& counter);
// elapsed receives the counter's value now; returns (elapsed - start) / frequency in seconds,
// rounded to four decimals, or 0 when the frequency was never read.
double StopTiming(const TimingState& state, int64_t start, int64_t& elapsed);

}  // namespace MDebug

}  // namespace zk::general
