/*
 * Drives the whole program's start-up on one simulated machine (registry, tray, popup menus,
 * message boxes, keyboard, shell) and checks what a user would see and what ends up stored.
 * ProgramTest keeps a list of runs, each an App plus its ZK2009, so a second copy can start beside
 * the first; Start marks every run after the first as a previous instance and swallows the
 * ProgramEnd that Main may throw, and Stop, also called by TearDown, closes the runs not yet
 * ended. Snapshot and Take capture the toolbar, tray and hook state, so that each way of switching
 * a mode can be compared field by field. The last tests exercise ShellRun's command splitting and
 * fallback, and the redraw lock, without a program.
 */
#include "shell/zk2009.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <list>

#include "base/error.h"
#include "base/text.h"
#include "shell/frm_options.h"
#include "shell/frm_splash.h"
#include "shell/frm_zk.h"
#include "shell/frm_zku.h"

namespace zk::shell {
namespace {

using namespace zk::platform;

// The install folder every run gets as App.Path; it contains a blank, so the tests see whether
// started paths and directories survive it.
constexpr char16_t kFolder[] = u"C:\\Program Files\\Zanvik";

// A REG_SZ value whose data carries the terminating NUL, as the registry stores strings; Sz("0")
// holds the two bytes '0' and '\0', and Get strips the last byte again.
RegValue Sz(const std::string& text) { return {REG_SZ, text + std::string(1, '\0')}; }

// One machine; programs start on it through their own start-up, as a user starts them.
class ProgramTest : public ::testing::Test {
 protected:
  // One started copy; runs_ is a std::list, so the reference Start returns stays valid while later
  // runs are added, until Stop clears the list.
  struct Run {
    App app;
    std::unique_ptr<ZK2009> program;
  };

  // The run is added before Main, so code posted to run during start-up can already reach it
  // through runs_.front(); a refused copy ends inside Main with ProgramEnd, which is swallowed so
  // the test can inspect it.
  ZK2009& Start() {
    auto& run = runs_.emplace_back();
    run.app.Path = kFolder;
    // The size already counts this run, so the first run sees 1 and is not a previous instance;
    // after Stop empties the list the next start is a first one again.
    run.app.PrevInstance = runs_.size() > 1;
    run.program = std::make_unique<ZK2009>(m.Seams(), run.app);
    try {
      run.program->Main();
    } catch (const ProgramEnd&) {
    }
    return *run.program;
  }
  // The session ends: every program still running closes.
  void Stop() {
    // Runs that ended on their own (refused, or exited by the user) are not closed a second time.
    for (auto& run : runs_) {
      if (!run.app.ended) run.program->Close();
    }
    runs_.clear();
  }
  void TearDown() override { Stop(); }
  void Set(const std::u16string& name, const std::string& text) { m.registry.Put(HKEY_CURRENT_USER, kSettingsKey, name, Sz(text)); }
  // Null when the value is absent; otherwise the data without its last byte, the NUL; empty data
  // gives "" rather than underflowing size() - 1.
  std::optional<std::string> Get(uint32_t root, const std::u16string& section, const std::u16string& name) {
    auto v = m.registry.Peek(root, section, name);
    if (!v) return std::nullopt;
    return v->data.substr(0, v->data.empty() ? 0 : v->data.size() - 1);
  }
  // Dereferences without a check, so only for runs whose Unicode toolbar exists.
  frmZKU& Toolbar(ZK2009& p) { return *p.UnicodeToolbar(); }

