/*
 * Tests frmTray, the tray form that keeps one notification-area icon and a popup menu for an owner
 * window, against a simulated Machine. Initialise adds the icon with an 88-byte NOTIFYICONDATA
 * record and creates the menu owned by the owner; AddMenuItem fills the menu, which CheckMenu,
 * Checked, Default and ShowMenu then address by index, key or numeric text. Tip and icon setters
 * send NIM_MODIFY only on a real change, shell callbacks become the SysTray mouse events, and
 * Unload deletes the icon.
 */
#include "shell/frm_tray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/error.h"
#include "platform/machine.h"
#include "base/text.h"

namespace zk::shell {
namespace {

using namespace zk::platform;
using ::testing::ElementsAre;

class TrayTest : public ::testing::Test {
 protected:
  // The file description becomes the first tooltip, and the owner starts visible, which
  // CheckMenu(6) reads.
  TrayTest() {
    app.FileDescription = u"Zanvik input method";
    owner.Show();
  }
  // Ten items, indices 1 to 10, with a separator "-" at index 5 whose key is empty; Initialise
  // runs first so the menu exists.
  void Fill() {
    tray.Initialise(owner.hWnd());
    for (const char16_t* key : {u"keyGeez", u"keyLatin", u"keyPhonetic", u"keyType", u"", u"keyToolbar",
                                u"keyOptions", u"keyHelp", u"keyLayout", u"keyExit"}) {
      tray.AddMenuItem(key[0] ? std::u16string(key) + u" caption" : u"-", key, false, 0, 0, -1, false, true);
    }
  }
  // Marks of items 1 to 6: the two radio pairs, the separator and the toolbar item.
  std::vector<bool> Checks() const {
    std::vector<bool> out;
    for (int32_t i = 1; i <= 6; ++i) out.push_back(tray.Checked(i));
    return out;
  }

  Machine m;
  App app;
  Forms forms{m.windows, m.messageBoxes, app};
  Form owner{forms, u"frmZKU", 1635, 285};
  frmTray tray{forms, m.notifyArea, m.popupMenus};
};

TEST_F(TrayTest, TheIconIsAddedWithAn88ByteRecord) {
  Fill();
  ASSERT_EQ(m.notifyArea.calls.size(), 1u);
  const auto& call = m.notifyArea.calls[0];
  EXPECT_EQ(call.message, NIM_ADD);
  // Six four-byte fields and a 64-byte tip make 88 bytes: size at 0, window at 4, flags at 12,
  // callback message at 16, icon at 20 and the tip from 24. Flags 7 combine NIF_MESSAGE, NIF_ICON
  // and NIF_TIP, and the callback message is 512, WM_MOUSEMOVE.
  EXPECT_EQ(call.data.size(), 88u);
  EXPECT_EQ(ReadDword(call.data, 0), 88u);
  EXPECT_EQ(ReadDword(call.data, 4), static_cast<uint32_t>(tray.hWnd()));
  EXPECT_EQ(ReadDword(call.data, 12), 7u);
  EXPECT_EQ(ReadDword(call.data, 16), 512u);
  EXPECT_EQ(ReadDword(call.data, 20), ReadDword(call.data, 8));  // the form's own icon at first
  EXPECT_EQ(tray.ToolTip(), u"Zanvik input method");
  ASSERT_EQ(m.notifyArea.Icons().size(), 1u);
  EXPECT_EQ(m.notifyArea.Icons()[0].tip, "Zanvik input method");
  EXPECT_EQ(m.popupMenus.Menus().at(0)->Owner(), owner.hWnd());
  EXPECT_TRUE(m.popupMenus.Menus().at(0)->Setup());
}

TEST_F(TrayTest, TipAndIconChangesReachTheShellOnlyWhenTheyChange) {
  Fill();
  const std::u16string longTip(70, u'x');
  // 70 characters do not fit the 64-byte tip: 63 are kept, byte 24 + 63 holds the terminating NUL,
  // and the modify carries only flag 4, NIF_TIP.
  tray.ToolTip(longTip);
  ASSERT_EQ(m.notifyArea.calls.size(), 2u);
  EXPECT_EQ(m.notifyArea.calls[1].message, NIM_MODIFY);
  EXPECT_EQ(ReadDword(m.notifyArea.calls[1].data, 12), 4u);
  EXPECT_EQ(m.notifyArea.calls[1].data[24 + 63], 0);
  EXPECT_EQ(tray.ToolTip(), std::u16string(63, u'x'));
  EXPECT_EQ(m.notifyArea.Icons()[0].tip, std::string(63, 'x'));
  // Neither the same long tip again nor its 63-character cut sends anything, since the comparison
  // is made after cutting.
  tray.ToolTip(longTip);
  tray.ToolTip(std::u16string(63, u'x'));
  EXPECT_EQ(m.notifyArea.calls.size(), 2u);

  tray.IconHandle(0x777);
  ASSERT_EQ(m.notifyArea.calls.size(), 3u);
  // An icon change carries only flag 2, NIF_ICON.
  EXPECT_EQ(ReadDword(m.notifyArea.calls[2].data, 12), 2u);
  EXPECT_EQ(m.notifyArea.Icons()[0].icon, 0x777);
  tray.IconHandle(0x777);
  EXPECT_EQ(m.notifyArea.calls.size(), 3u);

  tray.Unload();
  EXPECT_EQ(m.notifyArea.calls.back().message, NIM_DELETE);
  EXPECT_TRUE(m.notifyArea.Icons().empty());
}

TEST_F(TrayTest, CallbacksAreDecodedIntoMouseEvents) {
  Fill();
  std::vector<std::string> events;
  tray.SysTrayMouseDown = [&](int32_t b) { events.push_back("down " + std::to_string(b)); };
  tray.SysTrayMouseUp = [&](int32_t b) { events.push_back("up " + std::to_string(b)); };
  tray.SysTrayDoubleClick = [&](int32_t b) { events.push_back("double " + std::to_string(b)); };
  tray.SysTrayMouseMove = [&] { events.push_back("move"); };
  // The codes run from WM_MOUSEMOVE to WM_MBUTTONUP; left-button messages report button 1,
  // right-button ones button 2, and the two middle-button codes, 519 and 520, raise no event.
  for (uint32_t code : {512u, 513u, 514u, 515u, 516u, 517u, 518u, 519u, 520u}) m.notifyArea.UserMouse(0, code);
  EXPECT_THAT(events, ElementsAre("move", "down 1", "up 1", "double 1", "down 2", "up 2", "double 2"));
}

TEST_F(TrayTest, RadioPairsAndTheShowHideItem) {
  Fill();
  // Items 1 and 2 form one radio pair and 3 and 4 another; checking one clears only its partner.
  tray.CheckMenu(1);
  tray.CheckMenu(3);
  EXPECT_EQ(Checks(), (std::vector<bool>{true, false, true, false, false, false}));
  tray.CheckMenu(4);
  // Item 7 lies outside the six read here and 5 is the separator, so neither call changes these
  // marks.
  tray.CheckMenu(7);
  tray.CheckMenu(5);
  EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false, true, false, false}));
  // Choosing an item in the menu runs the same rule.
  m.popupMenus.choices = {u"keyLatin"};
  tray.ShowMenu();
  EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false, true, false, false}));
  // The show/hide item follows the toolbar's visibility, the separator never carries a mark.
  tray.CheckMenu(6);
  EXPECT_TRUE(tray.Checked(u"keyToolbar"));
  owner.Hide();
  tray.CheckMenu(6);
  EXPECT_FALSE(tray.Checked(6));
  EXPECT_FALSE(tray.Checked(5));
}

