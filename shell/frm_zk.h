// frmZK: the legacy-font engine's toolbar.  A small always-on-top bar showing the typing mode
// (Geez or Latin) and the layout (phonetic or typewriter), owning the tray icon and its menu
// and the four keyboard hook controls on whose events the legacy engine runs.  The buttons,
// the tray menu and the hotkeys Alt+9 and Alt+7 run the engine's mode commands; the toolbar
// shows their result.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/legacy_engine.h"
#include "engine/mode_commands.h"
#include "platform/forms.h"
#include "shell/c_os.h"
#include "shell/c_registry.h"
#include "shell/form_services.h"
#include "shell/frm_tray.h"
#include "shell/m_general.h"
#include "shell/toolbar_settings.h"

namespace zk::shell {

class frmZK : public platform::Form,
              public ToolbarSurface,
              private engine::ILegacyToolbar,
              private engine::IModeView {
 public:
  explicit frmZK(const ToolbarServices& services);
  ~frmZK() override;

  // Properties.  Setting the typing mode or the layout here changes only the state; the mode
  // commands (Modes()) switch them and show them.
  engine::TypingModeId zkTypingMode() const override;
  void zkTypingMode(engine::TypingModeId eModeVal);
  engine::LegacyLayoutId zkKBLayout() const;
  void zkKBLayout(engine::LegacyLayoutId eKBVal);
  bool ShowToolbar9X() const { return showToolbar9X_; }
  void ShowToolbar9X(bool bState) { showToolbar9X_ = bState; }
  bool InSysTray() const { return inSysTray_; }
  void InSysTray(bool bState) { inSysTray_ = bState; }
  // True while the phonetic layout is chosen (nothing reads it).
  bool zkPhonetic() const { return state_.KBLayout == engine::LegacyPhonetic; }

  // The mode buttons' handlers (also the tray menu's, the hotkeys' and the options dialog's).
  void cbExit_Click();
  void cbMin_Click();
  void cbGeez_Click();
  void cbLatin_Click();
  void cbPhonetic_Click();
  void cbType_Click();

  // The switching routines of this toolbar.  `frmName` is the toolbar whose buttons, tray
  // checks and tray icon show the change (this form passes itself); the hook states always
  // follow on this form.  DoGeez and DoLatin change the typing mode and keep the layout;
  // DoStartup shows a layout (`eCTyping` 3 the typewriter, any other the phonetic layout) in
  // the current typing mode; DoFrmZK shows a layout and typing mode and sets the hooks for
  // them without storing either.
  void DoGeez(ToolbarSurface& frmName);
  void DoLatin(ToolbarSurface& frmName);
  void DoStartup(ToolbarSurface& frmName, engine::LayoutId eCTyping);
  void DoFrmZK(bool bIsPhonetic, bool bIsLatin);

  // Tray events.
  void mfrmTray_MenuClick(int32_t lIndex, const std::u16string& sKey);
  void mfrmTray_SysTrayMouseDown(int32_t eButton);

  // A hook control traps a key (the typewriter engine's AddKey).
  static void AddKey(platform::WinHook& hkName, int32_t kbkey) { hkName.TrapKey(kbkey); }

  // The keys the typewriter's last outputs withheld (the engine records them).
  int32_t mkey() const { return engine_->mkey(); }
  int32_t mkey1() const { return engine_->mkey1(); }

  // Public flags that nothing reads or writes.
  bool bNumLock = false, bNumLock1 = false, bCaps = false, bScroll = false;
  // Which of ten keys were down when AltCtrl last ran: the three modifiers, their left and
  // right keys, and the key it was given.  Nothing calls AltCtrl.
  struct KeysDown {
    bool shift = false, ctrl = false, alt = false, lShift = false, rShift = false, lCtrl = false,
         rCtrl = false, lAlt = false, rAlt = false, key = false;
  };
  KeysDown keysDown;
  void AltCtrl(int16_t keyCode);
  // Three glyph routines of the typewriter that are empty; nothing calls them.
  void tg(int16_t& /*Prevkey*/) {}
  void tk(int16_t& /*Prevkey*/) {}
  void tz(int16_t& /*Prevkey*/) {}

  void ConfirmExit();
  void SaveSettings();
  void ShowKeyboardLayout();
  void ShowOptions();

  // Procedures that nothing calls: the converter and the about box started from the program
  // folder, the form hidden or shown (once with tray item 8's check cleared), the tray icon
  // removed (nothing happens when there is none), the typing mode flipped without showing
  // it, and one that does nothing.
  void ShowConverter();
  void ShowAbout();
  void HideForm() { Visible(false); }
  void ShowForm() { Visible(true); }
  void HideUncheckItem8();
  void UnloadTrayForm() { DestroyTrayIcon(); }
  void FlipTypingMode();
  void NoOp(int32_t, int32_t, int32_t, int32_t) {}

  engine::LegacyEngine& Engine() { return *engine_; }
  engine::LegacyModes& Modes() { return *modes_; }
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
  // The form with the buttons' tips, the popup menu and the hook controls' states.
  std::string Render() const override;

  platform::PictureBox cbResize{u"cbResize", 25, 0, 135, 255};
  platform::Button cbKeyView{u"cbKeyView", 810, 10, 300, 285};
  platform::Button cbMin{u"cbMin", 1120, 10, 285, 285};
  platform::Button cbExit{u"cbExit", 1420, 10, 280, 285};
  platform::Button cbEditor{u"cbEditor", 1080, 360, 300, 285};
  platform::MenuItem mnuPop{u"mnuPop", u"Popup"};
  platform::MenuItem mnuUnicode{u"mnuUnicode", u"Unicode (Zanvik Unicode Font)"};
  platform::MenuItem mnuNonUnicode{u"mnuNonUnicode", u"Non-unicode (ZK2000 Main Font)"};
  platform::MenuItem mnuDummy{u"mnuDummy", u"-"};
  platform::MenuItem mnuNotes{u"mnuNotes", u"Notes"};
  platform::MenuItem mnuOptions{u"mnuOptions", u"&Options"};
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
  bool LoadSettings();
  void CreateTrayIcon();
  void UpdateTrayIcon();
  void DestroyTrayIcon();
  void SwitchToUnicode();
  // Choosing a layout switches to Geez typing.
  void SetPhoneticLayout();
  void SetTypewriterLayout();
  // engine::ILegacyToolbar: Alt+9 and Alt+7.
  void ToggleTypingMode() override;
  void ToggleLayout() override;
  // engine::IModeView: the buttons, tray checks and tray icon after a mode command.
  void ShowModes(engine::TypingModeId mode, bool typewriter) override;

  ToolbarServices services_;
  engine::EngineState& state_;
  platform::Button cbLatin_{u"cbLatin", 180, 10, 300, 285};
  platform::Button cbGeez_{u"cbGeez", 180, 10, 300, 285};
  platform::Button cbType_{u"cbType", 500, 10, 300, 285};
  platform::Button cbPhonetic_{u"cbPhonetic", 500, 10, 300, 285};
  platform::Image imgLatin_{u"imgLatin", -1000, 0, 240, 240};
  platform::Image imgGeez_{u"imgGeez", -1000, 0, 240, 240};
  COS os_;
  std::unique_ptr<engine::LegacyEngine> engine_;
  std::unique_ptr<engine::LegacyModes> modes_;
  std::unique_ptr<cRegistry> settings_;
  toolbar::ToolbarTray tray_{services_};
  bool showToolbar9X_ = false;
  bool inSysTray_ = false;
  bool activatedOnce_ = false;
};

}  // namespace zk::shell
