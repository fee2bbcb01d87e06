// The legacy toolbar frmZK and the options dialog in the running program: the program starts
// as a user starts it, keys go through the hooks into the focused window, and the engines are
// switched from the popup menus, the tray and the options dialog.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <set>

#include "accessories/frm_zk_editor.h"
#include "platform/machine.h"
#include "base/text.h"
#include "shell/frm_options.h"
#include "shell/frm_zk.h"
#include "shell/frm_zku.h"
#include "shell/zk2009.h"

namespace zk::shell {
namespace {

using namespace zk::platform;

constexpr char16_t kFolder[] = u"C:\\Program Files\\Zanvik";

RegValue Sz(const std::string& text) { return {REG_SZ, text + std::string(1, '\0')}; }

class LegacyToolbarTest : public ::testing::Test {
 public:
  LegacyToolbarTest() { app.Path = kFolder; }
  void TearDown() override {
    if (program && !app.ended) program->Close();
  }

  ZK2009& Start() {
    if (program && !app.ended) program->Close();
    program = std::make_unique<ZK2009>(m->Seams(), app);
    try {
      program->Main();
    } catch (const ProgramEnd&) {
    }
    return *program;
  }
  // Starts the legacy engine with these stored settings.
  frmZK& StartLegacy(const std::string& kbType = "0", const std::string& typingMode = "0") {
    Set(u"Encoding", "1");
    Set(u"KBType", kbType);
    Set(u"TypingMode", typingMode);
    Start();
    return Legacy();
  }
  frmZK& Legacy() {
    EXPECT_NE(program->LegacyToolbar(), nullptr);
    return *program->LegacyToolbar();
  }
  frmZKU& Unicode() {
    EXPECT_NE(program->UnicodeToolbar(), nullptr);
    return *program->UnicodeToolbar();
  }

  void Set(const std::u16string& name, const std::string& text) { m->registry.Put(HKEY_CURRENT_USER, kSettingsKey, name, Sz(text)); }
  std::optional<std::string> Get(const std::u16string& name, uint32_t root = HKEY_CURRENT_USER,
                                 const std::u16string& section = kSettingsKey) {
    auto v = m->registry.Peek(root, section, name);
    if (!v) return std::nullopt;
    return v->data.substr(0, v->data.empty() ? 0 : v->data.size() - 1);
  }

  // Types keys as the user would; the focused window's text as bytes in hex.
  std::string Type(std::u16string_view keys) {
    m->desktop.keyboard.UserType(keys, 30);
    m->desktop.loop.Advance(30);
    return Bytes();
  }
  std::string Bytes() { return HexBytes(m->desktop.app.Text()); }
  void Tray(const std::u16string& key) {
    m->popupMenus.choices = {key};
    m->notifyArea.UserClick(0, 2);
    m->desktop.loop.DoEvents();
  }
  // Opens the options dialog from the running toolbar's tray menu; `user` acts on it.
  void Options(const std::function<void(frmOptions&)>& user) {
    program->forms.modalUser = [&](Form& f) { user(dynamic_cast<frmOptions&>(f)); };
    Tray(u"keyOptions");
    program->forms.modalUser = nullptr;
  }

  // A fresh machine for the next case of a table.
  void Reset() {
    if (program && !app.ended) program->Close();
    program.reset();
    m = std::make_unique<Machine>();
    app = App();
    app.Path = kFolder;
  }

