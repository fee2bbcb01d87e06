// The Alpas layout typed through the hooks: a consonant pends until the next key decides its
// vowel; any other key, a key that passes and a change of mode or layout type it as its
// sixth order first.
#include <gtest/gtest.h>

#include "typing_fixture.h"

namespace zk::engine {
namespace {

using testing::ExpectTyped;
using testing::Typist;

TEST(AlpasLayout, EveryConsonantPendsUntilItsVowel) {
  ExpectTyped(LayoutAlpas, {
      {u"qvwvrvtvyvpvsvdvfvgvhvjvkvlvzvxvcvbvnvmv", u"ቀወረተየፐሰደፈገሀጀከለዘአቸበነመ"},
      {u"QvTvPvSvHvKvZvXvCvVvNv", u"ቐጠጰሸሐኸዠዐጨቨኘ"},
      {u"\\sv\\hv\\Hv\\Sv\\tv", u"ሠኀኸጸፀ"},
      {u"\\su", u"ሡ"},
      {u"s", u""},
      {u"a", u""},
  });
}

TEST(AlpasLayout, AnotherKeyTypesThePendingConsonantAsItsSixthOrder) {
  ExpectTyped(LayoutAlpas, {
      {u"qwrtypsdfghjklzxcbnm ", u"ቅውርትይፕስድፍግህጅክልዝእችብንም "},
      {u"QTPSHKZXCVN ", u"ቕጥጵሽሕኽዥዕጭቭኝ "},
      {u"\\s\\h\\H\\S\\t ", u"ሥኅኽጽፅ "},
      {u"sb", u"ስ"},
      {u"Kb", u"ኽ"},
      {u"s'", u"ስ"},
      {u"s`", u"ስ"},
      // The same consonant twice: its sixth order once, nothing pending.
      {u"ss", u"ስ"},
      {u"ss ", u"ስ "},
      {u"sss ", u"ስስ "},
  });
}

TEST(AlpasLayout, VowelsWaAndLabialisedForms) {
  ExpectTyped(LayoutAlpas, {
      {u"svsusisaseso", u"ሰሱሲሳሴሶ"},
      {u"selam ", u"ሴላም "},
      {u"saa", u"ሳ"},
      {u"q+ar+at+ap+as+ad+af+ag+ah+aj+ak+al+az+ac+ab+an+am+a", u"ቋሯቷፗሷዷፏጓኋጇኳሏዟቿቧኗሟ"},
      {u"Q+aT+aS+aH+aK+aZ+aC+aV+aN+a", u"ቛጧሿሗዃዧጯቯኟ"},
      {u"\\s+a\\h+a\\H+a\\S+a", u"ሧኋዃጿ"},
      // Consonants without a wa form.
      {u"w+ay+ax+aP+aX+a\\t+a", u""},
      {u"q+og+oh+ok+oQ+oK+oN+o\\h+o\\H+o", u"ቈጐኈኰቘዀኟኈዀ"},
      {u"s+o", u""},
      {u"s+o ", u" "},  // S is no longer pending
      // Shift+D types its sixth order whatever vowel follows.
      {u"Da", u"ዽ"},
      {u"Du", u"ዽ"},
      {u"D+a", u"ዽ"},
      {u"D+o", u""},
      {u"D ", u"ዽ "},
  });
}

TEST(AlpasLayout, PunctuationAndNumeralsComeAfterThePendingConsonant) {
  ExpectTyped(LayoutAlpas, {
      {u";", u"።"},
      {u"s;", u"ስ።"},
      {u"s,", u"ስ፣"},
      {u"s:", u"ስ፡"},
      {u"s<", u"ስ፤"},
      {u"sa;", u"ሳ።"},
      {u"%'", u"።"},
      {u"s%'", u"ስ።"},
      {u"^1", u"፩"},
      {u"s^1", u"ስ፩"},
      {u"^3^0", u"፴"},
      {u"s^0", u"ስ፲"},
      {u"^3s^0", u"፫ስ፲"},
      {u"%1", u"፼"},
      {u"s%[", u"ስ፥"},
      {u"%]", u"፦"},
  });
}

// A pending consonant is typed before any key that reaches the application, and before a
// change of typing mode or layout.
TEST(AlpasLayout, APendingConsonantIsTypedBeforeAKeyThatPasses) {
  ExpectTyped(LayoutAlpas, {
      {u"sm ", u"ስም "},
      {u"s.", u"ስ."},
      {u"s[", u"ስ["},
      {u"s{ENTER}", u"ስ\n"},
      {u"s{CAPSLOCK}", u"ስ"},
      {u"s%9a", u"ስa"},
      {u"s%7", u"ስ"},
  });
  Typist t(LayoutAlpas);
  EXPECT_EQ(t.Type(u"s"), u"");
  t.Engine().SelectLayout(LayoutPowerGeez);
  EXPECT_EQ(t.Type(u""), u"ስ");
}

// A labialisation left pending by Power Geez does not hold back Alpas consonants.
TEST(AlpasLayout, APendingPowerGeezLabialisationLosesNoConsonant) {
  Typist t(LayoutAlpas);
  t.Engine().Coder().PendingLabialKey(31);
  EXPECT_EQ(t.Type(u"sbm ^1"), u"ስብም ፩");
}

// With the legacy toolbar's typewriter layout chosen, the backslash is no prefix.
TEST(AlpasLayout, TheBackslashPrefixNeedsThePhoneticChoice) {
  Typist t(LayoutAlpas);
  t.state.KBLayout = LegacyTypewriter;
  EXPECT_EQ(t.Type(u"\\sv"), u"ሰ");
}

}  // namespace
}  // namespace zk::engine
