// The running input method: the program-wide globals and objects of mGeneral (the engine
// state, the forms), its start (Main) and the toolbar forms it loads.  It lends its forms
// the settings and the choice of toolbar through small interfaces (shell/form_services.h).
#pragma once

#include <memory>
#include <vector>

#include "engine/state.h"
#include "platform/forms.h"
#include "platform/machine.h"
#include "shell/form_services.h"

namespace zk::accessories {
class frmCalan;
class fNotes;
class frmZKEditor;
class IEditorSettings;
}  // namespace zk::accessories

namespace zk::shell {

class FRMsPLASH;
class frmZKU;
class frmZK;
class frmOptions;


class ZK2009 final : private ISettingsStore,
                     private IToolbarSwitch,
                     private IAccessories,
                     private IRunningEngine {
 public:
  ZK2009(platform::Services services, platform::App& app);
  ~ZK2009() override;
  ZK2009(const ZK2009&) = delete;
  ZK2009& operator=(const ZK2009&) = delete;

  // mGeneral.Main: shows the splash, which starts the rest.  A program that ends (End)
  // throws platform::ProgramEnd out of here or out of whatever event ended it.
  void Main();

  // The toolbar forms.  Only one is loaded at a time; one that an engine switch unloaded is
  // kept until the program ends (its event may still be running) and a fresh one loads.
  void ShowUnicodeToolbar() override;
  void ShowLegacyToolbar() override;
  void HandOverToUnicode() override;
  frmZKU* UnicodeToolbar() { return zku_.get(); }
  frmZK* LegacyToolbar() { return zk_.get(); }
  FRMsPLASH* Splash() { return splash_.get(); }
  // The options dialog, modal, created afresh each time.
  void ShowOptions(IOptionsOwner* owner) override;
  frmOptions* Options() { return options_.get(); }

  // IRunningEngine: what the options dialog changes.
  void SwitchEngine(engine::EncodingModeId to) override;
  void SelectTypingMode(engine::TypingModeId mode) override;
  void SelectLayout(engine::LayoutId layout) override;

  // What the program lends its splash, its toolbar forms and the options dialog.
  SplashServices ForSplash();
  ToolbarServices ForToolbar();
  OptionsServices ForOptions();

  // The accessories the toolbars open: the calendar (modal or not), the notes window (modal)
  // and the notepad, shown when hidden and hidden when shown.
  void ShowCalendar(bool modal) override;
  void ShowNotes() override;
  void ToggleEditor() override;
  void ShowEditor() override;
  void CloseEditor() override;
  accessories::frmZKEditor* Editor() { return editor_.get(); }

  // Closes the program as the session does: the loaded toolbar unloads (its settings saved).
  void Close();

  platform::Services services;
  platform::App& app;
  platform::Forms forms;
  engine::EngineState state;

 private:
  std::unique_ptr<cRegistry> OpenSettings(uint32_t root, const std::u16string& section) override;

  std::unique_ptr<FRMsPLASH> splash_;
  std::unique_ptr<frmZKU> zku_;
  std::unique_ptr<frmZK> zk_;
  std::unique_ptr<frmOptions> options_;
  std::vector<std::unique_ptr<platform::Form>> retired_;
  std::unique_ptr<accessories::frmCalan> calan_;
  std::unique_ptr<accessories::fNotes> notes_;
  std::unique_ptr<accessories::IEditorSettings> editorSettings_;
  std::unique_ptr<accessories::frmZKEditor> editor_;
};

}  // namespace zk::shell
