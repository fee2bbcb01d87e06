// frmOptions: the options dialog.  How the program starts and what it starts with: automatic
// start at log-on, the default typing mode, the default keyboard layout, the character
// encoding (which toolbar, and so which engine, runs) and whether the toolbar shows at start.
// Opened modally from both toolbars' popup menus and tray menus.  Loading it only reads the
// settings (Cancel changes nothing); OK writes them and applies them at once: the engine
// switch first, so that a toolbar loaded by it starts from the new settings, then the typing
// mode (legacy engine) and the layout, through the running engine's layout selection.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/state.h"
#include "platform/forms.h"
#include "shell/c_os.h"
#include "shell/form_services.h"

namespace zk::shell {

class frmOptions : public platform::Form {
 public:
  explicit frmOptions(const OptionsServices& services);

  // The toolbar that opened the dialog (none: the choice of showing the toolbar takes effect
  // at the next start only).
  void OwnerForm(IOptionsOwner* fThis) { owner_ = fThis; }

  platform::OptionButton& opStartup(int32_t index) { return index == 0 ? opStartup0_ : opStartup1_; }
  platform::OptionButton& OpMode(int32_t index) { return index == 0 ? OpMode0_ : OpMode1_; }
  platform::OptionButton& OpLayout(int32_t index) { return index == 0 ? OpLayout0_ : OpLayout1_; }

  platform::Label lblHeading{u"lblHeading", 1680, 40, 3000, 375};
  platform::Frame Frame1{u"Frame1", 120, 600, 5895, 735};
  platform::Frame Frame2{u"Frame2", 120, 1440, 2175, 735};
  platform::Frame Frame3{u"Frame3", 2400, 1440, 3615, 735};
  platform::ComboBox cboKBD{u"cboKBD", 120, 280, 3375, 315};
  platform::Frame frameEncoding{u"frameEncoding", 120, 2280, 5895, 735};
  platform::OptionButton opUnicode{u"opUnicode", 120, 300, 2800, 255};
  platform::OptionButton opNonUnicode{u"opNonUnicode", 3000, 300, 2800, 255};
  platform::CheckBox chkToolbar{u"chkToolbar", 960, 3120, 4000, 255};
  platform::Button cmdOK{u"cmdOK", 2160, 3600, 855, 315};
  platform::Button cmdCancel{u"cmdCancel", 3120, 3600, 855, 315};

  void cmdOK_Click();
  void cmdCancel_Click();
  void opStartup_Click(int16_t Index);
  void opUnicode_Click();
  void opNonUnicode_Click();

 protected:
  void Form_Load() override;
  // The white band across the top that carries the heading.
  void Form_Paint() override;

 private:
  void FillLayoutList(bool unicodeList);
  void LoadSettings();
  void LoadStartup();
  void SaveStartup();
  void SaveSettings();
  void EncodingChosen(bool unicode);
  // The chosen layout entry's `LayoutId`: the selected entry, or the entry whose text was
  // typed; none when the text names no entry.
  std::optional<engine::LayoutId> ChosenLayout() const;

  OptionsServices services_;
  COS os_;
  IOptionsOwner* owner_ = nullptr;
  bool autoStart_ = false;
  bool loading_ = false;
  platform::OptionButton opStartup0_{u"opStartup", 240, 300, 3600, 255};
  platform::OptionButton opStartup1_{u"opStartup", 4200, 300, 1500, 255};
  platform::OptionButton OpMode0_{u"OpMode", 240, 300, 900, 255};
  platform::OptionButton OpMode1_{u"OpMode", 1200, 300, 900, 255};
  platform::OptionButton OpLayout0_{u"OpLayout", 120, 300, 1200, 255};
  platform::OptionButton OpLayout1_{u"OpLayout", 1500, 300, 1200, 255};
};

}  // namespace zk::shell
