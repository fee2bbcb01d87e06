/*
 * One function-local static object answers for an NT-family system: IsWin9x is always false.
 */
#include "engine/os_facts.h"

namespace zk::engine {

namespace {

class NtFamily final : public IOsFacts {
 public:
  bool IsWin9x() const override { return false; }
};

}  // namespace

const IOsFacts& NtFamilySystem() {
  static const NtFamily system;
  return system;
}

}  // namespace zk::engine
