/*
 * Implements MDebug's timing with std::chrono::steady_clock: its tick count serves as the counter,
 * and its ticks per second serve as the frequency.
 */
#include "addins/general/m_debug.h"

#include <chrono>
#include <cmath>

namespace zk::general::MDebug {

namespace {
int64_t CounterNow() {
  return std::chrono::steady_clock::now().time_since_epoch().count();
}
constexpr int64_t kFrequency =
    std::chrono::steady_clock::period::den / std::chrono::steady_clock::period::num;
}  // namespace

bool HasPerformanceCounter() { return true; }

void StartTiming(TimingState& state, int64_t& counter) {
  if (state.frequency == 0) state.frequency = kFrequency;
  counter = CounterNow();
}

double StopTiming(const TimingState& state, int64_t start, int64_t& elapsed) {
  elapsed = CounterNow();
  if (state.frequency == 0) return 0.0;
  const double seconds = static_cast<double>(elapsed - start) / static_cast<double>(state.frequency);
  // 1,234,567 ticks at a frequency of 1,000,000,000 are 0.001234567 s, which rounds to 0.0012.
  return std::round(seconds * 10000.0) / 10000.0;
}

}  // namespace zk::general::MDebug
