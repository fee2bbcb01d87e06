// The keypad's characters, and the modifiers a user's key carries to the focused window when
// a hook control's owner types something in answer before it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/desktop.h"
#include "platform/keys.h"

namespace zk::platform {
namespace {

TEST(Keypad, KeysTypeTheirCharacters) {
  const std::vector<std::pair<uint16_t, char16_t>> cases = {
      {96, u'0'}, {101, u'5'}, {105, u'9'}, {106, u'*'}, {107, u'+'}, {109, u'-'}, {110, u'.'}, {111, u'/'}};
  for (const auto& [key, ch] : cases) {
    EXPECT_EQ(CharForKey(key, false, false), ch) << key;
    Desktop d;
    d.keyboard.KeybdEvent(key, 0, KEYEVENTF_EXTENDEDKEY);
    d.keyboard.KeybdEvent(key, 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
    d.loop.DoEvents();
    EXPECT_EQ(d.app.Text(), std::u16string(1, ch)) << key;
  }
  // The separator key (108) has no character on this layout.
  EXPECT_FALSE(CharForKey(108, false, false).has_value());
}

// The owner of a control answers a passing Ctrl+E with a bare Ctrl tap, which releases Ctrl
// before the user's key arrives; the key still reaches the window as Ctrl+E.
TEST(KeyboardBus, UsersKeyKeepsTheModifiersItWasPressedWith) {
  Desktop d;
  const int32_t trapped[] = {'E' + HookCtrlFlag};
  WinHook hook(d.keyboard, trapped);
  hook.HookState(2);
  hook.KeyEvent = [](int32_t&, int16_t, bool&) {};
  hook.KeyPassed = [&](const PassedKey&) { d.keyboard.SendKeys(u"^"); };
  d.keyboard.UserType(u"^e");
  EXPECT_EQ(d.app.Text(), u"");
  const auto& commands = d.app.Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "^E"), commands.end());
  // Shift released the same way still leaves the key its capital.
  Desktop d2;
  const int32_t trapped2[] = {'E' + HookShiftFlag};
  WinHook hook2(d2.keyboard, trapped2);
  hook2.HookState(2);
  hook2.KeyEvent = [](int32_t&, int16_t, bool&) {};
  hook2.KeyPassed = [&](const PassedKey&) { d2.keyboard.KeybdEvent(16, 0, KEYEVENTF_KEYUP); };
  d2.keyboard.UserType(u"E");
  EXPECT_EQ(d2.app.Text(), u"E");
}

}  // namespace
}  // namespace zk::platform