  std::unique_ptr<Machine> m = std::make_unique<Machine>();
  App app;
  std::unique_ptr<ZK2009> program;
};

struct HookStates {
  int32_t kbd1, kbd2, kbd5;
  bool operator==(const HookStates&) const = default;
};
HookStates Hooks(frmZK& f) {
  auto& e = f.Engine();
  return {e.HookKbd1().HookState(), e.HookKbd2().HookState(), e.HookKbd5().HookState()};
}
constexpr HookStates kLatinHooks{0, 0, 0}, kPhoneticHooks{2, 2, 0}, kTypewriterHooks{0, 0, 2};

// What the user sees of the legacy toolbar: the four mode buttons and tray checks 1 to 4.
std::string Shown(frmZK& f) {
  std::string out;
  for (auto* b : {&f.cbGeez(), &f.cbLatin(), &f.cbPhonetic(), &f.cbType()}) {
    if (b->Visible) out += ToUtf8(b->Name) + " ";
  }
  for (int32_t i = 1; i <= 4; ++i) {
    if (f.Tray()->Checked(i)) out += std::to_string(i) + " ";
  }
  return out;
}

// --- the toolbar ------------------------------------------------------------------------------

TEST_F(LegacyToolbarTest, StartsInTheStoredLayoutAndTypingMode) {
  struct Case {
    const char* kbType;
    const char* typingMode;
    std::string shown;
    HookStates hooks;
  };
  const Case cases[] = {
      {"1", "0", "cbGeez cbType 1 4 ", kTypewriterHooks},
      {"0", "0", "cbGeez cbPhonetic 1 3 ", kPhoneticHooks},
      {"0", "1", "cbLatin cbPhonetic 2 3 ", kLatinHooks},
      {"1", "1", "cbLatin cbType 2 4 ", kLatinHooks},
      {"4", "0", "cbGeez cbPhonetic 1 3 ", kPhoneticHooks},  // only 1 is the typewriter
      {"x", "7", "cbGeez cbPhonetic 1 3 ", kPhoneticHooks},
  };
  for (const auto& c : cases) {
    Reset();
    frmZK& f = StartLegacy(c.kbType, c.typingMode);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(program->state.EncodingMode, engine::EncodingNonUnicode);
    EXPECT_EQ(Shown(f), c.shown) << c.kbType << "/" << c.typingMode;
    EXPECT_EQ(Hooks(f), c.hooks) << c.kbType << "/" << c.typingMode;
    EXPECT_EQ(f.Engine().WinHook1().HookState(), 2);
    EXPECT_EQ(m->notifyArea.Icons().size(), 1u);
    EXPECT_EQ(f.Tray()->ToolTip(), u"Zanvik 2009 (Non-Unicode)");
    program->Close();
  }
}

TEST_F(LegacyToolbarTest, GeezAndLatinKeepTheTypewriter) {
  frmZK& f = StartLegacy("1", "0");
  f.cbGeez().UserClick();
  EXPECT_EQ(Shown(f), "cbLatin cbType 2 4 ");
  EXPECT_EQ(Hooks(f), kLatinHooks);
  EXPECT_EQ(Type(u"b"), "62");
  f.cbLatin().UserClick();
  EXPECT_EQ(Shown(f), "cbGeez cbType 1 4 ");
  EXPECT_EQ(Hooks(f), kTypewriterHooks);
  EXPECT_EQ(Type(u"b"), "62 AB");
}

// Choosing a layout, however it is chosen, switches to Geez typing.
TEST_F(LegacyToolbarTest, ChoosingALayoutSwitchesToGeez) {
  const std::pair<const char*, std::function<void(LegacyToolbarTest&, frmZK&)>> ways[] = {
      {"button", [](LegacyToolbarTest&, frmZK& f) { f.cbPhonetic().UserClick(); }},
      {"tray", [](LegacyToolbarTest& t, frmZK&) { t.Tray(u"keyType"); }},
      {"Alt+7", [](LegacyToolbarTest& t, frmZK&) { t.Type(u"%7"); }},
  };
  for (const auto& [way, choose] : ways) {
    Reset();
    frmZK& f = StartLegacy("0", "1");
    choose(*this, f);
    EXPECT_EQ(Shown(f), "cbGeez cbType 1 4 ") << way;
    EXPECT_EQ(Hooks(f), kTypewriterHooks) << way;
    EXPECT_EQ(program->state.KBLayout, engine::LegacyTypewriter) << way;
    EXPECT_EQ(program->state.CurrentKBType, engine::LayoutTypewriter) << way;
    EXPECT_EQ(Bytes(), "") << way;  // Alt+7 never reaches the application
    EXPECT_EQ(Type(u"b"), "AB") << way;
    program->Close();
  }
}

// The Unicode toolbar's DoStartup: the layout given, the form's typing mode.
TEST_F(LegacyToolbarTest, TheUnicodeToolbarsDoStartup) {
  Set(u"Encoding", "0");
  Start();
  frmZKU& u = Unicode();
  auto shown = [&u] {
    std::string out;
    for (auto* b : {&u.cbGeez(), &u.cbLatin(), &u.cbPhonetic(), &u.cbType()}) {
      if (b->Visible) out += ToUtf8(b->Name) + " ";
    }
    return out;
  };
  program->state.CurrentTypingMode = engine::TypingGeez;
  mGeneral::DoStartup(u, engine::LayoutTypewriter);
  EXPECT_EQ(shown(), "cbGeez cbType ");
  program->state.CurrentTypingMode = engine::TypingLatin;
  mGeneral::DoStartup(u, engine::LayoutUnicodePhonetic);
  EXPECT_EQ(shown(), "cbLatin cbPhonetic ");
  EXPECT_TRUE(u.Tray()->Checked(2));
  EXPECT_TRUE(u.Tray()->Checked(3));
}

TEST_F(LegacyToolbarTest, HotkeysAndTheTrayIcon) {
  frmZK& f = StartLegacy("0", "0");
  EXPECT_EQ(Type(u"%9"), "");
  EXPECT_EQ(program->state.CurrentTypingMode, engine::TypingLatin);
  EXPECT_EQ(f.Tray()->IconHandle(), f.imgLatin().Picture);
  EXPECT_EQ(Type(u"9"), "39");  // a plain 9 passes
  EXPECT_EQ(Type(u"%9"), "39");
  EXPECT_EQ(program->state.CurrentTypingMode, engine::TypingGeez);
  EXPECT_EQ(f.Tray()->IconHandle(), f.imgGeez().Picture);
  // A left click on the tray icon toggles the typing mode.
  m->notifyArea.UserClick(0, 1);
  EXPECT_EQ(Shown(f), "cbLatin cbPhonetic 2 3 ");
  m->notifyArea.UserClick(0, 1);
  EXPECT_EQ(Shown(f), "cbGeez cbPhonetic 1 3 ");
  EXPECT_EQ(Type(u"ba"), "39 C6");
}

TEST_F(LegacyToolbarTest, HiddenAtStartAndShownFromTheTray) {
  Set(u"Toolbar", "0");
  frmZK& f = StartLegacy();
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(m->notifyArea.Icons().size(), 1u);
  Tray(u"keyToolbar");
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(f.cbGeez().Visible);
  EXPECT_FALSE(f.cbLatin().Visible);
  f.cbMin.UserClick();
  EXPECT_FALSE(f.Visible());
  Tray(u"keyToolbar");
  EXPECT_TRUE(f.Visible());
  f.FindMenuItem(u"mnuHide")->Click();
  EXPECT_FALSE(f.Visible());
}

TEST_F(LegacyToolbarTest, AStoredPositionBeyondTheScreenKeepsTheToolbarOnIt) {
  Set(u"Top", "999999");
  Set(u"Left", "abc");
  frmZK& f = StartLegacy();
  EXPECT_EQ(f.Top(), program->forms.ScreenHeight() - f.Height());
  EXPECT_EQ(f.Left(), program->forms.ScreenWidth() - f.Width());
}

TEST_F(LegacyToolbarTest, ExitAsksFirst) {
  StartLegacy();
  m->messageBoxes.answers = {vbNo};
  Tray(u"keyExit");
  ASSERT_EQ(m->messageBoxes.shown.size(), 1u);
  EXPECT_EQ(m->messageBoxes.shown[0].prompt, u"Are you sure to close Zanvik");
  EXPECT_EQ(m->messageBoxes.shown[0].buttons, vbQuestion | vbYesNo);
  EXPECT_FALSE(app.ended);
  EXPECT_EQ(m->notifyArea.Icons().size(), 1u);
  m->messageBoxes.answers = {vbYes};
  EXPECT_THROW(Tray(u"keyExit"), ProgramEnd);
  EXPECT_TRUE(m->notifyArea.Icons().empty());
}

TEST_F(LegacyToolbarTest, TheNotepadOpensFromTheButtonAndTheTray) {
  frmZK& f = StartLegacy();
  Tray(u"keyEditor");
  ASSERT_NE(program->Editor(), nullptr);
  EXPECT_TRUE(program->Editor()->Visible());
  Tray(u"keyEditor");
  EXPECT_FALSE(program->Editor()->Visible());
  f.cbEditor.UserClick();
  EXPECT_TRUE(program->Editor()->Visible());
  f.cbEditor.UserClick();  // the button only shows it
  EXPECT_TRUE(program->Editor()->Visible());
}

TEST_F(LegacyToolbarTest, TheMenuAndTheTrayMenuReadAsTheyShould) {
  frmZK& f = StartLegacy();
  std::vector<std::u16string> captions;
  for (const MenuItem* item : f.mnuPop.items) captions.push_back(item->Caption);
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"Unicode (Zanvik Unicode Font)", u"Non-unicode (ZK2000 Main Font)",
                                                   u"-", u"Notes", u"&Options", u"Calendar/Date Converter", u"-",
                                                   u"&Hide"}));
  EXPECT_TRUE(f.mnuNonUnicode.Checked);
  auto& menu = dynamic_cast<PopupMenu&>(*f.Tray()->PopupMenuObject());
  ASSERT_EQ(menu.Count(), 11);
  EXPECT_EQ(menu.Items()[0].caption, FromCp1252("\x47\x58\x5A\x20"));
  EXPECT_EQ(menu.Items()[3].caption, FromCp1252("\xAC\x59\x50\x89\x59\x74\x52"));
  EXPECT_EQ(menu.Items()[6].caption, u"&Floating Editor ");
  const std::u16string keys[] = {u"keyGeez", u"keyLatin", u"keyPhonetic", u"keyType", u"", u"keyToolbar",
                                 u"keyEditor", u"keyOptions", u"keyHelp", u"keyLayout", u"keyExit"};
  for (int32_t i = 1; i <= 11; ++i) EXPECT_EQ(menu.ItemKey(i), keys[i - 1]) << i;
  Tray(u"keyLayout");
  ASSERT_EQ(m->shell.started.size(), 1u);
  EXPECT_EQ(m->shell.started[0].path, u"C:\\Program Files\\Zanvik\\zkviewn.exe");
}

