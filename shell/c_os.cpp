/*
 * Builds COS's answers from one GetVersionEx call: the extended structure is asked for first, then
 * the plain one. The platform ID and version numbers then set six nested flags, which Platform and
 * Version turn into text.
 */
#include "shell/c_os.h"

#include <algorithm>

#include "base/text.h"

namespace zk::shell {

using namespace zk::platform;

COS::COS(const IOsVersion& os) {
  // The size field tells GetVersionEx which layout to fill, so it is set before each call.
  info_.size = kOsVersionInfoExSize;
  bool ok = os.GetVersionEx(info_);
  if (!ok) {
    info_ = OsVersionInfoEx{};
    info_.size = kOsVersionInfoSize;
    ok = os.GetVersionEx(info_);
  }
  if (!ok) {
    info_ = OsVersionInfoEx{};
    return;  // every flag stays False
  }
  // The service-pack text up to its first NUL, trimmed of blanks.
  const auto end = std::find(info_.csdVersion.begin(), info_.csdVersion.end(), '\0');
  std::string csd(info_.csdVersion.begin(), end);
  const size_t a = csd.find_first_not_of(' ');
  // Only blanks are trimmed: "  Service Pack 3 " gives "Service Pack 3", and all blanks give an
  // empty text.
  csd = a == std::string::npos ? std::string() : csd.substr(a, csd.find_last_not_of(' ') - a + 1);
  csd_ = FromCp1252(csd);
  if (info_.platformId == VER_PLATFORM_WIN32_WINDOWS) {
    isWin95_ = true;
    // The flags nest: a 98 or Me also sets isWin95_, and a Me also sets isWin98_ when its minor
    // version is 10 or more.
    isWin98_ = info_.minorVersion >= 10;
    isWinME_ = BuildNumber() >= 3000;
  } else if (info_.platformId == VER_PLATFORM_WIN32_NT) {
    isWinNT_ = true;
    isWin2K_ = info_.majorVersion >= 5;
    isWinXP_ = info_.majorVersion >= 5 && info_.minorVersion >= 1;
  }
}

// The most specific flag is tested first, because the flags nest; when none is set the platform is
// empty.
std::u16string COS::Platform() const {
  if (isWinME_) return u"Windows Me";
  if (isWin98_) return u"Windows 98";
  if (isWin95_) return u"Windows 95";
  if (isWinXP_) return u"Windows XP";
  if (isWin2K_) return u"Windows 2000";
  if (isWinNT_) return u"Windows NT";
  return u"";
}

// With major 5, minor 1 and build 2600 the text is "Windows XP v5.1, Build 2600".
std::u16string COS::Version() const {
  return Platform() + u" v" + FromUtf8(std::to_string(MajorVersion())) + u"." +
         FromUtf8(std::to_string(MinorVersion())) + u", Build " + FromUtf8(std::to_string(BuildNumber()));
}

std::u16string COS::ProductTypeName() const {
  // Codes above 3 give an empty name.
  switch (info_.productType) {
    case 0: return u"Unknown";
    case 1: return u"NT Workstation";
    case 2: return u"Domain Controller";
    case 3: return u"NT Server";
    default: return u"";
  }
}

}  // namespace zk::shell
