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

// The toolbar forms: showing one loads it (and so its engine).
class IToolbarSwitch {
 public:
  virtual ~IToolbarSwitch() = default;
  virtual void ShowUnicodeToolbar() = 0;
  virtual void ShowLegacyToolbar() = 0;
};

// The accessories a toolbar opens: the calendar, the notes window and the notepad.
class IAccessories {
 public:
  virtual ~IAccessories() = default;
  virtual void ShowCalendar(bool modal) = 0;
  virtual void ShowNotes() = 0;
  virtual void ToggleEditor() = 0;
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

}  // namespace zk::shell
