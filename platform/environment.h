// The process environment as the system's code sees it (ExpandEnvironmentStringsA).  Names
// ignore case, as on Windows; the values are the simulated machine's, not the host's.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zk::platform {

class IEnvironment {
 public:
  virtual ~IEnvironment() = default;
  // ExpandEnvironmentStringsA: every %NAME% of a defined variable is replaced by its value;
  // a reference to an undefined one stays as written.
  virtual std::string ExpandEnvironmentStringsA(std::string_view text) const = 0;
};

class Environment : public IEnvironment {
 public:
  // Starts with the variables of a current Windows system (SystemRoot, windir, ProgramFiles,
  // USERPROFILE, APPDATA, TEMP).
  Environment();
  void Set(std::string_view name, std::string value);
  std::string ExpandEnvironmentStringsA(std::string_view text) const override;

 private:
  std::map<std::string, std::string> vars_;  // by upper-case name
};

}  // namespace zk::platform
