// frmZKU: the Unicode engine's toolbar.  A small always-on-top bar showing the typing mode
// and the layout class, owning the tray icon and its menu and the keyboard hook control on
// whose events the Unicode engine runs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/unicode_engine.h"
#include "platform/forms.h"
#include "platform/message_loop.h"
#include "shell/c_os.h"
#include "shell/c_registry.h"
#include "shell/form_services.h"
#include "shell/frm_tray.h"
#include "shell/m_general.h"
#include "shell/toolbar_settings.h"

namespace zk::shell {

class frmZKU : public platform::Form, public ToolbarSurface, public IOptionsOwner, private engine::IModeView {
 public:
  explicit frmZKU(const ToolbarServices& services);
  ~frmZKU() override;

  // Properties.  Setting the typing mode here changes only the state; the mode commands
  // (Engine().Modes()) switch it and show it.
  engine::TypingModeId zkTypingMode() const override;
  void zkTypingMode(engine::TypingModeId eModeVal);
  engine::LegacyLayoutId zkKBLayoutNT() const;
  void zkKBLayoutNT(engine::LegacyLayoutId eKBVal);
  bool ShowToolbar() const { return showToolbar_; }
  void ShowToolbar(bool bState) override { showToolbar_ = bState; }
  bool InSysTray() const { return inSysTray_; }
  void InSysTray(bool bState) { inSysTray_ = bState; }

  // The mode buttons' handlers (also the tray menu's): the engine's mode commands.
  void cbExit_Click();
  void cbMin_Click();
  void cbGeez_Click();
  void cbLatin_Click();
  void cbPhonetic_Click();
  void cbType_Click();

  // Tray events.
  void mfrmTray_MenuClick(int32_t lIndex, const std::u16string& sKey);
  void mfrmTray_SysTrayMouseDown(int32_t eButton);

  void ConfirmExit();
  void SaveSettings();
  void ShowKeyboardLayout();
  void ShowOptions();

  // Procedures that nothing calls yet: the about box and the converter, started from the
  // program folder; Num Lock switched on; and a second way to remove the tray icon (nothing
  // happens when there is none).
  void ShowAbout();
  void ShowConverter();
  void NumLockOn();
  void RemoveTrayIcon();

  platform::Timer& Timer2() { return engine_->Timer2(); }
  engine::UnicodeEngine& Engine() { return *engine_; }
  frmTray* Tray() { return tray_.Get(); }

  // ToolbarSurface
  platform::Button& cbGeez() override { return cbGeez_; }
  platform::Button& cbLatin() override { return cbLatin_; }
  platform::Button& cbPhonetic() override { return cbPhonetic_; }
  platform::Button& cbType() override { return cbType_; }
  platform::Image& imgGeez() override { return imgGeez_; }
  platform::Image& imgLatin() override { return imgLatin_; }
  frmTray& mfrmTray() override;

  // A button by its name (the menu items: FindMenuItem).
  platform::Button* FindButton(const std::u16string& name);

  platform::PictureBox cbResize{u"cbResize", 10, 5, 135, 255};
  platform::Button cbKeyView{u"cbKeyView", 740, 0, 300, 285};
  platform::Button cbMin{u"cbMin", 1050, 0, 285, 285};
  platform::Button cbExit{u"cbExit", 1350, 0, 280, 285};
  platform::Timer Timer1;
  platform::MenuItem mnuPop{u"mnuPop", u"Popup"};
  platform::MenuItem mnuUnicode{u"mnuUnicode", u"&Unicode (Zanvik Unicode Font)"};
  platform::MenuItem mnuNonUnicode{u"mnuNonUnicode", u"&Non-unicode (ZK2000 Main Font)"};
  platform::MenuItem mnuDummy{u"mnuDummy", u"-"};
  platform::MenuItem mnuNotes{u"mnuNotes", u"No&tes"};
  platform::MenuItem mnuOptions{u"mnuOptions", u"Options"};
  platform::MenuItem mnuCalan{u"mnuCalan", u"Calendar/Date Converter"};
  platform::MenuItem mnuDummy2{u"mnuDummy2", u"-"};
  platform::MenuItem mnuHide{u"mnuHide", u"&Hide"};

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int32_t& cancel, int32_t unloadMode) override;
  void Form_Unload(int32_t& cancel) override;
  // The form, where no control lies, is a drag handle as cbResize is.
  void Form_MouseDown(int32_t button, int32_t shift, double x, double y) override;

 private:
  void Activation();
  bool LoadSettings();
  void ReadAutoStart();
  bool RegisterAutoStart();
  void CreateTrayIcon();
  void UpdateTrayIcon();
  void DestroyTrayIcon();
  void FormMouseDown();
  // engine::IModeView: the buttons, tray checks and tray icon after a mode command.
  void ShowModes(engine::TypingModeId mode, bool typewriter) override;

  ToolbarServices services_;
  engine::EngineState& state_;
  platform::Button cbGeez_{u"cbGeez", 140, 0, 300, 285};
  platform::Button cbLatin_{u"cbLatin", 140, 0, 300, 285};
  platform::Button cbPhonetic_{u"cbPhonetic", 440, 0, 300, 285};
  platform::Button cbType_{u"cbType", 440, 0, 300, 285};
  platform::Image imgGeez_{u"imgGeez", -1000, 0, 240, 240};
  platform::Image imgLatin_{u"imgLatin", -1000, 0, 240, 240};
  COS os_;  // the form's and its layouts' OS facts
  std::unique_ptr<engine::UnicodeEngine> engine_;
  std::unique_ptr<cRegistry> settings_;
  toolbar::ToolbarTray tray_{services_};
  bool showToolbar_ = false;
  bool inSysTray_ = false;
  bool activatedOnce_ = false;
};

}  // namespace zk::shell
