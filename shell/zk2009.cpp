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

COS& ZK2009::OS() {
  if (!os_) os_ = std::make_unique<COS>(services.os);
  return *os_;
}

void ZK2009::Main() {
  SkipOnError([&] {
    if (!splash_) splash_ = std::make_unique<FRMsPLASH>(*this);
  });
  SkipOnError([&] { splash_->Show(); });
  SkipOnError([&] { splash_->Refresh(); });
}

void ZK2009::ShowUnicodeToolbar() {
  if (!zku_) zku_ = std::make_unique<frmZKU>(*this);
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
