// The running input method: the program-wide globals and objects of mGeneral (the engine
// state, the forms, the OS facts), its start (Main) and the toolbar forms it loads.
#pragma once

#include <memory>

#include "engine/state.h"
#include "platform/forms.h"
#include "platform/machine.h"
#include "shell/c_os.h"

namespace zk::shell {

class FRMsPLASH;
class frmZKU;

// The registry key of the program's settings.
inline constexpr char16_t kSettingsKey[] = u"Software\\VELKOR\\ZK2009";
inline constexpr char16_t kRunKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class ZK2009 {
 public:
  ZK2009(platform::Services services, platform::App& app);
  ~ZK2009();
  ZK2009(const ZK2009&) = delete;
  ZK2009& operator=(const ZK2009&) = delete;

  // mGeneral.Main: shows the splash, which starts the rest.  A program that ends (End)
  // throws platform::ProgramEnd out of here or out of whatever event ended it.
  void Main();

  // The toolbar forms.  Only one is loaded at a time.
  void ShowUnicodeToolbar();
  void ShowLegacyToolbar();
  frmZKU* UnicodeToolbar() { return zku_.get(); }
  platform::Form* LegacyToolbar() { return zk_.get(); }
  FRMsPLASH* Splash() { return splash_.get(); }

  // Closes the program as the session does: the loaded toolbar unloads (its settings saved).
  void Close();

  // The program-wide OS facts, created on first use.
  COS& OS();

  platform::Services services;
  platform::App& app;
  platform::Forms forms;
  engine::EngineState state;

 private:
  std::unique_ptr<COS> os_;
  std::unique_ptr<FRMsPLASH> splash_;
  std::unique_ptr<frmZKU> zku_;
  std::unique_ptr<platform::Form> zk_;
};

}  // namespace zk::shell
