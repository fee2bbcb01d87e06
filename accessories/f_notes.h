// fNotes: the modal window of usage notes (the two engines, when to use which, their fonts,
// where the Word converter is).  While it is up it has the keyboard focus: keys typed then
// reach no other window.
#pragma once

#include <optional>
#include <string>

#include "platform/focus.h"
#include "platform/forms.h"

namespace zk::accessories {

class fNotes : public platform::Form, public platform::IFocusWindow {
 public:
  fNotes(platform::Forms& forms, platform::InputFocus& focus);

  platform::Label heading{u"lblHeading", 2640, 0, 3495, 375};
  platform::PictureBox picNotes{u"picNotes", 120, 360, 8175, 6255};
  platform::Label lblNotes{u"lblNotes", 120, 120, 7935, 6015};

  // IFocusWindow: the window shows its notes; keys do nothing.
  void KeyDown(uint16_t, platform::Modifiers, bool) override {}
  void Char(char16_t) override {}
  std::u16string WindowText() const override { return lblNotes.Caption; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int32_t& cancel) override;

 private:
  platform::InputFocus& focus_;
  std::optional<platform::FocusWindowEntry> onDesktop_;
};

}  // namespace zk::accessories
