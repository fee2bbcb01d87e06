#include "shell/frm_splash.h"

#include <algorithm>
#include <cmath>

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
  canvas.Reset(kWidth / kTwipsPerPixel, kHeight / kTwipsPerPixel);
}

void FRMsPLASH::GradientPlus(Canvas& frm, int16_t StartRed, int16_t StartGreen, int16_t StartBlue, int16_t EndRed,
                             int16_t EndGreen, int16_t EndBlue) {
  constexpr int32_t kRows = 256, kLineWidth = 2;
  const int32_t start[3] = {StartRed, StartGreen, StartBlue};
  const int32_t delta[3] = {EndRed - StartRed, EndGreen - StartGreen, EndBlue - StartBlue};
  const int32_t screenWidth = program_.forms.windows.ScreenWidthPx();
  for (int32_t row = 0; row < kRows; ++row) {
    // Each row's colour from the start, so the last row has the end colour exactly.
    uint8_t part[3];
    for (int k = 0; k < 3; ++k) {
      const long v = start[k] + std::lround(static_cast<double>(row) * delta[k] / (kRows - 1));
      part[k] = static_cast<uint8_t>(std::clamp<long>(v, 0, 255));
    }
    // The scale height of 256 rows spans the client area.
    const int32_t y = static_cast<int32_t>(static_cast<int64_t>(row) * frm.Height() / kRows);
    frm.HLine(0, screenWidth, y, kLineWidth, RGB(part[0], part[1], part[2]));
  }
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
