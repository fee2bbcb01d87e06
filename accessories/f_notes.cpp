/*
 * Sets up the notes dialog. The constructor lays out a heading and a label placed inside a
 * borderless picture box. Form_Load fills the label with mNotes's text and registers the window
 * with the shared input focus, Form_Activate takes the focus, and Form_Unload drops that
 * registration.
 */
#include "accessories/f_notes.h"

#include "accessories/m_notes.h"

namespace zk::accessories {

using namespace zk::platform;

namespace {
constexpr int32_t kWidth = 8415, kHeight = 6675;
}

fNotes::fNotes(Forms& forms, InputFocus& focus) : Form(forms, u"fNotes", kWidth, kHeight), focus_(focus) {
  Caption = u"Notes";
  BorderStyle = vbFixedDialog;
  MinButton = MaxButton = ShowInTaskbar = false;
  StartUpPosition = vbStartUpScreen;
  BackColor = 0xFFFFFF;
  Icon = forms.windows.CreateIcon();
  heading.Caption = u"Important Notes";
  heading.font = {u"Arial", 12, true};
  // The system colour 1 (the desktop's).
  heading.ForeColor = 0x80000001;
  picNotes.BackColor = 0xFFFFFF;
  picNotes.BorderStyle = 0;
  lblNotes.BackColor = 0xFFFFFF;
  lblNotes.font = {u"Verdana", 9, false};
  AddControl(heading);
  AddControl(picNotes);
  // The second argument makes picNotes the parent, so lblNotes's position of 120, 120 is measured
  // inside the picture box.
  AddControl(lblNotes, &picNotes);
}

void fNotes::Form_Load() {
  lblNotes.Caption = mNotes::NotesText();
  onDesktop_.emplace(focus_, *this);
}

void fNotes::Form_Activate() { focus_.SetFocus(*this); }

void fNotes::Form_Unload(int32_t& /*cancel*/) { onDesktop_.reset(); }

}  // namespace zk::accessories
