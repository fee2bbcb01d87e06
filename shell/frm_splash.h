// FRMsPLASH: the splash form.  It ends a second copy of the program, waits while pumping
// the window messages, chooses the engine from the OS and the "Encoding" setting, shows the
// chosen toolbar and unloads itself.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/forms.h"
#include "shell/form_services.h"

namespace zk::shell {

// Passes of the splash's wait, each handing control to pending events once.
inline constexpr int32_t kSplashPumpPasses = 422300;

class FRMsPLASH : public platform::Form {
 public:
  explicit FRMsPLASH(const SplashServices& services);
  platform::Image Image2{u"Image2", 120, 2400, 2160, 870};
  intptr_t Picture = 0;
  // How many times the wait ran (once at most).
  int32_t Waits() const { return waits_; }
  // The form's client area as painted.
  platform::Canvas canvas;
  // Paints a form's client area as 256 rows, top to bottom from the start colour to the end
  // colour, each a line 2 pixels thick across the screen's width.
  void GradientPlus(platform::Canvas& frm, int16_t StartRed, int16_t StartGreen, int16_t StartBlue, int16_t EndRed,
                    int16_t EndGreen, int16_t EndBlue);
  // Nothing calls it, and it does nothing.
  void setBlocksize() {}

 protected:
  void Form_Initialize() override;
  void Form_Activate() override;
  void Form_Resize() override;

 private:
  SplashServices services_;
  bool started_ = false;  // the wait and the choice run once
  int32_t waits_ = 0;
};

}  // namespace zk::shell
