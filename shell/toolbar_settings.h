// What the two toolbar forms share of their settings: reading a stored value with its
// default, the stored position kept on the screen, the auto-start Run value, saving the
// position, the tray menu, and the meaning of the stored "KBType" (the layout of the engine
// that the stored "Encoding" chooses).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/state.h"
#include "platform/forms.h"
#include "shell/c_registry.h"
#include "shell/form_services.h"
#include "shell/frm_tray.h"
#include "shell/m_general.h"
#include "shell/variant.h"

namespace zk::shell::toolbar {

// The stored number as a Long, when it reads as one.
std::optional<int32_t> AsLong(const Variant& v);
// Whether the value equals 1; nothing when it cannot be compared with a number.
std::optional<bool> IsOne(const Variant& v);
const Variant& EmptyText();

// A value of the settings object's key, or `def` when it cannot be read.
Variant Read(cRegistry& s, const char16_t* name, const Variant& def);
// Writes a value as REG_SZ text; a failure is skipped (returns false).
bool WriteText(cRegistry& s, const char16_t* name, const Variant& v);

// A stored coordinate (twips): beyond the screen, or not a number, it is the screen's extent;
// the window is then kept wholly on the screen.
int32_t PlaceOnScreen(const Variant& stored, int32_t screen, int32_t size);

// What both toolbars read first: the key (created when missing), the position kept on the
// screen and the typing mode ("TypingMode": not a number leaves it as it is).  Without the key
// every value reads as its default.  Returns whether the key exists.
bool ReadPlacementAndMode(cRegistry& s, platform::Form& form, const platform::Forms& screen,
                          engine::EngineState& state);
// What both toolbars read last: whether the toolbar shows at start ("Toolbar" 1, or not a
// number), and "FTime": the first start registers auto-start as `name` (the program `file`),
// and is over once that is done.
bool ReadShowAtStartAndFirstStart(cRegistry& s, ISettingsStore& settings, const std::u16string& folder,
                                  const char16_t* name, const char16_t* file);

// The auto-start value `name` under the Run key holds a command (more than 2 characters).
bool AutoStartRegistered(ISettingsStore& settings, const char16_t* name);
// First start: removes the older auto-start values and writes `name` := the program's quoted
// path.  Returns whether the value was written.
bool RegisterAutoStart(ISettingsStore& settings, const std::u16string& folder, const char16_t* name,
                       const char16_t* file);
// "Top", "Left" (twips) and "Path" of the toolbar that closes.
void SavePlacement(ISettingsStore& settings, const platform::Form& form, const std::u16string& folder);

// A tray menu item: its caption (the first four in the legacy font, as its bytes), key and
// default mark.
struct TrayItem {
  std::string_view caption;
  std::u16string_view key;
  bool isDefault;
};
// A toolbar's tray icon: its tray form with the menu, the tip and the events; error 91 where
// it is needed and there is none.  A tray form that unloads is kept until the toolbar goes
// (its own event may be the one running).
class ToolbarTray {
 public:
  explicit ToolbarTray(const ToolbarServices& services) : services_(services) {}
  // Nothing when there is one already.  The items get item data 0, no parent, no icon, no
  // check, enabled.
  void Create(platform::HWND owner, std::span<const TrayItem> items, const std::u16string& tip,
              std::function<void(int32_t lIndex, const std::u16string& sKey)> menuClick,
              std::function<void(int32_t eButton)> mouseDown);
  void Destroy();
  frmTray* Get() const { return tray_.get(); }
  frmTray& Required() const;

 private:
  ToolbarServices services_;
  std::unique_ptr<frmTray> tray_;
  std::vector<std::unique_ptr<frmTray>> retired_;
};

// The tray's show/hide item: hides a visible toolbar; shows a hidden one with its Geez/Latin
// button in line with the typing mode.
void ShowOrHideToolbar(platform::Form& form, ToolbarSurface& surface, engine::TypingModeId mode);
// The tray's help item: the program folder's help file, in a normal window.
void OpenHelp(platform::IShell& shell, const std::u16string& folder);

// Which engine starts, the one rule of the splash, the toolbars, the options dialog and the
// settings given before a start: the legacy engine where the "Encoding" setting is a number
// other than 0, and always on the Windows 9x family (it has no other); else the Unicode
// engine.  The stored "KBType" is the layout of the engine it chooses: a `LayoutId` for the
// Unicode engine, 1 (typewriter) or another number (phonetic) for the legacy engine.
bool EncodingIsLegacy(const Variant& encoding, bool win9x);
// The rule on the stored "Encoding" (0 when it cannot be read).
bool StoredEncodingIsLegacy(cRegistry& s, bool win9x);

// "KBType" from one engine's meaning to the other's.
constexpr engine::LegacyLayoutId LegacyLayoutOf(engine::LayoutId layout) {
  return layout == engine::LayoutTypewriter ? engine::LegacyTypewriter : engine::LegacyPhonetic;
}

}  // namespace zk::shell::toolbar
