// The phonetic layout's combinations with Ctrl and Alt that type a character of their own or
// none: what reaches the application, and what they do to the consonant pending before them.
#include <gtest/gtest.h>

#include "legacy_fixture.h"

namespace zk::engine::testing {
namespace {

struct Case {
  std::u16string keys;
  std::string bytes;
};

TEST(LegacyPhoneticModifiers, CombinationsAfterAConsonant) {
  const std::vector<Case> cases = {
      // Alt+] is swallowed and types nothing; the consonant before it stays pending.
      {u"%]", ""},
      {u"b%]", "62"},
      {u"b%]a", "C6"},
      {u"g%]u", "67 F9"},
      // Ctrl+E: the vowel stage runs, and the application gets Ctrl+E (no text).
      {u"^e", ""},
      {u"b^e", "62 A4"},
      // Ctrl+. and Ctrl+/ type their punctuation through the keypad keys; a vowel after them
      // rewrites nothing typed before.
      {u"^.", "2E"},
      {u"^/", "2F"},
      {u"b^.", "62 2E"},
      {u"b^/", "62 2F"},
      {u"b^.a", "62 2E"},
      {u"b^/a", "62 2F"},
      {u"^/^/", "2F 2F"},
  };
  for (const auto& c : cases) {
    LegacyTypist t(false);
    EXPECT_EQ(t.Type(c.keys), c.bytes) << "keys \"" << ToUtf8(c.keys) << "\"";
    t.ExpectStartingSets();
    EXPECT_FALSE(t.SentinelReachedApplication()) << ToUtf8(c.keys);
  }
}

TEST(LegacyPhoneticModifiers, UsersCtrlKeyReachesTheApplicationWithCtrl) {
  LegacyTypist t(false);
  t.Type(u"b^e");
  const auto& commands = t.desktop.app.Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "^E"), commands.end());
}

TEST(LegacyPhoneticModifiers, AltRightBracketKeepsTheMemory) {
  LegacyTypist t(false);
  t.Type(u"b");
  t.Type(u"%]");
  EXPECT_EQ(t.engine->PhoneticPrevkey(), 66);
  EXPECT_EQ(t.engine->PhoneticCurrentkey(), 66);
}

}  // namespace
}  // namespace zk::engine::testing
