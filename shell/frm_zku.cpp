/*
 * The Unicode engine's toolbar form. The constructor builds the buttons, the popup menu and the
 * tray item table, and wires the clicks to the engine's mode commands (engine_->Modes()). Those
 * commands call back ShowModes as their view, so the buttons, tray checks and tray icon follow
 * every mode change. Form_Load has to run before the tray exists: it enables the hook, reads the
 * settings into state_ and the placement, makes the form topmost and only then creates the tray;
 * until then mfrmTray() throws error 91. Unloading stops the hook and the timer, drops the tray
 * and saves the placement.
 */
#include "shell/frm_zku.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/keyboard_classes.h"
#include "base/error.h"
#include "base/text.h"
#include "shell/toolbar_settings.h"

namespace zk::shell {

using namespace zk::platform;

namespace {

// The form's size in form units; the buttons declared in the header end at 1350 + 280 = 1630,
// inside this width.
constexpr int32_t kWidth = 1635, kHeight = 285;
// The tray item number of "S&how/Hide Toolbar", the entry marked 6 in kTrayItems.
constexpr int32_t kShowHideItem = 6;

// The tray menu.
constexpr toolbar::TrayItem kTrayItems[] = {
    {"\x47\x58\x5A\x20", u"keyGeez", true},  // 1
    {"\xA7\x74\x45\x4E", u"keyLatin", true},  // 2
    {"\xE6\x6E\x74\x45\x4B\x20", u"keyPhonetic", true},  // 3
    {"\xAC\x59\x50\x89\x59\x74\x52", u"keyType", true},  // 4
    {"-", u"", false},  // 5
    {"S&how/Hide Toolbar", u"keyToolbar", false},  // 6
    {"Options", u"keyOptions", false},  // 7
    {"&Help ", u"keyHelp", false},  // 8
    {"Keyboard Layout", u"keyLayout", false},  // 9
    {"E&xit", u"keyExit", false},  // 10
};

}  // namespace

// Members start in their declaration order, so tray_, declared after services_, is built from an
// already copied services_.
frmZKU::frmZKU(const ToolbarServices& services)
    : Form(services.forms, u"frmZKU", kWidth, kHeight),
      Timer1(services.desktop.loop, 100, true),
      services_(services),
      state_(services.state),
      os_(services.osVersion) {
  // The engine gets the same EngineState as state_, so the property setters below and the engine
  // read and write one set of values.
  engine_ = std::make_unique<engine::UnicodeEngine>(state_, services.desktop, os_);
  // Registers this form as the mode view: each mode command ends in ShowModes here.
  engine_->Modes().View(this);
  Timer1.OnTimer = [] {};
  Forms& forms = services.forms;
  // A bar without a caption; its place comes from the settings.
  BorderStyle = vbFixedDialog;
  // A form with no caption bar is moved by dragging cbResize or an empty spot of the form
  // (FormMouseDown).
  ControlBox = MinButton = MaxButton = ShowInTaskbar = false;
  StartUpPosition = vbStartUpManual;

  cbResize.ToolTipText = u"Move Zanvik Toolbar";
  cbResize.Picture = forms.windows.CreateIcon();
  cbResize.MousePointer = 15;  // size all
  cbResize.MouseDown = [this](int32_t) { FormMouseDown(); };
  // Each button in this table gets its tooltip and Arial 9; cbKeyView is the only one without a
  // mode handler, and runs the layout viewer instead.
  const std::pair<Button*, const char16_t*> tips[] = {
      {&cbGeez_, u"Geez"},      {&cbLatin_, u"Latin"},         {&cbPhonetic_, u"Phonetic"},
      {&cbType_, u"Typewriter"}, {&cbKeyView, u"Keyboard Layout"}, {&cbMin, u"Hide Toolbar"},
      {&cbExit, u"Settings"}};
  for (const auto& [button, tip] : tips) {
    button->ToolTipText = tip;
    button->font = Font{u"Arial", 9, false};
  }
  // Set after the loop so that cbMin's larger bold font replaces the Arial 9 given there.
  cbMin.Caption.assign(1, u'-');
  cbMin.font = Font{u"Arial", 12.75, true};
  // cbLatin_ and cbType_ share the rectangles of cbGeez_ and cbPhonetic_, so only one button of
  // each pair shows; ShowLayoutAndMode swaps them.
  cbLatin_.Visible = false;
  cbType_.Visible = false;
  // The two images sit at x = -1000, off the form; they only hold the tray icons for the Geez and
  // the Latin mode.
  imgGeez_.Picture = forms.windows.CreateIcon();
  imgLatin_.Picture = forms.windows.CreateIcon();

  for (Control* c : std::initializer_list<Control*>{&cbResize, &cbGeez_, &cbLatin_, &cbPhonetic_, &cbType_, &cbKeyView,
                                                    &cbMin, &cbExit, &imgGeez_, &imgLatin_}) {
    AddControl(*c);
  }

  // Each button shows the current state, so its click switches to the other one: the Geez button
  // runs DoLatin, the Latin button DoGeez.
  cbGeez_.Click = [this] { cbGeez_Click(); };
  cbLatin_.Click = [this] { cbLatin_Click(); };
  cbPhonetic_.Click = [this] { cbPhonetic_Click(); };
  cbType_.Click = [this] { cbType_Click(); };
  cbKeyView.Click = [this] { ShowKeyboardLayout(); };
  cbExit.Click = [this] { cbExit_Click(); };
  cbMin.Click = [this] { cbMin_Click(); };

  mnuPop.Visible = false;
  mnuPop.items = {&mnuUnicode, &mnuNonUnicode, &mnuDummy, &mnuNotes, &mnuOptions, &mnuCalan, &mnuDummy2, &mnuHide};
  AddMenu(mnuPop);
  // This toolbar is the Unicode engine, so the Unicode item stays checked; only the Non-unicode
  // item switches engines.
  mnuUnicode.Checked = true;
  // The switch runs only from the Unicode encoding. The steps go in order: set the encoding,
  // unload this form (which saves the placement and stops the hook), then show the legacy toolbar.
  // Each step is skipped alone when it fails, so the later ones still run.
  mnuNonUnicode.Click = [this] {
    if (state_.EncodingMode != engine::EncodingUnicode) return;
    SkipOnError([&] { state_.EncodingMode = engine::EncodingNonUnicode; });
    SkipOnError([&] { Unload(); });
    SkipOnError([&] { services_.toolbars.ShowLegacyToolbar(); });
  };
  // Goes through cbMin's click so the tray's show/hide check is cleared together with the hiding.
  mnuHide.Click = [this] { cbMin.Click(); };
  mnuNotes.Click = [this] { services_.accessories.ShowNotes(); };
  mnuCalan.Click = [this] { services_.accessories.ShowCalendar(true); };
  mnuOptions.Click = [this] { ShowOptions(); };
}

frmZKU::~frmZKU() = default;

engine::TypingModeId frmZKU::zkTypingMode() const { return state_.CurrentTypingMode; }
void frmZKU::zkTypingMode(engine::TypingModeId eModeVal) { state_.CurrentTypingMode = eModeVal; }
engine::LegacyLayoutId frmZKU::zkKBLayoutNT() const { return state_.KBLayout; }
// The layout is written only when it changes.
void frmZKU::zkKBLayoutNT(engine::LegacyLayoutId eKBVal) {
  if (state_.KBLayout != eKBVal) state_.KBLayout = eKBVal;
}

// Throws error 91 (Required) while the tray is not created yet or after DestroyTrayIcon.
frmTray& frmZKU::mfrmTray() { return tray_.Required(); }

// Searches the seven buttons only, not the cbResize picture box; an unknown name gives nullptr.
Button* frmZKU::FindButton(const std::u16string& name) {
  for (Button* b : {&cbGeez_, &cbLatin_, &cbPhonetic_, &cbType_, &cbKeyView, &cbMin, &cbExit}) {
    if (b->Name == name) return b;
  }
  return nullptr;
}

// --- loading, settings and the tray icon ---------------------------------------------------

void frmZKU::Form_Load() {
  // A second instance reports the first one and asks the app to end.
  if (services_.forms.app.PrevInstance) {
    SkipOnError([&] { services_.forms.MsgBox(u"Zanvik is already running.", vbOKOnly); });
    services_.forms.app.End();
  }
  // On the Windows 9x family the message is the only thing done: no hook, no settings, no tray, so
  // mfrmTray() throws from then on.
  if (os_.IsWin9x()) {
    SkipOnError([&] { services_.forms.MsgBox(u"Sorry! this program runs on Windows 2000 and latter only", vbCritical); });
    return;
  }
  engine_->HookKbd5().Enabled(true);  // the hook control comes with the form
  // When opening fails, settings_ stays null and LoadSettings returns false without reading
  // anything.
  SkipOnError([&] { settings_ = services_.settings.OpenSettings(HKEY_CURRENT_USER, kSettingsKey); });
  SkipOnError([&] { LoadSettings(); });
  SkipOnError([&] { ReadAutoStart(); });
  // SWP_NOMOVE | SWP_NOSIZE make the zero position and size be ignored; only the z-order changes,
  // to topmost.
  SkipOnError([&] { services_.forms.windows.SetWindowPos(hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); });
  // Created after LoadSettings so that UpdateTrayIcon shows the typing mode just read.
  SkipOnError([&] { CreateTrayIcon(); });
}

// Returns whether the settings key exists. The placement and typing mode are read first, then the
// layout, then the show-at-start flag.
bool frmZKU::LoadSettings() {
  if (!settings_) return false;
  cRegistry& s = *settings_;
  const bool haveKey = toolbar::ReadPlacementAndMode(s, *this, services_.forms, state_);
  using toolbar::AsLong;
  using toolbar::Read;
  // The 9x flag is false because Form_Load has already returned on that family. A KBType that is
  // no number selects no layout at all.
  if (toolbar::StoredEncodingIsLegacy(s, false)) {
    // The stored layout is the legacy engine's (this toolbar took over from it by its menu):
    // its typewriter stays the Typewriter, its phonetic layout becomes Zanvik phonetic, which
    // is also the layout the Typewriter returns to.
    state_.SavedKBType = engine::LayoutPhonetic;
    // Selects the Unicode layout that corresponds to the legacy layout held in state_.KBLayout.
    SkipOnError([&] { engine_->Modes().SelectLayout(engine::LayoutOfLegacy(state_.KBLayout)); });
  } else if (auto layout = AsLong(Read(s, u"KBType", int32_t{engine::LayoutPhonetic}))) {
    // A stored number that is no layout (another version's, or edited by hand) counts as the
    // default layout.
    if (*layout < engine::LayoutAgafari || *layout > engine::LayoutUnicodePhonetic) layout = engine::LayoutPhonetic;
    SkipOnError([&] { engine_->Modes().SelectLayout(static_cast<engine::LayoutId>(*layout)); });
  }
  // On a first start this also registers the autostart; the flag only decides whether the first
  // Form_Activate hides the form.
  ShowToolbar(
      toolbar::ReadShowAtStartAndFirstStart(s, services_.settings, services_.forms.app.Path, u"ZK2009", u"ZK2009.EXE"));
  return haveKey;
}

void frmZKU::SaveSettings() { toolbar::SavePlacement(services_.settings, *this, services_.forms.app.Path); }

// inSysTray_ becomes true when the Run entry holds more than two characters after trimming.
void frmZKU::ReadAutoStart() { inSysTray_ = toolbar::AutoStartRegistered(services_.settings, u"ZK2009"); }

bool frmZKU::RegisterAutoStart() {
  return toolbar::RegisterAutoStart(services_.settings, services_.forms.app.Path, u"ZK2009", u"ZK2009.EXE");
}

void frmZKU::CreateTrayIcon() {
  // A second Create while a tray exists does nothing. Menu clicks are dispatched by item key and
  // mouse presses by button code.
  tray_.Create(
      hWnd(), kTrayItems, u"Zanvik 2009", [this](int32_t i, const std::u16string& k) { mfrmTray_MenuClick(i, k); },
      [this](int32_t b) { mfrmTray_SysTrayMouseDown(b); });
  SkipOnError([&] { UpdateTrayIcon(); });
}

void frmZKU::UpdateTrayIcon() {
  // The Latin image only in the Latin mode; any other mode shows the Geez image.
  mfrmTray().IconHandle(zkTypingMode() == engine::TypingLatin ? imgLatin_.Picture : imgGeez_.Picture);
}

// A second call does nothing, so ConfirmExit followed by Form_Unload drops the tray only once.
void frmZKU::DestroyTrayIcon() { tray_.Destroy(); }

// --- activation, buttons, tray ---------------------------------------------------------------

void frmZKU::Activation() {
  // Runs on every activation; a failure of the engine is skipped.
  SkipOnError([&] { engine_->Activate(hWnd()); });
}

void frmZKU::Form_Activate() {
  Activation();
  // Only the first activation hides the form (when the settings say so) and reflects the loaded
  // mode.
  if (activatedOnce_) return;
  activatedOnce_ = true;
  if (!showToolbar_) SkipOnError([&] { Hide(); });
  engine_->Modes().Reflect();
  SkipOnError([&] { mfrmTray().CheckMenu(kShowHideItem); });
}

void frmZKU::cbExit_Click() {
  // The menu opens below cbResize: with Left 10, Top 5 and Height 255 that is (10 - 30, 5 + 255 +
  // 50) = (-20, 310).
  SkipOnError([&] { PopupMenu(mnuPop, cbResize.Left - 30, cbResize.Top + cbResize.Height + 50); });
}

void frmZKU::cbMin_Click() {
  // The tray check is cleared first; when that fails the form is still hidden.
  SkipOnError([&] { mfrmTray().Checked(kShowHideItem, false); });
  SkipOnError([&] { Hide(); });
}

void frmZKU::cbGeez_Click() { engine_->Modes().DoLatin(); }
void frmZKU::cbLatin_Click() { engine_->Modes().DoGeez(); }
void frmZKU::cbPhonetic_Click() { engine_->Modes().ToTypewriter(); }
void frmZKU::cbType_Click() { engine_->Modes().FromTypewriter(); }

// Both arguments are ignored; the layout is read from state_.CurrentKBType and the mode again from
// state_.
void frmZKU::ShowModes(engine::TypingModeId /*mode*/, bool /*typewriter*/) { mGeneral::DoStartup(*this, state_.CurrentKBType); }

void frmZKU::ShowKeyboardLayout() {
  // A missing program (ZkError 53 from ShellRun) is skipped here, whereas ShowAbout and
  // ShowConverter let it reach the caller.
  SkipOnError([&] { mKeysU::RunProgramFile(services_.shell, services_.forms.app.Path, u"zkview.exe"); });
}

void frmZKU::ShowOptions() { services_.toolbars.ShowOptions(this); }

void frmZKU::ShowAbout() { mKeysU::RunProgramFile(services_.shell, services_.forms.app.Path, u"zkAbout.exe"); }

void frmZKU::ShowConverter() { mKeysU::RunProgramFile(services_.shell, services_.forms.app.Path, u"zkConv.exe"); }

void frmZKU::NumLockOn() {
  auto& keyboard = services_.desktop.keyboard;
  // Pressing the key toggles Num Lock, so it is pressed only while Num Lock is off.
  if (!engine::CKeyboard(keyboard).NumLock()) {
    state_.Keyboard(keyboard, services_.desktop.loop).PressKeyVK(platform::vk::NumLock);
  }
}

void frmZKU::RemoveTrayIcon() { DestroyTrayIcon(); }

void frmZKU::FormMouseDown() { SkipOnError([&] { mGeneral::DragForm(services_.forms.windows, hWnd()); }); }

void frmZKU::Form_MouseDown(int32_t /*button*/, int32_t /*shift*/, double /*x*/, double /*y*/) { FormMouseDown(); }

// The index is ignored and the item key decides. Each key names the target mode: keyGeez runs the
// Latin button's DoGeez, and keyPhonetic runs cbType_Click, FromTypewriter.
void frmZKU::mfrmTray_MenuClick(int32_t /*lIndex*/, const std::u16string& sKey) {
  auto& loop = services_.desktop.loop;
  SkipOnError([&] {
    // A visible toolbar is brought to the front and pending events are handled before the command.
    if (Visible()) ZOrder();
  });
  SkipOnError([&] { loop.DoEvents(); });
  if (sKey == u"keyGeez") {
    SkipOnError([&] { cbLatin_Click(); });
    SkipOnError([&] { loop.DoEvents(); });
  } else if (sKey == u"keyLatin") {
    SkipOnError([&] { cbGeez_Click(); });
    SkipOnError([&] { loop.DoEvents(); });
  } else if (sKey == u"keyPhonetic") {
    SkipOnError([&] { cbType_Click(); });
  } else if (sKey == u"keyType") {
    SkipOnError([&] { cbPhonetic_Click(); });
  } else if (sKey == u"keyLayout") {
    ShowKeyboardLayout();
  } else if (sKey == u"keyToolbar") {
    // This form is both the Form and the ToolbarSurface: the visibility is toggled, and when shown
    // the Geez/Latin pair matches the mode.
    toolbar::ShowOrHideToolbar(*this, *this, zkTypingMode());
    SkipOnError([&] { mfrmTray().CheckMenu(kShowHideItem); });
  } else if (sKey == u"keyOptions") {
    SkipOnError([&] { ShowOptions(); });
  } else if (sKey == u"keyHelp") {
    SkipOnError([&] { toolbar::OpenHelp(services_.shell, services_.forms.app.Path); });
  } else if (sKey == u"keyExit") {
    SkipOnError([&] { ConfirmExit(); });
  }
}

void frmZKU::mfrmTray_SysTrayMouseDown(int32_t eButton) {
  // Button code 2 opens the tray menu, code 1 toggles Geez and Latin; any other code does nothing.
  if (eButton == 2) {
    SkipOnError([&] { mfrmTray().ShowMenu(); });
  } else if (eButton == 1) {
    // From Latin the mode switches before the activation; from Geez the activation comes first and
    // the switch to Latin after it.
    if (zkTypingMode() == engine::TypingLatin) {
      SkipOnError([&] { cbLatin_Click(); });
      Activation();
    } else {
      Activation();
      SkipOnError([&] { cbGeez_Click(); });
    }
  }
}

void frmZKU::ConfirmExit() {
  // Anything but Yes cancels. The message box is not wrapped, so its failure reaches the caller.
  if (services_.forms.MsgBox(u"Are you sure to close Zanvik", vbQuestion | vbYesNo) != vbYes) return;
  SaveSettings();
  DestroyTrayIcon();
  services_.forms.app.End();
}

// The placement is saved here and again in Form_Unload.
void frmZKU::Form_QueryUnload(int32_t& /*cancel*/, int32_t /*unloadMode*/) { SkipOnError([&] { SaveSettings(); }); }

void frmZKU::Form_Unload(int32_t& /*cancel*/) {
  // What the layout holds pending is typed; then the hook control and the re-arm timer go with
  // the form: no key reaches this engine any more.
  SkipOnError([&] { engine_->ForgetPreviousKey(); });
  // The hook and the timer stop after the pending key is handled, so no later key reaches the
  // engine.
  engine_->HookKbd5().Enabled(false);
  engine_->Timer2().Enabled(false);
  DestroyTrayIcon();
  SaveSettings();
}

}  // namespace zk::shell
