#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "legacy_fixture.h"

namespace zk::engine::testing {
namespace {

TEST(LegacyPhonetic, ConsonantsAndVowels) {
  ExpectTyped(LegacyPhonetic, {
      {u"b", "62"},
      {u"ba", "C6"},
      {u"baa", "C6"},          // the vowel key itself never reaches the application
      {u"bu", "62 F9"},
      {u"b+a", "C6 2A"},
      {u"ku", "6B F9"},
      {u"cu", "63 DC"},
      {u"ci", "63 45"},
      {u"ce", "63 BD"},
      {u"ga", "55"},
      {u"g+a", "D9"},
      {u"g+u", "67 26"},
      {u"qa", "DD"},
      {u"wi", "EA 45"},
      {u"ha", "A6"},
      {u"h+a", "BA"},
      {u"xa", "A8"},
      {u"xu", "78 F9"},
      {u"a", ""},              // a vowel with no consonant before it types nothing
      {u"g+b", "67 42"},
      {u"g+ba", "67 42"},      // Shift with a consonant leaves none pending
      {u"sela", "73 A4 A7"},
  });
}

TEST(LegacyPhonetic, PunctuationConsonants) {
  ExpectTyped(LegacyPhonetic, {
      {u".", "B9"},
      {u".a", "9A"},
      {u"-", "AB"},
      {u"-a", "C8"},
      {u",", "DF"},
      {u",a", "BE"},
      {u"/", "BC"},
      {u"/a", "88"},
      {u"[", "99"},
      {u"[a", "DA"},
      {u"\\", "BF"},
      {u"\\a", "9C"},
      {u"]", "7B"},
      {u"]a", "C9"},
      {u";a", "9B"},
      {u"=a", "C5"},
      {u"+6a", "60"},
  });
}

TEST(LegacyPhonetic, CtrlConsonantsAndEscapes) {
  ExpectTyped(LegacyPhonetic, {
      {u"^k", "A1"},
      {u"^ka", "E1"},
      {u"^p", "92"},
      {u"^pa", "D4"},
      {u"^q", "82"},
      {u"^qa", "AA"},
      {u"^z", "A2"},
      {u"^za", "CF"},
      {u"^=", "2B"},
      {u"^-", "2D"},
      {u"^[", "7C"},
      {u"^]", "B4"},
      {u"%.", "94"},
      {u"+,", "9F"},
      {u"+=", "75"},
      {u"+/", "DE"},
      {u"+[", "41"},
      {u"+\\", "6F"},
      {u"+]", "49"},
      {u"%;", "5C"},
      {u"%,", "23"},
      {u"%/", "3F"},
      {u"+^p", "65"},
      {u"+^z", "69"},
      {u"+^q", "4F"},
      {u"+^k", "3C"},
  });
}

// Alt+- types its character once (both phonetic controls trap it).
TEST(LegacyPhonetic, AltMinusOnce) {
  ExpectTyped(LegacyPhonetic, {{u"%-", "28"}, {u"b%-a", "62 28"}});
}

// Keys that are no consonant forget the pending one: a vowel after them types nothing.
TEST(LegacyPhonetic, PendingConsonantForgotten) {
  for (const std::u16string k : {u"^c", u"^s", u"+^s", u"%=", u"^-", u"^.", u"%.", u"+[", u"+]", u"+^q", u"%,"}) {
    LegacyTypist t(false);
    t.Type(u"b" + k);
    const std::string before = t.Bytes();
    EXPECT_EQ(t.Type(u"a"), before) << ToUtf8(k);
    EXPECT_EQ(t.engine->PhoneticPrevkey(), t.engine->PhoneticCurrentkey()) << ToUtf8(k);
  }
}

// A key that reaches the application uncoded (Space, Backspace, Tab, a digit, an arrow) or
// Enter ends the syllable: a vowel after it rewrites nothing typed before it.
TEST(LegacyPhonetic, KeysThatPassEndTheSyllable) {
  ExpectTyped(LegacyPhonetic, {
      {u"b a", "62 20"},
      {u"b{ENTER}a", "62 0A"},
      {u"b{TAB}a", "62 09"},
      {u"b1a", "62 31"},
      {u"s b{BS}a", "73 20"},
      {u"b{BS}{BS}a", ""},
      {u"b{BS}ba", "C6"},      // a consonant typed again starts a syllable
      {u"b a ba", "62 20 20 C6"},
  });
}

// The key memory: B, then a key that leaves it unchanged, then A still combines.
TEST(LegacyPhonetic, KeyMemory) {
  LegacyTypist t(false);
  t.Type(u"b");
  EXPECT_EQ(t.engine->PhoneticPrevkey(), 66);
  t.Type(u"+1");
  EXPECT_EQ(t.engine->PhoneticPrevkey(), 66);
  t.Type(u"a");
  EXPECT_EQ(t.engine->PhoneticPrevkey(), 65);
  t.Type(u"^k");
  EXPECT_EQ(t.engine->PhoneticPrevkey(), -4790);
}

// Every consonant key with every vowel key: the engine's own glyph keystrokes never come back
// to the hooks as user keys, Ctrl+F9 never reaches the application, and the trapped sets end
// as they started.
TEST(LegacyPhonetic, WholeTableInvariants) {
  std::vector<std::u16string> consonants;
  for (char16_t c : std::u16string(u"bcdfghjklmnpqrstvwxyz;=,-./[\\]")) consonants.push_back(std::u16string(1, c));
  for (const std::u16string k : {u"+6", u"^k", u"^p", u"^q", u"^z"}) consonants.push_back(k);
  const std::vector<std::u16string> vowels = {u"u", u"i", u"a", u"e", u"o", u"+a", u"+i", u"+o", u"+u", u"+e"};
  for (const auto& c : consonants) {
    for (const auto& v : vowels) {
      LegacyTypist t(false);
      t.Type(c);
      t.events.clear();
      t.Type(v);
      ASSERT_FALSE(t.events.empty()) << ToUtf8(c + v);
      for (const auto& [control, key] : t.events) {
        const bool userKey = key == t.events.front().second;
        EXPECT_TRUE(userKey || key == 120 + (2 << 16)) << ToUtf8(c + v) << " control " << control << " key " << key;
      }
      EXPECT_FALSE(t.SentinelReachedApplication()) << ToUtf8(c + v);
      t.ExpectStartingSets();
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// Every cell of the vowel grid typed through the hooks: the consonant key, then the vowel key.
// A cell marked r replaces the consonant's glyph with its bytes, any other one appends them;
// an empty cell types nothing.  The grid is read from its data file, the typing is the real
// road (the two controls, the emitter's withheld keys and KeySentinels, the application).
TEST(LegacyPhonetic, EveryCellOfTheVowelGrid) {
  std::ifstream in(std::string(ZK_ENGINE_DATA_DIR) + "/legacy-phonetic-vowels.tsv");
  ASSERT_TRUE(in) << "legacy-phonetic-vowels.tsv";
  const std::vector<std::u16string> vowels = {u"u", u"i", u"a", u"e", u"o", u"+a", u"+i", u"+o", u"+u"};
  auto script = [](const std::string& key) -> std::u16string {
    if (key.rfind("Ctrl+", 0) == 0) return u"^" + FromUtf8(std::string(1, static_cast<char>(std::tolower(key[5]))));
    if (key.rfind("Shift+", 0) == 0) return u"+" + FromUtf8(key.substr(6));
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
      return FromUtf8(std::string(1, static_cast<char>(std::tolower(key[0]))));
    }
    return FromUtf8(key);
  };
  std::string line;
  int cells = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("key\t", 0) == 0) continue;
    std::vector<std::string> f;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');) f.push_back(cell);
    f.resize(2 + vowels.size());
    const std::u16string consonant = script(f[0]);
    for (size_t v = 0; v < vowels.size(); ++v) {
      std::stringstream cell(f[2 + v]);
      std::string bytes;
      bool replaces = false;
      for (std::string w; cell >> w;) {
        if (w == "r") replaces = true;
        if (w.size() == 2 && std::isxdigit(static_cast<unsigned char>(w[0])) && std::isxdigit(static_cast<unsigned char>(w[1])) &&
            std::isupper(static_cast<unsigned char>(w[0])) + std::isdigit(static_cast<unsigned char>(w[0])) > 0) {
          bytes += (bytes.empty() ? "" : " ") + w;
        }
      }
      if (bytes.empty()) continue;
      LegacyTypist t(false);
      std::string alone = t.Type(consonant);
      if (replaces) alone = alone.size() > 2 ? alone.substr(0, alone.size() - 3) : "";
      const std::string expected = alone.empty() ? bytes : alone + " " + bytes;
      EXPECT_EQ(t.Type(vowels[v]), expected) << f[0] << " then " << ToUtf8(vowels[v]);
      t.ExpectStartingSets();
      ++cells;
    }
  }
  EXPECT_EQ(cells, 212);  // every cell that types something
}

}  // namespace
}  // namespace zk::engine::testing
