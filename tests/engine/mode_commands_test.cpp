// The mode commands the toolbars' buttons, their tray menus and the hotkeys run: what they
// change, what the toolbar is told, and what they do to a key the layout holds pending.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/typing_fixture.h"

namespace zk::engine {
namespace {

using testing::Typist;

// The Typewriter and back, by every road a toolbar offers: the commands' own names, and
// Alt+7 typed through the hook.
TEST(ModeCommands, LayoutCommandsKeepTheLayoutToReturnTo) {
  struct Case {
    const char* name;
    LayoutId start;
    std::function<void(Typist&)> run;
    LayoutId layout, saved;
  };
  const Case cases[] = {
      {"to the Typewriter", LayoutUnicodePhonetic, [](Typist& t) { t.Modes().ToTypewriter(); }, LayoutTypewriter,
       LayoutUnicodePhonetic},
      {"there and back", LayoutAlpas,
       [](Typist& t) {
         t.Modes().ToTypewriter();
         t.Modes().FromTypewriter();
       },
       LayoutAlpas, LayoutAlpas},
      {"the Typewriter twice still returns", LayoutPowerGeez,
       [](Typist& t) {
         t.Modes().ToTypewriter();
         t.Modes().ToTypewriter();
         t.Modes().FromTypewriter();
       },
       LayoutPowerGeez, LayoutPowerGeez},
      {"Alt+7 twice", LayoutAgafari, [](Typist& t) { t.Type(u"%7%7"); }, LayoutAgafari, LayoutAgafari},
      {"a chosen layout is the one to return to", LayoutPhonetic,
       [](Typist& t) {
         t.Modes().SelectLayout(LayoutPowerGeez);
         t.Modes().SelectLayout(LayoutTypewriter);
         t.Modes().FromTypewriter();
       },
       LayoutPowerGeez, LayoutPowerGeez},
      // The stored layout is the Typewriter: nothing was left for it, so the way back is layout 0.
      {"starting on the Typewriter", LayoutPhonetic,
       [](Typist& t) {
         t.Modes().SelectLayout(LayoutTypewriter);
         t.Modes().FromTypewriter();
       },
       LayoutAgafari, LayoutAgafari},
      // The phonetic item while no Typewriter is current keeps the layout.
      {"back while not on the Typewriter", LayoutUnicodePhonetic,
       [](Typist& t) {
         t.Modes().SelectLayout(LayoutAlpas);
         t.Modes().FromTypewriter();
       },
       LayoutAlpas, LayoutAlpas},
  };
  for (const auto& c : cases) {
    Typist t(c.start);
    c.run(t);
    EXPECT_EQ(t.state.CurrentKBType, c.layout) << c.name;
    EXPECT_EQ(t.state.SavedKBType, c.saved) << c.name;
    EXPECT_EQ(t.state.TildeMode(), c.layout == LayoutUnicodePhonetic) << c.name;
    EXPECT_EQ(t.shown.typewriter, c.layout == LayoutTypewriter) << c.name;
    EXPECT_GT(t.shown.times, 0) << c.name;
    // The layout's own keys are trapped: the Typewriter's Shift+0 only on the Typewriter.
    EXPECT_EQ(t.Hook().Traps(65584), c.layout == LayoutTypewriter) << c.name;
    EXPECT_EQ(t.desktop.app.Text(), u"") << c.name;
  }
}

TEST(ModeCommands, TypingModeCommandsAndAlt9AgreeAndTheToolbarFollows) {
  const std::pair<const char*, std::function<void(Typist&)>> toggles[] = {
      {"commands", [](Typist& t) { t.Modes().TypingMode() == TypingGeez ? t.Modes().DoLatin() : t.Modes().DoGeez(); }},
      {"toggle", [](Typist& t) { t.Modes().ToggleTypingMode(); }},
      {"Alt+9", [](Typist& t) { t.Type(u"%9"); }},
  };
  for (const auto& [name, toggle] : toggles) {
    Typist t(LayoutTypewriter);
    toggle(t);
    EXPECT_EQ(t.state.CurrentTypingMode, TypingLatin) << name;
    EXPECT_EQ(t.shown.mode, TypingLatin) << name;
    EXPECT_TRUE(t.shown.typewriter) << name;
    EXPECT_EQ(t.Type(u"a"), u"a") << name;
    toggle(t);
    EXPECT_EQ(t.shown.mode, TypingGeez) << name;
    EXPECT_EQ(t.Type(u"a"), u"aሐ") << name;
  }
}

// A consonant Alpas holds for its vowel is typed before the mode or the layout changes.
TEST(ModeCommands, APendingConsonantIsTypedBeforeAChange) {
  const std::pair<const char*, std::function<void(Typist&)>> changes[] = {
      {"to Latin", [](Typist& t) { t.Modes().DoLatin(); }},
      {"Alt+9", [](Typist& t) { t.Type(u"%9"); }},
      {"to the Typewriter", [](Typist& t) { t.Modes().ToTypewriter(); }},
      {"Alt+7", [](Typist& t) { t.Type(u"%7"); }},
  };
  for (const auto& [name, change] : changes) {
    Typist t(LayoutAlpas);
    EXPECT_EQ(t.Type(u"s"), u"") << name;
    change(t);
    EXPECT_EQ(t.Type(u""), u"ስ") << name;
    EXPECT_EQ(t.Engine().Prevkey(), 0) << name;
  }
}

TEST(ModeCommands, StoredNumbersTakeEffectAsTheEnginesReadThem) {
  EXPECT_EQ(TypingModeFromNumber(1), TypingLatin);
  for (int32_t n : {0, 7, -1, 2}) EXPECT_EQ(TypingModeFromNumber(n), TypingGeez) << n;
  EXPECT_EQ(LegacyLayoutFromNumber(1), LegacyTypewriter);
  for (int32_t n : {0, 3, 4, -1}) EXPECT_EQ(LegacyLayoutFromNumber(n), LegacyPhonetic) << n;
  EXPECT_EQ(LayoutOfLegacy(LegacyTypewriter), LayoutTypewriter);
  EXPECT_EQ(LayoutOfLegacy(LegacyPhonetic), LayoutPhonetic);
}

}  // namespace
}  // namespace zk::engine
