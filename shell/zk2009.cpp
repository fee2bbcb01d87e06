/*
 * Owns every form of the running program and builds the service bundles it hands them, with itself
 * standing in for the settings, toolbar-switch, accessory and engine interfaces. Main creates and
 * shows the splash. Toolbars and the options dialog come from a slot that, once its form has
 * unloaded, moves that form into retired_ and makes a new one, so a form that is still running its
 * own unload event is never destroyed. Engine, typing-mode and layout requests reach only the
 * toolbar that matches state.EncodingMode, and only while it is loaded. Accessories are created on
 * first use and reused.
 */
#include "shell/zk2009.h"

#include "accessories/f_notes.h"
#include "accessories/frm_calan.h"
#include "accessories/frm_zk_editor.h"
#include "base/error.h"
#include "shell/editor_settings.h"
#include "shell/frm_splash.h"
#include "shell/frm_options.h"
#include "shell/frm_zk.h"
#include "shell/frm_zku.h"
#include "shell/m_general.h"
#include "shell/toolbar_settings.h"

namespace zk::shell {

using namespace zk::platform;

ZK2009::ZK2009(Services s, App& a) : services(s), app(a), forms(s.windows, s.messageBoxes, a) {}

ZK2009::~ZK2009() = default;

// Each call makes a new registry object for the program's EXE name, with the root and the section
// already selected, and the caller owns it.
std::unique_ptr<cRegistry> ZK2009::OpenSettings(uint32_t root, const std::u16string& section) {
  auto reg = std::make_unique<cRegistry>(services.registry, services.environment, app.EXEName);
  reg->ClassKey(root);
  reg->SectionKey(section);
  return reg;
}

SplashServices ZK2009::ForSplash() {
  return {forms, services.desktop.loop, services.os, *this, *this, state.EncodingMode};
}

ToolbarServices ZK2009::ForToolbar() {
  return {forms, services.desktop, services.os, services.notifyArea, services.popupMenus, services.shell,
          *this, *this, *this, state};
}

// Each step is wrapped on its own in SkipOnError, and the splash is created only once, so later
// calls reuse the same form.
void ZK2009::Main() {
  SkipOnError([&] {
    if (!splash_) splash_ = std::make_unique<FRMsPLASH>(ForSplash());
  });
  SkipOnError([&] { splash_->Show(); });
  SkipOnError([&] { splash_->Refresh(); });
}

OptionsServices ZK2009::ForOptions() { return {forms, services.os, *this, *this, state}; }

namespace {
// The form to show: a fresh one when there is none or the last one was unloaded.
template <typename F>
F& Fresh(std::unique_ptr<F>& form, std::vector<std::unique_ptr<Form>>& retired, const ToolbarServices& s) {
  if (form && !form->Loaded()) retired.push_back(std::move(form));
  if (!form) form = std::make_unique<F>(s);
  return *form;
}
}  // namespace

void ZK2009::ShowUnicodeToolbar() {
  // Only the Unicode toolbar is refreshed after Show; the legacy one is just shown.
  frmZKU& f = Fresh(zku_, retired_, ForToolbar());
  f.Show();
  f.Refresh();
}

void ZK2009::ShowLegacyToolbar() { Fresh(zk_, retired_, ForToolbar()).Show(); }

// The notepad is closed first. The new toolbar is then loaded and set to Latin before it is shown.
void ZK2009::HandOverToUnicode() {
  SkipOnError([&] { CloseEditor(); });
  frmZKU& f = Fresh(zku_, retired_, ForToolbar());
  f.Load();
  f.zkTypingMode(engine::TypingLatin);
  f.Show();
  // Alt+9 twice through the new toolbar's hook: Geez, then Latin, every part of the toolbar
  // in line.
  SkipOnError([&] {
    services.desktop.keyboard.SendKeys(u"%(9)");
    services.desktop.keyboard.SendKeys(u"%(9)");
  });
}

void ZK2009::ShowOptions(IOptionsOwner* owner) {
  if (options_ && options_->Loaded()) return;  // one dialog at a time
  // An unloaded dialog is retired rather than reused, so each call after the first one closes
  // starts a fresh dialog bound to the new owner.
  if (options_) retired_.push_back(std::move(options_));
  options_ = std::make_unique<frmOptions>(ForOptions());
  options_->OwnerForm(owner);
  options_->Show(true);
}

void ZK2009::SwitchEngine(engine::EncodingModeId to) {
  // Asking for the mode already running does nothing. Otherwise the mode is stored before either
  // toolbar is unloaded or shown, and only the switch to Unicode also closes the notepad.
  if (to == state.EncodingMode) return;
  state.EncodingMode = to;
  if (to == engine::EncodingUnicode) {
    if (zk_ && zk_->Loaded()) zk_->Unload();
    CloseEditor();
    ShowUnicodeToolbar();
  } else {
    if (zku_ && zku_->Loaded()) zku_->Unload();
    ShowLegacyToolbar();
  }
}

void ZK2009::SelectTypingMode(engine::TypingModeId mode) {
  engine::ModeCommands* modes = nullptr;
  if (state.EncodingMode == engine::EncodingUnicode) {
    if (zku_ && zku_->Loaded()) modes = &zku_->Engine().Modes();
  } else if (zk_ && zk_->Loaded()) {
    modes = &zk_->Modes();
  }
  // Nothing happens when the toolbar for the current encoding is not loaded. Any mode other than
  // TypingLatin selects Geez.
  if (!modes) return;
  if (mode == engine::TypingLatin) {
    modes->DoLatin();
  } else {
    modes->DoGeez();
  }
}

void ZK2009::SelectLayout(engine::LayoutId layout) {
  if (state.EncodingMode == engine::EncodingUnicode) {
    if (zku_ && zku_->Loaded()) zku_->Engine().Modes().SelectLayout(layout);
  } else if (zk_ && zk_->Loaded()) {
    // The legacy engine has only two layouts: typewriter stays typewriter, and every other layout
    // becomes legacy phonetic.
    zk_->Modes().SelectLayout(toolbar::LegacyLayoutOf(layout));
  }
}

void ZK2009::ShowCalendar(bool modal) {
  if (!calan_) calan_ = std::make_unique<accessories::frmCalan>(forms, services.clock, &services.desktop.focus);
  calan_->Show(modal);
}

void ZK2009::ShowNotes() {
  if (!notes_) notes_ = std::make_unique<accessories::fNotes>(forms, services.desktop.focus);
  notes_->Show(true);
}

void ZK2009::ToggleEditor() {
  if (!editor_) {
    // editorSettings_ is declared before editor_, so the editor is destroyed first and never
    // outlives the settings it refers to. The redraw lambda holds forms.windows by reference,
    // which stays valid while ZK2009 lives.
    editorSettings_ = std::make_unique<EditorSettings>(services.registry, services.environment, app.EXEName);
    editor_ = std::make_unique<accessories::frmZKEditor>(
        forms, services.desktop.focus, services.desktop.clipboard, *editorSettings_,
        [&windows = forms.windows](HWND hwnd, int16_t lock) { mGeneral::LockRedraw(windows, hwnd, lock); });
  }
  if (editor_->Loaded() && editor_->Visible()) {
    editor_->HideNotepad();
  } else {
    editor_->Show();
  }
}

void ZK2009::ShowEditor() {
  // Toggles only when the notepad is not already shown, so this call never hides it.
  if (!editor_ || !editor_->Loaded() || !editor_->Visible()) ToggleEditor();
}

void ZK2009::CloseEditor() {
  // Only a shown notepad unloads; a loaded but hidden one stays loaded, unlike in Close.
  if (editor_ && editor_->Loaded() && editor_->Visible()) editor_->Unload(0);
}

void ZK2009::Close() {
  // The notepad's placement is saved however the program closes.
  if (editor_ && editor_->Loaded()) editor_->Unload(0);
  // The notes window and the options dialog are not unloaded here.
  if (calan_ && calan_->Loaded()) calan_->Unload(0);
  if (zku_ && zku_->Loaded()) zku_->Unload(0);
  if (zk_ && zk_->Loaded()) zk_->Unload(0);
}

}  // namespace zk::shell