TEST_F(TrayTest, ItemsByIndexNumericTextOrKey) {
  Fill();
  tray.Checked(u"keyToolbar", true);
  EXPECT_TRUE(tray.Checked(6));
  // A text that is a number addresses the item by its index.
  EXPECT_TRUE(tray.Checked(u"6"));
  tray.Checked(u"6", false);
  EXPECT_FALSE(tray.Checked(u"keyToolbar"));
  // The let ignores what it cannot address; the get raises error 9.
  tray.Checked(u"nosuch", true);
  tray.Checked(11, true);
  // Unknown keys, indices outside 1 to 10 and a key in other case all raise error 9 on the get.
  for (const MenuKey& bad : {MenuKey(u"nosuch"), MenuKey(0), MenuKey(11), MenuKey(u"KEYTOOLBAR")}) {
    try {
      (void)tray.Checked(bad);
      ADD_FAILURE();
    } catch (const ZkError& e) {
      EXPECT_EQ(e.Number(), 9);
    }
  }
  // No item is the default until one is set.
  EXPECT_TRUE(tray.Default(1) == false);
  tray.Default(u"keyGeez", true);
  EXPECT_TRUE(tray.Default(1));
}

TEST_F(TrayTest, TheMenuPopsUpAtTheCursorAndReportsTheChoice) {
  Fill();
  std::vector<std::pair<int32_t, std::u16string>> clicks;
  tray.MenuClick = [&](int32_t i, const std::u16string& k) { clicks.emplace_back(i, k); };
  m.windows.cursor = {100, 200};
  // One choice per ShowMenu: an empty choice dismisses the menu, and choosing the separator by its
  // index gives no MenuClick.
  m.popupMenus.choices = {u"", u"keyExit", u"5"};
  tray.ShowMenu();  // dismissed
  tray.ShowMenu();
  tray.ShowMenu();  // the separator cannot be chosen
  ASSERT_EQ(clicks.size(), 1u);
  // MenuClick reports the 1-based index together with the key.
  EXPECT_EQ(clicks[0], (std::pair<int32_t, std::u16string>{10, u"keyExit"}));
  ASSERT_EQ(m.popupMenus.shown.size(), 3u);
  EXPECT_EQ(m.popupMenus.shown[0].at.x, 100);
  EXPECT_EQ(m.popupMenus.shown[0].at.y, 200);
  EXPECT_EQ(m.popupMenus.shown[0].items[0].drawnLeft, 1);  // drawn one pixel further right
  // Showing the menu brings the tray window to the foreground.
  EXPECT_EQ(m.windows.ForegroundWindow(), tray.hWnd());
  EXPECT_TRUE(m.popupMenus.Menus().at(0)->HighColor());
}

TEST_F(TrayTest, WithoutTheMenuLibraryTheIconStillWorks) {
  // With no menu library Initialise still adds the icon before raising error 429; afterwards the
  // tip still works, but every menu call raises except the Checked let.
  m.popupMenus.installed = false;
  try {
    tray.Initialise(owner.hWnd());
    ADD_FAILURE();
  } catch (const ZkError& e) {
    EXPECT_EQ(e.Number(), 429);
  }
  EXPECT_EQ(m.notifyArea.Icons().size(), 1u);
  tray.ToolTip(u"Zanvik 2009");
  EXPECT_EQ(m.notifyArea.Icons()[0].tip, "Zanvik 2009");
  EXPECT_THROW(tray.AddMenuItem(u"x", u"k", false, 0, 0, -1, false, true), ZkError);
  EXPECT_THROW(tray.ShowMenu(), ZkError);
  EXPECT_THROW(tray.CheckMenu(1), ZkError);
  tray.Checked(1, true);  // ignored
}

}  // namespace
}  // namespace zk::shell
