// The toolbar's procedures that nothing in the program calls yet, and the menu items that
// open the options dialog and the legacy toolbar.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "base/text.h"
#include "shell/frm_zku.h"
#include "shell/frm_options.h"
#include "shell/frm_zk.h"
#include "shell/zk2009.h"

namespace zk::shell {
namespace {

using namespace zk::platform;

class ToolbarProcedures : public ::testing::Test {
 protected:
  ToolbarProcedures() { app.Path = u"C:\\Program Files\\Zanvik"; }
  void TearDown() override {
    if (program && !app.ended) program->Close();
  }
  // Starts the program; the Unicode toolbar it shows, or null.
  frmZKU* Start(const char* layout = "4") {
    m.registry.Put(HKEY_CURRENT_USER, kSettingsKey, u"KBType", {REG_SZ, std::string(layout) + '\0'});
    program = std::make_unique<ZK2009>(m.Seams(), app);
    program->Main();
    return program->UnicodeToolbar();
  }
  // What the program says on standard error while `work` runs.
  static std::string Said(const std::function<void()>& work) {
    ::testing::internal::CaptureStderr();
    work();
    return ::testing::internal::GetCapturedStderr();
  }

  Machine m;
  App app;
  std::unique_ptr<ZK2009> program;
};

TEST_F(ToolbarProcedures, AboutAndConverterStartFromTheProgramFolder) {
  frmZKU& f = *Start();
  f.ShowAbout();
  f.ShowConverter();
  ASSERT_EQ(m.shell.started.size(), 2u);
  EXPECT_EQ(m.shell.started[0].path, u"C:\\Program Files\\Zanvik\\zkAbout.exe");
  EXPECT_EQ(m.shell.started[1].path, u"C:\\Program Files\\Zanvik\\zkConv.exe");
  for (const auto& s : m.shell.started) {
    EXPECT_EQ(s.directory, u"C:\\Program Files\\Zanvik");  // the blank in the folder splits nothing
    EXPECT_EQ(s.showCmd, 1);
    EXPECT_EQ(s.parameters, u"");
  }
  // A folder that already ends in a backslash gets no second one.
  app.Path = u"C:\\Zanvik\\";
  f.ShowAbout();
  EXPECT_EQ(m.shell.started.back().path, u"C:\\Zanvik\\zkAbout.exe");
}

TEST_F(ToolbarProcedures, NumLockIsSwitchedOnOnlyWhenOff) {
  for (const char* layout : {"4", "0"}) {  // Num Lock released by the hook, and trapped by it
    m.desktop.keyboard.SetToggled(vk::NumLock, false);
    frmZKU& f = *Start(layout);
    m.desktop.keyboard.traceEnabled = true;
    f.NumLockOn();
    m.desktop.loop.DoEvents();
    EXPECT_TRUE(m.desktop.keyboard.IsToggled(vk::NumLock)) << layout;
    EXPECT_EQ(m.desktop.keyboard.trace,
              (std::vector<std::string>{"down 144 injected", "up 144 injected"})) << layout;
    m.desktop.keyboard.trace.clear();
    f.NumLockOn();
    m.desktop.loop.DoEvents();
    EXPECT_TRUE(m.desktop.keyboard.IsToggled(vk::NumLock)) << layout;
    EXPECT_TRUE(m.desktop.keyboard.trace.empty()) << layout;
    EXPECT_EQ(m.desktop.app.Text(), u"") << layout;
    program->Close();
    program.reset();
  }
}

TEST_F(ToolbarProcedures, TheSecondTrayRemoverIsSafeWithoutATray) {
  frmZKU& f = *Start();
  ASSERT_EQ(m.notifyArea.Icons().size(), 1u);
  f.RemoveTrayIcon();
  EXPECT_TRUE(m.notifyArea.Icons().empty());
  EXPECT_EQ(f.Tray(), nullptr);
  f.RemoveTrayIcon();  // no tray form: nothing happens
  // The toolbar goes on without its tray; closing removes nothing more.
  f.cbGeez().UserClick();
  program->Close();
  EXPECT_TRUE(m.notifyArea.Icons().empty());
}

// The menu items and tray items that once led to parts not built yet now open them, and say
// nothing on standard error.
TEST_F(ToolbarProcedures, TheOptionsDialogAndTheLegacyToolbarOpenFromTheMenus) {
  frmZKU& f = *Start();
  EXPECT_EQ(Said([&] {
              f.FindMenuItem(u"mnuOptions")->Click();  // the dialog closes as no user acts on it
            }),
            "");
  ASSERT_NE(program->Options(), nullptr);
  EXPECT_FALSE(program->Options()->Loaded());
  m.popupMenus.choices = {u"keyOptions"};
  EXPECT_EQ(Said([&] { m.notifyArea.UserClick(0, 2); }), "");
  EXPECT_EQ(Said([&] { f.FindMenuItem(u"mnuNonUnicode")->Click(); }), "");
  ASSERT_NE(program->LegacyToolbar(), nullptr);
  EXPECT_TRUE(program->LegacyToolbar()->Visible());
  EXPECT_FALSE(f.Loaded());
}

TEST_F(ToolbarProcedures, TheStoredEncodingChoosesTheLegacyEngine) {
  m.registry.Put(HKEY_CURRENT_USER, u"Software\\VELKOR\\zk2009", u"Encoding", {REG_SZ, std::string("1\0", 2)});
  EXPECT_EQ(Said([&] { EXPECT_EQ(Start(), nullptr); }), "");
  ASSERT_NE(program->LegacyToolbar(), nullptr);
  EXPECT_TRUE(program->LegacyToolbar()->Visible());
}

}  // namespace
}  // namespace zk::shell
