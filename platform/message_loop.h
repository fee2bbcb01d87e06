// The one user-interface thread's message loop, with a virtual clock.  Forms' timers are
// one-shot or periodic controls ticked by this loop; tests and the program advance time
// explicitly, so nothing here ever sleeps.
#pragma once

#include "base/export.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace zk::platform {

class MessageLoop;

// The forms toolkit's timer control: Interval in milliseconds, Enabled, and a Timer event.
// While enabled it fires every Interval ms of virtual time; a handler that disables it makes
// it a one-shot.  Enabling an enabled timer does not restart it.
class Timer {
 public:
  explicit Timer(MessageLoop& loop, int32_t intervalMs = 0, bool enabled = false);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int32_t Interval() const { return interval_; }
  void Interval(int32_t ms);
  bool Enabled() const { return enabled_; }
  void Enabled(bool on);

  std::function<void()> OnTimer;  // the Timer event

 private:
  friend class MessageLoop;
  MessageLoop& loop_;
  int32_t interval_;
  bool enabled_ = false;
  int64_t due_ = 0;
};

class ZK_HOST_API MessageLoop {
 public:
  MessageLoop() = default;
  MessageLoop(const MessageLoop&) = delete;
  MessageLoop& operator=(const MessageLoop&) = delete;

  int64_t Now() const { return now_; }

  // Queues work to run on the loop (a posted message).
  void Post(std::function<void()> work);

  // Hands control to pending events once (DoEvents): runs the posted work and the input
  // sources until nothing is pending, then the timers that are due.  Guarded against a
  // source that never settles.
  void DoEvents();

  // Lets virtual time pass, firing each timer at its due time, with DoEvents in between.
  void Advance(int64_t ms);
  // The thread waits (Sleep): virtual time passes and nothing runs meanwhile; the timers that
  // fell due fire at the next DoEvents.
  void Sleep(int64_t ms) { now_ += std::max<int64_t>(ms, 0); }

  // Input sources (the keyboard bus) register a pump that delivers what they have queued;
  // it returns true when it did some work.  The id removes it again.
  int AddSource(std::function<bool()> pump);
  void RemoveSource(int id);

 private:
  friend class Timer;
  bool RunPending();
  void FireDue();
  std::vector<Timer*> timers_;
  std::deque<std::function<void()>> posted_;
  std::vector<std::pair<int, std::function<bool()>>> sources_;
  int nextSource_ = 0;
  int64_t now_ = 0;
};

}  // namespace zk::platform