  Machine m;
  std::list<Run> runs_;
};

// What the user can see and what the engine works with.
struct Snapshot {
  // The defaulted == compares every field, so a difference in any one, such as a single extra
  // trapped key, makes two snapshots unequal.
  int32_t typingMode, layout, saved;
  bool tilde;
  std::vector<bool> buttons;  // cbGeez, cbLatin, cbPhonetic, cbType
  std::vector<bool> checks;   // tray items 1 to 6
  bool latinIcon;
  std::set<int32_t> trapped;
  int32_t hookState;
  bool operator==(const Snapshot&) const = default;
};

// Needs the Unicode toolbar and its tray form to exist; both are dereferenced unchecked.
Snapshot Take(ZK2009& p) {
  frmZKU& f = *p.UnicodeToolbar();
  // latinIcon is true when the tray's icon handle is the imgLatin picture, false for any other
  // icon.
  Snapshot s{p.state.CurrentTypingMode, p.state.CurrentKBType, p.state.SavedKBType, p.state.TildeMode(), {}, {},
             f.Tray()->IconHandle() == f.imgLatin().Picture, f.Engine().HookKbd5().Trapped(), f.Engine().HookKbd5().HookState()};
  for (auto* b : {&f.cbGeez(), &f.cbLatin(), &f.cbPhonetic(), &f.cbType()}) s.buttons.push_back(b->Visible);
  // Tray items are numbered from 1, so checks[0] is item 1 and checks[5] item 6, the toolbar's
  // show/hide check.
  for (int32_t i = 1; i <= 6; ++i) s.checks.push_back(f.Tray()->Checked(i));
  return s;
}

// On "10", only a stored Encoding of "1" picks the legacy toolbar; no value, "0" and unreadable
// text keep Unicode. The other versions listed get the legacy toolbar, even with "0" stored.
TEST_F(ProgramTest, TheEngineIsChosenByTheOsAndEncoding) {
  struct Case {
    const char* os;
    const char* encoding;  // nullptr: no value
    bool unicode;
  };
  const Case cases[] = {{"10", nullptr, true}, {"10", "0", true},    {"10", "1", false}, {"10", "abc", true},
                        {"XP", "2", false},    {"98", nullptr, false}, {"Me", "0", false}, {"95", "0", false}};
  for (const auto& c : cases) {
    Stop();
    Machine fresh;
    // Brings in the registry text of a newly built Machine before the case sets its own Encoding,
    // so each case starts from a fresh machine's contents.
    m.registry.ImportText(fresh.registry.ExportText(), "");
    m.os.Simulate(*FindWindowsVersion(c.os));
    if (c.encoding) Set(u"Encoding", c.encoding);
    ZK2009& p = Start();
    EXPECT_EQ(p.state.EncodingMode, c.unicode ? 0 : 1) << c.os << " " << (c.encoding ? c.encoding : "-");
    EXPECT_EQ(p.UnicodeToolbar() != nullptr && p.UnicodeToolbar()->Visible(), c.unicode) << c.os;
    EXPECT_EQ(p.LegacyToolbar() != nullptr && p.LegacyToolbar()->Visible(), !c.unicode) << c.os;
    // On both engines the splash waits exactly once and is unloaded when start-up is over.
    EXPECT_FALSE(p.Splash()->Loaded());
    EXPECT_EQ(p.Splash()->Waits(), 1);
  }
}

// The second run is a previous instance: one information box, that run ends without a toolbar, and
// the tray still holds the first run's single icon.
TEST_F(ProgramTest, ASecondCopyIsRefusedAndTheFirstGoesOn) {
  ZK2009& first = Start();
  ZK2009& second = Start();
  ASSERT_EQ(m.messageBoxes.shown.size(), 1u);
  EXPECT_EQ(m.messageBoxes.shown[0].prompt, u"Zanvik is already running.");
  EXPECT_EQ(m.messageBoxes.shown[0].buttons, vbInformation | vbOKOnly);
  EXPECT_TRUE(second.app.ended);
  EXPECT_EQ(second.UnicodeToolbar(), nullptr);
  EXPECT_EQ(m.notifyArea.Icons().size(), 1u);
  EXPECT_TRUE(first.UnicodeToolbar()->Visible());
  EXPECT_FALSE(first.app.ended);
}

// A stale ZKUnicode auto-start entry is removed, while an unrelated ZK2000 entry stays; the new
// entry quotes the path because of the blank in the folder.
TEST_F(ProgramTest, TheFirstStartRegistersAutoStartAndAppliesTheDefaults) {
  m.registry.Put(HKEY_LOCAL_MACHINE, kRunKey, u"ZKUnicode", Sz("C:\\old\\zku.exe"));
  m.registry.Put(HKEY_LOCAL_MACHINE, kRunKey, u"ZK2000", Sz("ab"));
  ZK2009& p = Start();
  EXPECT_TRUE(m.registry.KeyPresent(HKEY_CURRENT_USER, kSettingsKey));
  EXPECT_EQ(Get(HKEY_CURRENT_USER, kSettingsKey, u"FTime"), "0");
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, kRunKey, u"ZK2009"), "\"C:\\Program Files\\Zanvik\\ZK2009.EXE\"");
  EXPECT_FALSE(Get(HKEY_LOCAL_MACHINE, kRunKey, u"ZKUnicode"));
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, kRunKey, u"ZK2000"), "ab");
  frmZKU& f = Toolbar(p);
  EXPECT_EQ(p.state.CurrentTypingMode, 1);
  EXPECT_EQ(p.state.CurrentKBType, 4);
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(m.windows.IsTopmost(f.hWnd()));
  EXPECT_EQ(f.Left(), 0);
  EXPECT_EQ(f.Top(), 0);
  EXPECT_EQ(m.notifyArea.Icons().at(0).tip, "Zanvik 2009");
  // With the defaults (Latin typing, layout 4, toolbar shown) items 2, 3 and 6 are checked.
  EXPECT_EQ(Take(p).checks, (std::vector<bool>{false, true, true, false, false, true}));
  EXPECT_TRUE(Take(p).latinIcon);
  EXPECT_EQ(f.Engine().Output().ToolbarHwnd(), f.hWnd());
  EXPECT_EQ(f.Engine().HookKbd5().HookState(), 2);
  EXPECT_TRUE(f.InSysTray());
}

