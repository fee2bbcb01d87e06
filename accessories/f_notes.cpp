#include "accessories/f_notes.h"

#include "accessories/m_notes.h"

namespace zk::accessories {

using namespace zk::platform;

namespace {
constexpr int32_t kWidth = 8415, kHeight = 6675;
}

fNotes::fNotes(Forms& forms, InputFocus& focus) : Form(forms, u"fNotes", kWidth, kHeight), focus_(focus) {
  Caption = u"Notes";
  Left((forms.ScreenWidth() - kWidth) / 2);
  Top((forms.ScreenHeight() - kHeight) / 2);
  heading.Caption = u"Important Notes";
  heading.font = {u"Arial", 12, true};
  lblNotes.font = {u"Verdana", 9, false};
  AddControl(heading);
  AddControl(picNotes);
  AddControl(lblNotes, &picNotes);
}

void fNotes::Form_Load() {
  lblNotes.Caption = mNotes::NotesText();
  onDesktop_.emplace(focus_, *this);
}

void fNotes::Form_Activate() { focus_.SetFocus(*this); }

void fNotes::Form_Unload(int32_t& /*cancel*/) { onDesktop_.reset(); }

}  // namespace zk::accessories
