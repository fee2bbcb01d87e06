/*
 * Holds a table of simulated Windows versions and answers GetVersionEx from the selected one,
 * which defaults to the entry named "10". The record's size field picks the short or the extended
 * form, and only versions marked extendedForm accept the extended size.
 */
#include "platform/os_version.h"

#include <algorithm>

namespace zk::platform {

namespace {
// Windows 95/98/Me keep the major and minor version in the build number's high word.
constexpr uint32_t Win9xBuild(uint32_t major, uint32_t minor, uint32_t build) {
  // Example: Win9xBuild(4, 10, 1998) is 0x040A07CE. The build must stay below 65536, or it spills
  // into the version bits.
  return (major << 24) | (minor << 16) | build;
}

constexpr WindowsVersion kVersions[] = {
    {"95", 4, 0, Win9xBuild(4, 0, 950), VER_PLATFORM_WIN32_WINDOWS, "", 0, 0, 0, 0, false},
    {"98", 4, 10, Win9xBuild(4, 10, 1998), VER_PLATFORM_WIN32_WINDOWS, "", 0, 0, 0, 0, false},
    {"98SE", 4, 10, Win9xBuild(4, 10, 2222), VER_PLATFORM_WIN32_WINDOWS, " A ", 0, 0, 0, 0, false},
    {"Me", 4, 90, Win9xBuild(4, 90, 3000), VER_PLATFORM_WIN32_WINDOWS, " ", 0, 0, 0, 0, false},
    {"NT4", 4, 0, 1381, VER_PLATFORM_WIN32_NT, "Service Pack 5", 5, 0, 0, 1, false},
    {"2000", 5, 0, 2195, VER_PLATFORM_WIN32_NT, "Service Pack 4", 4, 0, 0, 1, true},
    {"XP", 5, 1, 2600, VER_PLATFORM_WIN32_NT, "Service Pack 3", 3, 0, 0x100, 1, true},
    {"Server2003", 5, 2, 3790, VER_PLATFORM_WIN32_NT, "Service Pack 2", 2, 0, 0x10, 3, true},
    {"Vista", 6, 0, 6002, VER_PLATFORM_WIN32_NT, "Service Pack 2", 2, 0, 0x100, 1, true},
    {"7", 6, 1, 7601, VER_PLATFORM_WIN32_NT, "Service Pack 1", 1, 0, 0x100, 1, true},
    {"8.1", 6, 3, 9600, VER_PLATFORM_WIN32_NT, "", 0, 0, 0x100, 1, true},
    {"10", 10, 0, 19045, VER_PLATFORM_WIN32_NT, "", 0, 0, 0x100, 1, true},
    {"11", 10, 0, 22631, VER_PLATFORM_WIN32_NT, "", 0, 0, 0x100, 1, true},
};
}  // namespace

std::optional<WindowsVersion> FindWindowsVersion(std::string_view name) {
  for (const auto& v : kVersions) {
    if (v.name == name) return v;
  }
  return std::nullopt;
}

// The table holds "10", so the optional is never empty here.
OsVersion::OsVersion() : v_(*FindWindowsVersion("10")) {}

bool OsVersion::GetVersionEx(OsVersionInfoEx& info) const {
  if (failAll) return false;
  const bool extended = info.size == kOsVersionInfoExSize;
  // Size 148 works on every version, while size 156 works only where extendedForm is set, so "95"
  // refuses 156. Any other size fails.
  if (!(info.size == kOsVersionInfoSize || (extended && v_.extendedForm))) return false;
  info.majorVersion = v_.major;
  info.minorVersion = v_.minor;
  info.buildNumber = v_.build;
  info.platformId = v_.platformId;
  info.csdVersion.fill('\0');
  // Copies at most 127 characters, which leaves the final byte as the NUL from the fill.
  std::copy_n(v_.csd.begin(), std::min(v_.csd.size(), info.csdVersion.size() - 1), info.csdVersion.begin());
  // For the short form, the fields after the service-pack text are left untouched.
  if (extended) {
    info.servicePackMajor = v_.spMajor;
    info.servicePackMinor = v_.spMinor;
    info.suiteMask = v_.suiteMask;
    info.productType = v_.productType;
    info.reserved = 0;
  }
  return true;
}

}  // namespace zk::platform
