// clsKeyboard's key presses for control characters (Ctrl with a key), and the pause
// PressString makes after each character on the machine's clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/keyboard_classes.h"
#include "engine/state.h"
#include "platform/desktop.h"

namespace zk::engine {
namespace {

TEST(KeyboardClasses, PressKeyWithCtrlForControlCharacters) {
  struct Case {
    char16_t ch;
    std::vector<std::string> trace;
  };
  const std::vector<Case> cases = {
      {u'\x01', {"down 17 injected", "down 65 injected", "up 65 injected", "up 17 injected"}},
      {u'\x1A', {"down 17 injected", "down 90 injected", "up 90 injected", "up 17 injected"}},
      {u'\x1B', {"down 17 injected", "down 219 injected", "up 219 injected", "up 17 injected"}},
      // Shift and Ctrl: pressed Shift first, and released in the same order.
      {u'\x1F', {"down 16 injected", "down 17 injected", "down 189 injected", "up 189 injected",
                 "up 16 injected", "up 17 injected"}},
      {u'\x0A', {"down 17 injected", "down 13 injected", "up 13 injected", "up 17 injected"}},
      // Keys of their own: Backspace, no modifiers.
      {u'\b', {"down 8 injected", "up 8 injected"}},
      // No key at all: nothing is pressed.
      {u'\x00', {}},
      {u'\u1200', {}},
  };
  for (const auto& c : cases) {
    platform::Desktop d;
    d.keyboard.traceEnabled = true;
    clsKeyboard kb(d.keyboard, d.loop);
    kb.PressKey(std::u16string(1, c.ch));
    d.loop.DoEvents();
    EXPECT_EQ(d.keyboard.trace, c.trace) << static_cast<int>(c.ch);
  }
  // Held down, then released: Ctrl stays down between the two calls.
  platform::Desktop d;
  clsKeyboard kb(d.keyboard, d.loop);
  CKeyboard ck(d.keyboard);
  kb.PressKey(u"\x03", /*bHold=*/true);
  d.loop.DoEvents();
  EXPECT_TRUE(ck.CtrlKeyIsDown());
  kb.PressKey(u"\x03", false, /*bRelease=*/true);
  d.loop.DoEvents();
  EXPECT_FALSE(ck.CtrlKeyIsDown());
}

TEST(KeyboardClasses, PressStringPausesAfterEachCharacter) {
  platform::Desktop d;
  clsKeyboard kb(d.keyboard, d.loop);
  const int64_t start = d.loop.Now();
  kb.PressString(u"abc", false);
  EXPECT_EQ(d.loop.Now() - start, 3 * kPressStringPauseMs);
  // Without DoEvents nothing has been delivered yet; the keys arrive in order afterwards.
  EXPECT_EQ(d.app.Text(), u"");
  d.loop.DoEvents();
  EXPECT_EQ(d.app.Text(), u"abc");
  // A timer due during the pauses fires only when the loop runs (Sleep runs nothing).
  platform::Timer t(d.loop, 30, true);
  int fired = 0;
  t.OnTimer = [&] { ++fired; };
  kb.PressString(u"de", false);
  EXPECT_EQ(fired, 0);
  kb.PressString(u"f", true);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(d.app.Text(), u"abcdef");
}

// The program has one clsKeyboard: made at its first use, the same one afterwards, for the
// engine state's every holder.
TEST(KeyboardClasses, OneSharedInstanceMadeOnFirstUse) {
  platform::Desktop d;
  EngineState state;
  clsKeyboard& first = state.Keyboard(d.keyboard, d.loop);
  EXPECT_EQ(&state.Keyboard(d.keyboard, d.loop), &first);
  const EngineState copy = state;
  EXPECT_EQ(&const_cast<EngineState&>(copy).Keyboard(d.keyboard, d.loop), &first);
  first.PressKey(u"{");
  d.loop.DoEvents();
  EXPECT_EQ(d.app.Text(), u"{");
}

}  // namespace
}  // namespace zk::engine
