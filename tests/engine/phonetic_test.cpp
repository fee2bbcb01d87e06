// The phonetic layouts (4 and 5) typed end to end: keys through the hook, text read back
// from the application.
#include <gtest/gtest.h>

#include "engine/phonetic_tables.h"
#include "tests/engine/ethiopic_block.h"
#include "tests/engine/typing_fixture.h"

namespace zk::engine {
namespace {

using testing::ExpectTyped;
using testing::Typist;

TEST(PhoneticTyping, ConsonantsFirstAndSixthOrder) {
  ExpectTyped(LayoutPhonetic, {
      {u"qwrtyp[]sdfghjkl\\zxcvbnm./-=", u"ቀወረተየፐጸፀሰደፈገሀጀከለሠዘአቸቨበነመሸሐጠጨ"},
      {u"QWRTYP{{}{}}SDFGHJKL|ZXCVBNM>?_{+}", u"ቅውርትይፕጽፅስድፍግህጅክልሥዝእችቭብንምሽሕጥጭ"},
      {u";:,<", u"ዐዕኘኝ"},
  });
}

TEST(PhoneticTyping, VowelsChangeTheSyllableJustTyped) {
  ExpectTyped(LayoutPhonetic, {
      {u"sa", u"ሳ"}, {u"su", u"ሱ"}, {u"si", u"ሲ"}, {u"se", u"ሴ"}, {u"so", u"ሶ"},
      {u"sla+m", u"ሰላም"},
      {u"sA", u"ሷ"},
      {u"hA", u"ኋ"},
      {u";A", u"ዐ"},             // no wa form after U+12D0
      {u"qE", u"ቌ"}, {u"qO", u"ቈ"}, {u"qI", u"ቊ"}, {u"qU", u"ቍ"}, {u"qA", u"ቋ"},
      {u"gA", u"ጓ"}, {u"kU", u"ኵ"},
      {u"sE", u"ሰ"},             // labialised vowels need a labialised family
      {u"Sa", u"ስ"},             // a shifted consonant takes no vowel
      {u"a", u""},               // a vowel with nothing before it is swallowed
      {u"saa", u"ሳ"},            // only the first vowel changes the syllable
      {u"`", u"ኀ"}, {u"`a", u"ኃ"}, {u"``", u"ኀኀ"}, {u"+`", u"ኅ"},
  });
}

TEST(PhoneticTyping, BackquoteAlternatesInLayout5) {
  ExpectTyped(LayoutUnicodePhonetic, {
      {u"`t", u"ጠ"}, {u"`ta", u"ጣ"}, {u"`q", u"ቐ"}, {u"`qE", u"ቜ"},
      {u"`p", u"ጰ"}, {u"`s", u"ሸ"}, {u"`d", u"ዸ"}, {u"`g", u"ጘ"},
      {u"`h", u"ሐ"}, {u"`k", u"ኸ"}, {u"`kU", u"ዅ"}, {u"`z", u"ዠ"},
      {u"`x", u"ዐ"}, {u"`xo", u"ዖ"}, {u"`c", u"ጨ"}, {u"`n", u"ኘ"}, {u"`na", u"ኛ"},
      {u"`T", u"ጥ"}, {u"`l", u"ለ"}, {u"`", u""}, {u"``", u"ኀ"},
      {u";:,<", u"።፡፣፤"},
      {u"xa", u"ኣ"}, {u"na", u"ና"},
  });
}

TEST(PhoneticTyping, PunctuationAndNumeralCombinations) {
  ExpectTyped(LayoutPhonetic, {
      {u"%.", u"፡"}, {u"%,", u"፣"}, {u"%;", u"፤"}, {u"%[", u"፥"}, {u"%]", u"፦"}, {u"%'", u"።"},
      {u"%1", u"፼"},
      {u"^1^2^3^4^5^6^7^8^9", u"፩፪፫፬፭፮፯፰፱"},
      {u"^3^0", u"፴"}, {u"^1^0", u"፻"}, {u"^9^0", u"፺"}, {u"^0", u"፲"}, {u"s^0", u"ሰ፲"},
      {u"^q^p^d^g^k^z", u"ቐጰዸጘኸዠ"},
      {u"^+q^+p^+d^+g^+k^+z", u"ቕጵዽጝኽዥ"},
      {u"'", u"'"}, {u"+'", u"\""}, {u"^.", u"."}, {u"^/", u"/"}, {u"%/", u"?"},
      {u"^-", u"-"}, {u"%-", u"_"}, {u"^=", u"="}, {u"%=", u"+"}, {u"^]", u"]"}, {u"^[", u"["},
  });
  // Layout 5 types none of the layout-4-only combinations.
  ExpectTyped(LayoutUnicodePhonetic, {
      {u"%'^.^/%/^-%-^=%=", u""}, {u"^]^[", u"]["}, {u"%.%1", u"፡፼"},
  });
}

TEST(PhoneticTyping, LatinModeAndUntrappedKeysPass) {
  ExpectTyped(LayoutPhonetic, {{u"Hello, World 123", u"Hello, World 123"}}, TypingLatin);
  ExpectTyped(LayoutPhonetic, {{u"s 12{ENTER}l", u"ሰ 12\nለ"}, {u"{F9}", u""}});
}

TEST(PhoneticTyping, CapsLockDoesNotChangeThePhoneticLayout) {
  ExpectTyped(LayoutPhonetic, {{u"sa+s", u"ሳስ"}}, TypingGeez, /*caps=*/true);
}

// The previous key must not survive keys the layout never sees: a vowel after them would
// erase a character the layout did not type.
TEST(PhoneticFaults, StalePreviousKeyNeverErasesOtherText) {
  ExpectTyped(LayoutPhonetic, {
      {u"s a", u"ሰ "},
      {u"s{ENTER}a", u"ሰ\n"},
      {u"s{BS}a", u""},
      {u"s{LEFT}a", u"ሰ"},
      {u"s1a", u"ሰ1"},
  });
  Typist t(LayoutPhonetic);
  t.Type(u"s%9x%9a");  // Latin x typed between
  EXPECT_EQ(t.desktop.app.Text(), u"ሰx");
}

TEST(PhoneticFaults, ModeAndLayoutChangesForgetThePreviousKey) {
  Typist t(LayoutPhonetic);
  t.Type(u"s%9%9a");
  EXPECT_EQ(t.desktop.app.Text(), u"ሰ");
  EXPECT_EQ(t.Engine().Prevkey(), 30);
}

}  // namespace
}  // namespace zk::engine

