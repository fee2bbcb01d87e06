// The Agafari layout typed through the hooks: dead keys before the consonant, Shift for the
// sixth order, Caps Lock for the second consonant of a key, punctuation, numerals and the
// literal keys.
#include <gtest/gtest.h>

#include "engine/agafari_layout.h"
#include "engine/key_output.h"
#include "typing_fixture.h"

namespace zk::engine {
namespace {

using testing::ExpectTyped;
using testing::Typist;

// Every consonant key: the letters, then "," and ";".
constexpr char16_t kConsonantKeys[] = u"abcdefghijklmnopqrstuvwxyz,;";
constexpr char16_t kShiftedConsonantKeys[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ<:";

TEST(AgafariLayout, ConsonantKeysTypeTheFirstOrderAndWithShiftTheSixth) {
  ExpectTyped(LayoutAgafari, {
      {kConsonantKeys, u"አበጨደፀፈገሀቸጀከለመነጰፐቀረሰተሸቨወጠየዘኘኸ"},
      {kShiftedConsonantKeys, u"እብጭድፅፍግህችጅክልምንጵፕቅርስትሽቭውጥይዝኝኽ"},
  });
}

TEST(AgafariLayout, CapsLockSelectsTheSecondConsonantOfAKey) {
  ExpectTyped(LayoutAgafari, {
      {kConsonantKeys, u"ዐበጨደጸፈገሐቸዠከለመነጰፐቐረሠተሸቨወጠየዘኘኀ"},
      {kShiftedConsonantKeys, u"ዕብጭድጽፍግሕችዥክልምንጵፕቕርሥትሽቭውጥይዝኝኅ"},
      {u"'s", u"ሣ"},
      {u"\\q", u"ቛ"},
      {u"\\;", u"ኋ"},
      {u"\\h", u"ሗ"},
      {u"\\a", u""},  // U+12D0 has no wa form
      {u"\\e", u"ጿ"},
  }, TypingGeez, /*caps=*/true);
}

TEST(AgafariLayout, DeadKeysChooseTheVowelOfTheNextConsonant) {
  ExpectTyped(LayoutAgafari, {
      {u".s", u"ሱ"},
      {u"/s", u"ሲ"},
      {u"'s", u"ሳ"},
      {u"[s", u"ሴ"},
      {u"]s", u"ሶ"},
      {u"\\s", u"ሷ"},
      {u"s", u"ሰ"},
      {u"'", u""},
      // Labialised families take the wa of their labialised row; H its own.
      {u"\\g", u"ጓ"},
      {u"\\k", u"ኳ"},
      {u"\\q", u"ቋ"},
      {u"\\;", u"ዃ"},
      {u"\\b", u"ቧ"},
      {u"\\h", u"ኋ"},
      {u"\\a", u"ኧ"},
      // Only the last dead key counts, and Shift ignores it.
      {u"'.s", u"ሱ"},
      {u".'s", u"ሳ"},
      {u"'S", u"ስ"},
      {u"'Ss", u"ስሰ"},
      {u"selam", u"ሰፀለአመ"},
      {u"s'lM", u"ሰላም"},
  });
}

TEST(AgafariLayout, PunctuationAndNumerals) {
  ExpectTyped(LayoutAgafari, {
      {u"=", u"።"},
      {u"+=", u"፡"},
      {u"-", u"፣"},
      {u"_", u"፤"},
      {u"%.", u"፡"},
      {u"%,", u"፣"},
      {u"%;", u"፤"},
      {u"%[", u"፥"},
      {u"%]", u"፦"},
      {u"%'", u"።"},  // through the clipboard
      {u"%1", u"፼"},
      {u"^1^2^3^4^5^6^7^8^9", u"፩፪፫፬፭፮፯፰፱"},
      {u"^0", u"፲"},
      {u"^1^0", u"፻"},
      {u"^3^0", u"፴"},
      {u"^9^0", u"፺"},
      // Keys the layout swallows and types nothing for.
      {u"\"", u""},
      {u"+[", u""},
      {u"`", u""},
      // Keys it leaves to the application.
      {u"1!", u"1!"},
  });
}

TEST(AgafariLayout, LiteralKeysTypeLatinPunctuationPastTheHook) {
  ExpectTyped(LayoutAgafari, {
      {u"^.", u"."},
      {u"^/", u"/"},
      {u"^-", u"-"},
      {u"^=", u"="},
      {u"^]", u"]"},
      {u"^[", u"["},
      {u"%/", u"?"},
      {u"%-", u"_"},
      {u"%=", u"+"},
      {u"^/s", u"/ሰ"},
  });
}

TEST(AgafariLayout, TheHookIsBackTenMillisecondsAfterALiteralKey) {
  Typist quick(LayoutAgafari);
  // Typed within the 10 ms the hook is off, s reaches the application as it is.
  EXPECT_EQ(quick.Type(u"%/s", 4), u"?s");
  EXPECT_TRUE(quick.Hook().Traps(65727));  // Shift+/ trapped again
  EXPECT_EQ(quick.Hook().HookState(), 2);
  EXPECT_EQ(quick.Type(u"s"), u"?sሰ");
}

// A key that reaches the application ends the dead key and the numeral: nothing is written
// over a character the layout did not type just before.
TEST(AgafariLayout, KeysThatPassForgetThePreviousKey) {
  ExpectTyped(LayoutAgafari, {
      {u"' s", u" ሰ"},
      {u"^3 ^0", u"፫ ፲"},
  });
}

// The A key on Windows 95, 98 and Me takes the Caps Lock state last read instead of reading it.
class Win9x final : public IOsFacts {
 public:
  bool IsWin9x() const override { return true; }
};

class DirectContext final : public LayoutContext {
 public:
  explicit DirectContext(platform::Desktop& d) : out_(d.keyboard, d.clipboard) {}
  EngineState& State() override { return state_; }
  KeyOutput& Out() override { return out_; }
  void Literal(int32_t) override {}

 private:
  EngineState state_;
  KeyOutput out_;
};

TEST(AgafariLayout, OnWin9xTheAKeyUsesTheCapsLockStateLastRead) {
  for (const bool win9x : {false, true}) {
    platform::Desktop desktop;
    desktop.keyboard.SetToggled(platform::vk::Capital, true);
    DirectContext ctx(desktop);
    Win9x old;
    AgafariLayout layout(ctx, win9x ? static_cast<const IOsFacts&>(old) : NtFamilySystem());
    int32_t prevkey = 0;
    for (int32_t code : {30, 30 + 5300, 30}) {
      layout.ProcessKeyAgafari(code, prevkey);
      desktop.keyboard.Pump();
    }
    // Shift+A reads Caps Lock on every system, so the last A finds it stored.
    EXPECT_EQ(desktop.app.Text(), win9x ? u"አዕዐ" : u"ዐዕዐ") << "Win9x " << win9x;
  }
}

}  // namespace
}  // namespace zk::engine
