// Members of the legacy toolbar's engine that no key path shows by its output: the keys the
// typewriter records as withheld (mkey, mkey1), the consonant test and the backquote's vowel
// handler.
#include <gtest/gtest.h>

#include "legacy_fixture.h"

namespace zk::engine::testing {
namespace {

TEST(LegacyTypewriterWithheld, OutputsRecordTheirKeysInMkeyAndMkey1) {
  struct Case {
    std::u16string keys;
    std::string bytes;
    int32_t mkey, mkey1;
  };
  const std::vector<Case> cases = {
      {u"", "", 0, 0},
      {u"b", "AB", 0, 0},               // nothing withheld
      {u"a", "BC", 188, 0},             // A withholds ','
      {u"+c", "6F", 79, 0},             // Shift+C withholds O
      {u"?n", "71 45", 81, 65605},      // N after Shift+/: Q and Shift+E
      {u"%;", "5C", 0, 220},            // Alt+; records '\' as the second key
      {u"a%;", "BC 5C", 188, 220},
      {u"^'", "22", 65758, 0},          // Ctrl+': Shift+'
  };
  for (const auto& c : cases) {
    LegacyTypist t(true);
    EXPECT_EQ(t.Type(c.keys), c.bytes) << ToUtf8(c.keys);
    EXPECT_EQ(t.engine->mkey(), c.mkey) << ToUtf8(c.keys);
    EXPECT_EQ(t.engine->mkey1(), c.mkey1) << ToUtf8(c.keys);
    // Recorded, and trapped again once the output has passed.
    t.ExpectStartingSets();
  }
  // The phonetic layout's outputs record nothing.
  LegacyTypist p(false);
  EXPECT_EQ(p.Type(u"ga"), "55");
  EXPECT_EQ(p.engine->mkey(), 0);
  EXPECT_EQ(p.engine->mkey1(), 0);
}

TEST(LegacyPhoneticMembers, IsConsonantKey) {
  for (int32_t k : {65, 69, 73, 79, 85, 8}) EXPECT_FALSE(LegacyEngine::IsConsonantKey(k)) << k;
  for (int32_t k : {66, 90, 186, 221, 13, 0, -54}) EXPECT_TRUE(LegacyEngine::IsConsonantKey(k)) << k;
}

TEST(LegacyPhoneticMembers, VowelAfterBackquoteTypesNothing) {
  LegacyTypist t(false);
  t.Type(u"b");
  for (int16_t k : {int16_t{65}, int16_t{85}, int16_t{12}, int16_t{0}}) {
    int16_t current = k;
    t.engine->VowelAfterBackquote(current);
    t.desktop.loop.DoEvents();
    EXPECT_EQ(current, k);
  }
  EXPECT_EQ(t.Bytes(), "62");
  // The backquote key itself never becomes the previous key.
  t.Type(u"`");
  EXPECT_EQ(t.engine->PhoneticPrevkey(), 66);
}

}  // namespace
}  // namespace zk::engine::testing
