// The dispatcher around the layouts: hotkeys, Latin mode, the literal step and its re-arm
// timer, the trapped-key sets, numerals through the clipboard.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/hook_key_tables.h"
#include "tests/engine/typing_fixture.h"

namespace zk::engine {
namespace {

using testing::Typist;

// The Alt+9 presses add no text and leave no trace in the output. With only the Latin s between
// the two Geez ones, the result is "ሰsሰ".
TEST(Hotkeys, Alt9TogglesTypingModeAndNoLayoutSeesIt) {
  Typist t(LayoutPhonetic);
  t.Type(u"s");
  t.Type(u"%9");
  EXPECT_EQ(t.state.CurrentTypingMode, TypingLatin);
  t.Type(u"s");
  t.Type(u"%9");
  EXPECT_EQ(t.state.CurrentTypingMode, TypingGeez);
  EXPECT_EQ(t.Type(u"s"), u"ሰsሰ");
}

// The first Alt+7 saves the current layout in SavedKBType and switches to Typewriter; the second
// restores it. TildeMode follows the active layout. Shift+0 (65584 = 65536 + 48) is trapped only
// while Typewriter is active.
TEST(Hotkeys, Alt7TogglesTypewriterAndBackAndKeepsTildeModeExact) {
  Typist t(LayoutUnicodePhonetic);
  EXPECT_TRUE(t.state.TildeMode());
  t.Type(u"%7");
  EXPECT_EQ(t.state.CurrentKBType, LayoutTypewriter);
  EXPECT_EQ(t.state.SavedKBType, LayoutUnicodePhonetic);
  EXPECT_FALSE(t.state.TildeMode());
  EXPECT_TRUE(t.Hook().Traps(65584));  // the Typewriter's Shift+0
  t.Type(u"%7");
  EXPECT_EQ(t.state.CurrentKBType, LayoutUnicodePhonetic);
  EXPECT_TRUE(t.state.TildeMode());
  EXPECT_FALSE(t.Hook().Traps(65584));
  EXPECT_EQ(t.desktop.app.Text(), u"");
}

// In Latin mode Alt+7 still switches the layout, and the keystroke is also passed on to the
// application.
TEST(Hotkeys, Alt7InLatinModeSwitchesAndReachesTheApplication) {
  Typist t(LayoutPhonetic, TypingLatin);
  t.Type(u"%7");
  EXPECT_EQ(t.state.CurrentKBType, LayoutTypewriter);
  EXPECT_THAT(t.desktop.app.Commands(), ::testing::Contains("%7"));
}

// Layout id 9 matches no layout, so every key is swallowed. Prevkey is still updated, to 30, the
// same code the Agafari test sends for A.
TEST(Hotkeys, UnknownLayoutSwallowsEveryKey) {
  Typist t(LayoutPhonetic);
  t.state.CurrentKBType = static_cast<LayoutId>(9);
  EXPECT_EQ(t.Type(u"sa"), u"");
  EXPECT_EQ(t.Engine().Prevkey(), 30);
}

// The "w" after S leaves S's code pending for labialisation. With Caps Lock that code is 9031.
// Selecting another layout resets it to 0.
TEST(PowerGeezLabial, PendingLabialKeyDoesNotOutliveItsLayout) {
  Typist t(LayoutPowerGeez, TypingGeez, /*caps=*/true);
  t.Type(u"sw");
  EXPECT_EQ(t.Engine().Coder().PendingLabialKey(), 9031);  // S with Caps Lock codes as 9031
  t.Engine().SelectLayout(LayoutAlpas);
  EXPECT_EQ(t.Engine().Coder().PendingLabialKey(), 0);
}

// The literal step types "?" itself and unhooks. HookState becomes 0 and Shift+/ (65727 = 65536 +
// 191) is released. After 10 ms the timer re-arms the hook to state 2, traps the key again and
// switches itself off, so it fires once.
TEST(LiteralKeys, TypedPastTheHookWhichIsReArmedAfter10ms) {
  Typist t(LayoutPhonetic);
  t.desktop.keyboard.UserType(u"%/");
  EXPECT_EQ(t.desktop.app.Text(), u"?");
  EXPECT_EQ(t.Hook().HookState(), 0);
  EXPECT_FALSE(t.Hook().Traps(65727));
  t.desktop.keyboard.UserType(u"s");  // inside the window the key passes unchanged
  EXPECT_EQ(t.desktop.app.Text(), u"?s");
  t.desktop.loop.Advance(10);
  EXPECT_EQ(t.Hook().HookState(), 2);
  EXPECT_TRUE(t.Hook().Traps(65727));
  EXPECT_FALSE(t.Engine().Timer2().Enabled());
  EXPECT_EQ(t.Type(u"s"), u"?sሰ");
}

// The timer puts back what the literal step released from the layout's own set.
TEST(LiteralKeys, TimerRestoresTheLayoutsKeys) {
  {
    // After the literal key, the backquote still types ኀ. The re-arm therefore has to restore the
    // layout's own trapped keys, not just the starting list.
    Typist t(LayoutPhonetic);  // layout 4: the backquote key
    EXPECT_EQ(t.Type(u"+'`"), u"\"ኀ");
  }
  {
    // In layout 5, Ctrl+] types "]" literally, and the plain "]" that follows is converted to ፀ
    // again; "[" behaves the same way.
    Typist t(LayoutUnicodePhonetic);  // layout 5: ] and [
    EXPECT_EQ(t.Type(u"^]]^[["), u"]ፀ[ጸ");
  }
}

// Of every entry in kLiteralKeys, only code 44470 makes HandleLiteralKey return true. A code
// outside the table, such as 41, returns false.
TEST(LiteralKeys, OnlyCloseBracketEndsTheKeystroke) {
  Typist t(LayoutPhonetic);
  for (const auto& lit : kLiteralKeys) {
    EXPECT_EQ(t.Engine().HandleLiteralKey(lit.code), lit.code == 44470) << lit.code;
  }
  EXPECT_FALSE(t.Engine().HandleLiteralKey(41));
}

// The down arrow starts no literal step: the hook stays in state 2.
TEST(LiteralKeys, DownArrowIsNeverReported) {
  Typist t(LayoutPhonetic);
  t.Type(u"ab{DOWN}");
  EXPECT_EQ(t.desktop.app.Text(), u"በ");
  EXPECT_EQ(t.Hook().HookState(), 2);
}

// Each numeral is pasted through the clipboard. Whatever the clipboard held before, whether empty,
// short or long, is put back afterwards and also kept as the saved text.
TEST(Numerals, ClipboardIsRestoredAfterThePaste) {
  for (const std::u16string before : {u"", u"ab", u"abc long text"}) {
    Typist t(LayoutPhonetic);
    t.desktop.clipboard.SetText(before);
    EXPECT_EQ(t.Type(u"^3^0"), u"፴");
    EXPECT_EQ(t.desktop.clipboard.GetText(), before);
    EXPECT_EQ(t.Engine().Output().SavedClipboardText(), before);
  }
}

// A failed clipboard open, and then a failed set-data call, each make the engine type the numeral
// directly. The user's clipboard text survives both.
TEST(Numerals, WhenTheClipboardFailsTheNumeralIsTypedDirectly) {
  Typist t(LayoutPhonetic);
  t.desktop.clipboard.SetText(u"keep");
  t.desktop.clipboard.failOpen = 1;
  EXPECT_EQ(t.Type(u"^5"), u"፭");
  t.desktop.clipboard.failSetData = 1;
  EXPECT_EQ(t.Type(u"^6"), u"፭፮");
  EXPECT_EQ(t.desktop.clipboard.GetText(), u"keep");
}

// Every numeral goes through the clipboard; what the clipboard keeps of its calls stays the
// same size however many are typed, and still ends with the latest paste and restore.
TEST(Numerals, ManyNumeralsLeaveTheClipboardsLogBounded) {
  // Forty rounds of 50 numerals make 2,000 pastes, which checks that the clipboard log stays
  // bounded instead of growing with each paste.
  Typist t(LayoutPhonetic);
  t.desktop.clipboard.SetText(u"kept");
  const auto& log = t.desktop.clipboard.log;
  std::u16string keys, typed;
  for (int i = 0; i < 50; ++i) {
    keys += u"^3";
    typed += u"፫";
  }
  size_t largest = 0;
  for (int round = 1; round <= 40; ++round) {
    // Type returns the whole application text. Each ፫ is one UTF-16 unit, so after round r the
    // text is 50 × r units long.
    ASSERT_EQ(t.Type(keys).size(), typed.size() * static_cast<size_t>(round));
    largest = std::max(largest, log.size());
  }
  EXPECT_EQ(t.desktop.app.Text().substr(0, typed.size()), typed);
  EXPECT_LE(largest, 2 * platform::Clipboard::kLogKept);
  EXPECT_GE(log.size(), platform::Clipboard::kLogKept);
  EXPECT_EQ(log.back(), "Close");
  EXPECT_EQ(t.desktop.clipboard.GetText(), u"kept");
}

// An empty paste still stores CF_UNICODETEXT as two zero bytes, a lone UTF-16 terminator, and
// makes owner 7 the clipboard owner.
TEST(Numerals, PasteLeavesUnicodeTextAndEmptyAnsiText) {
  Typist t(LayoutPhonetic);
  auto& out = t.Engine().Output();
  EXPECT_TRUE(out.SetClipboardUnicode(7, u""));
  EXPECT_EQ(t.desktop.clipboard.GetData(platform::CF_UNICODETEXT), std::string(2, '\0'));
  EXPECT_EQ(t.desktop.clipboard.Owner(), 7);
}

// Each layout's key set, applied on top of the starting list and the activation keys.
TEST(KeySets, EachLayoutTrapsAndReleasesItsKeys) {
  // Hook values add 65536 for Shift and 131072 for Ctrl to the virtual key, so 131147 is Ctrl+K
  // (131072 + 75) and 65758 is Shift+'.
  struct Case {
    LayoutId layout;
    std::vector<int32_t> trapped, released;
  };
  const std::vector<Case> cases = {
      {LayoutAgafari, {219, 221, 222, 65724, 220, 65756, 65758, 191, 65723}, {65584, 131147, 131144}},
      {LayoutAlpas, {222, 220}, {65584, 65758, 65726, 190, 221, 219, 131147, 191, 65723}},
      {LayoutPowerGeez, {}, {65584, 222, 220, 221, 219, 190, 131147, 191}},
      {LayoutTypewriter, {65584, 65593, 219, 65755, 222, 221, 65757, 65758, 191}, {}},
      {LayoutPhonetic, {65724, 131147, 131144, 220, 65756, 219, 221, 223, 65758, 191}, {65584, 144}},
      {LayoutUnicodePhonetic, {65724, 220, 219, 221, 65758}, {65584, 65726, 190, 131147, 131144, 191, 65723, 144}},
  };
  for (const auto& c : cases) {
    Typist t(c.layout);
    for (int32_t k : c.trapped) EXPECT_TRUE(t.Hook().Traps(k)) << c.layout << " " << k;
    for (int32_t k : c.released) EXPECT_FALSE(t.Hook().Traps(k)) << c.layout << " " << k;
  }
}

// The starting list has 135 keys. The sets apply on top of one another: Agafari's release of
// Shift+0 to Shift+9 (65584 to 65593) undoes Typewriter's traps. An unknown id such as 42 leaves
// the trapped set unchanged.
TEST(KeySets, StartingListAndCumulativeSets) {
  Typist t(LayoutPhonetic);
  EXPECT_EQ(std::size(kStartingKeys), 135u);
  t.Engine().ApplyLayoutHookKeys(LayoutTypewriter);
  t.Engine().ApplyLayoutHookKeys(LayoutAgafari);
  for (int32_t k = 65584; k <= 65593; ++k) EXPECT_FALSE(t.Hook().Traps(k));
  const auto before = t.Hook().Trapped();
  t.Engine().ApplyLayoutHookKeys(42);
  EXPECT_EQ(t.Hook().Trapped(), before);
}

TEST(KeySets, ReArmingDependsOnTheLayout) {
  // Alpas, Power Geez and layout 5 keep their punctuation released; layout 4 leaves 192 and
  // 222 to its own set.
  struct Case {
    LayoutId layout;
    bool punctuation;
    bool quoteKeys;
  };
  for (const auto& c : std::vector<Case>{{LayoutAgafari, true, true},
                                         {LayoutAlpas, false, true},
                                         {LayoutPowerGeez, false, true},
                                         {LayoutTypewriter, true, true},
                                         {LayoutPhonetic, true, false},
                                         {LayoutUnicodePhonetic, false, true}}) {
    // Punctuation and key 222 are released by hand, and then the timer handler runs. What it traps
    // back depends on the layout.
    Typist t(c.layout);
    t.Engine().ReleasePunctuationKeys();
    t.Hook().ReleaseKey(222);
    t.Engine().Timer2_Timer();
    EXPECT_EQ(t.Hook().Traps(189), c.punctuation) << c.layout;
    EXPECT_EQ(t.Hook().Traps(222), c.quoteKeys) << c.layout;
  }
}

TEST(KeySets, EachLayoutsSetIsInstalledByItsName) {
  // The phonetic set ends differently for layouts 4 and 5: OEM8 and the punctuation trapped in
  // layout 4; Shift+' trapped and . released in layout 5.
  Typist four(LayoutAgafari);
  // Starting from Agafari's set, the phonetic install for layout 4 traps OEM8 (223) and the period
  // key (190).
  four.Engine().HookKeysPhonetic(LayoutPhonetic);
  EXPECT_TRUE(four.Hook().Traps(223));
  EXPECT_TRUE(four.Hook().Traps(190));
  Typist five(LayoutAgafari);
  five.Hook().ReleaseKey(223);
  five.Engine().HookKeysPhonetic(LayoutUnicodePhonetic);
  EXPECT_FALSE(five.Hook().Traps(223));
  EXPECT_TRUE(five.Hook().Traps(65758));
  EXPECT_FALSE(five.Hook().Traps(190));
  EXPECT_FALSE(five.Hook().Traps(131147));  // Ctrl+K, trapped by the common steps, released again
  // Each layout's own routine and the choice by id leave the same set.
  using Install = void (UnicodeEngine::*)();
  const std::vector<std::pair<LayoutId, Install>> byName = {{LayoutAgafari, &UnicodeEngine::HookKeysAgafari},
                                                            {LayoutAlpas, &UnicodeEngine::HookKeysAlpas},
                                                            {LayoutPowerGeez, &UnicodeEngine::HookKeysPowerGeez},
                                                            {LayoutTypewriter, &UnicodeEngine::HookKeysTypewriter}};
  // Each install routine is called on one Typist, and the id-based dispatch on a second. Both must
  // give the same trapped set, and that set must differ from a fresh phonetic Typist's.
  for (const auto& [id, install] : byName) {
    Typist a(LayoutPhonetic), b(LayoutPhonetic);
    (a.Engine().*install)();
    b.Engine().ApplyLayoutHookKeys(id);
    EXPECT_EQ(a.Hook().Trapped(), b.Hook().Trapped()) << id;
    EXPECT_NE(a.Hook().Trapped(), Typist(LayoutPhonetic).Hook().Trapped()) << id;
  }
}

// The flag marks the digit of the last event only, and only when Ctrl is held without Shift or
// Alt. So "^3^7" flags 7, while "+^5" and "^5a" flag nothing.
TEST(CtrlDigitFlags, OnlyTheDigitHeldWithCtrlAloneIsFlagged) {
  struct Case {
    std::u16string keys;
    int flagged;  // -1: none
  };
  for (const auto& c : std::vector<Case>{{u"^5", 5}, {u"^0", 0}, {u"^9", 9}, {u"^a", -1}, {u"%5", -1},
                                         {u"+^5", -1}, {u"5", -1}, {u"^5a", -1}, {u"^3^7", 7}}) {
    Typist t(LayoutPhonetic);
    t.Type(c.keys);
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(t.Engine().CtrlDigitFlag(d), d == c.flagged) << ToUtf8(c.keys) << " " << d;
  }
  // The Alt flags of the event, read as the coder reads the keys.
  struct AltCase {
    std::u16string keys;
    std::array<bool, 6> flags;  // Alt+9, Alt+7, Alt+1, Alt+[, Alt+], Alt+'
  };
  // The Alt flags also describe only the last event: "%1a" clears Alt+1, and Ctrl+1 sets none of
  // them.
  for (const auto& c : std::vector<AltCase>{{u"%1", {false, false, true, false, false, false}},
                                            {u"%[", {false, false, false, true, false, false}},
                                            {u"%]", {false, false, false, false, true, false}},
                                            {u"%'", {false, false, false, false, false, true}},
                                            {u"%7", {false, true, false, false, false, false}},
                                            {u"%9", {true, false, false, false, false, false}},
                                            {u"%1a", {false, false, false, false, false, false}},
                                            {u"^1", {false, false, false, false, false, false}}}) {
    Typist t(LayoutPhonetic);
    t.Type(c.keys);
    const auto& a = t.Engine().Alt();
    EXPECT_EQ((std::array<bool, 6>{a.alt9, a.alt7, a.alt1, a.altOpenBracket, a.altCloseBracket, a.altQuote}), c.flags)
        << ToUtf8(c.keys);
  }
  // A Latin key still rewrites them: the flags belong to every event.
  Typist latin(LayoutPhonetic, TypingLatin);
  latin.Type(u"^4");
  EXPECT_TRUE(latin.Engine().CtrlDigitFlag(4));
  EXPECT_FALSE(latin.Engine().CtrlDigitFlag(10));
  EXPECT_FALSE(latin.Engine().CtrlDigitFlag(-1));
}

}  // namespace
}  // namespace zk::engine
