/*
 * Runs posted work, input pumps and timers against a virtual millisecond clock that only Advance
 * and Sleep move. Each timer adds itself to the loop's list when built and removes itself when
 * destroyed, so the loop must outlive its timers. Advance steps the clock to each next due time up
 * to its end, and FireDue drains pending work after every timer it fires.
 */
#include "platform/message_loop.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zk::platform {

namespace {
// More passes than this without settling means a handler feeds itself forever.
constexpr int kLoopGuard = 1'000'000;
}  // namespace

Timer::Timer(MessageLoop& loop, int32_t intervalMs, bool enabled) : loop_(loop), interval_(intervalMs) {
  loop_.timers_.push_back(this);
  Enabled(enabled);
}

Timer::~Timer() { std::erase(loop_.timers_, this); }

void Timer::Interval(int32_t ms) {
  interval_ = ms;
  // An interval of 0 or less counts as 1 ms, so a due time always lies in the future and Advance
  // cannot spin at one instant.
  if (enabled_) due_ = loop_.Now() + std::max<int32_t>(interval_, 1);
}

void Timer::Enabled(bool on) {
  if (on && !enabled_) due_ = loop_.Now() + std::max<int32_t>(interval_, 1);
  enabled_ = on;
}

void MessageLoop::Post(std::function<void()> work) { posted_.push_back(std::move(work)); }

int MessageLoop::AddSource(std::function<bool()> pump) {
  sources_.emplace_back(++nextSource_, std::move(pump));
  return nextSource_;
}

void MessageLoop::RemoveSource(int id) {
  std::erase_if(sources_, [id](const auto& s) { return s.first == id; });
}

bool MessageLoop::RunPending() {
  bool any = false;
  for (int guard = 0;; ++guard) {
    if (guard > kLoopGuard) throw std::runtime_error("message loop does not settle");
    bool did = false;
    if (!posted_.empty()) {
      auto work = std::move(posted_.front());
      posted_.pop_front();
      if (work) work();
      did = true;
    }
    // Every source is pumped on each pass, and the loop stops only on a pass where neither posted
    // work nor any source did anything.
    for (size_t i = 0; i < sources_.size(); ++i) did = sources_[i].second() || did;
    if (!did) break;
    any = true;
  }
  return any;
}

void MessageLoop::FireDue() {
  // Copy: a handler may create or destroy timers.
  std::vector<Timer*> due;
  for (Timer* t : timers_) {
    if (t->enabled_ && t->due_ <= now_) due.push_back(t);
  }
  for (Timer* t : due) {
    // Skips a timer that an earlier handler destroyed or disabled.
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end() || !t->enabled_) continue;
    t->due_ = now_ + std::max<int32_t>(t->interval_, 1);
    if (t->OnTimer) t->OnTimer();
    RunPending();
  }
}

void MessageLoop::DoEvents() {
  RunPending();
  FireDue();
}

void MessageLoop::Advance(int64_t ms) {
  const int64_t end = now_ + std::max<int64_t>(ms, 0);
  RunPending();
  for (;;) {
    int64_t next = std::numeric_limits<int64_t>::max();
    for (Timer* t : timers_) {
      if (t->enabled_) next = std::min(next, t->due_);
    }
    if (next > end) break;
    now_ = std::max(now_, next);
    FireDue();
  }
  now_ = end;
  RunPending();
}

}  // namespace zk::platform
