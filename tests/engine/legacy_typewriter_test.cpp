#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "legacy_fixture.h"

namespace zk::engine::testing {
namespace {

TEST(LegacyTypewriter, LettersAfterDeadKeys) {
  ExpectTyped(LegacyTypewriter, {
      {u"b", "AB"},
      {u"/b", "AB F9"},
      {u"+'b", "AB A4"},
      {u"+/b", "AB FE"},
      {u"]b", "C8"},
      {u"+\\b", "C8 2A"},
      {u"/bb", "AB F9 AB"},        // a dead key holds for one letter only
      {u"+/n", "71 45"},           // two keys withheld, both back afterwards
      {u"+\\q", ""},               // Q after Shift+\ types nothing
      {u"=+\\,", ""},
      {u"+c", "6F"},
      {u"+;", "7B"},
      {u"/+;", "7B F9"},
      {u"+0", "3B"},               // Ctrl+8 then ;
      {u"a", "BC"},
      {u"e", "6D"},
      {u"=f", "6A"},
      {u"=/f", "B0"},
      {u"=+/h", "B9 FE"},
      {u"g/k", "F0 B6"},           // G and K ignore the dead key
      {u"+a+b+e", "DE 5F 4D"},
  });
}

TEST(LegacyTypewriter, Escapes) {
  ExpectTyped(LegacyTypewriter, {
      {u"^'", "22"},
      {u"^-", "2D"},
      {u"^[^]", "28 29"},
      {u"%.", "94"},
      {u"%-", "2D"},
      {u"%;", "5C"},
      {u"%]", "B4"},
      {u"^1", "21"},
      {u"%5", "25"},
      {u"^=", "2B"},
      {u"%/", "3F"},
  });
}

TEST(LegacyTypewriter, KeyCoding) {
  LegacyTypist t(true);
  t.Type(u"/");
  EXPECT_EQ(t.engine->Prevkey(), -2);
  t.Type(u"=");
  EXPECT_EQ(t.engine->Prevkey(), -21);
  t.Type(u"+/");
  EXPECT_EQ(t.engine->Prevkey(), -2133);
  t.Type(u"+.");
  EXPECT_EQ(t.engine->Prevkey(), -30);
  t.Type(u"+]");
  EXPECT_EQ(t.engine->Prevkey(), -9);
  // A glyph's output ends with the KeySentinel, which comes back and becomes the previous
  // code: a dead key holds for one letter.
  t.Type(u"+1");
  EXPECT_EQ(t.engine->Prevkey(), 120);
}

// After ] then Shift+1 the backquote glyph reaches the application (its key is trapped).
TEST(LegacyTypewriter, BackquoteAfterRightBracketIsTyped) {
  ExpectTyped(LegacyTypewriter, {{u"]+1", "60"}, {u"]+1b", "60 AB"}});
}

// A layout change while Shift was held leaves no stale Shift: unshifted keys type again.
TEST(LegacyTypewriter, ShiftForgottenOnLayoutChange) {
  LegacyTypist t(false);
  t.desktop.keyboard.UserKeyDown(platform::vk::Shift);
  t.Type(u"A");  // HookKbd1 reports a Shift key: Shift held
  t.desktop.keyboard.UserKeyUp(platform::vk::Shift);
  EXPECT_TRUE(t.engine->bShiftDown());
  t.toolbar.ToggleLayout();  // to the typewriter
  EXPECT_FALSE(t.engine->bShiftDown());
  const std::string before = t.Bytes();
  EXPECT_EQ(t.Type(u"b"), before.empty() ? "AB" : before + " AB");
}

TEST(LegacyTypewriter, HotkeysAndLatin) {
  LegacyTypist t(true);
  t.Type(u"%9");
  EXPECT_EQ(t.state.CurrentTypingMode, TypingLatin);
  EXPECT_EQ(t.Type(u"b9"), "62 39");
  t.Type(u"%9");
  EXPECT_EQ(t.Type(u"b"), "62 39 AB");
  t.Type(u"%7");
  EXPECT_EQ(t.state.KBLayout, 0);
  EXPECT_EQ(t.engine->HookKbd5().HookState(), 0);
  EXPECT_EQ(t.engine->HookKbd1().HookState(), 2);
}

// Every key with and without Shift after every dead key: no glyph keystroke comes back to
// the hooks as a user key, Ctrl+F9 never reaches the application, and the trapped sets end
// as they started.
TEST(LegacyTypewriter, WholeTableInvariants) {
  const std::vector<std::u16string> dead = {u"",    u"/",   u"+/",  u"+'",  u"]",   u"+]",  u"+\\", u"\\",
                                            u"'",   u".",   u"+.",  u"=",   u"+=",  u"=/",  u"=]",  u"=+'",
                                            u"=\\", u"='",  u"=+\\", u"=+]", u"=.",  u"=+.", u"=+/", u"=+="};
  std::vector<std::u16string> keys;
  for (char16_t c = u'a'; c <= u'z'; ++c) {
    keys.push_back(std::u16string(1, c));
    keys.push_back(u"+" + std::u16string(1, c));
  }
  for (char16_t c : std::u16string(u";,-[0123456789")) keys.push_back(u"+" + std::u16string(1, c));
  for (char16_t c : std::u16string(u";,-[`")) keys.push_back(std::u16string(1, c));
  for (const auto& d : dead) {
    for (const auto& k : keys) {
      LegacyTypist t(true);
      t.Type(d);
      t.events.clear();
      t.Type(k);
      // The user's key, then the KeySentinel strokes only.
      ASSERT_FALSE(t.events.empty()) << ToUtf8(d + k);
      for (std::size_t i = 1; i < t.events.size(); ++i) {
        EXPECT_EQ(t.events[i].second, 120 + (2 << 16)) << ToUtf8(d + k) << " event " << i;
      }
      EXPECT_FALSE(t.SentinelReachedApplication()) << ToUtf8(d + k);
      t.ExpectStartingSets();
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// Every cell of the glyph table typed through the hooks: the dead key (none for "default"),
// then the key.  The dead key types nothing itself; the cell's bytes reach the application, a
// key script's characters as the keys type them (Ctrl+8 types none).  The table is read from
// its data file; the typing is the real road.
TEST(LegacyTypewriter, EveryCellOfTheGlyphTable) {
  std::ifstream in(std::string(ZK_ENGINE_DATA_DIR) + "/legacy-typewriter-glyphs.tsv");
  ASSERT_TRUE(in) << "legacy-typewriter-glyphs.tsv";
  // "Shift+/" as the key script "+/", a letter in lower case, "= /" as "=/".
  auto script = [](std::string keys) {
    std::u16string out;
    std::stringstream words(keys);
    for (std::string w; words >> w;) {
      if (w.rfind("Shift+", 0) == 0) {
        out += u'+';
        w = w.substr(6);
      }
      for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      out += FromUtf8(w);
    }
    return out;
  };
  const std::map<std::string, std::string> scripts = {{"+(6)", "5E"}, {"{{}", "7B"}, {"^(8)", ""}, {"nothing", ""}};
  std::string line;
  int cells = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("key\t", 0) == 0) continue;
    std::vector<std::string> f;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');) f.push_back(cell);
    ASSERT_GE(f.size(), 3u) << line;
    std::string expected;
    std::stringstream glyphs(f[2]);
    for (std::string w; glyphs >> w;) {
      const auto known = scripts.find(w);
      const std::string bytes = known != scripts.end() ? known->second : w;
      if (!bytes.empty()) expected += (expected.empty() ? "" : " ") + bytes;
    }
    const std::u16string keys = (f[1] == "default" ? u"" : script(f[1])) + script(f[0]);
    LegacyTypist t(true);
    EXPECT_EQ(t.Type(keys), expected) << f[1] << " then " << f[0];
    t.ExpectStartingSets();
    EXPECT_FALSE(t.SentinelReachedApplication()) << f[1] << " then " << f[0];
    ++cells;
  }
  EXPECT_EQ(cells, 378);
}

}  // namespace
}  // namespace zk::engine::testing
