// The Typewriter layout (3) typed end to end through the hooks, and checks over its whole
// key data: what it can type and which family each key's forms belong to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/hook_key_tables.h"
#include "engine/key_coding.h"
#include "engine/typewriter_layout.h"
#include "engine/typewriter_tables.h"
#include "platform/keys.h"
#include "tests/engine/ethiopic_block.h"
#include "tests/engine/typing_fixture.h"

namespace zk::engine {
namespace {

using testing::ExpectTyped;
using testing::Typist;

// Key scripts: "/" -2, "?" -3003, "]" -4, "+=" -42, "\"" -5, "\\" -6, "'" -7, "|" -8,
// "}" -9, "." -17, ">" -30 and "=" -21 are the dead keys; digits type with Shift.
TEST(TypewriterTyping, EveryKeyWithoutADeadKey) {
  ExpectTyped(LayoutTypewriter, {
      {u"+1+2+3+4+5+6+7+8+9+0-", u"ኀፕ፡፤ቨጰፐፖዓዐሀ"},
      {u"qwertyuiop[", u"ዠወመአፈጸተረገሃሸ"},
      {u"asdfghjkl;`", u"ሐለማደፊሰበሪነቐኃ"},
      {u"zxcvbnm,", u"ጀጨሠየጠቀከዘ"},
      {u"_QWERTYUIOP{{}", u"ህቸዋምእፍጽትርግናኘ"},
      {u"ASDFGHJKL:~", u"ሕልሣዳፋስብራንፀኅ"},
      {u"ZXCVBNM<", u"ኸጭሥይጥቅክዝ"},
      {u"1234567890", u"1234567890"},                  // unshifted digits are not trapped
      {u"/?]+=\"\\'|}.>=", u""},                        // dead keys type nothing
      {u"``", u"ኃ"}, {u"```", u"ኃኃ"},  // a second backquote types nothing
  });
  ExpectTyped(LayoutTypewriter, {{u"hH=h", u"ሰስሸ"}}, TypingGeez, /*caps=*/true);  // Caps Lock: no change
}

TEST(TypewriterTyping, VowelRuleOverPlainAndLabialisedRows) {
  ExpectTyped(LayoutTypewriter, {
      {u"/h?h]h+=h\"h\\h'h|h}h.h>h=h", u"ሱሲሳሳሴሶሷሶሶሲሸ"},
      {u"/n?n]n+=n\"n\\n'n|n}n.n>n=n", u"ቁቂቃቃቄቆቋቆቈቊቐ"},
      {u".o>o|o.m>m|m.;>;|;.Z>Z|Z", u"ጐጒጓኰኲኳቘቚቛዀዂዃ"},
      {u">s|s.s", u"ሊሏሎ"},
      {u"]i+=i.v", u"ሩሩዬ"},  // the rows' own exceptions
      {u"\\v\\f\\z\\o\\+6\\+0\\:\\c\\s", u"ዮድጅጎጵዕፅ"},
      {u"=h=n=j=u=l=r=m=f=o=y", u"ሸቐቨቸኘኧኸዸጘጰ"},
      {u"=e=v=s", u""},  // no first-order alternate
  });
}

TEST(TypewriterTyping, KeysWithTheirOwnVowelRules) {
  ExpectTyped(LayoutTypewriter, {
      // C (and Shift+; and 0)
      {u"?c/c+=c'c}c|c\\c\"c]c.c=c>c", u"ሢሡሦሦሦሧሤሣሠሠሠ"},
      {u"?+0/+0'+0\"+0]+0", u"ዒዑዖዔዓ"},
      // T
      {u"?t/t+=t't}t|t\\t\"t]t.t=t", u"ፊፉፉፎፎፏፌፋፈፈ"},
      // - and Shift+1
      {u"?-/-'-}-|-\\-\"-]-+=-.-", u"ሂሁሆሆኋሄሃሀሀ"},
      {u"?+1/+1|+1\\+1\"+1]+1", u"ኂኁኋኄኃ"},
  });
}

TEST(TypewriterTyping, SixthOrderKeysAndTheirAlternates) {
  ExpectTyped(LayoutTypewriter, {
      {u"=H=N=M=<=O=Y=U=L", u"ሽቕኽዥጝጵችኝ"},
      {u"=V=A", u""},  // no sixth-order alternate
      {u"/H?N|M", u"ስቅክ"},
      {u"=E=S=_/E", u"ምልህም"},  // always the sixth order
  });
}

// The "=" dead key followed by a second one gives the coder's combined codes.
TEST(TypewriterTyping, AlternateConsonantVowels) {
  ExpectTyped(LayoutTypewriter, {
      {u"=/h=?h=]h=+=h=\"h=\\h='h=}h=|h=.h=>h", u"ሹሺሻሻሼሾሾሿ"},
      {u"=\\f=\\o=\\y", u"ዽጝጵ"},
      {u"=|m=|o=|f", u"ዃዿ"},
      {u"=/n=/b=/e", u"ቑ"},  // bases without an alternate type nothing
      {u"=/?h", u"ሲ"},       // two dead keys after "=": only the last counts
  });
}

TEST(TypewriterTyping, FixedKeys) {
  ExpectTyped(LayoutTypewriter, {
      {u"=+3+3", u"፣፡"},
      {u"?+9\"+9+9", u"ዒዔዓ"},
      {u"?w/w\\w]w'w}w+=w\"ww", u"ዉውውዎዎዎዎዌወ"},
      {u"?p>p|p\"pp", u"ሂሂኋሄሃ"},
      {u"?d\"d|dd", u"ሚሜሟማ"},
      {u"|`", u"ኋ"},
      {u"?W\"WW", u"ዊዌዋ"},
      {u"=P]P'P}P|P='P=}P=|PP", u"ኛኖኖኖኗኞኞኟና"},
      {u"?D\"DD", u"ሢሤሣ"},
      {u".F'F}F]F+=F?F>F=?F=\"F=F|F\"FF", u"ዶዶዶዳዳዲዲዺዼዻዷዴዳ"},
      {u"=K|KK", u"ሯሯራ"},
      {u"=g?G=+2?+2|k", u"ፊፋፕፕሪ"},
  });
}

TEST(TypewriterTyping, DeadKeysLastOnlyUntilTheNextKey) {
  ExpectTyped(LayoutTypewriter, {
      {u"/?h", u"ሲ"},            // of two dead keys the last counts
      {u"==h", u"ሸ"},
      {u"/+3h", u"፡ሰ"},      // a key that is no consonant uses the dead key up
      {u"/ h", u" ሰ"},           // so does a key that passes to the application
      {u"h", u"ሰ"},              // first key after start: the plain base
  });
}

TEST(TypewriterTyping, PunctuationNumeralsAndLiteralKeys) {
  ExpectTyped(LayoutTypewriter, {
      {u"%.%,%;%[%]%'", u"፡፣፤፥፦።"},
      {u"%1", u"፼"},
      {u"^1^2^3^4^5^6^7^8^9", u"፩፪፫፬፭፮፯፰፱"},
      {u"^0", u"፲"}, {u"^3^0", u"፴"}, {u"^1^0", u"፻"}, {u"h^0", u"ሰ፲"},
      {u"^.^/^-^=^]^[%/%-%=", u"./-=][?_+"},
      {u"%5?%5", u"ቨቪ"},  // Alt+5 types as the 5 key
      {u"^q^+q^d^+z", u""},          // Ctrl and Shift+Ctrl letters are swallowed
  });
  ExpectTyped(LayoutTypewriter, {{u"h/h=+1", u"h/h=!"}}, TypingLatin);
}

// The input a key sends, in order (the events the bus carried that the engine injected).
std::vector<std::string> Injected(std::u16string_view keys) {
  Typist t(LayoutTypewriter);
  t.desktop.keyboard.traceEnabled = true;
  t.Type(keys);
  std::vector<std::string> out;
  constexpr std::string_view kInjected = " injected";
  for (const auto& e : t.desktop.keyboard.trace) {
    if (e.ends_with(kInjected)) out.push_back(e.substr(0, e.size() - kInjected.size()));
  }
  return out;
}

TEST(TypewriterTyping, CombinationsTapCtrlAltAndReleaseTheirModifier) {
  using ::testing::ElementsAre;
  const std::string comma = "char " + std::to_string(0x1363), tenThousand = "char " + std::to_string(0x137C);
  EXPECT_THAT(Injected(u"%,"), ElementsAre("down 18", "down 17", "up 17", "up 18", "up 18", comma));
  EXPECT_THAT(Injected(u"%1"), ElementsAre("up 18", tenThousand));
  EXPECT_THAT(Injected(u"^/"), ElementsAre("up 17", "down 18", "down 17", "up 17", "up 18", "down 191", "up 191"));
}

TEST(TypewriterTyping, LiteralKeysPassTheHookUntilTheTimerReArmsIt) {
  Typist t(LayoutTypewriter);
  t.desktop.keyboard.UserType(u"^/");
  EXPECT_EQ(t.desktop.app.Text(), u"/");
  EXPECT_EQ(t.Hook().HookState(), 0);
  t.desktop.keyboard.UserType(u"/h");  // inside the 10 ms both keys reach the application
  EXPECT_EQ(t.desktop.app.Text(), u"//h");
  t.desktop.loop.Advance(10);
  EXPECT_EQ(t.Hook().HookState(), 2);
  EXPECT_TRUE(t.Hook().Traps(191));
  EXPECT_EQ(t.Type(u"/h"), u"//hሱ");  // the dead key is trapped again
  EXPECT_EQ(t.Type(u"^]]h"), u"//hሱ]ሳ");
}

TEST(TypewriterFaults, UnassignedFormsTypeNothing) {
  ExpectTyped(LayoutTypewriter, {
      {u"|+0", u""},                      // U+12D7 is no character
      {u"=|n", u""},                      // nor is U+1257
      {u"|c=|h", u"ሧሿ"},       // the same dead keys elsewhere are unchanged
  });
}

// Ctrl+0 erases the numeral the Typewriter pasted just before, and nothing else.
TEST(TypewriterFaults, TensNeverEraseWhatTheTypewriterDidNotType) {
  ExpectTyped(LayoutTypewriter, {
      {u"^1 ^0", u"፩ ፲"},
      {u"^1{ENTER}^0", u"፩\n፲"},
      {u"^1%9%9^0", u"፩፲"},
      {u"^1/^0", u"፩፲"},
  });
  Typist t(LayoutPhonetic);
  EXPECT_EQ(t.Type(u"^1%7^0"), u"፩፲");  // pasted by layout 4, then Alt+7
}

TEST(TypewriterHotkeys, Alt7RoundTripFromLayout5) {
  Typist t(LayoutUnicodePhonetic);
  EXPECT_EQ(t.Type(u";"), u"።");
  t.Type(u"%7");
  EXPECT_EQ(t.state.CurrentKBType, LayoutTypewriter);
  EXPECT_FALSE(t.state.TildeMode());
  EXPECT_EQ(t.Type(u";+1h"), u"።ቐኀሰ");
  t.Type(u"%7");
  EXPECT_EQ(t.state.CurrentKBType, LayoutUnicodePhonetic);
  EXPECT_TRUE(t.state.TildeMode());
  // The vowel finds no syllable of its own to change; Shift+1 passes again.
  EXPECT_EQ(t.Type(u"a;+1"), u"።ቐኀሰ።!");
}

// ---- Checks over the whole key data.

// Every typing code the Typewriter can receive: every key in every modifier state, after
// no key, after "=" and after a backquote.
std::set<int32_t> TypewriterCodes() {
  EngineState state;
  state.CurrentKBType = LayoutTypewriter;
  KeyCoder coder(state, [] { return false; });
  std::set<int32_t> codes{0};
  for (uint16_t vk = 1; vk < 256; ++vk) {
    for (int16_t shiftstate = 0; shiftstate <= 4; ++shiftstate) {
      for (int32_t prev : {0, -21, 41}) {
        codes.insert(coder.Code(vk, platform::ScanCodeOf(vk), KeyModifiers::FromShiftState(shiftstate), prev, 0));
      }
    }
  }
  return codes;
}

bool IsAssignedEthiopic(char16_t ch) { return testing::FindEthiopic(ch) != nullptr; }

TEST(TypewriterData, EveryCharacterIsAnAssignedEthiopicCharacter) {
  const auto codes = TypewriterCodes();
  for (int32_t code : codes) {
    for (int32_t prev : codes) {
      const char16_t ch = TypewriterLayout::CharFor(code, prev);
      if (ch == 0) continue;
      EXPECT_TRUE(IsAssignedEthiopic(ch)) << code << " after " << prev << ": " << HexUnits(std::u16string(1, ch));
    }
  }
  for (const auto& combo : kTypewriterCombinations) {
    for (const Action& a : combo.actions) {
      if (a.act == Act::Char || a.act == Act::Paste) {
        EXPECT_TRUE(IsAssignedEthiopic(static_cast<char16_t>(a.value))) << combo.code;
      }
      if (a.act == Act::Literal) {  // Latin punctuation of the literal step
        EXPECT_TRUE(std::any_of(std::begin(kLiteralKeys), std::end(kLiteralKeys),
                                [&](const auto& lit) { return lit.code == a.value; }))
            << combo.code;
      }
    }
  }
}

// A slip in a code leaves a row that no keystroke reaches.
TEST(TypewriterData, EveryRowAndPreviousCodeIsOneTheCoderProduces) {
  const auto codes = TypewriterCodes();
  std::set<int32_t> seen;
  for (const auto& key : kTypewriterKeys) {
    EXPECT_TRUE(codes.count(key.code)) << key.code;
    EXPECT_TRUE(seen.insert(key.code).second) << "twice: " << key.code;
  }
  for (const auto& combo : kTypewriterCombinations) {
    EXPECT_TRUE(codes.count(combo.code)) << combo.code;
    EXPECT_TRUE(seen.insert(combo.code).second) << "twice: " << combo.code;
  }
  for (const auto& c : kTypewriterChoices) {
    EXPECT_TRUE(c.prevkey == kTypewriterAnyPrev || codes.count(c.prevkey)) << c.code << " after " << c.prevkey;
  }
  for (const auto& s : kTypewriterSteps) {
    EXPECT_TRUE(s.prevkey == kTypewriterAnyPrev || codes.count(s.prevkey)) << s.prevkey;
  }
  for (const auto& e : kTypewriterExceptions) EXPECT_TRUE(codes.count(e.prevkey)) << e.prevkey;
  for (int32_t alt : kTypewriterAlternateVowelCodes) EXPECT_TRUE(codes.count(alt)) << alt;
}

constexpr char16_t Row(char16_t ch) { return static_cast<char16_t>(ch & ~7); }

// Every form a key types lies in its own family: the base's row (with the labialised row
// after it) or its alternate consonant's; a fixed key stays with the row of its plain
// form.  U+128B is the wa form the h rows share.
TEST(TypewriterData, EveryKeysFormsStayInItsFamily) {
  constexpr char16_t kSharedHwa = 0x128B;
  const auto codes = TypewriterCodes();
  for (const auto& key : kTypewriterKeys) {
    std::set<char16_t> rows;
    if (key.rule == TwRule::Fixed) {
      const char16_t plain = TypewriterLayout::CharFor(key.code, 0);
      rows = {Row(plain), static_cast<char16_t>(Row(plain) + 8)};
    } else {
      rows = {Row(key.base)};
      if (key.labialised) rows.insert(static_cast<char16_t>(Row(key.base) + 8));
      // The alternate tables agree on one alternate family for the base.
      std::set<char16_t> alternateRows;
      using Pairs = std::span<const TypewriterPair>;
      for (Pairs table : {Pairs(kTypewriterFirstAlternates), Pairs(kTypewriterSixthAlternates),
                          Pairs(kTypewriterAlternateBases)}) {
        for (const auto& p : table) {
          if (p.base == key.base) alternateRows.insert(Row(p.ch));
        }
      }
      EXPECT_LE(alternateRows.size(), 1u) << "key " << key.code;
      for (char16_t r : alternateRows) rows.insert({r, static_cast<char16_t>(r + 8)});
    }
    for (int32_t prev : codes) {
      const char16_t ch = TypewriterLayout::CharFor(key.code, prev);
      if (ch == 0 || ch == kSharedHwa) continue;
      EXPECT_TRUE(rows.count(Row(ch))) << "key " << key.code << " after " << prev << ": " << HexUnits(std::u16string(1, ch));
    }
  }
}

}  // namespace
}  // namespace zk::engine