// FTime is written only together with the auto-start entry: when the machine-wide key is read-only
// neither is written, so the next start tries again and succeeds once access is back.
TEST_F(ProgramTest, WithoutAdministratorRightsAutoStartIsTriedAgainNextTime) {
  m.registry.SetAccess(HKEY_LOCAL_MACHINE, RootAccess::ReadOnly);
  Start();
  EXPECT_FALSE(Get(HKEY_LOCAL_MACHINE, kRunKey, u"ZK2009"));
  EXPECT_FALSE(Get(HKEY_CURRENT_USER, kSettingsKey, u"FTime"));
  Stop();
  m.registry.SetAccess(HKEY_LOCAL_MACHINE, RootAccess::ReadWrite);
  ZK2009& p = Start();
  EXPECT_TRUE(Get(HKEY_LOCAL_MACHINE, kRunKey, u"ZK2009"));
  EXPECT_EQ(Get(HKEY_CURRENT_USER, kSettingsKey, u"FTime"), "0");
  Stop();
  ZK2009& again = Start();
  EXPECT_TRUE(Toolbar(again).InSysTray());
  (void)p;
}

// Even when the user's settings cannot be read at all, the toolbar shows with Latin typing and
// layout 4.
TEST_F(ProgramTest, WithoutASettingsKeyTheDefaultsStillApply) {
  m.registry.SetAccess(HKEY_CURRENT_USER, RootAccess::Denied);
  ZK2009& p = Start();
  EXPECT_TRUE(Toolbar(p).Visible());  // not hidden for want of a "Toolbar" value
  EXPECT_EQ(p.state.CurrentTypingMode, 1);
  EXPECT_EQ(p.state.CurrentKBType, 4);
}