TEST_F(LegacyToolbarTest, ProceduresNothingCalls) {
  frmZK& f = StartLegacy("0", "0");
  f.ShowConverter();
  f.ShowAbout();
  ASSERT_EQ(m->shell.started.size(), 2u);
  EXPECT_EQ(m->shell.started[0].path, u"C:\\Program Files\\Zanvik\\zkConv.exe");
  EXPECT_EQ(m->shell.started[1].path, u"C:\\Program Files\\Zanvik\\zkAbout2.exe");
  f.FlipTypingMode();
  EXPECT_EQ(program->state.CurrentTypingMode, engine::TypingLatin);
  EXPECT_EQ(Hooks(f), kPhoneticHooks);  // flipped, not shown
  f.HideUncheckItem8();
  EXPECT_FALSE(f.Visible());
  f.ShowForm();
  EXPECT_TRUE(f.Visible());
  f.UnloadTrayForm();
  EXPECT_TRUE(m->notifyArea.Icons().empty());
  f.UnloadTrayForm();  // no tray form: nothing happens
  f.cbGeez().UserClick();  // the toolbar goes on without its tray
  EXPECT_EQ(Hooks(f), kLatinHooks);
}

// DoFrmZK and DoStartup show a layout and typing mode and set the hooks for them, storing
// neither; DoGeez and DoLatin switch the typing mode and keep the layout.
TEST_F(LegacyToolbarTest, TheSwitchingRoutinesShowWhatTheyAreGiven) {
  struct Case {
    const char* what;
    std::function<void(frmZK&)> call;
    std::string shown;
    HookStates hooks;
    engine::TypingModeId mode;  // stored afterwards
    engine::LegacyLayoutId layout;
  };
  const Case cases[] = {
      {"DoFrmZK typewriter, Geez", [](frmZK& f) { f.DoFrmZK(false, false); }, "cbGeez cbType 1 4 ", kTypewriterHooks,
       engine::TypingLatin, engine::LegacyPhonetic},
      {"DoFrmZK phonetic, Latin", [](frmZK& f) { f.DoFrmZK(true, true); }, "cbLatin cbPhonetic 2 3 ", kLatinHooks,
       engine::TypingLatin, engine::LegacyPhonetic},
      {"DoStartup 3", [](frmZK& f) { f.DoStartup(f, engine::LayoutTypewriter); }, "cbLatin cbType 2 4 ", kLatinHooks,
       engine::TypingLatin, engine::LegacyPhonetic},
      {"DoGeez", [](frmZK& f) { f.DoGeez(f); }, "cbGeez cbPhonetic 1 3 ", kPhoneticHooks, engine::TypingGeez,
       engine::LegacyPhonetic},
      {"DoLatin", [](frmZK& f) { f.DoLatin(f); }, "cbLatin cbPhonetic 2 3 ", kLatinHooks, engine::TypingLatin,
       engine::LegacyPhonetic},
  };
  for (const auto& c : cases) {
    Reset();
    frmZK& f = StartLegacy("0", "1");
    c.call(f);
    EXPECT_EQ(Shown(f), c.shown) << c.what;
    EXPECT_EQ(Hooks(f), c.hooks) << c.what;
    EXPECT_EQ(program->state.CurrentTypingMode, c.mode) << c.what;
    EXPECT_EQ(program->state.KBLayout, c.layout) << c.what;
    program->Close();
  }
  // What the hooks were set for is what the keys type.
  Reset();
  frmZK& f = StartLegacy("0", "1");
  f.DoFrmZK(false, false);
  EXPECT_EQ(Type(u"b"), "AB");
}

