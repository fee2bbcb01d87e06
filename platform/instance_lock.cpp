/*
 * Takes the file's instance lock and, when FileLock throws ZkError, keeps its description.
 */
#include "platform/instance_lock.h"

#include "base/error.h"

namespace zk::platform {

InstanceLock::InstanceLock(const std::filesystem::path& file) {
  try {
    lock_ = std::make_unique<FileLock>(file, LockSlot::Instance, false);
  } catch (const ZkError& e) {
    error_ = e.Description();
  }
}

}  // namespace zk::platform
