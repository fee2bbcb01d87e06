#include "shell/zk2009.h"

#include "platform/error.h"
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
          *this, *this, state};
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

void ZK2009::Close() {
  if (zku_ && zku_->Loaded()) zku_->Unload(0);
  if (zk_ && zk_->Loaded()) zk_->Unload(0);
}

}  // namespace zk::shell