// --- typing through the hooks -----------------------------------------------------------------

TEST_F(LegacyToolbarTest, TypesTheFontsBytesInBothLayouts) {
  StartLegacy("0", "0");
  EXPECT_EQ(Type(u"sela"), "73 A4 A7");
  EXPECT_EQ(Type(u"%7/b"), "73 A4 A7 AB F9");  // the typewriter
  EXPECT_EQ(Type(u"%9b"), "73 A4 A7 AB F9 62");  // Latin
  EXPECT_EQ(Type(u"%7ba"), "73 A4 A7 AB F9 62 C6");  // Alt+7: the phonetic layout, in Geez
}

// A layout change while Shift is held must not leave the typewriter believing Shift is down.
TEST_F(LegacyToolbarTest, AHeldShiftIsForgottenWhenTheLayoutChanges) {
  const std::pair<const char*, std::function<void(LegacyToolbarTest&, frmZK&)>> ways[] = {
      {"button", [](LegacyToolbarTest&, frmZK& f) { f.cbPhonetic().UserClick(); }},
      {"tray", [](LegacyToolbarTest& t, frmZK&) { t.Tray(u"keyType"); }},
      {"options", [](LegacyToolbarTest& t, frmZK&) {
         t.Options([](frmOptions& o) {
           o.cboKBD.UserSet(u"Typewriter");
           o.cmdOK.UserClick();
         });
       }},
  };
  for (const auto& [way, choose] : ways) {
    Reset();
    frmZK& f = StartLegacy("0", "0");
    m->desktop.keyboard.UserKeyDown(vk::Shift);
    m->desktop.keyboard.UserPress('A');
    m->desktop.loop.DoEvents();
    ASSERT_TRUE(f.Engine().bShiftDown()) << way;
    m->desktop.keyboard.UserKeyUp(vk::Shift);
    const std::string before = Bytes();
    choose(*this, f);
    ASSERT_EQ(Hooks(f), kTypewriterHooks) << way;
    EXPECT_FALSE(f.Engine().bShiftDown()) << way;
    EXPECT_EQ(Type(u"b"), before.empty() ? "AB" : before + " AB") << way;
    program->Close();
  }
}