// Top and Left are stored in 15 units per pixel: maxTop is 1024 * 15 - 285 = 15075 and maxLeft
// 1280 * 15 - 1635 = 19200 - 1635 = 17565. Too large values are pulled back to these, negative
// ones to 0, and unreadable or empty text lands on the maximum, as the cases show.
TEST_F(ProgramTest, StoredSettingsApplyAndAPositionOffTheScreenIsBroughtBack) {
  struct Case {
    const char* top;
    const char* left;
    int32_t expectTop, expectLeft;
  };
  const int32_t maxTop = 1024 * 15 - 285, maxLeft = 1280 * 15 - 1635;
  const Case cases[] = {{"1200", "300", 1200, 300},
                        {"99999", "99999", maxTop, maxLeft},
                        {"-600", "-30", 0, 0},
                        {"abc", "", maxTop, maxLeft},
                        {"15330", "17700", maxTop, maxLeft}};
  for (const auto& c : cases) {
    Stop();
    Set(u"Top", c.top);
    Set(u"Left", c.left);
    frmZKU& f = Toolbar(Start());
    EXPECT_EQ(f.Top(), c.expectTop) << c.top;
    EXPECT_EQ(f.Left(), c.expectLeft) << c.left;
  }
  Stop();
  Set(u"TypingMode", "0");
  Set(u"KBType", "5");
  // Toolbar "0" starts hidden with item 6 unchecked, while the tray icon still appears; KBType 5
  // turns tilde mode on.
  Set(u"Toolbar", "0");
  ZK2009& p = Start();
  EXPECT_EQ(p.state.CurrentTypingMode, 0);
  EXPECT_EQ(p.state.CurrentKBType, 5);
  EXPECT_TRUE(p.state.TildeMode());
  EXPECT_FALSE(Toolbar(p).Visible());
  EXPECT_FALSE(Toolbar(p).Tray()->Checked(6));
  EXPECT_EQ(m.notifyArea.Icons().size(), 1u);
  // The tray's show/hide item brings it back, with its check mark.
  m.popupMenus.choices = {u"keyToolbar"};
  // Button 2 on the tray icon opens its popup menu, and the simulated menu picks the queued
  // choice.
  m.notifyArea.UserClick(0, 2);
  EXPECT_TRUE(Toolbar(p).Visible());
  EXPECT_TRUE(Toolbar(p).Tray()->Checked(6));
  // Minimising hides the toolbar and clears item 6, so the check always follows visibility.
  Toolbar(p).cbMin.UserClick();
  EXPECT_FALSE(Toolbar(p).Visible());
  EXPECT_FALSE(Toolbar(p).Tray()->Checked(6));
}

// Each way starts on a fresh run; the first way's snapshots become the reference, so every later
// way must produce exactly the same state, buttons, checks, icon and hook included.
TEST_F(ProgramTest, GeezAndLatinSwitchAlikeFromEveryPlace) {
  Set(u"TypingMode", "0");
  const std::vector<std::pair<const char*, std::function<void(ZK2009&, bool)>>> ways = {
      {"buttons", [](ZK2009& p, bool toLatin) { (toLatin ? p.UnicodeToolbar()->cbGeez() : p.UnicodeToolbar()->cbLatin()).UserClick(); }},
      {"tray items", [&](ZK2009&, bool toLatin) {
         m.popupMenus.choices = {toLatin ? u"keyLatin" : u"keyGeez"};
         m.notifyArea.UserClick(0, 2);
       }},
      {"tray click", [&](ZK2009&, bool) { m.notifyArea.UserClick(0, 1); }},
      {"Alt+9", [&](ZK2009&, bool) { m.desktop.keyboard.UserType(u"%9"); }},
  };
  std::optional<Snapshot> latin, geez;
  for (const auto& [name, toLatin] : ways) {
    Stop();
    ZK2009& p = Start();
    ASSERT_EQ(p.state.CurrentTypingMode, 0) << name;
    if (!geez) geez = Take(p);
    EXPECT_EQ(Take(p), *geez) << name;
    toLatin(p, true);
    EXPECT_EQ(p.state.CurrentTypingMode, 1) << name;
    if (!latin) latin = Take(p);
    EXPECT_EQ(Take(p), *latin) << name;
    toLatin(p, false);
    EXPECT_EQ(Take(p), *geez) << name << " back";
  }
  EXPECT_EQ(latin->checks, (std::vector<bool>{false, true, true, false, false, true}));
  EXPECT_EQ(latin->buttons, (std::vector<bool>{false, true, true, false}));
}

