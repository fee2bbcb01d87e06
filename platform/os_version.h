// The Windows version the simulated machine reports (GetVersionEx).  Any version can be
// simulated; the default is a current NT-family system.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zk::platform {

inline constexpr uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr uint32_t VER_PLATFORM_WIN32_NT = 2;
inline constexpr uint32_t kOsVersionInfoSize = 148;    // OSVERSIONINFOA
inline constexpr uint32_t kOsVersionInfoExSize = 156;  // OSVERSIONINFOEXA

// OSVERSIONINFOEXA.  The short form (size 148) ends after the service-pack text.
struct OsVersionInfoEx {
  uint32_t size = 0;
  uint32_t majorVersion = 0;
  uint32_t minorVersion = 0;
  uint32_t buildNumber = 0;
  uint32_t platformId = 0;
  std::array<char, 128> csdVersion{};
  uint16_t servicePackMajor = 0;
  uint16_t servicePackMinor = 0;
  uint16_t suiteMask = 0;
  uint8_t productType = 0;
  uint8_t reserved = 0;
};

class IOsVersion {
 public:
  virtual ~IOsVersion() = default;
  // GetVersionExA: fills the record according to its size field; false for a size the
  // system does not know (the extended form before NT 4.0 SP6 and on Windows 95/98/Me).
  virtual bool GetVersionEx(OsVersionInfoEx& info) const = 0;
};

// A version the machine can simulate.
struct WindowsVersion {
  std::string_view name;  // "95", "98", "98SE", "Me", "NT4", "2000", "XP", "Vista", "7", "8.1", "10", "11"
  uint32_t major, minor, build, platformId;
  std::string_view csd;
  uint16_t spMajor, spMinor, suiteMask;
  uint8_t productType;
  bool extendedForm;  // knows OSVERSIONINFOEX
};

std::optional<WindowsVersion> FindWindowsVersion(std::string_view name);

class OsVersion : public IOsVersion {
 public:
  OsVersion();  // Windows 10
  explicit OsVersion(const WindowsVersion& v) : v_(v) {}
  void Simulate(const WindowsVersion& v) { v_ = v; }
  const WindowsVersion& Simulated() const { return v_; }
  // GetVersionEx fails whatever the size (a broken system).
  bool failAll = false;
  bool GetVersionEx(OsVersionInfoEx& info) const override;

 private:
  WindowsVersion v_;
};

}  // namespace zk::platform