// Alt+7 in Latin typing: the legacy toolbar's hotkey control swallows it and chooses the
// other layout, in Geez typing, as its buttons do.
TEST_F(LegacyToolbarTest, AltSevenInLatinChoosesTheOtherLayout) {
  frmZK& f = StartLegacy("0", "1");
  EXPECT_EQ(Type(u"%7"), "");
  EXPECT_EQ(Shown(f), "cbGeez cbType 1 4 ");
}

// --- switching engines ------------------------------------------------------------------------

// Everything the two engines share that a switch there and back must leave as it was.
struct Consistent {
  std::string registry;  // the settings file, "Path" aside
  engine::EncodingModeId encoding;
  engine::TypingModeId mode;
  engine::LayoutId layout;
  std::set<int32_t> unicodeHook;
  int32_t left, top;
  size_t trayIcons;
  bool operator==(const Consistent&) const = default;
};

TEST_F(LegacyToolbarTest, SwitchingFromTheMenusAndBackKeepsEverythingConsistent) {
  Set(u"KBType", "1");  // Alpas
  Set(u"TypingMode", "1");
  ZK2009& p = Start();
  frmZKU& u = Unicode();
  u.Left(300);
  u.Top(150);
  auto take = [&] {
    auto& hook = p.UnicodeToolbar()->Engine().HookKbd5();
    const Form& shown = p.state.EncodingMode == engine::EncodingUnicode ? static_cast<Form&>(*p.UnicodeToolbar())
                                                                         : static_cast<Form&>(*p.LegacyToolbar());
    return Consistent{m->registry.ExportText(), p.state.EncodingMode, p.state.CurrentTypingMode, p.state.CurrentKBType,
                      hook.Trapped(), shown.Left(), shown.Top(), m->notifyArea.Icons().size()};
  };
  u.SaveSettings();  // the position, as every unload saves it
  const Consistent before = take();

  u.FindMenuItem(u"mnuNonUnicode")->Click();
  EXPECT_FALSE(u.Loaded());
  frmZK& z = Legacy();
  EXPECT_TRUE(z.Visible());
  EXPECT_EQ(p.state.EncodingMode, engine::EncodingNonUnicode);
  // A Unicode Alpas is no legacy typewriter.
  EXPECT_EQ(p.state.KBLayout, engine::LegacyPhonetic);
  EXPECT_EQ(z.Left(), 300);
  EXPECT_EQ(z.Top(), 150);
  EXPECT_EQ(m->notifyArea.Icons().size(), 1u);
  EXPECT_EQ(Get(u"Encoding"), std::nullopt);  // the menu's switch lasts until the program ends
  EXPECT_EQ(Get(u"KBType"), "1");
  z.cbLatin().UserClick();  // Geez, the phonetic layout
  EXPECT_EQ(Type(u"ba"), "C6");  // only the legacy engine types
  z.cbGeez().UserClick();

  z.FindMenuItem(u"mnuUnicode")->Click();
  m->desktop.loop.DoEvents();
  EXPECT_FALSE(z.Loaded());
  frmZKU& again = Unicode();
  EXPECT_NE(&again, &u);
  EXPECT_TRUE(again.Visible());
  const Consistent after = take();
  EXPECT_EQ(after.registry, before.registry);
  EXPECT_TRUE(after == before);
  EXPECT_EQ(Hooks(z), kLatinHooks);
  EXPECT_FALSE(z.Engine().HookKbd1().Enabled());
  EXPECT_FALSE(z.Engine().WinHook1().Enabled());
  // Latin typing: the letters pass, and the Alt+9 keys of the hand-over reached no application.
  EXPECT_EQ(HexUnits(m->desktop.app.Text()), "00C6");
  Type(u"%9");
  EXPECT_EQ(p.state.CurrentTypingMode, engine::TypingGeez);
}

// A consonant the Alpas layout holds is typed when its toolbar unloads; the unloaded engine
// hears no key after that.
TEST_F(LegacyToolbarTest, TheUnicodeEngineEndsWithItsToolbar) {
  Set(u"KBType", "1");
  Set(u"TypingMode", "0");
  Start();
  m->desktop.keyboard.UserType(u"s", 30);
  m->desktop.loop.Advance(30);
  EXPECT_EQ(m->desktop.app.Text(), u"");
  Unicode().FindMenuItem(u"mnuNonUnicode")->Click();
  m->desktop.loop.DoEvents();
  const std::u16string typed = m->desktop.app.Text();
  EXPECT_EQ(typed, u"\u1235");
  Type(u"b a");
  EXPECT_EQ(m->desktop.app.Text(), typed + u"b ");
}

