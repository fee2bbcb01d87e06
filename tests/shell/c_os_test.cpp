/*
 * Checks COS, which turns an OsVersion built from a named Windows release into family flags, a
 * platform name, a version line, the service-pack text and a product-type name. Each test builds
 * an OsVersion, wraps it in COS and reads the results back.
 */
#include "shell/c_os.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace zk::shell {
namespace {

using namespace zk::platform;

TEST(COS, VersionsAndFlags) {
  // One row per release: the expected flags, then the platform name, the full version line, the
  // service-pack text and the product-type name.
  struct Case {
    const char* version;
    bool nt, w2k, xp, w95, w98, me;
    const char* platform;
    const char* text;
    const char* csd;
    const char* productType;
  };
  const Case cases[] = {
      {"95", false, false, false, true, false, false, "Windows 95", "Windows 95 v4.0, Build 950", "", "Unknown"},
      {"98", false, false, false, true, true, false, "Windows 98", "Windows 98 v4.10, Build 1998", "", "Unknown"},
      {"98SE", false, false, false, true, true, false, "Windows 98", "Windows 98 v4.10, Build 2222", "A", "Unknown"},
      {"Me", false, false, false, true, true, true, "Windows Me", "Windows Me v4.90, Build 3000", "", "Unknown"},
      {"NT4", true, false, false, false, false, false, "Windows NT", "Windows NT v4.0, Build 1381", "Service Pack 5",
       "Unknown"},
      {"2000", true, true, false, false, false, false, "Windows 2000", "Windows 2000 v5.0, Build 2195",
       "Service Pack 4", "NT Workstation"},
      {"XP", true, true, true, false, false, false, "Windows XP", "Windows XP v5.1, Build 2600", "Service Pack 3",
       "NT Workstation"},
      {"Server2003", true, true, true, false, false, false, "Windows XP", "Windows XP v5.2, Build 3790",
       "Service Pack 2", "NT Server"},
      {"Vista", true, true, false, false, false, false, "Windows 2000", "Windows 2000 v6.0, Build 6002",
       "Service Pack 2", "NT Workstation"},
      {"7", true, true, true, false, false, false, "Windows XP", "Windows XP v6.1, Build 7601", "Service Pack 1",
       "NT Workstation"},
      {"10", true, true, false, false, false, false, "Windows 2000", "Windows 2000 v10.0, Build 19045", "",
       "NT Workstation"},
      {"11", true, true, false, false, false, false, "Windows 2000", "Windows 2000 v10.0, Build 22631", "",
       "NT Workstation"},
  };
  for (const auto& c : cases) {
    // FindWindowsVersion's result is dereferenced unchecked, so every name in the table must be
    // one it knows.
    OsVersion os(*FindWindowsVersion(c.version));
    COS v(os);
    EXPECT_EQ(v.IsWinNT(), c.nt) << c.version;
    EXPECT_EQ(v.IsWin2K(), c.w2k) << c.version;
    EXPECT_EQ(v.IsWinXP(), c.xp) << c.version;
    EXPECT_EQ(v.IsWin95(), c.w95) << c.version;
    EXPECT_EQ(v.IsWin98(), c.w98) << c.version;
    EXPECT_EQ(v.IsWinME(), c.me) << c.version;
    // IsWin9x is expected true exactly when any of the three 9x flags is; for Me all three are
    // set, for 98 and 98SE two.
    EXPECT_EQ(v.IsWin9x(), c.w95 || c.w98 || c.me) << c.version;
    EXPECT_EQ(ToUtf8(v.Platform()), c.platform);
    // The version line is the platform name, then v<major>.<minor> and the build, as in "Windows
    // XP v5.1, Build 2600".
    EXPECT_EQ(ToUtf8(v.Version()), c.text);
    EXPECT_EQ(ToUtf8(v.CSDVersion()), c.csd) << c.version;
    EXPECT_EQ(ToUtf8(v.ProductTypeName()), c.productType) << c.version;
  }
}

TEST(COS, SuiteBitsAndBuildNumberLowWord) {
  WindowsVersion server = *FindWindowsVersion("Server2003");
  // Six distinct suite bits, each read by one of the Has flags checked below.
  server.suiteMask = 0x2 | 0x4 | 0x80 | 0x1 | 0x20 | 0x10;
  server.build = 0x0001FFFF;  // the low word read as a signed 16-bit number
  OsVersion os(server);
  COS v(os);
  EXPECT_TRUE(v.HasAS() && v.HasBO() && v.HasDC() && v.HasSBS() && v.HasSBSr() && v.HasTS());
  // 0x0001FFFF keeps only its low word 0xFFFF, which as a signed 16-bit number is -1; the high
  // word 1 is dropped.
  EXPECT_EQ(v.BuildNumber(), -1);
  // Changing the suite mask and build leaves the Server2003 entry's service-pack major of 2 in
  // place.
  EXPECT_EQ(v.ServicePackMajor(), 2);

  COS plain{OsVersion(*FindWindowsVersion("XP"))};
  // The XP entry sets no suite bit that any of the six flags reads.
  EXPECT_FALSE(plain.HasAS() || plain.HasBO() || plain.HasDC() || plain.HasSBS() || plain.HasSBSr() || plain.HasTS());
}

TEST(COS, NoVersionAtAllLeavesEveryFlagFalse) {
  OsVersion os;
  // With failAll set, every flag reads false and the platform name is empty rather than some
  // default text.
  os.failAll = true;
  COS v(os);
  EXPECT_FALSE(v.IsWinNT() || v.IsWin2K() || v.IsWinXP() || v.IsWin9x());
  EXPECT_EQ(v.Platform(), u"");
}

}  // namespace
}  // namespace zk::shell
