// frmFonts: the Convert Text command's dialog.  The user picks the encoding to convert from and
// to, and whether the document's formatting is kept (word by word) or the selection is replaced
// as a whole.  It remembers the choices in the per-user program settings (application
// "ZKConv", section "DefFont": "DefaultS" the source's encoding, "Default" the target's number
// of data/word/encoding-list.tsv) whenever the command unloads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms.h"
#include "platform/registry.h"

namespace zk::word_addin {

inline constexpr std::u16string_view kSettingsApp = u"ZKConv";
inline constexpr std::u16string_view kSettingsSection = u"DefFont";
inline constexpr std::u16string_view kTargetSetting = u"Default";
inline constexpr std::u16string_view kSourceSetting = u"DefaultS";

class frmFonts : public platform::Form {
 public:
  // `settings`: where the choices are remembered; none: nothing is remembered.
  frmFonts(platform::Forms& forms, platform::IRegistry* settings);

  platform::Label lblHeading{u"lblHeading", 120, 120, 4095, 375};
  platform::Label lblFrom{u"lblFrom", 120, 600, 1335, 255};
  platform::ComboBox cboFrom{u"cboFrom", 1560, 600, 2655, 315};
  platform::Label lblTo{u"lblTo", 120, 1080, 1335, 255};
  platform::ComboBox cboTO{u"cboTO", 1560, 1080, 2655, 315};
  platform::CheckBox chkFormat{u"chkFormat", 1560, 1560, 2655, 255};
  platform::Button cmdOK{u"cmdOK", 1560, 2040, 1215, 375};
  platform::Button cmdCancel{u"cmdCancel", 3000, 2040, 1215, 375};

  // True when the user cancelled.
  bool bCancel = false;

  // The encoding of a list's chosen item, or none.
  static std::optional<int32_t> ChosenEncoding(const platform::ComboBox& list);

  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int32_t& cancel, int32_t unloadMode) override;
  void Form_Unload(int32_t& cancel) override;

 private:
  void FillEncodingList(platform::ComboBox& list);
  // The stored number, or none when no valid one is stored.
  std::optional<int32_t> Stored(std::u16string_view key) const;
  void SelectItem(platform::ComboBox& list, int32_t encoding);

  platform::IRegistry* settings_;
};

}  // namespace zk::word_addin
