// The keyboard focus among the desktop's windows, and the characters the keyboard carries:
// bytes of legacy-font text on their own keys, Unicode input on the packet key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "platform/desktop.h"
#include "base/text.h"

namespace zk::platform {
namespace {

using ::testing::ElementsAre;

TEST(Focus, KeysAndSynthesisedInputGoToTheWindowThatHasTheFocus) {
  Desktop d;
  TextApplication notepad(d.clipboard), notes(d.clipboard);
  d.keyboard.UserType(u"a");
  FocusWindowEntry onDesktop(d.focus, notepad);
  EXPECT_EQ(&d.focus.Focused(), &d.app);  // opening a window does not take the focus
  ASSERT_TRUE(d.focus.SetFocus(notepad));
  d.keyboard.UserType(u"b");
  d.keyboard.SendKeys(u"c");  // queued now, delivered to whichever has the focus then
  ASSERT_TRUE(d.focus.SetFocus(d.app));
  d.loop.DoEvents();
  EXPECT_EQ(d.app.Text(), u"ac");
  EXPECT_EQ(notepad.Text(), u"b");
  EXPECT_FALSE(d.focus.SetFocus(notes));  // not on the desktop
  EXPECT_EQ(&d.focus.Focused(), &d.app);
}

TEST(Focus, ClosingTheFocusedWindowGivesTheFocusBack) {
  Desktop d;
  TextApplication a(d.clipboard), b(d.clipboard);
  d.focus.Add(a);
  d.focus.Add(b);
  d.focus.SetFocus(a);
  d.focus.SetFocus(b);
  d.focus.Remove(b);
  EXPECT_EQ(&d.focus.Focused(), &a);
  d.focus.Remove(a);
  EXPECT_EQ(&d.focus.Focused(), &d.app);
  d.focus.Remove(d.app);  // the application stays
  EXPECT_THAT(d.focus.Windows(), ElementsAre(&d.app));
  d.keyboard.UserType(u"x");
  EXPECT_EQ(d.app.WindowText(), u"x");
}

// A byte of legacy-font text as the send-keys facility types it.
std::u16string Byte(unsigned char b) { return std::u16string(1, Cp1252ToUnicode(b)); }

TEST(LegacyBytes, EachByteTravelsAsTheKeyOfItsCodeAndIsKeptAsLegacyText) {
  Desktop d;
  d.keyboard.traceEnabled = true;
  for (int b = 0x80; b <= 0xFF; ++b) d.keyboard.SendKeys(Byte(static_cast<unsigned char>(b)));
  d.loop.DoEvents();
  ASSERT_EQ(d.app.Text().size(), 128u);
  ASSERT_EQ(d.keyboard.trace.size(), 128u);
  for (int b = 0x80; b <= 0xFF; ++b) {
    const size_t i = static_cast<size_t>(b - 0x80);
    EXPECT_EQ(d.app.Text()[i], Cp1252ToUnicode(static_cast<unsigned char>(b)));
    EXPECT_EQ(d.keyboard.trace[i], "char " + std::to_string(Cp1252ToUnicode(static_cast<unsigned char>(b))) +
                                       " key " + std::to_string(b) + " injected");
  }
  EXPECT_EQ(HexBytes(d.app.Text().substr(0x5F, 3)), "DF E0 E1");
  // A character with a key of its own on the keyboard travels as that key, Shift and all.
  d.keyboard.trace.clear();
  d.keyboard.SendKeys(u"E");
  d.loop.DoEvents();
  EXPECT_THAT(d.keyboard.trace, ElementsAre("down 16 injected", "down 69 injected", "up 69 injected", "up 16 injected"));
}

TEST(LegacyBytes, AHookTrapsTheByteByItsKeyUnlessTheKeyIsWithheld) {
  Desktop d;
  const std::array<int32_t, 3> keys = {220, 223, 128};
  WinHook hook(d.keyboard, keys);
  hook.HookState(2);
  std::vector<int32_t> seen;
  hook.KeyDownHookLL = [&](KeyDownHookArgs& a) {
    seen.push_back(a.KeyCode);
    a.discard = true;
  };
  d.keyboard.SendKeys(Byte(0xDC) + Byte(0xDF) + Byte(0x80) + u"\\");
  d.loop.DoEvents();
  EXPECT_THAT(seen, ElementsAre(220, 223, 128, 220));  // the byte 0xDC shares the backslash key
  EXPECT_EQ(d.app.Text(), u"");
  // Withheld around the output, as the legacy engine does, the byte reaches the window.
  hook.ReleaseKey(220);
  d.keyboard.SendKeys(Byte(0xDC));
  d.loop.DoEvents();
  hook.TrapKey(220);
  EXPECT_EQ(d.app.Text(), u"Ü");
  EXPECT_EQ(HexBytes(d.app.Text()), "DC");
}

TEST(LegacyBytes, ModifierAndLockBytesNeverPressTheModifierOrToggleTheLock) {
  Desktop d;
  const std::array<int32_t, 8> keys = {144, 145, 160, 161, 162, 163, 164, 165};
  WinHook hook(d.keyboard, keys);
  hook.HookState(2);
  std::vector<int32_t> seen;
  hook.KeyDownHookLL = [&](KeyDownHookArgs& a) { seen.push_back(a.KeyCode); };
  std::u16string bytes;
  for (unsigned char b : {0x90, 0x91, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5}) bytes += Byte(b);
  d.keyboard.SendKeys(bytes + u"a");
  d.loop.DoEvents();
  EXPECT_EQ(d.app.Text(), bytes + u"a");  // the a after them is not shifted, ctrl'd or alt'd
  EXPECT_EQ(HexBytes(d.app.Text()), "90 91 A0 A1 A2 A3 A4 A5 61");
  EXPECT_TRUE(d.app.Commands().empty());
  for (uint16_t k : {16, 17, 18, 144, 145, 160, 161, 162, 163, 164, 165}) {
    EXPECT_EQ(d.keyboard.GetKeyState(k), 0) << k;
  }
  EXPECT_THAT(seen, ElementsAre(144, 145));  // lock keys are keys; modifiers are never offered
}

TEST(LegacyBytes, CharactersLeaveAHeldModifierAsItIs) {
  Desktop d;
  const std::array<int32_t, 1> keys = {223 + HookShiftFlag};
  WinHook hook(d.keyboard, keys);
  hook.HookState(2);
  int seen = 0;
  hook.KeyDownHookLL = [&](KeyDownHookArgs& a) {
    ++seen;
    EXPECT_EQ(a.shiftstate, 1);
  };
  d.keyboard.UserKeyDown(vk::Shift);
  d.keyboard.SendKeys(Byte(0xDF) + Byte(0xA0));
  d.keyboard.SendUnicode(u'ሰ');
  d.loop.DoEvents();
  EXPECT_TRUE(d.keyboard.IsDown(vk::Shift));
  d.keyboard.UserKeyUp(vk::Shift);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(d.app.Text(), u"ß\u00A0ሰ");
}

TEST(UnicodeInput, TravelsThePacketKeyAndIsAnnouncedBeforeItArrives) {
  Desktop d;
  const std::array<int32_t, 1> keys = {vk::Packet};
  WinHook hook(d.keyboard, keys);
  hook.HookState(2);
  std::vector<int32_t> trapped;
  hook.KeyDownHookLL = [&](KeyDownHookArgs& a) { trapped.push_back(a.KeyCode); };
  std::vector<uint16_t> passed;
  hook.KeyPassed = [&](const PassedKey& k) {
    passed.push_back(k.vk);
    d.keyboard.SendUnicode(u'[');  // typed in answer: arrives first
  };
  d.keyboard.UserType(u"é😀");
  EXPECT_THAT(trapped, ElementsAre(vk::Packet, vk::Packet, vk::Packet, vk::Packet, vk::Packet, vk::Packet));
  EXPECT_THAT(passed, ElementsAre(vk::Packet, vk::Packet, vk::Packet));
  EXPECT_EQ(d.app.Text(), u"[é[\xD83D[\xDE00");
  // The user's é is Unicode input, even though Windows-1252 has a byte for it.
  d.app.SetText(u"");
  d.keyboard.traceEnabled = true;
  hook.KeyPassed = nullptr;
  d.keyboard.UserType(u"é");
  EXPECT_THAT(d.keyboard.trace, ElementsAre("char 233"));
}

}  // namespace
}  // namespace zk::platform