// The legacy typewriter becomes the Unicode Typewriter, which returns to Zanvik phonetic.
TEST_F(LegacyToolbarTest, TheTypewriterGoesAcrossAndReturnsToThePhoneticLayout) {
  frmZK& z = StartLegacy("1", "0");
  z.FindMenuItem(u"mnuUnicode")->Click();
  m->desktop.loop.DoEvents();
  frmZKU& u = Unicode();
  EXPECT_EQ(program->state.CurrentKBType, engine::LayoutTypewriter);
  EXPECT_TRUE(u.cbType().Visible);
  u.cbType().UserClick();
  EXPECT_EQ(program->state.CurrentKBType, engine::LayoutPhonetic);
}

TEST_F(LegacyToolbarTest, TheUnicodeItemDoesNothingOnWindows9x) {
  m->os.Simulate(*FindWindowsVersion("98"));
  Set(u"TypingMode", "0");
  ZK2009& p = Start();
  frmZK& z = Legacy();
  EXPECT_FALSE(z.mnuUnicode.Enabled);
  z.mnuUnicode.Click();
  EXPECT_TRUE(z.Loaded());
  EXPECT_TRUE(z.Visible());
  EXPECT_EQ(p.UnicodeToolbar(), nullptr);
  EXPECT_EQ(p.state.EncodingMode, engine::EncodingNonUnicode);
  EXPECT_EQ(m->notifyArea.Icons().size(), 1u);
  EXPECT_EQ(Type(u"ba"), "C6");
}

// --- the options dialog -----------------------------------------------------------------------

TEST_F(LegacyToolbarTest, CancelAndLoadingChangeNothing) {
  for (const char* kbType : {"-1", "x", "1"}) {
    for (bool legacy : {false, true}) {
      Reset();
      Set(u"KBType", kbType);
      if (legacy) Set(u"Encoding", "1");
      ZK2009& p = Start();
      const std::string registry = m->registry.ExportText();
      const engine::EngineState state = p.state;
      int opened = 0;
      Options([&](frmOptions& o) {
        ++opened;
        o.opUnicode.UserClick();
        o.cboKBD.UserSet(u"Typewriter");
        o.OpMode(1).UserClick();
        o.cmdCancel.UserClick();
      });
      EXPECT_EQ(opened, 1);
      EXPECT_FALSE(p.Options()->Loaded());
      EXPECT_EQ(m->registry.ExportText(), registry) << kbType << " " << legacy;
      EXPECT_EQ(p.state.CurrentKBType, state.CurrentKBType);
      EXPECT_EQ(p.state.CurrentTypingMode, state.CurrentTypingMode);
      EXPECT_EQ(p.state.EncodingMode, state.EncodingMode);
      // Closed with its close button: the same.
      Options([](frmOptions&) {});
      EXPECT_EQ(m->registry.ExportText(), registry);
      p.Close();
    }
  }
}

TEST_F(LegacyToolbarTest, TheLayoutListFollowsTheChosenEncoding) {
  StartLegacy("1");
  std::vector<std::string> seen;
  auto list = [](frmOptions& o) {
    std::string out;
    for (int32_t i = 0; i < o.cboKBD.ListCount(); ++i) out += ToUtf8(o.cboKBD.List(i)) + ";";
    return out + " chosen " + ToUtf8(o.cboKBD.Text());
  };
  Options([&](frmOptions& o) {
    seen.push_back(list(o));
    o.opUnicode.UserClick();
    seen.push_back(list(o));
    o.cboKBD.UserSet(u"Alpas (Phonetic)");
    o.opNonUnicode.UserClick();
    seen.push_back(list(o));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Typewriter;Zanvik (Phonetic); chosen Typewriter",
                      "Typewriter;Zanvik (Phonetic);Agafari (Phonetic);Alpas (Phonetic);Power Geez (Phonetic);Zanvik "
                      "Unicode (Phonetic); chosen Typewriter",
                      "Typewriter;Zanvik (Phonetic); chosen Zanvik (Phonetic)"}));
}

TEST_F(LegacyToolbarTest, AltCtrlReadsWhichKeysAreDown) {
  frmZK& z = StartLegacy();
  EXPECT_EQ(z.mkey(), 0);
  EXPECT_EQ(z.mkey1(), 0);
  m->desktop.keyboard.UserKeyDown(vk::LControl);
  m->desktop.keyboard.UserKeyDown('M');
  z.AltCtrl('M');
  EXPECT_TRUE(z.keysDown.ctrl);
  EXPECT_TRUE(z.keysDown.lCtrl);
  EXPECT_TRUE(z.keysDown.key);
  EXPECT_FALSE(z.keysDown.shift);
  EXPECT_FALSE(z.keysDown.alt);
  m->desktop.keyboard.UserKeyUp('M');
  m->desktop.keyboard.UserKeyUp(vk::LControl);
  z.AltCtrl('M');
  EXPECT_FALSE(z.keysDown.ctrl);
  EXPECT_FALSE(z.keysDown.key);
  // The flags nobody reads keep their starting values.
  EXPECT_FALSE(z.bNumLock || z.bNumLock1 || z.bCaps || z.bScroll);
}

