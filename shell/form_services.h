// What the program lends its forms: each form gets the services and state it uses, and two
// small interfaces for the program's own doings (its settings, the choice of toolbar),
// instead of the whole program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/state.h"
#include "platform/desktop.h"
#include "platform/forms.h"
#include "platform/notify_area.h"
#include "platform/os_version.h"
#include "platform/popup_menu.h"
#include "platform/shell_execute.h"
#include "shell/c_registry.h"

namespace zk::shell {

// The registry key of the program's settings.
inline constexpr char16_t kSettingsKey[] = u"Software\\VELKOR\\ZK2009";
inline constexpr char16_t kRunKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The program's settings: a settings object on a root key and section.
class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;
  virtual std::unique_ptr<cRegistry> OpenSettings(uint32_t root, const std::u16string& section) = 0;
};

// The toolbar that opened the options dialog: whether it shows at the next start.
class IOptionsOwner {
 public:
  virtual ~IOptionsOwner() = default;
  virtual void ShowToolbar(bool bState) = 0;
};

// The toolbar forms: showing one loads it (and so its engine); a toolbar unloaded by an
// engine switch is replaced by a fresh one when it is shown again.
class IToolbarSwitch {
 public:
  virtual ~IToolbarSwitch() = default;
  virtual void ShowUnicodeToolbar() = 0;
  virtual void ShowLegacyToolbar() = 0;
  // The legacy toolbar's menu hands over to the Unicode engine (the legacy toolbar has
  // unloaded): the notepad closes, frmZKU loads, starts in Latin typing and shows.
  virtual void HandOverToUnicode() = 0;
  // The options dialog, modal; `owner` (none for the legacy toolbar) is told the choice of
  // showing the toolbar at start.
  virtual void ShowOptions(IOptionsOwner* owner) = 0;
};

// What the options dialog changes in the running program.
class IRunningEngine {
 public:
  virtual ~IRunningEngine() = default;
  // Switches to the other engine: the running toolbar unloads (the notepad with the legacy
  // one), the other loads from the stored settings and shows.
  virtual void SwitchEngine(engine::EncodingModeId to) = 0;
  // The running toolbar's mode commands: Geez or Latin typing, and the one layout-selection
  // routine of its engine (the legacy engine: the typewriter for LayoutTypewriter, else its
  // phonetic layout, both in Geez typing).
  virtual void SelectTypingMode(engine::TypingModeId mode) = 0;
  virtual void SelectLayout(engine::LayoutId layout) = 0;
};

// The accessories a toolbar opens: the calendar, the notes window and the notepad.
class IAccessories {
 public:
  virtual ~IAccessories() = default;
  virtual void ShowCalendar(bool modal) = 0;
  virtual void ShowNotes() = 0;
  virtual void ToggleEditor() = 0;
  // Shows the notepad (modeless).
  virtual void ShowEditor() = 0;
  // Unloads the notepad when it is shown (its placement saved).
  virtual void CloseEditor() = 0;
};

// What a toolbar form reaches: the forms (with the application object), the desktop its
// engine types on, the OS version, the tray and the launcher, the settings, the choice of
// toolbar and the engine state.
struct ToolbarServices {
  platform::Forms& forms;
  platform::Desktop& desktop;
  const platform::IOsVersion& osVersion;
  platform::INotifyArea& notifyArea;
  platform::IPopupMenuLibrary& popupMenus;
  platform::IShell& shell;
  ISettingsStore& settings;
  IToolbarSwitch& toolbars;
  IAccessories& accessories;
  engine::EngineState& state;
};

// What the splash reaches: it waits on the message loop, reads the "Encoding" setting and
// the OS version, and chooses the engine and its toolbar.
struct SplashServices {
  platform::Forms& forms;
  platform::MessageLoop& loop;
  const platform::IOsVersion& osVersion;
  ISettingsStore& settings;
  IToolbarSwitch& toolbars;
  engine::EncodingModeId& encodingMode;
};

// What the options dialog reaches.
struct OptionsServices {
  platform::Forms& forms;
  const platform::IOsVersion& osVersion;
  ISettingsStore& settings;
  IRunningEngine& running;
  const engine::EngineState& state;
};

}  // namespace zk::shell
