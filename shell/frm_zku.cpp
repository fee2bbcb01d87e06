#include "shell/frm_zku.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/keyboard_classes.h"
#include "platform/error.h"
#include "platform/text.h"
#include "shell/not_built.h"
#include "shell/zk2009.h"

namespace zk::shell {

using namespace zk::platform;
using engine::LayoutTypewriter;

namespace {

constexpr int32_t kWidth = 1635, kHeight = 285;
constexpr int32_t kShowHideItem = 6;

// The tray menu: captions (the first four in the legacy font, as its bytes), keys, default marks.
struct TrayItem {
  std::string_view caption;
  std::u16string_view key;
  bool isDefault;
};
constexpr TrayItem kTrayItems[] = {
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

// The stored number as a Long, when it reads as one.
std::optional<int32_t> AsLong(const Variant& v) {
  const auto n = AsNumber(v);
  if (!n || *n < -2147483648.0 || *n > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(std::nearbyint(*n));
}

// Whether the value equals 1; nothing when it cannot be compared with a number.
std::optional<bool> IsOne(const Variant& v) {
  const auto n = AsNumber(v);
  if (!n) return std::nullopt;
  return *n == 1;
}

const Variant& EmptyText() {
  static const Variant empty{std::u16string()};
  return empty;
}

}  // namespace

frmZKU::frmZKU(ZK2009& program)
    : Form(program.forms, u"frmZKU", kWidth, kHeight),
      Timer1(program.services.desktop.loop, 100, true),
      program_(program),
      timer2_(program.services.desktop.loop, 10, false),
      os_(program.services.os) {
  engine_ = std::make_unique<engine::UnicodeEngine>(program.state, program.services.desktop, *this, os_);
  timer2_.OnTimer = [this] { engine_->Timer2_Timer(); };
  Timer1.OnTimer = [] {};

  cbResize.ToolTipText = u"Move Zanvik Toolbar";
  cbResize.Picture = program.forms.windows.CreateIcon();
  cbResize.MousePointer = 15;  // size all
  cbResize.MouseDown = [this](int32_t) { FormMouseDown(); };
  const std::pair<Button*, const char16_t*> tips[] = {
      {&cbGeez_, u"Geez"},      {&cbLatin_, u"Latin"},         {&cbPhonetic_, u"Phonetic"},
      {&cbType_, u"Typewriter"}, {&cbKeyView, u"Keyboard Layout"}, {&cbMin, u"Hide Toolbar"},
      {&cbExit, u"Settings"}};
  for (const auto& [button, tip] : tips) {
    button->ToolTipText = tip;
    button->font = Font{u"Arial", 9, false};
  }
  cbMin.Caption.assign(1, u'-');
  cbMin.font = Font{u"Arial", 12.75, true};
  cbLatin_.Visible = false;
  cbType_.Visible = false;
  imgGeez_.Picture = program.forms.windows.CreateIcon();
  imgLatin_.Picture = program.forms.windows.CreateIcon();

  cbGeez_.Click = [this] { cbGeez_Click(); };
  cbLatin_.Click = [this] { cbLatin_Click(); };
  cbPhonetic_.Click = [this] { cbPhonetic_Click(); };
  cbType_.Click = [this] { cbType_Click(); };
  cbKeyView.Click = [this] { ShowKeyboardLayout(); };
  cbExit.Click = [this] {
    SkipOnError([&] { PopupMenu(mnuPop, cbResize.Left - 30, cbResize.Top + cbResize.Height + 50); });
  };
  cbMin.Click = [this] {
    SkipOnError([&] { mfrmTray().Checked(kShowHideItem, false); });
    SkipOnError([&] { Hide(); });
  };

  mnuPop.Visible = false;
  mnuPop.items = {&mnuUnicode, &mnuNonUnicode, &mnuDummy, &mnuNotes, &mnuOptions, &mnuCalan, &mnuDummy2, &mnuHide};
  mnuUnicode.Checked = true;
  mnuNonUnicode.Click = [this] {
    if (program_.state.EncodingMode != engine::EncodingUnicode) return;
    SkipOnError([&] { program_.state.EncodingMode = engine::EncodingNonUnicode; });
    SkipOnError([&] { Unload(); });
    SkipOnError([&] { program_.ShowLegacyToolbar(); });
  };
  mnuHide.Click = [this] { cbMin.Click(); };
  mnuNotes.Click = [] { SayNotBuilt(NotBuilt::NotesWindow); };
  mnuOptions.Click = [this] { ShowOptions(); };
  mnuCalan.Click = [] { SayNotBuilt(NotBuilt::Calendar); };
}

frmZKU::~frmZKU() = default;

std::unique_ptr<cRegistry> frmZKU::NewSettings(uint32_t root, const std::u16string& section) const {
  auto reg = std::make_unique<cRegistry>(program_.services.registry, program_.services.environment,
                                         program_.app.EXEName);
  reg->ClassKey(root);
  reg->SectionKey(section);
  return reg;
}

int32_t frmZKU::zkTypingMode() const { return program_.state.CurrentTypingMode; }
void frmZKU::zkTypingMode(int32_t eModeVal) { program_.state.CurrentTypingMode = eModeVal; }
int32_t frmZKU::zkKBLayoutNT() const { return program_.state.KBLayout; }
void frmZKU::zkKBLayoutNT(int32_t eKBVal) {
  if (program_.state.KBLayout != eKBVal) program_.state.KBLayout = eKBVal;
}
int32_t frmZKU::CurrentKBType() const { return program_.state.CurrentKBType; }
void frmZKU::TildeMode(bool on) { program_.state.TildeMode = on; }

frmTray& frmZKU::mfrmTray() {
  if (!tray_) throw ZkError(91, ToUtf8(program_.app.EXEName), "Object variable or With block variable not set");
  return *tray_;
}

Button* frmZKU::FindButton(const std::u16string& name) {
  for (Button* b : {&cbGeez_, &cbLatin_, &cbPhonetic_, &cbType_, &cbKeyView, &cbMin, &cbExit}) {
    if (b->Name == name) return b;
  }
  return nullptr;
}

MenuItem* frmZKU::FindMenuItem(const std::u16string& name) {
  for (MenuItem* m : mnuPop.items) {
    if (m->Name == name) return m;
  }
  return nullptr;
}

// --- loading, settings and the tray icon ---------------------------------------------------

void frmZKU::Form_Load() {
  if (program_.app.PrevInstance) {
    SkipOnError([&] { program_.forms.MsgBox(u"Zanvik is already running.", vbOKOnly); });
    program_.app.End();
  }
  if (program_.OS().IsWin9x()) {
    SkipOnError([&] { program_.forms.MsgBox(u"Sorry! this program runs on Windows 2000 and latter only", vbCritical); });
    return;
  }
  SkipOnError([&] { settings_ = NewSettings(HKEY_CURRENT_USER, kSettingsKey); });
  SkipOnError([&] { LoadSettings(); });
  SkipOnError([&] { ReadAutoStart(); });
  SkipOnError([&] { program_.forms.windows.SetWindowPos(hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); });
  SkipOnError([&] { CreateTrayIcon(); });
}

bool frmZKU::LoadSettings() {
  if (!settings_) return false;
  cRegistry& s = *settings_;
  bool haveKey = false;
  SkipOnError([&] {
    if (!s.KeyExists()) s.CreateKey();
  });
  SkipOnError([&] { haveKey = s.KeyExists(); });
  // Without the key every value below reads as its default.
  auto read = [&](const char16_t* name, const Variant& def) {
    Variant v = def;
    SkipOnError([&] {
      s.ValueKey(name);
      s.Default(def);
      v = s.Value();
    });
    return v;
  };
  // The stored position, kept wholly on the screen.
  auto place = [](const Variant& v, int32_t screen, int32_t size) {
    const auto n = AsLong(v);
    const int32_t pos = !n || *n > screen ? screen : *n;
    return std::clamp(pos, 0, std::max(screen - size, 0));
  };
  const Variant top = read(u"Top", int32_t{0});
  SkipOnError([&] { Top(place(top, program_.forms.ScreenHeight(), Height())); });
  const Variant left = read(u"Left", int32_t{0});
  SkipOnError([&] { Left(place(left, program_.forms.ScreenWidth(), Width())); });
  if (const auto mode = AsLong(read(u"TypingMode", int32_t{engine::TypingLatin}))) zkTypingMode(*mode);
  if (const auto layout = AsLong(read(u"KBType", int32_t{engine::LayoutPhonetic}))) {
    SkipOnError([&] { SetLayout(*layout); });
  }
  ShowToolbar(IsOne(read(u"Toolbar", int32_t{1})).value_or(true));
  if (IsOne(read(u"FTime", int32_t{1})).value_or(true)) {
    // The first start is over only once auto-start is registered.
    if (RegisterAutoStart()) {
      SkipOnError([&] {
        s.ValueKey(u"FTime");
        s.ValueType(REG_SZ);
        s.Value(std::u16string(u"0"));
      });
    }
  }
  program_.state.TildeMode = program_.state.CurrentKBType == engine::LayoutUnicodePhonetic;
  return haveKey;
}

void frmZKU::SaveSettings() {
  auto s = NewSettings(HKEY_CURRENT_USER, kSettingsKey);
  auto write = [&](const char16_t* name, const Variant& v) {
    SkipOnError([&] {
      s->ValueKey(name);
      s->ValueType(REG_SZ);
      s->Value(v);
    });
  };
  write(u"Top", Top());
  write(u"Left", Left());
  write(u"Path", program_.app.Path);
}

void frmZKU::ReadAutoStart() {
  auto s = NewSettings(HKEY_LOCAL_MACHINE, kRunKey);
  SkipOnError([&] {
    s->ValueKey(u"ZK2009");
    s->Default(EmptyText());
    inSysTray_ = TrimSpaces(CStr(s->Value())).size() > 2;
  });
}

bool frmZKU::RegisterAutoStart() {
  auto s = NewSettings(HKEY_LOCAL_MACHINE, kRunKey);
  for (const char16_t* old : {u"ZKUnicode", u"ZK2002", u"ZK2000"}) {
    SkipOnError([&] {
      s->ValueKey(old);
      s->Default(EmptyText());
      if (TrimSpaces(CStr(s->Value())).size() > 2) s->DeleteValue();
    });
  }
  // The program's path quoted, so that a folder with blanks is never split.
  return SkipOnError([&] {
    s->ValueKey(u"ZK2009");
    s->ValueType(REG_SZ);
    s->Value(mKeysU::QuotedProgramFile(program_.app.Path, u"ZK2009.EXE"));
  });
}

void frmZKU::CreateTrayIcon() {
  if (tray_) return;
  tray_ = std::make_unique<frmTray>(program_.forms, program_.services.notifyArea, program_.services.popupMenus);
  tray_->MenuClick = [this](int32_t i, const std::u16string& k) { mfrmTray_MenuClick(i, k); };
  tray_->SysTrayMouseDown = [this](int32_t b) { mfrmTray_SysTrayMouseDown(b); };
  SkipOnError([&] { tray_->Initialise(hWnd()); });
  for (const auto& item : kTrayItems) {
    SkipOnError([&] {
      tray_->AddMenuItem(FromCp1252(item.caption), std::u16string(item.key), item.isDefault, 0, 0, -1, false, true);
    });
  }
  SkipOnError([&] { tray_->ToolTip(u"Zanvik 2009"); });
  SkipOnError([&] { UpdateTrayIcon(); });
}

void frmZKU::UpdateTrayIcon() {
  mfrmTray().IconHandle(zkTypingMode() != 0 ? imgLatin_.Picture : imgGeez_.Picture);
}

void frmZKU::DestroyTrayIcon() {
  if (!tray_) return;
  SkipOnError([&] { tray_->Unload(); });
  // The tray form may be the one whose event is running: it goes when the form does.
  retired_.push_back(std::move(tray_));
}

// --- activation, buttons, tray ---------------------------------------------------------------

void frmZKU::Activation() {
  SkipOnError([&] { engine_->Activate(hWnd()); });
}

void frmZKU::Form_Activate() {
  Activation();
  if (activatedOnce_) return;
  activatedOnce_ = true;
  if (!showToolbar_) SkipOnError([&] { Hide(); });
  SkipOnError([&] { mGeneral::DoStartup(*this, program_.state.CurrentKBType); });
  SkipOnError([&] { mfrmTray().CheckMenu(kShowHideItem); });
}

void frmZKU::cbGeez_Click() {
  engine_->ForgetPreviousKey();
  mGeneral::DoLatin(*this);
}

void frmZKU::cbLatin_Click() {
  engine_->ForgetPreviousKey();
  mGeneral::DoGeez(*this);
}

void frmZKU::cbPhonetic_Click() { SetLayout(LayoutTypewriter); }

void frmZKU::cbType_Click() { SetLayout(program_.state.SavedKBType); }

void frmZKU::SetLayout(int32_t layoutId) {
  engine_->SelectLayout(layoutId);
  // The layout to come back to from the Typewriter is the last other one chosen.
  if (layoutId != LayoutTypewriter) program_.state.SavedKBType = layoutId;
  SkipOnError([&] { mGeneral::ShowLayoutButtons(*this, layoutId); });
}

void frmZKU::ShowKeyboardLayout() {
  SkipOnError([&] { mKeysU::RunProgramFile(program_.services.shell, program_.app.Path, u"zkview.exe"); });
}

void frmZKU::ShowOptions() { SayNotBuilt(NotBuilt::OptionsDialog); }

void frmZKU::ShowAbout() { mKeysU::RunProgramFile(program_.services.shell, program_.app.Path, u"zkAbout.exe"); }

void frmZKU::ShowConverter() { mKeysU::RunProgramFile(program_.services.shell, program_.app.Path, u"zkConv.exe"); }

void frmZKU::NumLockOn() {
  auto& keyboard = program_.services.desktop.keyboard;
  if (!engine::CKeyboard(keyboard).NumLock()) {
    engine::clsKeyboard(keyboard, program_.services.desktop.loop).PressKeyVK(platform::vk::NumLock);
  }
}

void frmZKU::RemoveTrayIcon() { DestroyTrayIcon(); }

void frmZKU::FormMouseDown() { SkipOnError([&] { mGeneral::DragForm(program_.forms.windows, hWnd()); }); }

void frmZKU::mfrmTray_MenuClick(int32_t /*lIndex*/, const std::u16string& sKey) {
  auto& loop = program_.services.desktop.loop;
  SkipOnError([&] {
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
    if (Visible()) {
      SkipOnError([&] { Hide(); });
    } else {
      SkipOnError([&] { Show(); });
      const bool latin = zkTypingMode() == engine::TypingLatin;
      if (cbGeez_.Visible == latin) cbGeez_.Visible = !latin;
      if (cbLatin_.Visible != latin) cbLatin_.Visible = latin;
    }
    SkipOnError([&] { mfrmTray().CheckMenu(kShowHideItem); });
  } else if (sKey == u"keyOptions") {
    SkipOnError([&] { ShowOptions(); });
  } else if (sKey == u"keyHelp") {
    SkipOnError([&] {
      std::u16string folder = program_.app.Path;
      mKeysU::ShellRun(program_.services.shell, u"\"" + folder + u"\\ZK2009Help.chm\"", 1, folder);
    });
  } else if (sKey == u"keyExit") {
    SkipOnError([&] { ConfirmExit(); });
  }
}

void frmZKU::mfrmTray_SysTrayMouseDown(int32_t eButton) {
  if (eButton == 2) {
    SkipOnError([&] { mfrmTray().ShowMenu(); });
  } else if (eButton == 1) {
    if (zkTypingMode() != engine::TypingGeez) {
      SkipOnError([&] { cbLatin_Click(); });
      Activation();
    } else {
      Activation();
      SkipOnError([&] { cbGeez_Click(); });
    }
  }
}

void frmZKU::ConfirmExit() {
  if (program_.forms.MsgBox(u"Are you sure to close Zanvik", vbQuestion | vbYesNo) != vbYes) return;
  SaveSettings();
  DestroyTrayIcon();
  program_.app.End();
}

void frmZKU::Form_QueryUnload(int32_t& /*cancel*/, int32_t /*unloadMode*/) { SkipOnError([&] { SaveSettings(); }); }

void frmZKU::Form_Unload(int32_t& /*cancel*/) {
  DestroyTrayIcon();
  SaveSettings();
}

}  // namespace zk::shell