// The list and "KBType" belong to the engine running, also when the stored "Encoding" names
// the other one (a switch from a popup menu does not store it).
TEST_F(LegacyToolbarTest, TheLayoutListIsTheRunningEnginesAfterAMenuSwitch) {
  auto list = [](frmOptions& o) {
    std::string out;
    for (int32_t i = 0; i < o.cboKBD.ListCount(); ++i) out += ToUtf8(o.cboKBD.List(i)) + ";";
    return out + " chosen " + ToUtf8(o.cboKBD.Text()) + (o.opUnicode.Value() ? " unicode" : "") +
           (o.opNonUnicode.Value() ? " legacy" : "");
  };
  const std::string two = "Typewriter;Zanvik (Phonetic);";
  const std::string six = two + "Agafari (Phonetic);Alpas (Phonetic);Power Geez (Phonetic);Zanvik Unicode (Phonetic);";
  // Unicode running, legacy chosen by the menu: two entries, "KBType" 1 read as the legacy
  // engine reads it (its typewriter).
  Set(u"KBType", "1");
  Start();
  Unicode().FindMenuItem(u"mnuNonUnicode")->Click();
  ASSERT_EQ(program->state.EncodingMode, engine::EncodingNonUnicode);
  EXPECT_EQ(Get(u"Encoding"), std::nullopt);
  std::string seen;
  Options([&](frmOptions& o) { seen = list(o); });
  EXPECT_EQ(seen, two + " chosen Typewriter unicode");
  // Legacy running, Unicode chosen by the menu: six entries, "KBType" 2 is Power Geez.
  Reset();
  StartLegacy("2");
  Legacy().mnuUnicode.Click();
  ASSERT_EQ(program->state.EncodingMode, engine::EncodingUnicode);
  Options([&](frmOptions& o) {
    seen = list(o);
    // Choosing an encoding keeps the running engine's whole list.
    o.opUnicode.UserClick();
    seen += " | " + list(o);
  });
  EXPECT_EQ(seen, six + " chosen Power Geez (Phonetic) legacy | " + six + " chosen Zanvik (Phonetic) unicode");
  // With the legacy engine running, a "KBType" that is no number shows the typewriter.
  Reset();
  StartLegacy("x");
  Options([&](frmOptions& o) { seen = list(o); });
  EXPECT_EQ(seen, two + " chosen Typewriter legacy");
}

TEST_F(LegacyToolbarTest, OkWithUnicodeSwitchesFromTheLegacyEngineWithTheNewSettings) {
  frmZK& z = StartLegacy("1", "0");
  Tray(u"keyEditor");
  ASSERT_TRUE(program->Editor()->Visible());
  Options([](frmOptions& o) {
    o.opUnicode.UserClick();
    o.cboKBD.UserSet(u"Alpas (Phonetic)");
    o.OpMode(1).UserClick();
    o.cmdOK.UserClick();
  });
  EXPECT_FALSE(z.Loaded());
  EXPECT_FALSE(program->Editor()->Loaded());
  frmZKU& u = Unicode();
  EXPECT_TRUE(u.Visible());
  EXPECT_EQ(Get(u"Encoding"), "0");
  EXPECT_EQ(Get(u"KBType"), "1");
  EXPECT_EQ(Get(u"TypingMode"), "1");
  EXPECT_EQ(program->state.EncodingMode, engine::EncodingUnicode);
  EXPECT_EQ(program->state.CurrentKBType, engine::LayoutAlpas);
  EXPECT_EQ(program->state.CurrentTypingMode, engine::TypingLatin);  // read from the new settings
  EXPECT_EQ(m->notifyArea.Icons().size(), 1u);
  // The Alpas key set, as a fresh start with these settings has it.
  const std::set<int32_t> trapped = u.Engine().HookKbd5().Trapped();
  program->Close();
  Start();
  EXPECT_EQ(program->state.CurrentKBType, engine::LayoutAlpas);
  EXPECT_EQ(Unicode().Engine().HookKbd5().Trapped(), trapped);
}

TEST_F(LegacyToolbarTest, OkWithNonUnicodeSwitchesFromTheUnicodeEngine) {
  Set(u"KBType", "2");  // Power Geez: the legacy engine's phonetic layout
  ZK2009& p = Start();
  frmZKU& u = Unicode();
  Options([](frmOptions& o) {
    o.opNonUnicode.UserClick();
    EXPECT_EQ(o.cboKBD.Text(), u"Zanvik (Phonetic)");
    o.OpMode(0).UserClick();
    o.cmdOK.UserClick();
  });
  EXPECT_FALSE(u.Loaded());
  EXPECT_FALSE(u.Engine().HookKbd5().Enabled());
  frmZK& z = Legacy();
  EXPECT_EQ(Get(u"Encoding"), "1");
  EXPECT_EQ(Get(u"KBType"), "0");
  EXPECT_EQ(p.state.KBLayout, engine::LegacyPhonetic);
  EXPECT_EQ(Hooks(z), kPhoneticHooks);
  EXPECT_EQ(Type(u"ba"), "C6");
  // The next start runs the legacy engine in the same layout.
  p.Close();
  Start();
  EXPECT_EQ(program->state.EncodingMode, engine::EncodingNonUnicode);
  EXPECT_EQ(program->state.KBLayout, engine::LegacyPhonetic);
}