// Starts in Geez typing on layout 5; the way to the Typewriter saves 5, and going back must give
// the same state by every way.
TEST_F(ProgramTest, LayoutsSwitchAlikeFromEveryPlace) {
  Set(u"TypingMode", "0");
  Set(u"KBType", "5");
  const std::vector<std::pair<const char*, std::function<void(ZK2009&, bool)>>> ways = {
      {"buttons", [](ZK2009& p, bool toType) { (toType ? p.UnicodeToolbar()->cbPhonetic() : p.UnicodeToolbar()->cbType()).UserClick(); }},
      {"tray items", [&](ZK2009&, bool toType) {
         m.popupMenus.choices = {toType ? u"keyType" : u"keyPhonetic"};
         m.notifyArea.UserClick(0, 2);
       }},
      {"Alt+7", [&](ZK2009&, bool) { m.desktop.keyboard.UserType(u"%7"); }},
  };
  std::optional<Snapshot> type, phonetic, back;
  for (const auto& [name, go] : ways) {
    Stop();
    ZK2009& p = Start();
    if (!phonetic) phonetic = Take(p);
    EXPECT_EQ(Take(p), *phonetic) << name;
    go(p, true);
    if (!type) type = Take(p);
    EXPECT_EQ(Take(p), *type) << name;
    go(p, false);
    // Back on the phonetic layout; the Typewriter's quote key stays trapped, whichever way.
    if (!back) back = Take(p);
    EXPECT_EQ(Take(p), *back) << name << " back";
  }
  // The Typewriter is layout 3 and leaves tilde mode off; the layout it came from, 5, is kept as
  // the saved one.
  EXPECT_EQ(type->layout, 3);
  EXPECT_EQ(type->saved, 5);
  EXPECT_FALSE(type->tilde);
  EXPECT_EQ(type->checks, (std::vector<bool>{true, false, false, true, false, true}));
  EXPECT_EQ(type->buttons, (std::vector<bool>{true, false, false, true}));
  EXPECT_TRUE(phonetic->tilde);
  EXPECT_NE(type->trapped, phonetic->trapped);
  // Once key 222 is erased from the trapped set the snapshot after returning equals the phonetic
  // start, so that key is the only lasting difference.
  Snapshot b = *back;
  b.trapped.erase(222);
  EXPECT_EQ(b, *phonetic);
}

// Choosing the Typewriter while already on it must not overwrite the saved layout with 3; from
// layout 4 the way back still reaches 4.
TEST_F(ProgramTest, TheTypewriterChosenTwiceStillReturnsToThePhoneticLayout) {
  Set(u"TypingMode", "0");
  ZK2009& p = Start();
  for (int i = 0; i < 2; ++i) {
    m.popupMenus.choices = {u"keyType"};
    m.notifyArea.UserClick(0, 2);
  }
  EXPECT_EQ(p.state.CurrentKBType, 3);
  m.popupMenus.choices = {u"keyPhonetic"};
  m.notifyArea.UserClick(0, 2);
  EXPECT_EQ(p.state.CurrentKBType, 4);
}

// When the stored layout is already the Typewriter there is no earlier layout, so the saved one is
// 0 and the Typewriter button goes to layout 0.
TEST_F(ProgramTest, StartingOnTheTypewriterReturnsToAgafari) {
  Set(u"KBType", "3");
  ZK2009& p = Start();
  EXPECT_EQ(p.state.SavedKBType, 0);
  Toolbar(p).cbType().UserClick();
  EXPECT_EQ(p.state.CurrentKBType, 0);
}

// A stored typing mode other than 0 and 1 is Geez typing, as the engine reads it: the toolbar
// shows Geez and Alt+9 switches to Latin.
TEST_F(ProgramTest, AnOddStoredTypingModeIsGeez) {
  // Both a value above 1 and a negative value are read as Geez.
  for (const char* stored : {"7", "-1"}) {
    Stop();
    Set(u"TypingMode", stored);
    ZK2009& p = Start();
    EXPECT_EQ(p.state.CurrentTypingMode, engine::TypingGeez) << stored;
    EXPECT_FALSE(Take(p).latinIcon) << stored;
    EXPECT_EQ(Take(p).buttons, (std::vector<bool>{true, false, true, false})) << stored;
    m.desktop.keyboard.UserType(u"%9");
    EXPECT_EQ(p.state.CurrentTypingMode, engine::TypingLatin) << stored;
    EXPECT_TRUE(Take(p).latinIcon) << stored;
  }
}

