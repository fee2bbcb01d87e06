#include "shell/zk2009.h"

#include "accessories/f_notes.h"
#include "accessories/frm_calan.h"
#include "accessories/frm_zk_editor.h"
#include "platform/error.h"
#include "shell/editor_settings.h"
#include "shell/frm_splash.h"
#include "shell/frm_zku.h"
#include "shell/not_built.h"

namespace zk::shell {

using namespace zk::platform;

namespace {
// The legacy-font toolbar's window until that engine is built: the choice of engine shows,
// no key is handled.
class LegacyToolbarWindow : public Form {
 public:
  explicit LegacyToolbarWindow(Forms& forms) : Form(forms, u"frmZK", 1680, 300) {}
};
}  // namespace

ZK2009::ZK2009(Services s, App& a) : services(s), app(a), forms(s.windows, s.messageBoxes, a) {}

ZK2009::~ZK2009() = default;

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

void ZK2009::Main() {
  SkipOnError([&] {
    if (!splash_) splash_ = std::make_unique<FRMsPLASH>(ForSplash());
  });
  SkipOnError([&] { splash_->Show(); });
  SkipOnError([&] { splash_->Refresh(); });
}

void ZK2009::ShowUnicodeToolbar() {
  if (!zku_) zku_ = std::make_unique<frmZKU>(ForToolbar());
  zku_->Show();
  zku_->Refresh();
}

void ZK2009::ShowLegacyToolbar() {
  SayNotBuilt(NotBuilt::LegacyEngine);
  if (!zk_) zk_ = std::make_unique<LegacyToolbarWindow>(forms);
  zk_->Show();
}

void ZK2009::ShowCalendar(bool modal) {
  if (!calan_) calan_ = std::make_unique<accessories::frmCalan>(forms, services.clock);
  calan_->Show(modal);
}

void ZK2009::ShowNotes() {
  if (!notes_) notes_ = std::make_unique<accessories::fNotes>(forms, services.desktop.focus);
  notes_->Show(true);
}

void ZK2009::ToggleEditor() {
  if (!editor_) {
    editorSettings_ = std::make_unique<EditorSettings>(services.registry, services.environment, app.EXEName);
    editor_ = std::make_unique<accessories::frmZKEditor>(forms, services.desktop.focus, services.desktop.clipboard,
                                                         *editorSettings_);
  }
  if (editor_->Loaded() && editor_->Visible()) {
    editor_->HideNotepad();
  } else {
    editor_->Show();
  }
}

void ZK2009::Close() {
  // The notepad's placement is saved however the program closes.
  if (editor_ && editor_->Loaded()) editor_->Unload(0);
  if (calan_ && calan_->Loaded()) calan_->Unload(0);
  if (zku_ && zku_->Loaded()) zku_->Unload(0);
  if (zk_ && zk_->Loaded()) zk_->Unload(0);
}

}  // namespace zk::shell
