/*
 * Runs the legacy-font toolbar: a topmost tool window whose buttons, popup menu, tray icon and
 * tray menu drive the legacy engine's mode commands. The constructor builds the engine with this
 * form as its hotkey target, then builds the mode commands on that engine with this form as their
 * view, and wires every control. Form_Load enables the four hook controls, reads the settings and
 * creates the tray icon. Form_Activate applies the stored layout and typing mode on the first
 * activation only. Unloading disables the hooks, removes the tray icon and saves the placement.
 */
#include "shell/frm_zk.h"

#include "engine/keyboard_classes.h"

#include "base/error.h"
#include "base/text.h"
#include "shell/toolbar_settings.h"
#include "accessories/calendar_labels.h"

namespace zk::shell {

using namespace zk::platform;

namespace {

constexpr int32_t kWidth = 1740, kHeight = 315;
// Position of the show/hide entry in kTrayItems.
constexpr int32_t kShowHideItem = 6;
// The legacy toolbar reads its settings under the key's name in lower case (names ignore case).
constexpr char16_t kLegacySettingsKey[] = u"Software\\VELKOR\\zk2009";

// The tray menu.
constexpr toolbar::TrayItem kTrayItems[] = {
    {"\x47\x58\x5A\x20", u"keyGeez", true},  // 1
    {"\xA7\x74\x45\x4E", u"keyLatin", true},  // 2
    {"\xE6\x6E\x74\x45\x4B\x20", u"keyPhonetic", true},  // 3
    {"\xAC\x59\x50\x89\x59\x74\x52", u"keyType", true},  // 4
    {"-", u"", false},  // 5
    {"S&how/Hide Toolbar", u"keyToolbar", false},  // 6
    {"&Floating Editor ", u"keyEditor", false},  // 7
    {"Options", u"keyOptions", false},  // 8
    {"&Help ", u"keyHelp", false},  // 9
    {"Keyboard Layout", u"keyLayout", false},  // 10
    {"E&xit", u"keyExit", false},  // 11
};

// Gives "on" only when the hook control is enabled and its HookState is 2, and "off" otherwise.
std::string OnOff(const WinHook& h) { return h.Enabled() && h.HookState() == 2 ? "on" : "off"; }

}  // namespace

frmZK::frmZK(const ToolbarServices& services)
    : Form(services.forms, u"frmZK", kWidth, kHeight),
      services_(services),
      state_(services.state),
      os_(services.osVersion) {
  // The engine must exist before the mode commands that use it. It gets this form as its
  // ILegacyToolbar for Alt+9 and Alt+7, and View(this) makes the mode commands report to
  // ShowModes.
  engine_ = std::make_unique<engine::LegacyEngine>(state_, services.desktop, static_cast<engine::ILegacyToolbar&>(*this));
  modes_ = std::make_unique<engine::LegacyModes>(state_, *engine_);
  modes_->View(this);
  Forms& forms = services.forms;
  // A white tool window without caption buttons; its place comes from the settings.
  BorderStyle = vbFixedToolWindow;
  ControlBox = MinButton = MaxButton = ShowInTaskbar = false;
  StartUpPosition = vbStartUpManual;
  BackColor = 0xFFFFFF;
  accessories::InstallLegacyFont();

  // cbResize is a drag handle: a press on it starts the same drag as a press on the bare form.
  cbResize.ToolTipText = u"Move Zanvik Toolbar";
  cbResize.Picture = forms.windows.CreateIcon();
  cbResize.MousePointer = 15;  // size all
  cbResize.MouseDown = [this](int32_t) { Form_MouseDown(1, 0, 0, 0); };
  const Font legacy{u"ZK2000 Main", 9.75, false};
  const std::pair<Button*, const char16_t*> tips[] = {
      {&cbLatin_, u"Latin"},          {&cbGeez_, u"Geez"},         {&cbType_, u"Typewriter"},
      {&cbPhonetic_, u"Phonetic"},    {&cbKeyView, u"Keyboard Layout"}, {&cbMin, u"Hide Toolbar"},
      {&cbExit, u"Settings"},         {&cbEditor, u"Show Geez Notepad"}};
  for (const auto& [button, tip] : tips) button->ToolTipText = tip;
  // The four mode buttons use the legacy font. cbLatin_ and cbType_ start hidden; the two images
  // stay hidden and only lend their pictures to the tray icon.
  for (Button* b : {&cbLatin_, &cbGeez_, &cbType_, &cbPhonetic_}) b->font = legacy;
  cbLatin_.Caption = u" ";
  cbMin.Caption = u"-";
  cbMin.font = Font{u"Arial", 12.75, true};
  cbLatin_.Visible = false;
  cbType_.Visible = false;
  imgLatin_.Visible = false;
  imgGeez_.Visible = false;
  imgGeez_.Picture = forms.windows.CreateIcon();
  imgLatin_.Picture = forms.windows.CreateIcon();
  for (Control* c : std::initializer_list<Control*>{&cbResize, &cbLatin_, &cbGeez_, &cbType_, &cbPhonetic_, &cbKeyView,
                                                    &cbMin, &cbExit, &cbEditor, &imgLatin_, &imgGeez_}) {
    AddControl(*c);
  }

  // Each mode button runs the command named by its partner: cbGeez_ switches to Latin typing,
  // cbLatin_ to Geez, cbPhonetic_ to the typewriter layout and cbType_ to the phonetic one.
  cbGeez_.Click = [this] { cbGeez_Click(); };
  cbLatin_.Click = [this] { cbLatin_Click(); };
  cbPhonetic_.Click = [this] { cbPhonetic_Click(); };
  cbType_.Click = [this] { cbType_Click(); };
  cbKeyView.Click = [this] { ShowKeyboardLayout(); };
  cbEditor.Click = [this] { services_.accessories.ShowEditor(); };
  cbExit.Click = [this] { cbExit_Click(); };
  cbMin.Click = [this] { cbMin_Click(); };

  mnuPop.Visible = false;
  mnuPop.items = {&mnuUnicode, &mnuNonUnicode, &mnuDummy, &mnuNotes, &mnuOptions, &mnuCalan, &mnuDummy2, &mnuHide};
  AddMenu(mnuPop);
  mnuNonUnicode.Checked = true;
  // The Windows 9x family runs only this engine: its toolbar stays.
  mnuUnicode.Enabled = !os_.IsWin9x();
  mnuUnicode.Click = [this] { SwitchToUnicode(); };
  // mnuHide reuses cbMin's handler, so hiding from either place also clears the check on tray item
  // 6.
  mnuHide.Click = [this] { cbMin.Click(); };
  mnuNotes.Click = [this] { services_.accessories.ShowNotes(); };
  mnuCalan.Click = [this] { services_.accessories.ShowCalendar(false); };
  mnuOptions.Click = [this] { ShowOptions(); };
}

frmZK::~frmZK() = default;

engine::TypingModeId frmZK::zkTypingMode() const { return state_.CurrentTypingMode; }
void frmZK::zkTypingMode(engine::TypingModeId eModeVal) { state_.CurrentTypingMode = eModeVal; }
engine::LegacyLayoutId frmZK::zkKBLayout() const { return state_.KBLayout; }
void frmZK::zkKBLayout(engine::LegacyLayoutId eKBVal) { state_.KBLayout = eKBVal; }

frmTray& frmZK::mfrmTray() { return tray_.Required(); }

// Searches only the eight buttons, not cbResize, and returns nullptr when no name matches.
Button* frmZK::FindButton(const std::u16string& name) {
  for (Button* b : {&cbGeez_, &cbLatin_, &cbPhonetic_, &cbType_, &cbKeyView, &cbMin, &cbExit, &cbEditor}) {
    if (b->Name == name) return b;
  }
  return nullptr;
}

// --- loading, settings and the tray icon ---------------------------------------------------

void frmZK::Form_Load() {
  // Each step is wrapped on its own, so a failing step does not stop the steps after it. Without a
  // settings object, LoadSettings returns false and leaves the state unchanged.
  SkipOnError([&] { settings_ = services_.settings.OpenSettings(HKEY_CURRENT_USER, kLegacySettingsKey); });
  if (services_.forms.app.PrevInstance) {
    SkipOnError([&] { services_.forms.MsgBox(u"Zanvik for windows is already running.", vbOKOnly); });
    services_.forms.app.End();
  }
  // The hook controls come with the form.
  for (WinHook* h : {&engine_->HookKbd1(), &engine_->HookKbd2(), &engine_->HookKbd5(), &engine_->WinHook1()}) {
    h->Enabled(true);
  }
  // Keeps the toolbar above other windows without moving or resizing it.
  SkipOnError([&] { services_.forms.windows.SetWindowPos(hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); });
  SkipOnError([&] { LoadSettings(); });
  SkipOnError([&] { inSysTray_ = toolbar::AutoStartRegistered(services_.settings, u"zk2009"); });
  SkipOnError([&] { CreateTrayIcon(); });
}

// Returns whether ReadPlacementAndMode found the stored key. When the stored encoding is the
// legacy one, the layout comes from KBType, and a missing or non-numeric value gives layout number
// 0.
bool frmZK::LoadSettings() {
  if (!settings_) return false;
  cRegistry& s = *settings_;
  const bool haveKey = toolbar::ReadPlacementAndMode(s, *this, services_.forms, state_);
  using toolbar::AsLong;
  using toolbar::Read;
  if (toolbar::StoredEncodingIsLegacy(s, os_.IsWin9x())) {
    zkKBLayout(engine::LegacyLayoutFromNumber(AsLong(Read(s, u"KBType", int32_t{0})).value_or(0)));
  } else {
    // The stored layout is the Unicode engine's (this toolbar took over from it by its menu):
    // its Typewriter stays the typewriter, every other layout becomes the phonetic one.
    zkKBLayout(toolbar::LegacyLayoutOf(state_.CurrentKBType));
  }
  // This flag decides whether Form_Activate leaves the toolbar shown.
  showToolbar9X_ =
      toolbar::ReadShowAtStartAndFirstStart(s, services_.settings, services_.forms.app.Path, u"zk2009", u"zk2009.EXE");
  return haveKey;
}

void frmZK::SaveSettings() { toolbar::SavePlacement(services_.settings, *this, services_.forms.app.Path); }

void frmZK::CreateTrayIcon() {
  // The tray menu reports clicks by key to mfrmTray_MenuClick and mouse presses to
  // mfrmTray_SysTrayMouseDown. The icon is set in a separate wrapped step, so an error while
  // setting it does not reach Form_Load.
  tray_.Create(
      hWnd(), kTrayItems, u"Zanvik 2009 (Non-Unicode)", [this](int32_t i, const std::u16string& k) { mfrmTray_MenuClick(i, k); },
      [this](int32_t b) { mfrmTray_SysTrayMouseDown(b); });
  SkipOnError([&] { UpdateTrayIcon(); });
}

void frmZK::UpdateTrayIcon() {
  // Latin typing shows imgLatin_'s picture and Geez typing shows imgGeez_'s; IconHandle sends
  // nothing when that picture is already shown.
  mfrmTray().IconHandle(zkTypingMode() == engine::TypingLatin ? imgLatin_.Picture : imgGeez_.Picture);
}

void frmZK::DestroyTrayIcon() { tray_.Destroy(); }

// --- activation, modes, buttons, tray ---------------------------------------------------------

void frmZK::Form_Activate() {
  // Runs on the first activation only. The stored legacy layout is converted to the engine's
  // layout before DoStartup applies it to this form in the stored typing mode.
  if (activatedOnce_) return;
  activatedOnce_ = true;
  if (!showToolbar9X_) SkipOnError([&] { Hide(); });
  // The hooks, buttons, tray checks and icon of the stored layout and typing mode.
  SkipOnError([&] { state_.CurrentKBType = engine::LayoutOfLegacy(state_.KBLayout); });
  SkipOnError([&] { DoStartup(*this, state_.CurrentKBType); });
}

void frmZK::DoGeez(ToolbarSurface& frmName) {
  // Another surface is updated first, with the current layout and Latin off; the mode command then
  // updates this form through ShowModes.
  if (&frmName != this) SkipOnError([&] { mGeneral::ShowLayoutAndMode(frmName, modes_->OnTypewriter(), false); });
  SkipOnError([&] { modes_->DoGeez(); });
}

void frmZK::DoLatin(ToolbarSurface& frmName) {
  if (&frmName != this) SkipOnError([&] { mGeneral::ShowLayoutAndMode(frmName, modes_->OnTypewriter(), true); });
  SkipOnError([&] { modes_->DoLatin(); });
}

void frmZK::DoStartup(ToolbarSurface& frmName, engine::LayoutId eCTyping) {
  // Any layout other than the typewriter counts as phonetic. For example, LayoutTypewriter gives
  // phonetic false, so ShowLayoutAndMode receives typewriter true.
  const bool phonetic = eCTyping != engine::LayoutTypewriter;
  const bool latin = zkTypingMode() == engine::TypingLatin;
  if (&frmName != this) mGeneral::ShowLayoutAndMode(frmName, !phonetic, latin);
  DoFrmZK(phonetic, latin);
}

void frmZK::DoFrmZK(bool bIsPhonetic, bool bIsLatin) {
  const auto mode = bIsLatin ? engine::TypingLatin : engine::TypingGeez;
  mGeneral::ShowLayoutAndMode(*this, !bIsPhonetic, bIsLatin);
  // The hooks are set for this mode and layout, but neither is stored in state_.
  engine_->ApplyModes(mode, !bIsPhonetic);
}

void frmZK::SetPhoneticLayout() { modes_->SelectLayout(engine::LegacyPhonetic); }
void frmZK::SetTypewriterLayout() { modes_->SelectLayout(engine::LegacyTypewriter); }

void frmZK::cbLatin_Click() { DoGeez(*this); }
void frmZK::cbExit_Click() {
  // Opens the settings popup 30 units left of the drag handle's left edge and 50 units below its
  // bottom.
  SkipOnError([&] { PopupMenu(mnuPop, cbResize.Left - 30, cbResize.Top + cbResize.Height + 50); });
}

void frmZK::cbMin_Click() {
  // The check on tray item 6 follows the toolbar's visibility, so hiding clears it first.
  SkipOnError([&] { mfrmTray().Checked(kShowHideItem, false); });
  SkipOnError([&] { Hide(); });
}

void frmZK::cbGeez_Click() { DoLatin(*this); }
void frmZK::cbPhonetic_Click() { SetTypewriterLayout(); }
void frmZK::cbType_Click() { SetPhoneticLayout(); }

void frmZK::ToggleTypingMode() { modes_->ToggleTypingMode(); }
void frmZK::ToggleLayout() { modes_->ToggleLayout(); }

void frmZK::ShowModes(engine::TypingModeId mode, bool typewriter) {
  mGeneral::ShowLayoutAndMode(*this, typewriter, mode == engine::TypingLatin);
}

void frmZK::HideUncheckItem8() {
  // The check is cleared with errors ignored, but an error from Hide reaches the caller.
  SkipOnError([&] { mfrmTray().Checked(8, false); });
  Hide();
}

void frmZK::FlipTypingMode() {
  SkipOnError([&] { zkTypingMode(zkTypingMode() == engine::TypingLatin ? engine::TypingGeez : engine::TypingLatin); });
}

void frmZK::Form_MouseDown(int32_t /*button*/, int32_t /*shift*/, double /*x*/, double /*y*/) {
  SkipOnError([&] { mGeneral::DragForm(services_.forms.windows, hWnd()); });
}

void frmZK::ShowKeyboardLayout() {
  SkipOnError([&] { mKeysU::RunProgramFile(services_.shell, services_.forms.app.Path, u"zkviewn.exe"); });
}

void frmZK::AltCtrl(int16_t keyCode) {
  const engine::CKeyboard keyboard(services_.desktop.keyboard);
  // The order matches KeysDown: Windows virtual-key codes 16-18 for Shift, Ctrl and Alt, 160-165
  // for their left and right keys, then the given key.
  keysDown = {keyboard.IsDown(16),  keyboard.IsDown(17),  keyboard.IsDown(18),  keyboard.IsDown(160),
              keyboard.IsDown(161), keyboard.IsDown(162), keyboard.IsDown(163), keyboard.IsDown(164),
              keyboard.IsDown(165), keyboard.IsDown(keyCode)};
}

void frmZK::ShowConverter() { mKeysU::RunProgramFile(services_.shell, services_.forms.app.Path, u"zkConv.exe"); }

void frmZK::ShowAbout() { mKeysU::RunProgramFile(services_.shell, services_.forms.app.Path, u"zkAbout2.exe"); }

void frmZK::ShowOptions() { services_.toolbars.ShowOptions(nullptr); }

void frmZK::SwitchToUnicode() {
  // Only from the legacy engine, and never on the Windows 9x family, where the Unicode
  // toolbar refuses to load and the program would be left without a toolbar.
  if (state_.EncodingMode != engine::EncodingNonUnicode || os_.IsWin9x()) return;
  // The mode is switched before Unload, whose handler disables the hooks, removes the tray icon
  // and saves the placement; only then does the Unicode toolbar take over.
  SkipOnError([&] { state_.EncodingMode = engine::EncodingUnicode; });
  SkipOnError([&] { Unload(); });
  SkipOnError([&] { services_.toolbars.HandOverToUnicode(); });
}

void frmZK::mfrmTray_MenuClick(int32_t /*lIndex*/, const std::u16string& sKey) {
  // Brings the toolbar forward if it is shown and lets pending messages run before acting. Only
  // the key is used, and an unknown key, such as the separator's empty one, does nothing. For
  // example, keyGeez runs cbLatin_Click, which switches to Geez typing.
  auto& loop = services_.desktop.loop;
  SkipOnError([&] {
    if (Visible()) ZOrder();
  });
  SkipOnError([&] { loop.DoEvents(); });
  if (sKey == u"keyGeez") {
    SkipOnError([&] { cbLatin_Click(); });
  } else if (sKey == u"keyLatin") {
    SkipOnError([&] { cbGeez_Click(); });
  } else if (sKey == u"keyPhonetic") {
    SkipOnError([&] { cbType_Click(); });
  } else if (sKey == u"keyType") {
    SkipOnError([&] { cbPhonetic_Click(); });
  } else if (sKey == u"keyLayout") {
    ShowKeyboardLayout();
  } else if (sKey == u"keyEditor") {
    SkipOnError([&] { services_.accessories.ToggleEditor(); });
  } else if (sKey == u"keyToolbar") {
    // This call runs unwrapped, so its errors reach the tray; ShowKeyboardLayout above swallows
    // its own errors.
    toolbar::ShowOrHideToolbar(*this, *this, zkTypingMode());
  } else if (sKey == u"keyOptions") {
    SkipOnError([&] { ShowOptions(); });
  } else if (sKey == u"keyHelp") {
    SkipOnError([&] { toolbar::OpenHelp(services_.shell, services_.forms.app.Path); });
  } else if (sKey == u"keyExit") {
    SkipOnError([&] { ConfirmExit(); });
  }
}

void frmZK::mfrmTray_SysTrayMouseDown(int32_t eButton) {
  // Button 2 opens the tray menu. Button 1 flips the typing mode: Latin goes to Geez through
  // cbLatin_Click, and Geez goes to Latin through cbGeez_Click. Any other value does nothing.
  if (eButton == 2) {
    SkipOnError([&] { mfrmTray().ShowMenu(); });
  } else if (eButton == 1) {
    SkipOnError([&] { zkTypingMode() == engine::TypingLatin ? cbLatin_Click() : cbGeez_Click(); });
  }
}

void frmZK::ConfirmExit() {
  // Any answer but Yes leaves everything running. On Yes, the tray icon is removed before the
  // settings are saved and the program ends.
  if (services_.forms.MsgBox(u"Are you sure to close Zanvik", vbQuestion | vbYesNo) != vbYes) return;
  DestroyTrayIcon();
  SaveSettings();
  services_.forms.app.End();
}

// Saves on every unload request with errors swallowed; Form_Unload saves again, unwrapped.
void frmZK::Form_QueryUnload(int32_t& /*cancel*/, int32_t /*unloadMode*/) { SkipOnError([&] { SaveSettings(); }); }

void frmZK::Form_Unload(int32_t& /*cancel*/) {
  // The hook controls go with the form: no key reaches this engine any more.
  for (WinHook* h : {&engine_->HookKbd1(), &engine_->HookKbd2(), &engine_->HookKbd5(), &engine_->WinHook1()}) {
    h->Enabled(false);
  }
  // Unlike Form_Load's steps, these calls are unwrapped, so their errors reach the caller.
  DestroyTrayIcon();
  SaveSettings();
}

// Appends one name and quoted tip for each control that has a tip, in Controls() order, then the
// on/off state of each hook control.
std::string frmZK::Render() const {
  std::string out = Form::Render();
  out += "  tips:";
  for (const Control* c : Controls()) {
    if (!c->ToolTipText.empty()) out.append(" ").append(ToUtf8(c->Name)).append(" \"").append(ToUtf8(c->ToolTipText)).append("\"");
  }
  auto& e = *engine_;
  out += "\n  hooks: HookKbd1 " + OnOff(e.HookKbd1()) + ", HookKbd2 " + OnOff(e.HookKbd2()) + ", HookKbd5 " +
         OnOff(e.HookKbd5()) + ", WinHook1 " + OnOff(e.WinHook1()) + "\n";
  return out;
}

}  // namespace zk::shell