// Without the tray menu the tray checks fail, but the buttons and the tray icon still follow
// the modes, from the start on.
TEST_F(ProgramTest, WithoutTheTrayMenuTheButtonsStillFollowTheModes) {
  m.popupMenus.installed = false;
  ZK2009& p = Start();
  frmZKU& f = Toolbar(p);
  auto buttons = [&] {
    return std::vector<bool>{f.cbGeez().Visible, f.cbLatin().Visible, f.cbPhonetic().Visible, f.cbType().Visible};
  };
  // Latin is the default typing mode, so cbLatin and cbPhonetic are the visible buttons.
  EXPECT_EQ(p.state.CurrentTypingMode, engine::TypingLatin);
  EXPECT_EQ(buttons(), (std::vector<bool>{false, true, true, false}));
  f.cbLatin().UserClick();
  EXPECT_EQ(buttons(), (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(f.Tray()->IconHandle(), f.imgGeez().Picture);
  f.cbPhonetic().UserClick();
  EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(p.state.CurrentKBType, engine::LayoutTypewriter);
}

TEST_F(ProgramTest, KeysTypedThroughTheHookReachTheApplication) {
  Set(u"TypingMode", "0");
  Start();
  // Keys are typed 30 units apart, and the loop is advanced by as much so the hook's output
  // reaches the application before the text is read.
  m.desktop.keyboard.UserType(u"sla+m", 30);
  m.desktop.loop.Advance(30);
  EXPECT_EQ(m.desktop.app.Text(), u"ሰላም");
  // Alt+9 switches to Latin before "ok" and back after, so "ok" arrives untranslated between the
  // blanks.
  m.desktop.keyboard.UserType(u" %9ok%9 ", 30);
  m.desktop.loop.Advance(30);
  EXPECT_EQ(m.desktop.app.Text(), u"ሰላም ok ");
}

TEST_F(ProgramTest, ExitAsksAndSavesThePosition) {
  ZK2009& p = Start();
  frmZKU& f = Toolbar(p);
  // A drag of 40 by 20 pixels moves the toolbar to Left 600 and Top 300, that is 40 * 15 and 20 *
  // 15.
  m.windows.nextDragBy = Point{40, 20};
  f.cbResize.MouseDown(1);
  EXPECT_EQ(f.Left(), 600);
  EXPECT_EQ(f.Top(), 300);
  // Answering No keeps the program running and stores nothing; Yes ends it with ProgramEnd, stores
  // Top, Left and Path, and removes the tray icon.
  m.messageBoxes.answers = {vbNo};
  m.popupMenus.choices = {u"keyExit"};
  m.notifyArea.UserClick(0, 2);
  EXPECT_EQ(m.messageBoxes.shown.back().prompt, u"Are you sure to close Zanvik");
  EXPECT_EQ(m.messageBoxes.shown.back().buttons, vbQuestion | vbYesNo);
  EXPECT_FALSE(p.app.ended);
  EXPECT_FALSE(Get(HKEY_CURRENT_USER, kSettingsKey, u"Top"));
  m.messageBoxes.answers = {vbYes};
  m.popupMenus.choices = {u"keyExit"};
  EXPECT_THROW(m.notifyArea.UserClick(0, 2), ProgramEnd);
  EXPECT_TRUE(p.app.ended);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, kSettingsKey, u"Top"), "300");
  EXPECT_EQ(Get(HKEY_CURRENT_USER, kSettingsKey, u"Left"), "600");
  EXPECT_EQ(Get(HKEY_CURRENT_USER, kSettingsKey, u"Path"), "C:\\Program Files\\Zanvik");
  EXPECT_TRUE(m.notifyArea.Icons().empty());
}

// The first run uses its own Machine bound to the same file; its 10 by 10 pixel drag is stored as
// 150 and 150, and the second machine reads them back together with FTime.
TEST_F(ProgramTest, SettingsWrittenByOneRunAreReadByTheNext) {
  const auto file = std::filesystem::temp_directory_path() / ("zk-program-" + std::to_string(::getpid()) + ".reg");
  std::filesystem::remove(file);
  {
    Machine first;
    first.registry.BindFile(file);
    App app;
    app.Path = kFolder;
    ZK2009 p(first.Seams(), app);
    p.Main();
    first.windows.nextDragBy = Point{10, 10};
    p.UnicodeToolbar()->cbResize.MouseDown(1);
    p.Close();
  }
  m.registry.BindFile(file);
  ZK2009& p = Start();
  EXPECT_EQ(Toolbar(p).Left(), 150);
  EXPECT_EQ(Toolbar(p).Top(), 150);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, kSettingsKey, u"FTime"), "0");
  std::filesystem::remove(file);
}

