#include "shell/frm_splash.h"

#include "platform/error.h"
#include "shell/c_registry.h"
#include "shell/zk2009.h"

namespace zk::shell {

using namespace zk::platform;

namespace {
constexpr int32_t kWidth = 6750, kHeight = 3585;
constexpr char16_t kSplashSection[] = u"Software\\VELKOR\\zk2009";
}  // namespace

FRMsPLASH::FRMsPLASH(ZK2009& program) : Form(program.forms, u"frmSplash", kWidth, kHeight), program_(program) {
  Left((program.forms.ScreenWidth() - kWidth) / 2);
  Top((program.forms.ScreenHeight() - kHeight) / 2);
  Picture = program.forms.windows.CreateIcon();
  Image2.Picture = program.forms.windows.CreateIcon();
}

void FRMsPLASH::Form_Initialize() {
  if (program_.app.PrevInstance) {
    program_.forms.MsgBox(u"Zanvik is already running.", vbInformation | vbOKOnly);
    program_.app.End();
  }
}

void FRMsPLASH::Form_Activate() {
  // A second activation while the splash waits (or after) does nothing.
  if (started_) return;
  started_ = true;
  std::unique_ptr<cRegistry> settings;
  SkipOnError([&] {
    settings = std::make_unique<cRegistry>(program_.services.registry, program_.services.environment,
                                           program_.app.EXEName);
    settings->ClassKey(HKEY_CURRENT_USER);
    settings->SectionKey(kSplashSection);
  });
  ++waits_;
  for (int32_t i = 0; i < kSplashPumpPasses; ++i) program_.services.desktop.loop.DoEvents();
  if (program_.OS().IsWin9x()) {
    SkipOnError([&] { program_.state.EncodingMode = engine::EncodingNonUnicode; });
    SkipOnError([&] { program_.ShowLegacyToolbar(); });
  } else {
    Variant encoding = int32_t{0};
    if (settings) {
      SkipOnError([&] {
        settings->ValueKey(u"Encoding");
        settings->ValueType(REG_SZ);
        settings->Default(int32_t{0});
        encoding = settings->Value();
      });
    }
    const auto number = AsNumber(encoding);
    if (!number || *number == 0) {
      SkipOnError([&] { program_.state.EncodingMode = engine::EncodingUnicode; });
      SkipOnError([&] { program_.ShowUnicodeToolbar(); });
    } else {
      SkipOnError([&] { program_.state.EncodingMode = engine::EncodingNonUnicode; });
      SkipOnError([&] { program_.ShowLegacyToolbar(); });
    }
  }
  SkipOnError([&] { Unload(); });
  SkipOnError([&] { program_.services.desktop.loop.DoEvents(); });
}

void FRMsPLASH::Form_Resize() {
  Width(kWidth);
  Height(kHeight);
}

}  // namespace zk::shell
