// The Power Geez layout typed through the hooks: consonants at once, vowels replacing them,
// Shift and Caps Lock consonants, punctuation and numerals.
#include <gtest/gtest.h>

#include <functional>

#include "engine/power_geez_layout.h"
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

// The layout on its own over a desktop, for the routines that no key reaches.
class DirectLayout : private LayoutContext {
 public:
  explicit DirectLayout(std::u16string text) {
    desktop.app.SetText(std::move(text));
    desktop.keyboard.traceEnabled = true;
  }
  // What the application holds once the routine's keys are delivered.
  std::u16string After(const std::function<void(PowerGeezLayout&)>& call) {
    call(layout);
    while (desktop.keyboard.Pump()) {
    }
    return desktop.app.Text();
  }
  // The characters and keys delivered: "c1248" for a character, "k8" for a key-down.
  std::string Delivered() const {
    std::string out;
    for (const std::string& e : desktop.keyboard.trace) {
      if (e.starts_with("char ")) out += " c" + std::to_string(std::stoi(e.substr(5)));
      if (e.starts_with("down ")) out += " k" + e.substr(5, e.find(' ', 5) - 5);
    }
    return out;
  }

 private:
  EngineState& State() override { return state_; }
  KeyOutput& Out() override { return out_; }
  void Literal(int32_t) override {}

  platform::Desktop desktop;
  EngineState state_;
  KeyOutput out_{desktop.keyboard, desktop.clipboard};
  PowerGeezLayout layout{*this};
};

TEST(PowerGeezLayout, TheWaRoutineReplacesTheTwoCharactersBeforeTheCaret) {
  struct Case {
    int32_t consonant;
    std::u16string before, after;
  };
  const Case cases[] = {
      {31, u"abX", u"aሷ"},     // S
      {34, u"abX", u"aጓ"},     // G: a labialised family
      {35, u"abX", u"aኋ"},     // H: its own wa form
      {9020, u"abX", u"aጿ"},   // Caps Lock T
      {5345, u"abዐ", u"abዐ"},  // Shift+X has no wa form: nothing is erased
      {9036, u"abኸ", u"abኸ"},  // nor has Caps Lock Shift+H
      {30, u"abX", u"abX"},    // a vowel names no consonant
      {0, u"abX", u"abX"},
      {31, u"", u"ሷ"},         // nothing before the caret: the Backspaces erase nothing
  };
  for (const auto& c : cases) {
    DirectLayout d(c.before);
    EXPECT_EQ(ToUtf8(d.After([&](PowerGeezLayout& l) { l.SendWaPowerGeez(c.consonant); })), ToUtf8(c.after))
        << c.consonant;
  }
}

TEST(PowerGeezLayout, TheLabialRoutineTypesFirstOrderPlusOffsetThenABackspace) {
  struct Case {
    int32_t consonant, offset;
    std::string delivered;
  };
  const Case cases[] = {
      {16, 8, " c4680 k8"},   // Q: U+1248, then Backspace
      {16, 13, " c4685 k8"},  // U+124D
      {34, 10, " c4882 k8"},  // G: U+1312
      {31, 0, " c4656 k8"},   // S: its first order
      {16, 15, " c4687 k8"},  // the last cell of the row
      {16, -1, ""},           // offsets beyond the consonant's row type nothing
      {16, 16, ""},
      {16, INT32_MAX, ""},
      {99, 3, ""},            // nor does a code that names no consonant
  };
  for (const auto& c : cases) {
    DirectLayout d(u"ab");
    // The character typed is erased again by the Backspace after it.
    EXPECT_EQ(ToUtf8(d.After([&](PowerGeezLayout& l) { l.SendLabialPowerGeez(c.consonant, c.offset); })), "ab");
    EXPECT_EQ(d.Delivered(), c.delivered) << c.consonant << " + " << c.offset;
  }
}

}  // namespace
}  // namespace zk::engine