// FileWrites counts writes to the bound file, so one increase means both changed options were
// written together.
TEST_F(ProgramTest, TheSettingsThatGoTogetherAreWrittenOnce) {
  const auto file = std::filesystem::temp_directory_path() / ("zk-program-writes-" + std::to_string(::getpid()) + ".reg");
  std::filesystem::remove(file);
  m.registry.BindFile(file);
  ZK2009& p = Start();
  frmZKU& f = Toolbar(p);
  // The options dialog: the program's settings in one write (the auto-start entry is the one
  // the start registered: nothing to write), although two of them change.
  ASSERT_FALSE(Get(HKEY_CURRENT_USER, kSettingsKey, u"TypingMode"));
  uint64_t before = m.registry.FileWrites();
  // Runs when the options dialog is shown modally: it unticks the toolbar box, picks typing mode 1
  // and confirms.
  p.forms.modalUser = [&](Form& form) {
    auto& o = dynamic_cast<frmOptions&>(form);
    o.chkToolbar.UserClick();
    o.OpMode(1).UserClick();
    o.cmdOK.UserClick();
  };
  m.popupMenus.choices = {u"keyOptions"};
  m.notifyArea.UserClick(0, 2);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, kSettingsKey, u"Toolbar"), "0");
  EXPECT_EQ(Get(HKEY_CURRENT_USER, kSettingsKey, u"TypingMode"), "1");
  EXPECT_EQ(m.registry.FileWrites(), before + 1);
  // The toolbar's place at its close.
  m.windows.nextDragBy = Point{40, 20};
  f.cbResize.MouseDown(1);
  before = m.registry.FileWrites();
  p.Close();
  EXPECT_EQ(m.registry.FileWrites(), before + 1);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, kSettingsKey, u"Top"), "300");
  EXPECT_EQ(Get(HKEY_CURRENT_USER, kSettingsKey, u"Left"), "600");
  // The run was closed directly, so the list is cleared by hand and TearDown finds nothing to
  // close.
  runs_.clear();
  std::filesystem::remove(file);
}

TEST_F(ProgramTest, TheSplashWaitsOnlyOnce) {
  // While the splash waits, the user clicks elsewhere and then on the splash again.
  m.desktop.loop.Post([&] {
    // Posted before the start, so this runs while the splash waits; the splash is activated again
    // after focus went elsewhere, yet it waits no second time.
    runs_.front().program->forms.FocusElsewhere();
    runs_.front().program->Splash()->UserActivate();
  });
  ZK2009& p = Start();
  EXPECT_EQ(p.Splash()->Waits(), 1);
  EXPECT_EQ(m.notifyArea.Icons().size(), 1u);
}

TEST_F(ProgramTest, TheLauncherStartsTheProgramFolderFilesByTheirFullPath) {
  ZK2009& p = Start();
  Toolbar(p).cbKeyView.UserClick();
  m.popupMenus.choices = {u"keyHelp"};
  m.notifyArea.UserClick(0, 2);
  // The viewer is started as a program and the help file as a document, both from the program
  // folder.
  ASSERT_EQ(m.shell.started.size(), 2u);
  EXPECT_EQ(m.shell.started[0].path, u"C:\\Program Files\\Zanvik\\zkview.exe");
  EXPECT_EQ(m.shell.started[0].directory, u"C:\\Program Files\\Zanvik");
  EXPECT_FALSE(m.shell.started[0].document);
  EXPECT_EQ(m.shell.started[1].path, u"C:\\Program Files\\Zanvik\\ZK2009Help.chm");
  EXPECT_TRUE(m.shell.started[1].document);
  // A missing viewer starts nothing else.
  m.shell.Remove(u"C:\\Program Files\\Zanvik\\zkview.exe");
  Toolbar(p).cbKeyView.UserClick();
  EXPECT_EQ(m.shell.started.size(), 2u);
  // With the viewer gone, the click still makes a third shell call but starts nothing.
  EXPECT_EQ(m.shell.calls.size(), 3u);
}

