/*
 * Reads and writes the toolbars' settings through cRegistry. Each access goes through SkipOnError,
 * so a failing read returns its default. Placement is clamped to the screen, the autostart entry
 * lives under the machine's Run key, and ToolbarTray owns the tray form.
 */
#include "shell/toolbar_settings.h"

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/text.h"

namespace zk::shell::toolbar {

using namespace zk::platform;

std::optional<int32_t> AsLong(const Variant& v) {
  const auto n = AsNumber(v);
  // Out-of-range numbers give nothing; the rest are rounded by nearbyint, so 2.5 gives 2 under the
  // default rounding mode.
  if (!n || *n < -2147483648.0 || *n > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(std::nearbyint(*n));
}

std::optional<bool> IsOne(const Variant& v) {
  const auto n = AsNumber(v);
  if (!n) return std::nullopt;
  // Only exactly 1 is true; a non-number gives nothing, so callers fall back through value_or.
  return *n == 1;
}

const Variant& EmptyText() {
  static const Variant empty{std::u16string()};
  return empty;
}

Variant Read(cRegistry& s, const char16_t* name, const Variant& def) {
  // Starts as the default, so a throw in any of the three steps returns def.
  Variant v = def;
  SkipOnError([&] {
    s.ValueKey(name);
    s.Default(def);
    v = s.Value();
  });
  return v;
}

bool WriteText(cRegistry& s, const char16_t* name, const Variant& v) {
  return SkipOnError([&] {
    s.ValueKey(name);
    s.ValueType(REG_SZ);
    s.Value(v);
  });
}

int32_t PlaceOnScreen(const Variant& stored, int32_t screen, int32_t size) {
  const auto n = AsLong(stored);
  // A stored value above the screen, or a non-number, moves to the far edge; the result is then
  // clamped. Stored 2000, screen 1080, size 285 gives 1080, then 795; -50 gives 0.
  const int32_t pos = !n || *n > screen ? screen : *n;
  return std::clamp(pos, 0, std::max(screen - size, 0));
}

bool ReadPlacementAndMode(cRegistry& s, Form& form, const Forms& screen, engine::EngineState& state) {
  bool haveKey = false;
  SkipOnError([&] {
    // Creates a missing key; haveKey then reports whether it exists after that attempt.
    if (!s.KeyExists()) s.CreateKey();
  });
  SkipOnError([&] { haveKey = s.KeyExists(); });
  const Variant top = Read(s, u"Top", int32_t{0});
  SkipOnError([&] { form.Top(PlaceOnScreen(top, screen.ScreenHeight(), form.Height())); });
  const Variant left = Read(s, u"Left", int32_t{0});
  SkipOnError([&] { form.Left(PlaceOnScreen(left, screen.ScreenWidth(), form.Width())); });
  // A TypingMode that is no number leaves the state's mode unchanged.
  if (const auto mode = AsLong(Read(s, u"TypingMode", int32_t{engine::TypingLatin}))) {
    state.CurrentTypingMode = engine::TypingModeFromNumber(*mode);
  }
  return haveKey;
}

bool ReadShowAtStartAndFirstStart(cRegistry& s, ISettingsStore& settings, const std::u16string& folder,
                                  const char16_t* name, const char16_t* file) {
  const bool show = IsOne(Read(s, u"Toolbar", int32_t{1})).value_or(true);
  // FTime is written as "0" only after a successful registration, so a failed one is tried again
  // at the next start.
  if (IsOne(Read(s, u"FTime", int32_t{1})).value_or(true)) {
    if (RegisterAutoStart(settings, folder, name, file)) WriteText(s, u"FTime", std::u16string(u"0"));
  }
  return show;
}

bool AutoStartRegistered(ISettingsStore& settings, const char16_t* name) {
  auto s = settings.OpenSettings(HKEY_LOCAL_MACHINE, kRunKey);
  bool registered = false;
  SkipOnError([&] {
    s->ValueKey(name);
    s->Default(EmptyText());
    // More than two characters after trimming counts as registered.
    registered = TrimSpaces(CStr(s->Value())).size() > 2;
  });
  return registered;
}

bool RegisterAutoStart(ISettingsStore& settings, const std::u16string& folder, const char16_t* name,
                       const char16_t* file) {
  auto s = settings.OpenSettings(HKEY_LOCAL_MACHINE, kRunKey);
  // Removes the older entries that hold a command, so only this program's entry stays.
  for (const char16_t* old : {u"ZKUnicode", u"ZK2002", u"ZK2000"}) {
    SkipOnError([&] {
      s->ValueKey(old);
      s->Default(EmptyText());
      if (TrimSpaces(CStr(s->Value())).size() > 2) s->DeleteValue();
    });
  }
  // The program's path quoted, so that a folder with blanks is never split.
  return WriteText(*s, name, mKeysU::QuotedProgramFile(folder, file));
}

void SavePlacement(ISettingsStore& settings, const Form& form, const std::u16string& folder) {
  auto s = settings.OpenSettings(HKEY_CURRENT_USER, kSettingsKey);
  s->Transact([&] {
    WriteText(*s, u"Top", form.Top());
    WriteText(*s, u"Left", form.Left());
    WriteText(*s, u"Path", folder);
  });
}

void ToolbarTray::Create(HWND owner, std::span<const TrayItem> items, const std::u16string& tip,
                         std::function<void(int32_t, const std::u16string&)> menuClick,
                         std::function<void(int32_t)> mouseDown) {
  // A tray that already exists is kept as is.
  if (tray_) return;
  tray_ = std::make_unique<frmTray>(services_.forms, services_.notifyArea, services_.popupMenus);
  tray_->MenuClick = std::move(menuClick);
  tray_->SysTrayMouseDown = std::move(mouseDown);
  SkipOnError([&] { tray_->Initialise(owner); });
  for (const auto& item : items) {
    SkipOnError([&] {
      tray_->AddMenuItem(FromCp1252(item.caption), std::u16string(item.key), item.isDefault, 0, 0, -1, false, true);
    });
  }
  SkipOnError([&] { tray_->ToolTip(tip); });
}

void ToolbarTray::Destroy() {
  if (!tray_) return;
  SkipOnError([&] { tray_->Unload(); });
  // tray_ becomes empty, so Required throws, while the unloaded object stays owned in retired_.
  retired_.push_back(std::move(tray_));
}

frmTray& ToolbarTray::Required() const {
  if (!tray_) throw ZkError(91, ToUtf8(services_.forms.app.EXEName), "Object variable or With block variable not set");
  return *tray_;
}

void ShowOrHideToolbar(Form& form, ToolbarSurface& surface, engine::TypingModeId mode) {
  if (form.Visible()) {
    SkipOnError([&] { form.Hide(); });
    return;
  }
  SkipOnError([&] { form.Show(); });
  const bool latin = mode == engine::TypingLatin;
  // Each button is written only when its visibility differs from the mode.
  if (surface.cbGeez().Visible == latin) surface.cbGeez().Visible = !latin;
  if (surface.cbLatin().Visible != latin) surface.cbLatin().Visible = latin;
}

void OpenHelp(IShell& shell, const std::u16string& folder) {
  // The program folder is also passed as the working folder.
  mKeysU::ShellRun(shell, u"\"" + folder + u"\\ZK2009Help.chm\"", 1, folder);
}

bool EncodingIsLegacy(const Variant& encoding, bool win9x) {
  // On the Windows 9x family it is always legacy; otherwise any non-zero number is legacy, and a
  // non-number means Unicode.
  if (win9x) return true;
  const auto n = AsNumber(encoding);
  return n && *n != 0;
}

bool StoredEncodingIsLegacy(cRegistry& s, bool win9x) {
  // On the Windows 9x family the setting does not count and is not read.
  return win9x || EncodingIsLegacy(Read(s, u"Encoding", int32_t{0}), false);
}

}  // namespace zk::shell::toolbar
