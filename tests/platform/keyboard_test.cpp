/*
 * Exercises a simulated keyboard. ParseKeyScript turns a send-keys script into key-down, key-up
 * and character events. A Desktop's keyboard delivers typed and synthesised input to a text
 * application, and first shows each key down to any WinHook whose key list matches exactly,
 * modifier flags included. A handler can discard the key. Keys a handler sends are queued and
 * delivered after it returns, going back through the hook. The message loop's DoEvents and Advance
 * run queued work and timers. The last tests cover clipboard failures, save and restore, and the
 * application's paste, cut and command keys.
 */
#include "platform/keyboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "platform/desktop.h"
#include "platform/key_script.h"
#include "base/text.h"

namespace zk::platform {
namespace {

using ::testing::ElementsAre;

using K = ScriptEvent::Kind;

TEST(KeyScript, ModifiersGroupsBracesAndTaps) {
  struct Case {
    std::u16string script;
    std::vector<ScriptEvent> events;
  };
  // A lowercase letter presses its capital's key code, and a capital adds Shift (16) around it.
  // Modifiers are released in reverse order. Parentheses apply a modifier to a group, and {{} and
  // {}} type the braces with Shift. {LEFT 2} repeats the key, and a character with no key becomes
  // a Char event with code 0.
  const std::vector<Case> cases = {
      {u"a", {{K::KeyDown, 'A'}, {K::KeyUp, 'A'}}},
      {u"A", {{K::KeyDown, 16}, {K::KeyDown, 'A'}, {K::KeyUp, 'A'}, {K::KeyUp, 16}}},
      {u"^", {{K::KeyDown, 17}, {K::KeyUp, 17}}},
      {u"^%", {{K::KeyDown, 17}, {K::KeyDown, 18}, {K::KeyUp, 18}, {K::KeyUp, 17}}},
      {u"%(^)", {{K::KeyDown, 18}, {K::KeyDown, 17}, {K::KeyUp, 17}, {K::KeyUp, 18}}},
      {u"^(v)", {{K::KeyDown, 17}, {K::KeyDown, 'V'}, {K::KeyUp, 'V'}, {K::KeyUp, 17}}},
      {u"+({LEFT})", {{K::KeyDown, 16}, {K::KeyDown, 37}, {K::KeyUp, 37}, {K::KeyUp, 16}}},
      {u"+a", {{K::KeyDown, 16}, {K::KeyDown, 'A'}, {K::KeyUp, 'A'}, {K::KeyUp, 16}}},
      {u"{BS}", {{K::KeyDown, 8}, {K::KeyUp, 8}}},
      {u"\bሰ", {{K::KeyDown, 8}, {K::KeyUp, 8}, {K::Char, 0, u'ሰ'}}},
      {u"{F9}", {{K::KeyDown, 120}, {K::KeyUp, 120}}},
      {u"^({F9})", {{K::KeyDown, 17}, {K::KeyDown, 120}, {K::KeyUp, 120}, {K::KeyUp, 17}}},
      {u"{{}", {{K::KeyDown, 16}, {K::KeyDown, 219}, {K::KeyUp, 219}, {K::KeyUp, 16}}},
      {u"{}}", {{K::KeyDown, 16}, {K::KeyDown, 221}, {K::KeyUp, 221}, {K::KeyUp, 16}}},
      {u"{LEFT 2}", {{K::KeyDown, 37}, {K::KeyUp, 37}, {K::KeyDown, 37}, {K::KeyUp, 37}}},
      {u"\u00E6", {{K::Char, 0, u'\u00E6'}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseKeyScript(c.script), c.events) << ToUtf8(c.script);
  }
}

TEST(KeyScript, MalformedScriptsAreRejected) {
  // The cases are an unclosed group, a stray closing parenthesis, an unclosed brace, an unknown
  // name and empty braces.
  for (const auto* bad : {u"(a", u"a)", u"{BS", u"{NOSUCHKEY}", u"{}"}) {
    EXPECT_THROW(ParseKeyScript(bad), KeyScriptError) << ToUtf8(bad);
  }
}

class BusTest : public ::testing::Test {
 protected:
  Desktop d;
};

TEST_F(BusTest, UntrappedKeysReachTheApplication) {
  // Two LEFTs put the caret between "r" and "l", and Shift+LEFT selects "r". The backspace then
  // deletes the selection, and X is typed in its place.
  d.keyboard.UserType(u"Hello, world{LEFT}{LEFT}+({LEFT})");
  EXPECT_EQ(d.app.Text(), u"Hello, world");
  EXPECT_EQ(d.app.SelectedText(), u"r");
  d.keyboard.UserType(u"{BS}X");
  EXPECT_EQ(d.app.Text(), u"Hello, woXld");
}

TEST_F(BusTest, TrappedKeyIsReportedWithModifierStateAndCanBeDiscarded) {
  // 'B' is hooked only together with Shift, and the match is exact. So of "abAB" only a plain a
  // (reported with shift 0 and discarded) and a shifted B (shift 1, kept) are reported. Plain b
  // and shifted A pass through unreported.
  const std::array<int32_t, 2> keys = {'A', 'B' + HookShiftFlag};
  WinHook hook(d.keyboard, keys);
  // The hook reports under state 2; in state 0 it reports nothing, as the next test shows.
  hook.HookState(2);
  std::vector<std::pair<int32_t, int16_t>> seen;
  hook.KeyDownHookLL = [&](KeyDownHookArgs& a) {
    seen.emplace_back(a.KeyCode, a.shiftstate);
    // The reported scancode is the one ScanCodeOf gives for the key.
    EXPECT_EQ(a.Scancode, ScanCodeOf(static_cast<uint16_t>(a.KeyCode)));
    a.discard = a.KeyCode == 'A';
  };
  d.keyboard.UserType(u"abAB");
  EXPECT_THAT(seen, ElementsAre(std::pair<int32_t, int16_t>{'A', 0}, std::pair<int32_t, int16_t>{'B', 1}));
  EXPECT_EQ(d.app.Text(), u"bAB");
}

TEST_F(BusTest, HookOffReportsNothingAndLoneModifiersNeverReported) {
  // Shift, Ctrl and Alt are listed, yet pressing them alone is never reported; only the later 'a'
  // counts.
  const std::array<int32_t, 4> keys = {'A', 16, 17, 18};
  WinHook hook(d.keyboard, keys);
  int events = 0;
  hook.KeyDownHookLL = [&](KeyDownHookArgs&) { ++events; };
  d.keyboard.UserType(u"a");
  EXPECT_EQ(events, 0);  // state 0
  hook.HookState(2);
  d.keyboard.UserType(u"+^%");
  EXPECT_EQ(events, 0);
  d.keyboard.UserType(u"a");
  EXPECT_EQ(events, 1);
}

TEST_F(BusTest, ExactHookKeysOnly) {
  // This one code matches none of the typed keys, so nothing is reported.
  const std::array<int32_t, 1> keys = {28448};
  WinHook hook(d.keyboard, keys);
  hook.HookState(2);
  int events = 0;
  hook.KeyDownHookLL = [&](KeyDownHookArgs&) { ++events; };
  d.keyboard.UserType(u"abc ,./;'[]\\`0123456789");
  EXPECT_EQ(events, 0);
}

TEST_F(BusTest, SynthesisedKeysAreQueuedAndComeBackThroughTheHook) {
  // Ctrl+F9 is listed as 120 plus HookCtrlFlag, but it is reported as KeyCode 120.
  const std::array<int32_t, 2> keys = {'X', 120 + HookCtrlFlag};
  WinHook hook(d.keyboard, keys);
  hook.HookState(2);
  std::vector<int32_t> seen;
  hook.KeyDownHookLL = [&](KeyDownHookArgs& a) {
    seen.push_back(a.KeyCode);
    a.discard = true;
    if (a.KeyCode == 'X') {
      // The sent keys wait until the handler returns and then pass through the hook. a and b are
      // not hooked and reach the application, while Ctrl+F9 is reported and discarded.
      d.keyboard.SendKeys(u"ab^({F9})");
      EXPECT_EQ(d.app.Text(), u"");  // nothing delivered inside the handler
    }
  };
  d.keyboard.UserType(u"x");
  EXPECT_THAT(seen, ElementsAre('X', 120));
  EXPECT_EQ(d.app.Text(), u"ab");
}

TEST_F(BusTest, SynthesisedModifierReleaseWinsOverTheHeldKey) {
  // The handler's synthesised Ctrl release takes effect at once. The '4' pressed after it
  // therefore counts as a plain 4 and matches the '4' entry.
  const std::array<int32_t, 2> keys = {'3' + HookCtrlFlag, '4'};
  WinHook hook(d.keyboard, keys);
  hook.HookState(2);
  std::vector<int32_t> seen;
  hook.KeyDownHookLL = [&](KeyDownHookArgs& a) {
    seen.push_back(a.KeyCode);
    a.discard = true;
    d.keyboard.KeybdEvent(17, 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
  };
  d.keyboard.UserKeyDown(17);
  d.keyboard.UserPress('3');
  EXPECT_FALSE(d.keyboard.IsDown(17));
  d.keyboard.UserPress('4');  // the user still holds Ctrl, but it no longer counts
  d.keyboard.UserKeyUp(17);
  EXPECT_THAT(seen, ElementsAre('3', '4'));
}

TEST_F(BusTest, PassingKeysAreAnnouncedAndAnswersArriveFirst) {
  const std::array<int32_t, 1> keys = {'S'};
  WinHook hook(d.keyboard, keys);
  hook.HookState(2);
  hook.KeyDownHookLL = [&](KeyDownHookArgs& a) { a.discard = true; };
  std::vector<uint16_t> passed;
  // The space is not hooked, so it is announced with code 32. The answer ም sent from the
  // announcement reaches the application before the space itself.
  hook.KeyPassed = [&](const PassedKey& k) {
    passed.push_back(k.vk);
    d.keyboard.SendUnicode(u'ም');
  };
  d.keyboard.UserType(u"s ");
  EXPECT_THAT(passed, ElementsAre(32));
  EXPECT_EQ(d.app.Text(), u"ም ");
  d.keyboard.SendKeys(u"z");  // synthesised keys are not announced
  d.loop.DoEvents();
  EXPECT_THAT(passed, ElementsAre(32));
}

TEST_F(BusTest, LockKeysToggleAndCapsChangesLetters) {
  // Bit 0 of GetKeyState is the toggle state of Caps Lock.
  EXPECT_EQ(d.keyboard.GetKeyState(20) & 1, 0);
  d.keyboard.UserPress(20);
  EXPECT_EQ(d.keyboard.GetKeyState(20) & 1, 1);
  // Under Caps Lock 'a' becomes "A", Shift+b gives "b", and digits do not change.
  d.keyboard.UserType(u"a+b1");
  EXPECT_EQ(d.app.Text(), u"Ab1");
  d.keyboard.UserKeyDown(16);
  EXPECT_LT(d.keyboard.GetAsyncKeyState(16), 0);
  d.keyboard.UserKeyUp(16);
  EXPECT_EQ(d.keyboard.GetAsyncKeyState(16), 0);
}

TEST_F(BusTest, WorkRunsAfterTheInputQueuedBeforeIt) {
  d.keyboard.SendKeys(u"ab");
  std::u16string seenText;
  // The work sees only the input queued before it ("ab"), not the "c" sent afterwards.
  d.keyboard.AfterQueuedInput([&] { seenText = d.app.Text(); });
  d.keyboard.SendKeys(u"c");
  d.loop.DoEvents();
  EXPECT_EQ(seenText, u"ab");
  EXPECT_EQ(d.app.Text(), u"abc");
}

TEST_F(BusTest, SelfFeedingHandlerIsStoppedByTheGuard) {
  const std::array<int32_t, 1> keys = {'Q'};
  WinHook hook(d.keyboard, keys);
  hook.HookState(2);
  // Each discarded q sends another q, and the keyboard's guard ends the loop with runtime_error.
  hook.KeyDownHookLL = [&](KeyDownHookArgs& a) {
    a.discard = true;
    d.keyboard.SendKeys(u"q");
  };
  EXPECT_THROW(d.keyboard.UserType(u"q"), std::runtime_error);
}

TEST(Application, PasteCutAndCommands) {
  Clipboard cb;
  TextApplication app(cb);
  cb.SetText(u"ሰላም");
  // The modifier argument reads as shift, ctrl, alt, so this is Ctrl+V.
  app.KeyDown('V', {false, true, false}, false);
  EXPECT_EQ(app.Text(), u"ሰላም");
  // Shift+LEFT selects the last character, and Ctrl+X moves it to the clipboard.
  app.KeyDown(37, {true, false, false}, false);
  app.KeyDown('X', {false, true, false}, false);
  EXPECT_EQ(app.Text(), u"ሰላ");
  EXPECT_EQ(cb.GetText(), u"ም");
  app.KeyDown('S', {false, true, false}, false);
  app.KeyDown('F', {false, false, true}, false);
  app.KeyDown(120, {}, false);
  // Keys the application does not edit with are recorded as commands in script notation.
  EXPECT_THAT(app.Commands(), ElementsAre("^S", "%F", "{F9}"));
}

TEST(Application, PastePrefersUnicodeOverAnsiText) {
  Clipboard cb;
  TextApplication app(cb);
  ASSERT_TRUE(cb.Open(1));
  cb.Empty();
  cb.SetData(CF_UNICODETEXT, EncodeUnicodeText(u"፩"));
  // The ANSI format holds only a NUL byte, so a paste that read it would give empty text.
  cb.SetData(CF_TEXT, std::string("\0", 1));
  cb.Close();
  app.KeyDown('V', {false, true, false}, false);
  EXPECT_EQ(app.Text(), u"፩");
}

TEST(Clipboard, FailuresAndSaveRestore) {
  Clipboard cb;
  cb.SetText(u"keep");
  const auto saved = cb.Save();
  // failOpen makes the next Open fail once; the retry after it succeeds.
  cb.failOpen = 1;
  EXPECT_FALSE(cb.Open(5));
  ASSERT_TRUE(cb.Open(5));
  EXPECT_FALSE(cb.Open(6));  // already open
  cb.Empty();
  // failSetData makes the next SetData fail. The clipboard was emptied just before, so it ends up
  // with no text.
  cb.failSetData = 1;
  EXPECT_FALSE(cb.SetData(CF_UNICODETEXT, EncodeUnicodeText(u"x")));
  cb.Close();
  EXPECT_EQ(cb.GetText(), u"");
  // The snapshot taken before the failures brings back "keep".
  EXPECT_TRUE(cb.Restore(saved));
  EXPECT_EQ(cb.GetText(), u"keep");
}

TEST(MessageLoopTimers, OneShotAndPeriodic) {
  MessageLoop loop;
  Timer t10(loop, 10, false);
  Timer t100(loop, 100, true);
  int a = 0, b = 0;
  t10.OnTimer = [&] {
    ++a;
    t10.Enabled(false);
  };
  // The 10 ms timer disables itself in its handler, so it fires only once, at 10. By 310 ms the
  // other timer has fired at 100, 200 and 300, which makes b equal 3.
  t100.OnTimer = [&] { ++b; };
  t10.Enabled(true);
  t10.Enabled(true);  // already on: not restarted
  loop.Advance(9);
  EXPECT_EQ(a, 0);
  loop.Advance(1);
  EXPECT_EQ(a, 1);
  loop.Advance(300);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
}

}  // namespace
}  // namespace zk::platform