namespace zk::engine {
namespace {

// Every form the phonetic tables can make is an assigned character of its consonant's family
// (the one listed exception: ሀ with Shift+A gives ኋ); the combinations type assigned
// characters.
TEST(PhoneticData, FormsAreAssignedCharactersOfTheirFamily) {
  struct Family {
    char16_t base;
    bool labialised;
  };
  std::vector<Family> families;
  for (const auto& c : kPhoneticConsonants) {
    families.push_back({c.base, c.labialised});
    if (c.alternate) families.push_back({c.alternate, c.alternateLabialised});
  }
  for (const auto& e : kPhoneticExtraBases) families.push_back({e.base, e.labialised});
  for (const auto& f : families) {
    const auto* base = testing::FindEthiopic(f.base);
    ASSERT_NE(base, nullptr) << HexUnits(std::u16string(1, f.base));
    for (char16_t form : {f.base, static_cast<char16_t>(f.base + 5)}) {
      EXPECT_STREQ(testing::FindEthiopic(form)->family, base->family);
    }
    for (const auto& v : kPhoneticVowels) {
      if (v.labialisedOnly && !f.labialised) continue;
      char16_t form = static_cast<char16_t>(f.base + (f.labialised ? v.labialisedOffset : v.offset));
      bool exception = false;
      for (const auto& x : kPhoneticVowelExceptions) {
        if (x.code == v.code && x.base == f.base) {
          form = x.result;
          exception = true;
        }
      }
      if (form == 0) continue;
      const auto* e = testing::FindEthiopic(form);
      ASSERT_NE(e, nullptr) << HexUnits(std::u16string(1, f.base)) << " vowel " << v.code;
      if (!exception) {
        EXPECT_STREQ(e->family, base->family) << HexUnits(std::u16string(1, form));
      }
    }
  }
  for (const auto& combo : kPhoneticCombinations) {
    for (const auto& a : combo.actions) {
      if (a.act == Act::Char || a.act == Act::Paste) {
        EXPECT_NE(testing::FindEthiopic(static_cast<char16_t>(a.value)), nullptr) << combo.code;
      }
    }
  }
}

}  // namespace
}  // namespace zk::engine
