// The toolbar's procedures that nothing in the program calls yet, and the notices of the
// parts that are not built yet.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/text.h"
#include "shell/frm_zku.h"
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

TEST_F(ToolbarProcedures, PartsNotBuiltYetSaySoWhereTheyAreReached) {
  frmZKU& f = *Start();
  struct Case {
    const char* what;
    std::function<void()> reach;
    std::string said;
  };
  const Case cases[] = {
      {"mnuOptions", [&] { f.FindMenuItem(u"mnuOptions")->Click(); }, "zk2009: the options dialog is not built yet\n"},
      {"keyOptions",
       [&] {
         m.popupMenus.choices = {u"keyOptions"};
         m.notifyArea.UserClick(0, 2);
       },
       "zk2009: the options dialog is not built yet\n"},
      {"mnuHide", [&] { f.FindMenuItem(u"mnuHide")->Click(); }, ""},
      {"mnuNonUnicode", [&] { f.FindMenuItem(u"mnuNonUnicode")->Click(); },
       "zk2009: the legacy-font engine (frmZK, an empty window for now) is not built yet\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Said(c.reach), c.said) << c.what;
  EXPECT_TRUE(program->LegacyToolbar()->Visible());
}

TEST_F(ToolbarProcedures, TheStoredEncodingThatChoosesTheLegacyEngineSaysSo) {
  m.registry.Put(HKEY_CURRENT_USER, u"Software\\VELKOR\\zk2009", u"Encoding", {REG_SZ, std::string("1\0", 2)});
  EXPECT_EQ(Said([&] { EXPECT_EQ(Start(), nullptr); }),
            "zk2009: the legacy-font engine (frmZK, an empty window for now) is not built yet\n");
}

}  // namespace
}  // namespace zk::shell
