// The one-copy rule: a program that owns a file (its settings) holds this lock for as long as
// it runs, and a second copy started on the same file finds it taken.  The lock belongs to the
// file, not to the name it is given by: every name of one file (a symbolic link to it, a path
// through a linked folder) reaches the same lock (FileLock, LockSlot::Instance).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "base/safe_file.h"

namespace zk::platform {

class InstanceLock {
 public:
  // Tries to take the lock of `file`.  Exactly one of Held(), OtherHolds() and Failed() is
  // true afterwards.  When the lock cannot be taken at all (its lock file cannot be created:
  // a folder or a link in its place), nobody can tell whether another copy runs: Failed()
  // with Error() saying why; a program then must not run as the only copy.
  explicit InstanceLock(const std::filesystem::path& file);
  bool Held() const { return lock_ && lock_->Held(); }
  bool OtherHolds() const { return lock_ && !lock_->Held(); }
  bool Failed() const { return !lock_; }
  const std::string& Error() const { return error_; }

 private:
  std::unique_ptr<FileLock> lock_;
  std::string error_;
};

}  // namespace zk::platform
