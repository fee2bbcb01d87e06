// The accessories as the toolbars open them: the calendar and the notes from the Unicode
// toolbar's popup menu, the notepad typed into through the keyboard and the engine.
#include <gtest/gtest.h>

#include "accessories/f_notes.h"
#include "accessories/frm_calan.h"
#include "accessories/frm_zk_editor.h"
#include "base/text.h"
#include "shell/frm_zku.h"
#include "shell/zk2009.h"

namespace zk::shell {
namespace {

using namespace zk::platform;

class AccessoriesTest : public ::testing::Test {
 protected:
  // Each Start builds a new App and program on the same Machine, so within one test the registry
  // and the clock carry over from one start to the next.
  ZK2009& Start() {
    app = std::make_unique<App>();
    app->Path = u"C:\\Program Files\\Zanvik";
    program = std::make_unique<ZK2009>(m.Seams(), *app);
    program->Main();
    return *program;
  }
  void Stop() {
    program->Close();
    program.reset();
  }
  std::optional<std::string> Editor(const std::u16string& name) {
    auto v = m.registry.Peek(HKEY_CURRENT_USER, accessories::kEditorSettingsKey, name);
    if (!v) return std::nullopt;
    // String data ends in a NUL, which is dropped here; empty data gives "".
    return v->data.substr(0, v->data.empty() ? 0 : v->data.size() - 1);
  }
  void TearDown() override {
    // A test that already stopped the program leaves nothing to close.
    if (program) Stop();
  }
  Machine m;
  std::unique_ptr<App> app;
  std::unique_ptr<ZK2009> program;
};

TEST_F(AccessoriesTest, TheMenuOpensTheCalendarModallyOnToday) {
  m.clock.Set(CivilDate{2007, 9, 12});
  ZK2009& p = Start();
  std::string shown;
  // modalUser runs for each form shown modally while it is open; here it records the calendar's
  // month and year and then clicks month-up.
  p.forms.modalUser = [&](Form& f) {
    if (f.Name() != u"frmCalan") return;
    auto& calan = static_cast<accessories::frmCalan&>(f);
    shown = std::to_string(calan.ShownMonth()) + "/" + std::to_string(calan.ShownYear());
    // The calendar must be topmost while shown.
    EXPECT_TRUE(m.windows.IsTopmost(f.hWnd()));
    calan.Monthup.UserClick();
  };
  p.UnicodeToolbar()->FindMenuItem(u"mnuCalan")->Click();
  // The month and year as the calendar opened, read before the month-up click.
  EXPECT_EQ(shown, "1/2000");
  // Closed with its close box; opened again it shows today's month afresh.
  p.forms.modalUser = [&](Form& f) {
    shown = std::to_string(static_cast<accessories::frmCalan&>(f).ShownMonth());
  };
  p.UnicodeToolbar()->FindMenuItem(u"mnuCalan")->Click();
  // Still month 1: the earlier month-up click is not carried into the new opening.
  EXPECT_EQ(shown, "1");
}

TEST_F(AccessoriesTest, TheMenuOpensTheNotes) {
  ZK2009& p = Start();
  std::u16string text;
  p.forms.modalUser = [&](Form& f) {
    if (f.Name() == u"fNotes") text = static_cast<accessories::fNotes&>(f).lblNotes.Caption;
  };
  p.UnicodeToolbar()->FindMenuItem(u"mnuNotes")->Click();
  // Only the caption's first 22 characters are checked.
  EXPECT_EQ(ToUtf8(text).substr(0, 22), "This version of Zanvik");
}

TEST_F(AccessoriesTest, NotepadTypesEthiopicAndKeepsItsPlacement) {
  // The keyboard type and typing mode are put before Start, so the program reads them as it
  // starts.
  m.registry.Put(HKEY_CURRENT_USER, kSettingsKey, u"KBType", {REG_SZ, std::string("4") + '\0'});
  m.registry.Put(HKEY_CURRENT_USER, kSettingsKey, u"TypingMode", {REG_SZ, std::string("0") + '\0'});
  ZK2009& p = Start();
  p.ToggleEditor();
  accessories::frmZKEditor& ed = *p.Editor();
  ASSERT_TRUE(ed.Visible());
  // Showing the notepad gives it the focus.
  EXPECT_EQ(&m.desktop.focus.Focused(), static_cast<IFocusWindow*>(&ed));
  m.desktop.keyboard.UserType(u"sla+m");
  EXPECT_EQ(ToUtf8(ed.txtNote.Text()), "ሰላም");
  // The other application got none of the typed keys.
  EXPECT_EQ(m.desktop.app.Text(), u"");
  // Hidden from its button: the placement is saved, the text kept, the keys go elsewhere.
  ed.Width(4200);
  ed.Height(2100);
  // Hiding through cbHide saves Width and Height under the editor's key.
  ed.cbHide.UserClick();
  EXPECT_EQ(Editor(u"Width"), "4200");
  EXPECT_EQ(Editor(u"Height"), "2100");
  m.desktop.keyboard.UserType(u"b");
  // With the notepad hidden, typing reaches the other application.
  EXPECT_EQ(ToUtf8(m.desktop.app.Text()), "በ");
  p.ToggleEditor();
  EXPECT_EQ(ToUtf8(ed.txtNote.Text()), "ሰላም");
  ed.Top(300);
  Stop();  // the program closes with the notepad shown: the placement is saved
  EXPECT_EQ(Editor(u"Top"), "300");

  // A new program on the same machine reads the saved placement, but the note's text was not
  // saved.
  ZK2009& again = Start();
  again.ToggleEditor();
  EXPECT_EQ(again.Editor()->Width(), 4200);
  EXPECT_EQ(again.Editor()->Height(), 2100);
  EXPECT_EQ(again.Editor()->Top(), 300);
  EXPECT_EQ(again.Editor()->txtNote.Text(), u"");
}

TEST_F(AccessoriesTest, NotepadPlacementOffTheScreenOrNotANumber) {
  // Writes a REG_SZ value, with its NUL, under the editor's key before the program starts.
  auto put = [&](const char16_t* name, const std::string& v) {
    m.registry.Put(HKEY_CURRENT_USER, accessories::kEditorSettingsKey, name, {REG_SZ, v + '\0'});
  };
  put(u"Top", "-90000");
  put(u"Left", "999999");
  put(u"Width", "abc");
  put(u"Height", "1e400");
  ZK2009& p = Start();
  p.ToggleEditor();
  const accessories::frmZKEditor& ed = *p.Editor();
  // A width that is not a number and a height too large to parse fall back to 3195 and 1740.
  EXPECT_EQ(ed.Width(), 3195);
  EXPECT_EQ(ed.Height(), 1740);
  // A top far above the screen is clamped to 0.
  EXPECT_EQ(ed.Top(), 0);
  // A left far past the screen is moved so the form's right edge, at 15 units per screen pixel,
  // lands on the screen's right edge.
  EXPECT_EQ(ed.Left() + ed.Width(), m.windows.ScreenWidthPx() * 15);
}

}  // namespace
}  // namespace zk::shell
