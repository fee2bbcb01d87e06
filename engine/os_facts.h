// What the engine asks about the Windows version it runs on.  The shell's version class
// answers it; without one the engine takes a current system of the NT family.
#pragma once

namespace zk::engine {

class IOsFacts {
 public:
  virtual ~IOsFacts() = default;
  // Windows 95, 98 or Me.
  virtual bool IsWin9x() const = 0;
};

// A current Windows of the NT family.
const IOsFacts& NtFamilySystem();

}  // namespace zk::engine