TEST(ShellRun, SplitsTheCommandAndFindsTheFolder) {
  struct Case {
    std::u16string command;
    std::optional<std::u16string> folder;
    std::u16string call;  // file|parameters|directory|show
  };
  // A quoted file keeps its blanks, and whatever follows the quote and one blank becomes the
  // parameters, inner blanks kept; without quotes the file ends at the first blank. The directory
  // is the file's folder, keeping the backslash after a drive ("C:\"), empty for a bare name and
  // the given folder when one is passed.
  const Case cases[] = {
      {u"\"C:\\Program Files\\Z\\x.exe\" /p  a", std::nullopt, u"C:\\Program Files\\Z\\x.exe|/p  a|C:\\Program Files\\Z|1"},
      {u"C:\\Tools\\x.exe -a", std::nullopt, u"C:\\Tools\\x.exe|-a|C:\\Tools|1"},
      {u"C:\\x.exe", std::nullopt, u"C:\\x.exe||C:\\|1"},
      {u"x.exe", std::nullopt, u"x.exe|||1"},
      {u"\"C:\\a b\\h.chm\"", u"C:\\a b", u"C:\\a b\\h.chm||C:\\a b|1"},
      {u"\"C:\\unclosed x.exe", std::nullopt, u"\"C:\\unclosed x.exe||\"C:\\|1"},
      {u"\\x.exe", std::nullopt, u"\\x.exe||\\|1"},
  };
  for (const auto& c : cases) {
    Shell shell;
    try {
      // The unclosed-quote case fails both starts and throws; the recorded call is still checked.
      mKeysU::ShellRun(shell, c.command, 1, c.folder);
    } catch (const ZkError&) {
      // Neither the shell nor the plain start found it (the unclosed quote).
    }
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0], c.call) << ToUtf8(c.command);
  }
}

// When the shell cannot start the file, the whole command line is started as a program; when
// there is none either, the caller gets an error.
TEST(ShellRun, ThePlainStartWhenTheShellFails) {
  {
    // A folder with a blank and no quotes: the shell gets "C:\\Program" and fails.
    Shell shell;
    // The shell's result is returned even though the plain start then succeeds; 32 or less means
    // the shell failed, as with ShellExecute.
    const intptr_t r = mKeysU::ShellRun(shell, u"C:\\Program Files\\Zanvik\\zkview.exe -k", 1);
    EXPECT_LE(r, 32);
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].path, u"C:\\Program Files\\Zanvik\\zkview.exe");
    EXPECT_EQ(shell.started[0].parameters, u"-k");
    EXPECT_FALSE(shell.started[0].document);
  }
  {
    // A missing program: the shell and the plain start fail; nothing is started.
    Shell shell;
    shell.Remove(u"C:\\Program Files\\Zanvik\\zkview.exe");
    try {
      // Without the program, both starts fail and the caller gets a ZkError with number 53.
      mKeysU::ShellRun(shell, u"\"C:\\Program Files\\Zanvik\\zkview.exe\"", 1);
      ADD_FAILURE() << "no error";
    } catch (const ZkError& e) {
      EXPECT_EQ(e.Number(), 53);
    }
    EXPECT_TRUE(shell.started.empty());
  }
  {
    // A document without an associated program is no program either.
    Shell shell;
    EXPECT_THROW(mKeysU::ShellRun(shell, u"C:\\notes.xyz", 1), ZkError);
  }
  {
    // A program by its name alone: the plain start finds it in the current directory.
    Shell shell;
    std::vector<std::u16string> told;
    shell.onStarted = [&](const Shell::Started& s) { told.push_back(s.path); };
    // The unclosed quote fails, and onStarted is never told of a start; the bare name then
    // resolves to the simulated current directory.
    EXPECT_THROW(mKeysU::ShellRun(shell, u"\"tool.exe", 1), ZkError);  // no closing quote
    EXPECT_TRUE(told.empty());
    mKeysU::ShellRun(shell, u"tool.exe", 1);
    EXPECT_EQ(told, std::vector<std::u16string>{u"C:\\Users\\User\\tool.exe"});
  }
}

// A flag of -1 locks and 0 unlocks; a second lock while one is held is ignored, and the release
// unlocks and then updates the window that was locked.
TEST(RedrawLock, LocksOneWindowAndRepaintsOnRelease) {
  WindowManager w;
  const HWND a = w.CreateWindow({}), b = w.CreateWindow({});
  mGeneral::LockRedraw(w, a, -1);
  EXPECT_EQ(w.LockedWindow(), a);
  mGeneral::LockRedraw(w, b, -1);  // one lock at a time
  EXPECT_EQ(w.LockedWindow(), a);
  mGeneral::LockRedraw(w, a, 0);
  EXPECT_EQ(w.LockedWindow(), 0);
  EXPECT_THAT(w.log, ::testing::ElementsAre("Lock 16", "Unlock", "Update 16"));
}

}  // namespace
}  // namespace zk::shell
