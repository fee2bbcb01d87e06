/*
 * Shows the splash that starts the program: a second running copy gets a message and ends the
 * program at initialization; the first activation opens the settings, pumps the message loop,
 * picks the legacy or Unicode engine from the stored encoding and the OS, records it in the shared
 * encodingMode, shows that toolbar and unloads the splash. started_ keeps that sequence to one
 * run.
 */
#include "shell/frm_splash.h"

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "shell/c_os.h"
#include "shell/c_registry.h"
#include "shell/toolbar_settings.h"

namespace zk::shell {

using namespace zk::platform;

namespace {
constexpr int32_t kWidth = 6750, kHeight = 3585;
}  // namespace

FRMsPLASH::FRMsPLASH(const SplashServices& services)
    : Form(services.forms, u"frmSplash", kWidth, kHeight), services_(services) {
  BorderStyle = vbFixedSingle;
  ControlBox = MinButton = MaxButton = false;
  StartUpPosition = vbStartUpScreen;
  Picture = services.forms.windows.CreateIcon();
  Image2.Picture = services.forms.windows.CreateIcon();
  AddControl(Image2);
  // The canvas is sized in pixels from the form's size in twips.
  canvas.Reset(kWidth / kTwipsPerPixel, kHeight / kTwipsPerPixel);
}

void FRMsPLASH::GradientPlus(Canvas& frm, int16_t StartRed, int16_t StartGreen, int16_t StartBlue, int16_t EndRed,
                             int16_t EndGreen, int16_t EndBlue) {
  constexpr int32_t kRows = 256, kLineWidth = 2;
  const int32_t start[3] = {StartRed, StartGreen, StartBlue};
  const int32_t delta[3] = {EndRed - StartRed, EndGreen - StartGreen, EndBlue - StartBlue};
  const int32_t screenWidth = services_.forms.windows.ScreenWidthPx();
  for (int32_t row = 0; row < kRows; ++row) {
    // Each row's colour from the start, so the last row has the end colour exactly.
    uint8_t part[3];
    for (int k = 0; k < 3; ++k) {
      // Example: start red 0, end 255: row 128 gives lround(128 * 255 / 255) = 128 and row 255
      // gives 255; the clamp holds values in 0..255 whatever the arguments.
      const long v = start[k] + std::lround(static_cast<double>(row) * delta[k] / (kRows - 1));
      part[k] = static_cast<uint8_t>(std::clamp<long>(v, 0, 255));
    }
    // The scale height of 256 rows spans the client area.
    const int32_t y = static_cast<int32_t>(static_cast<int64_t>(row) * frm.Height() / kRows);
    frm.HLine(0, screenWidth, y, kLineWidth, RGB(part[0], part[1], part[2]));
  }
}

void FRMsPLASH::Form_Initialize() {
  if (services_.forms.app.PrevInstance) {
    services_.forms.MsgBox(u"Zanvik is already running.", vbInformation | vbOKOnly);
    services_.forms.app.End();
  }
}

void FRMsPLASH::Form_Activate() {
  // A second activation while the splash waits (or after) does nothing.
  if (started_) return;
  started_ = true;
  std::unique_ptr<cRegistry> settings;
  // A failed open leaves settings null, and the choice then falls back to EncodingIsLegacy on 0.
  SkipOnError([&] {
    settings = services_.settings.OpenSettings(HKEY_CURRENT_USER, kSettingsKey);
  });
  ++waits_;
  for (int32_t i = 0; i < kSplashPumpPasses; ++i) services_.loop.DoEvents();
  const bool win9x = COS(services_.osVersion).IsWin9x();
  if (settings ? toolbar::StoredEncodingIsLegacy(*settings, win9x) : toolbar::EncodingIsLegacy(int32_t{0}, win9x)) {
    SkipOnError([&] { services_.encodingMode = engine::EncodingNonUnicode; });
    SkipOnError([&] { services_.toolbars.ShowLegacyToolbar(); });
  } else {
    SkipOnError([&] { services_.encodingMode = engine::EncodingUnicode; });
    SkipOnError([&] { services_.toolbars.ShowUnicodeToolbar(); });
  }
  SkipOnError([&] { Unload(); });
  SkipOnError([&] { services_.loop.DoEvents(); });
}

void FRMsPLASH::Form_Resize() {
  // Any resize puts the form back to its fixed size.
  Width(kWidth);
  Height(kHeight);
}

}  // namespace zk::shell
