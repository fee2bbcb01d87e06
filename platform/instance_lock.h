// An advisory lock on a file, held while the object lives (flock): how a program tells that
// another copy of it already runs against the same settings.
#pragma once

#include <filesystem>

namespace zk::platform {

class InstanceLock {
 public:
  // Tries to take the lock; Held() says whether it was free.  A lock file that cannot be
  // created counts as held by nobody (the program runs alone).
  explicit InstanceLock(const std::filesystem::path& file);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  bool Held() const { return held_; }
  bool OtherHolds() const { return otherHolds_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  bool otherHolds_ = false;
};

}  // namespace zk::platform
