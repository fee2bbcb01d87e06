// The simulated machine: the desktop (message loop, clipboard, keyboard, focused
// application) and the other services of the platform, each behind its seam.  Programs
// running side by side in one test share one machine, as on Windows.
#pragma once

#include <map>
#include <string>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/environment.h"
#include "platform/forms.h"
#include "platform/notify_area.h"
#include "platform/os_version.h"
#include "platform/popup_menu.h"
#include "platform/registry.h"
#include "platform/shell_execute.h"
#include "platform/windows.h"

namespace zk::platform {

// What a program's code sees of the machine: the seams only.
struct Services {
  Desktop& desktop;
  IRegistry& registry;
  IEnvironment& environment;
  IWindowManager& windows;
  INotifyArea& notifyArea;
  IPopupMenuLibrary& popupMenus;
  IShell& shell;
  IOsVersion& os;
  IMessageBoxes& messageBoxes;
  IClock& clock;
};

struct Machine {
  Desktop desktop;
  Registry registry;
  Environment environment;
  WindowManager windows;
  NotificationArea notifyArea{windows};
  PopupMenuLibrary popupMenus;
  Shell shell;
  OsVersion os;
  MessageBoxes messageBoxes;
  Clock clock;
  // Copies of each program running now, by EXE name (App.PrevInstance).
  std::map<std::u16string, int> running;

  Services Seams() {
    return {desktop, registry, environment, windows, notifyArea, popupMenus, shell, os, messageBoxes, clock};
  }
};

}  // namespace zk::platform
