// The per-user program settings: text values by application, section and key.
#include "platform/program_settings.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace zk::platform {
namespace {

// GetSetting's last argument is returned when nothing is stored. The Peek shows that SaveSetting
// files a value under HKEY_CURRENT_USER, at a path built from the application and section, as
// REG_SZ. OpenHandles returning 0 shows that every key opened on the way was closed.
TEST(ProgramSettings, SavedValuesComeBackAndMissingOnesGiveTheDefault) {
  Registry r;
  EXPECT_EQ(GetSetting(r, u"ZKConv", u"DefFont", u"Default", u"7"), u"7");
  SaveSetting(r, u"ZKConv", u"DefFont", u"Default", u"9");
  SaveSetting(r, u"ZKConv", u"DefFont", u"DefaultS", u"8");
  EXPECT_EQ(GetSetting(r, u"ZKConv", u"DefFont", u"Default"), u"9");
  EXPECT_EQ(GetSetting(r, u"zkconv", u"deffont", u"defaults"), u"8");  // names ignore case
  EXPECT_EQ(GetSetting(r, u"ZKConv", u"Other", u"Default", u"x"), u"x");
  const auto v = r.Peek(HKEY_CURRENT_USER, u"Software\\VB and VBA Program Settings\\ZKConv\\DefFont", u"Default");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->type, REG_SZ);
  EXPECT_EQ(r.OpenHandles(), 0u);
}

// A write refused through FailNext, or an empty application name, raises ZkError. A REG_DWORD
// stored where text is expected, or an injected open failure, makes GetSetting return its default
// instead of raising.
TEST(ProgramSettings, ARefusedWriteRaisesAndAnUnreadableValueGivesTheDefault) {
  Registry r;
  r.FailNext(RegOp::Set);
  EXPECT_THROW(SaveSetting(r, u"ZKConv", u"DefFont", u"Default", u"1"), ZkError);
  EXPECT_THROW(SaveSetting(r, u"", u"DefFont", u"Default", u"1"), ZkError);
  r.Put(HKEY_CURRENT_USER, u"Software\\VB and VBA Program Settings\\ZKConv\\DefFont", u"Default", {REG_DWORD, std::string(4, '\1')});
  EXPECT_EQ(GetSetting(r, u"ZKConv", u"DefFont", u"Default", u"d"), u"d");
  r.FailNext(RegOp::Open);
  EXPECT_EQ(GetSetting(r, u"ZKConv", u"DefFont", u"Default", u"d"), u"d");
  EXPECT_EQ(r.OpenHandles(), 0u);
}

}  // namespace
}  // namespace zk::platform
