// Key coding: fixed combinations and the per-layout rules, with the previous code.
#include "engine/key_coding.h"

#include <gtest/gtest.h>

#include "engine/keyboard_classes.h"
#include "platform/desktop.h"

namespace zk::engine {
namespace {

// One coder call: layout becomes CurrentKBType, shiftstate goes through
// KeyModifiers::FromShiftState, caps is what the Caps Lock query answers, and kbLayout is Code's
// last argument; expected is the code Code must return.
struct CodeCase {
  int32_t layout;
  int32_t keyCode;
  int32_t scan;
  int16_t shiftstate;
  int32_t prevkey;
  int32_t expected;
  // The defaults let most cases omit both fields, giving Caps Lock off and kbLayout 0.
  bool caps = false;
  int32_t kbLayout = 0;
};

// The typing code of a case; `capsRead` receives the Caps Lock state the coder read, if any.
int32_t CodeOf(const CodeCase& c, EngineState& st, bool* capsRead = nullptr) {
  // The layout is set on the state before the coder is built and used.
  st.CurrentKBType = static_cast<LayoutId>(c.layout);
  // The query writes capsRead only when the coder calls it; a caller that passes false beforehand
  // therefore sees true only if the coder asked and Caps Lock was on.
  KeyCoder coder(st, [&] {
    if (capsRead) *capsRead = c.caps;
    return c.caps;
  });
  return coder.Code(c.keyCode, c.scan, KeyModifiers::FromShiftState(c.shiftstate), c.prevkey, c.kbLayout);
}

// The expected codes depend on shift state and the previous key: 'S' (scan 31) on layout 4 gives
// 31 with shift state 0, 5331 with 1, 531 with 2, and key 192 gives 41 or 192 depending on
// prevkey.
TEST(KeyCoding, FixedCombinationsAndOffsets) {
  const std::vector<CodeCase> cases = {
      {4, 'Z', 44, 3, 0, 744}, {4, 'G', 34, 3, 0, 734},
      {4, '1', 2, 2, 0, 449}, {4, '5', 6, 2, 0, 454}, {4, '9', 10, 2, 0, 458}, {4, '0', 11, 2, 0, 459},
      {4, '1', 2, 4, 0, 460}, {4, 190, 52, 4, 0, 441}, {4, 222, 40, 4, 0, 463},
      {4, 190, 52, 2, 0, 447}, {4, 191, 53, 2, 0, 44464}, {4, 191, 53, 4, 0, 44465},
      {4, 189, 12, 2, 0, 44466}, {4, 189, 12, 4, 0, 44467}, {4, 187, 13, 2, 0, 44469},
      {4, 187, 13, 4, 0, 44468}, {4, 221, 27, 2, 0, 44470}, {4, 219, 26, 2, 0, 44471},
      {4, 'S', 31, 0, 0, 31}, {4, 'S', 31, 1, 0, 5331}, {4, 'S', 31, 2, 0, 531}, {4, 'H', 35, 2, 0, 535},
      {4, 'S', 31, 5, 0, 31},     // Shift+Alt: coded as if no modifier
      {4, '1', 2, 1, 0, 2},       // Shift+1 keeps the digit's code outside Alpas
      {1, '1', 2, 1, 0, 0},       // ... and gives 0 in Alpas
      {4, 192, 41, 0, 0, 41}, {4, 192, 41, 0, 41, 192}, {4, 192, 41, 0, 192, 41},
      {1, 192, 41, 0, 0, 192},
      {4, 0, 0, 0, 0, 0},         // the nested literal entry
      {4, 220, 43, 0, 0, 43}, {2, 220, 43, 0, 0, -6}, {2, 220, 43, 1, -21, -218},
  };
  // Each case gets a new EngineState, so nothing one call leaves in the state reaches the next
  // case.
  for (const auto& c : cases) {
    EngineState st;
    EXPECT_EQ(CodeOf(c, st), c.expected) << "layout " << c.layout << " key " << c.keyCode << " shift " << c.shiftstate
                                         << " prev " << c.prevkey;
  }
}

// On layout 3 the previous key changes the result: key 222 gives -7 alone but -217 after -21,
// while the last two cases show the same keys on layout 4 giving their scan codes.
TEST(KeyCoding, TypewriterDeadKeys) {
  const std::vector<CodeCase> cases = {
      {3, 187, 13, 0, 0, -21}, {3, 222, 40, 0, -21, -217}, {3, 222, 40, 0, 0, -7},
      {3, 190, 52, 0, -21, -2117}, {3, 191, 53, 0, 0, -2}, {3, 221, 27, 0, 0, -4},
      {3, 187, 13, 1, -21, -2142}, {3, 187, 13, 1, 0, -42}, {3, 191, 53, 1, 0, -3003},
      {3, 190, 52, 1, -21, -2130}, {4, 187, 13, 0, 0, 13}, {4, 222, 40, 0, -21, 40},
  };
  for (const auto& c : cases) {
    EngineState st;
    EXPECT_EQ(CodeOf(c, st), c.expected) << c.keyCode << " " << c.shiftstate << " " << c.prevkey;
  }
}

TEST(KeyCoding, PowerGeezCapsLock) {
  const std::vector<CodeCase> cases = {
      {2, 'T', 20, 0, 0, 9020, true}, {2, 'S', 31, 0, 9020, 1479, true}, {2, 'H', 35, 0, 0, 9035, true},
      {2, 'H', 35, 0, 9035, 1478, true}, {2, 'T', 20, 1, 0, 9021, true}, {2, 'H', 35, 1, 0, 9036, true},
      {2, 'T', 20, 0, 0, 20}, {2, 'S', 31, 0, 0, 31}, {2, 'H', 35, 0, 0, 35}, {2, 'T', 20, 1, 0, 5320},
      {2, 'H', 35, 1, 0, 5335}, {4, 'T', 20, 0, 0, 20, true},
  };
  for (const auto& c : cases) {
    EngineState st;
    bool capsRead = false;
    EXPECT_EQ(CodeOf(c, st, &capsRead), c.expected) << c.keyCode << " " << c.shiftstate << " " << c.prevkey;
    // Only layout 2 cases check the query; the layout 4 case with caps on checks just the code.
    if (c.layout == 2) {
      EXPECT_EQ(capsRead, c.caps);
    }
  }
  // Caps Lock W: after a consonant it is the labialisation key, remembering the consonant.
  EngineState st;
  st.CurrentKBType = LayoutPowerGeez;
  // One coder serves all three calls, so the consonant remembered by the first call is still held
  // at the second.
  KeyCoder coder(st, [] { return true; });
  // With Caps Lock on, W after consonant 31 gives 1470 and leaves 31 as the pending labial key.
  EXPECT_EQ(coder.Code('W', 17, {}, 31, 0), 1470);
  EXPECT_EQ(coder.PendingLabialKey(), 31);
  EXPECT_EQ(coder.Code('W', 17, {}, 31, 0), 17);  // the same consonant again
  EXPECT_EQ(coder.Code('W', 17, {}, 30, 0), 17);  // after a vowel
}

// On layout 1, prevkey 43 turns S, H and T into 999x codes, and prevkey 1470 turns vowels into
// 147x codes; kbLayout 1 makes key 187 give -21, as on layout 3.
TEST(KeyCoding, AlpasPrefixesAndTypewriterChoice) {
  const std::vector<CodeCase> cases = {
      {1, 'S', 31, 0, 43, 9991}, {1, 'H', 35, 0, 43, 9992}, {1, 'T', 20, 0, 43, 9995},
      {1, 'H', 35, 1, 43, 9993}, {1, 'S', 31, 1, 43, 9994}, {1, 'S', 31, 1, 0, 5331},
      {1, 'A', 30, 0, 1470, 1471}, {1, 'E', 18, 0, 1470, 1472}, {1, 'O', 24, 0, 1470, 1474},
      {1, 'V', 47, 0, 1470, 1474}, {1, 'U', 22, 0, 1470, 1475}, {1, 'I', 23, 0, 1470, 1476},
      {1, 'A', 30, 0, 0, 30}, {1, 222, 40, 0, 0, -7},
      {1, 187, 13, 0, 0, 13}, {1, 221, 27, 0, 0, 27}, {1, 220, 43, 0, 0, 43}, {1, 190, 52, 0, 0, 52},
      {1, 191, 53, 0, 0, 53},
      {1, 187, 13, 0, 0, -21, false, 1}, {1, 221, 27, 0, -21, -214, false, 1},
      {1, 191, 53, 1, 0, -3003, false, 1}, {1, 220, 43, 1, 0, 5343},
  };
  for (const auto& c : cases) {
    EngineState st;
    EXPECT_EQ(CodeOf(c, st), c.expected) << c.keyCode << " " << c.shiftstate << " " << c.prevkey << " L" << c.kbLayout;
  }
}

// Each trace line is one key event the simulated keyboard received; the expected trace shows Shift
// (16) pressed around key 219 for "{".
TEST(KeyboardClasses, PressKeyHoldReleaseAndLockState) {
  platform::Desktop d;
  d.keyboard.traceEnabled = true;
  clsKeyboard kb(d.keyboard, d.loop);
  kb.PressKey(u"{");
  d.loop.DoEvents();
  EXPECT_EQ(d.keyboard.trace, (std::vector<std::string>{"down 16 injected", "down 219 injected",
                                                          "up 219 injected", "up 16 injected"}));
  EXPECT_EQ(d.app.Text(), u"{");
  d.keyboard.trace.clear();
  // bHold leaves Shift and A down until the PressKey call with bRelease lifts them.
  kb.PressKey(u"A", /*bHold=*/true);
  d.loop.DoEvents();
  CKeyboard ck(d.keyboard);
  EXPECT_TRUE(ck.ShiftKeyIsDown());
  EXPECT_TRUE(ck.IsDown('A'));
  kb.PressKey(u"A", false, /*bRelease=*/true);
  d.loop.DoEvents();
  EXPECT_FALSE(ck.ShiftKeyIsDown());
  EXPECT_EQ(d.app.Text(), u"{A");
  kb.PressString(u"hi", true);
  EXPECT_EQ(d.app.Text(), u"{Ahi");

  EXPECT_FALSE(ck.CapsLock());
  ck.CapsLock(true);
  d.loop.DoEvents();
  EXPECT_TRUE(ck.CapsLock());
  ck.CapsLock(true);  // already on: nothing pressed
  d.loop.DoEvents();
  EXPECT_TRUE(ck.CapsLock());
  bool caps = false, num = true, scroll = true;
  // num and scroll start true, so the false results must come from GetLockStatus writing them.
  kb.GetLockStatus(caps, num, scroll);
  EXPECT_TRUE(caps);
  EXPECT_FALSE(num);
  EXPECT_FALSE(scroll);
  EXPECT_FALSE(ck.IsDown(-1));
}

// Name writes back into its argument: 0 comes back as 4, and 8 gives an empty name.
TEST(KeyboardClasses, NamesAndFacts) {
  platform::Desktop d;
  CKeyboard ck(d.keyboard);
  int16_t index = 0;
  EXPECT_EQ(ck.Name(index), u"IBM® enhanced (101- or 102-key) keyboard");
  EXPECT_EQ(index, 4);
  index = 7;
  EXPECT_EQ(ck.Name(index), u"Japanese Keyboard");
  index = 8;
  EXPECT_EQ(ck.Name(index), u"");
  EXPECT_EQ(ck.Layout(), u"00000409");
  EXPECT_EQ(ck.FKeyCount(), 12);
  EXPECT_EQ(ck.TypeIs(), 4);
}

TEST(KeyboardClasses, RepeatRateAndDelayAreSetWithinTheirRanges) {
  platform::Desktop d;
  CKeyboard ck(d.keyboard);
  EXPECT_EQ(ck.RepeatRate(), 31);
  EXPECT_EQ(ck.RepeatDelay(), 1);
  struct Case {
    int32_t asked, rate, delay;  // what is asked, and the rate and delay then in effect
  };
  // Each value asked is set as both rate and delay: the rate is kept within 0..31 and the delay
  // within 0..3, so asking 4 gives rate 4 and delay 3, and the INT32 extremes land on the bounds.
  for (const Case c : {Case{0, 0, 0}, Case{2, 2, 2}, Case{3, 3, 3}, Case{4, 4, 3}, Case{31, 31, 3},
                       Case{-5, 0, 0}, Case{1000, 31, 3}, Case{INT32_MIN, 0, 0}, Case{INT32_MAX, 31, 3}}) {
    ck.RepeatRate(c.asked);
    ck.RepeatDelay(c.asked);
    EXPECT_EQ(ck.RepeatRate(), c.rate) << c.asked;
    EXPECT_EQ(ck.RepeatDelay(), c.delay) << c.asked;
  }
  // The keyboard itself refuses a value out of range and keeps the one it has.
  EXPECT_FALSE(d.keyboard.SetRepeatSpeed(32));
  EXPECT_FALSE(d.keyboard.SetRepeatDelay(-1));
  EXPECT_EQ(ck.RepeatRate(), 31);
  EXPECT_EQ(ck.RepeatDelay(), 3);
  // Setting them presses no key.
  d.keyboard.traceEnabled = true;
  ck.RepeatRate(10);
  d.loop.DoEvents();
  EXPECT_TRUE(d.keyboard.trace.empty());
}

}  // namespace
}  // namespace zk::engine