TEST_F(LegacyToolbarTest, OkInTheLegacyEngineStoresLatinButTypesGeez) {
  frmZK& z = StartLegacy("0", "0");
  Set(u"Encoding", "1");
  Options([](frmOptions& o) {
    o.OpMode(1).UserClick();
    o.cboKBD.UserSet(u"Typewriter");
    o.chkToolbar.UserClick();
    o.cmdOK.UserClick();
  });
  EXPECT_EQ(Get(u"TypingMode"), "1");
  EXPECT_EQ(Get(u"KBType"), "1");
  EXPECT_EQ(Get(u"Toolbar"), "0");
  EXPECT_EQ(program->state.CurrentTypingMode, engine::TypingGeez);
  EXPECT_EQ(Hooks(z), kTypewriterHooks);
  EXPECT_TRUE(z.Visible());  // hidden from the next start on
}

TEST_F(LegacyToolbarTest, OkWritesTheAutoStartChoiceAndRemovesTheOlderValue) {
  m->registry.Put(HKEY_LOCAL_MACHINE, kRunKey, u"ZKUnicode", Sz("C:\\old\\zku.exe"));
  StartLegacy();
  Options([](frmOptions& o) {
    o.opStartup(1).UserClick();
    o.cmdOK.UserClick();
  });
  EXPECT_EQ(Get(u"ZKUnicode", HKEY_LOCAL_MACHINE, kRunKey), std::nullopt);
  EXPECT_EQ(Get(u"ZK2009", HKEY_LOCAL_MACHINE, kRunKey), std::nullopt);
  Options([](frmOptions& o) {
    o.opStartup(0).UserClick();
    o.cmdOK.UserClick();
  });
  EXPECT_EQ(Get(u"ZK2009", HKEY_LOCAL_MACHINE, kRunKey), "\"C:\\Program Files\\Zanvik\\ZK2009.EXE\"");
}

TEST_F(LegacyToolbarTest, OnWindows9xOnlyTheAutoStartChoiceIsSaved) {
  m->os.Simulate(*FindWindowsVersion("Me"));
  Set(u"KBType", "0");
  ZK2009& p = Start();
  const auto settings = [&] {
    std::string all = m->registry.ExportText();
    return all.substr(0, all.find("[HKEY_LOCAL_MACHINE"));
  };
  const std::string before = settings();
  bool disabled = false;
  Options([&](frmOptions& o) {
    disabled = !o.opUnicode.Enabled && !o.opNonUnicode.Enabled && !o.opUnicode.Value() && !o.opNonUnicode.Value();
    o.cboKBD.UserSet(u"Typewriter");
    o.opStartup(1).UserClick();
    o.cmdOK.UserClick();
  });
  EXPECT_TRUE(disabled);
  EXPECT_EQ(settings(), before);
  EXPECT_EQ(Get(u"ZK2009", HKEY_LOCAL_MACHINE, kRunKey), std::nullopt);
  EXPECT_EQ(p.state.KBLayout, engine::LegacyPhonetic);
  EXPECT_TRUE(Legacy().Loaded());
}

// The options dialog, the tray and the menus: Unicode to legacy and back, and the state, the
// settings, the hooks and the toolbar's place agree each time.
TEST_F(LegacyToolbarTest, OptionsRoundTrip) {
  ZK2009& p = Start();
  Unicode().Left(450);
  auto choose = [&](bool unicode, const char16_t* layout) {
    Options([&](frmOptions& o) {
      (unicode ? o.opUnicode : o.opNonUnicode).UserClick();
      o.cboKBD.UserSet(layout);
      o.cmdOK.UserClick();
    });
  };
  choose(false, u"Typewriter");
  EXPECT_EQ(Legacy().Left(), 450);
  EXPECT_EQ(Hooks(Legacy()), kTypewriterHooks);
  EXPECT_EQ(p.state.CurrentKBType, engine::LayoutTypewriter);
  choose(true, u"Zanvik Unicode (Phonetic)");
  EXPECT_EQ(Unicode().Left(), 450);
  EXPECT_EQ(p.state.CurrentKBType, engine::LayoutUnicodePhonetic);
  EXPECT_TRUE(p.state.TildeMode());
  EXPECT_EQ(Get(u"KBType"), "5");
  EXPECT_EQ(Get(u"Encoding"), "0");
  choose(false, u"Zanvik (Phonetic)");
  EXPECT_EQ(Get(u"KBType"), "0");
  EXPECT_EQ(Get(u"Encoding"), "1");
  EXPECT_EQ(Hooks(Legacy()), kPhoneticHooks);
  choose(true, u"Typewriter");
  EXPECT_EQ(Get(u"KBType"), "3");
  EXPECT_EQ(p.state.CurrentKBType, engine::LayoutTypewriter);
  EXPECT_EQ(m->notifyArea.Icons().size(), 1u);
  EXPECT_EQ(Unicode().Left(), 450);
}

}  // namespace
}  // namespace zk::shell
