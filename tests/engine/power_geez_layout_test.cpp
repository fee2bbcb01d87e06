// The Power Geez layout typed through the hooks: consonants at once, vowels replacing them,
// Shift and Caps Lock consonants, punctuation and numerals.
#include <gtest/gtest.h>

#include "typing_fixture.h"

namespace zk::engine {
namespace {

using testing::ExpectTyped;
using testing::Typist;

TEST(PowerGeezLayout, ConsonantKeysTypeTheirFirstOrder) {
  ExpectTyped(LayoutPowerGeez, {
      {u"qwrtpsdfghjklzxcvbnm", u"ቀወረተፐሰደፈገሀጀከለዘአቸቨበነመ"},
      {u"QTYPSDGHKZXCN", u"ቐጠየጰሠዸጘሐኸዠዐጨኘ"},
  });
}

TEST(PowerGeezLayout, CapsLockGivesFurtherConsonants) {
  ExpectTyped(LayoutPowerGeez, {
      {u"tTshH", u"ጸፀሸኀኸ"},
      {u"wqrpdfgjklzxcvbnm", u"ወቀረፐደፈገጀከለዘአቸቨበነመ"},
      {u"ta", u"ጻ"},
      {u"t+a", u"ጿ"},
      {u"ts", u"ጸ"},     // T then S: the unfinished labialisation code, nothing
      {u"hh", u"ኀ"},     // the second H types nothing
      {u"H+a", u"ኸ"},    // no wa form: U+12BF is not a character
      {u"H+ab", u"ኸበ"},
      // W after a consonant is swallowed, and so is the vowel after it.
      {u"sw", u"ሸ"},
      {u"swa", u"ሸ"},
      {u"saw", u"ሻወ"},   // after a vowel W is a consonant
      {u"swsw", u"ሸሸወ"},  // and after the consonant it already followed
  }, TypingGeez, /*caps=*/true);
}

TEST(PowerGeezLayout, VowelsReplaceTheConsonantTypedBefore) {
  ExpectTyped(LayoutPowerGeez, {
      {u"su", u"ሱ"},
      {u"si", u"ሲ"},
      {u"sa", u"ሳ"},
      {u"sy", u"ሴ"},
      {u"se", u"ስ"},
      {u"so", u"ሶ"},
      {u"s+a", u"ሷ"},
      {u"selam", u"ስላመ"},
      {u"selame", u"ስላም"},
      {u"saa", u"ሳ"},  // a vowel after a vowel types nothing
      {u"a", u""},
      // Labialised families.
      {u"q+o", u"ቈ"},
      {u"q+i", u"ቊ"},
      {u"q+a", u"ቋ"},
      {u"q+e", u"ቌ"},
      {u"q+u", u"ቍ"},
      {u"K+a", u"ዃ"},
      {u"Q+o", u"ቘ"},
      {u"s+o", u"ሰ"},
      {u"s+u", u"ሰ"},
      {u"G+o", u"ጘ"},
      // Wa forms.
      {u"h+a", u"ኋ"},
      {u"g+a", u"ጓ"},
      {u"b+a", u"ቧ"},
      {u"X+a", u"ዐ"},  // U+12D0 has no wa form
  });
}

TEST(PowerGeezLayout, PunctuationAndNumerals) {
  ExpectTyped(LayoutPowerGeez, {
      {u";", u"።"},
      {u",", u"፣"},
      {u":", u"፡"},
      {u"<", u"፤"},
      {u"s;", u"ሰ።"},
      {u"%1", u"፼"},
      {u"%[", u"፥"},
      {u"%]", u"፦"},
      {u"%'", u"።"},
      {u"^1^2^3^4^5^6^7^8^9", u"፩፪፫፬፭፮፯፰፱"},
      {u"^3^0", u"፴"},
      {u"^0", u"፲"},
      // The punctuation keys the layout leaves to the application.
      {u".'/-=[]\\\"", u".'/-=[]\\\""},
      {u"`", u""},
  });
}

// A vowel or Ctrl+0 never writes over a character the layout did not type just before.
TEST(PowerGeezLayout, KeysThatPassOrAModeChangeForgetThePreviousKey) {
  ExpectTyped(LayoutPowerGeez, {
      {u"s a", u"ሰ "},
      {u"s{ENTER}a", u"ሰ\n"},
      {u"^3 ^0", u"፫ ፲"},
      {u"s%9%9a", u"ሰ"},
  });
  Typist t(LayoutPowerGeez);
  EXPECT_EQ(t.Type(u"s"), u"ሰ");
  t.Engine().SelectLayout(LayoutPowerGeez);
  EXPECT_EQ(t.Type(u"a"), u"ሰ");
}

}  // namespace
}  // namespace zk::engine
