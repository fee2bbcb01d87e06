/*
 * Runs the options dialog. Form_Load fills the layout list and shows the stored choices and the
 * auto-start entry, with loading_ set so encoding clicks do not refill the list meanwhile. Picking
 * an encoding refills the list and keeps the typewriter-or-phonetic choice. OK writes the Run-key
 * entry, then the settings in one transaction, and only then switches the engine, sets the typing
 * mode and selects the layout.
 */
#include "shell/frm_options.h"

#include "base/error.h"
#include "base/text.h"
#include "shell/m_general.h"
#include "shell/toolbar_settings.h"

namespace zk::shell {

using namespace zk::platform;

namespace {

constexpr int32_t kWidth = 6225, kHeight = 4035;

// The layout list: the typewriter and Zanvik phonetic always, the others in the Unicode list.
struct LayoutEntry {
  const char16_t* text;
  engine::LayoutId id;
  bool unicodeOnly;
};
constexpr LayoutEntry kLayouts[] = {
    {u"Typewriter", engine::LayoutTypewriter, false},
    {u"Zanvik (Phonetic)", engine::LayoutPhonetic, false},
    {u"Agafari (Phonetic)", engine::LayoutAgafari, true},
    {u"Alpas (Phonetic)", engine::LayoutAlpas, true},
    {u"Power Geez (Phonetic)", engine::LayoutPowerGeez, true},
    {u"Zanvik Unicode (Phonetic)", engine::LayoutUnicodePhonetic, true},
};
// The typewriter and Zanvik phonetic come first in kLayouts and are never Unicode-only, so they
// keep indices 0 and 1 in both the short and the whole list.
constexpr int32_t kTypewriterEntry = 0, kPhoneticEntry = 1;

}  // namespace

frmOptions::frmOptions(const OptionsServices& services)
    : Form(services.forms, u"frmOptions", kWidth, kHeight), services_(services), os_(services.osVersion) {
  Caption = u"Options";
  BorderStyle = vbFixedToolWindow;
  MinButton = MaxButton = ShowInTaskbar = false;
  StartUpPosition = vbStartUpScreen;
  lblHeading.Caption = u"Zanvik Options";
  lblHeading.font = Font{u"Tahoma", 14.25, true};
  Frame1.Caption = u"Startup";
  opStartup0_.Caption = u"Show on SysTray (Start Automatically)";
  opStartup1_.Caption = u"Manual";
  Frame2.Caption = u"Default Typing Mode";
  OpMode0_.Caption = u"Geez";
  OpMode1_.Caption = u"Latin";
  Frame3.Caption = u"Default Keyboard Layout";
  cboKBD.font = Font{u"Verdana", 9, false};
  OpLayout0_.Caption = u"Phonetic";
  OpLayout1_.Caption = u"Typewriter";
  frameEncoding.Caption = u"Character Encoding";
  opUnicode.Caption = u"Unicode (Zanvik Unicode Font)";
  opNonUnicode.Caption = u"Non-Unicode (ZK2000 Main Font)";
  chkToolbar.Caption = u"Don't show the Zanvik toolbar next time";
  cmdOK.Caption = u"&OK";
  cmdCancel.Caption = u"&Cancel";
  // Each pair shares one control name; Index tells the two apart, matching the opStartup, OpMode
  // and OpLayout accessors.
  for (OptionButton* o : {&opStartup0_, &OpMode0_, &OpLayout0_}) o->Index = 0;
  for (OptionButton* o : {&opStartup1_, &OpMode1_, &OpLayout1_}) o->Index = 1;
  OpLayout0_.Visible = false;
  OpLayout1_.Visible = false;

  AddControl(lblHeading);
  AddControl(Frame1);
  AddControl(opStartup0_, &Frame1);
  AddControl(opStartup1_, &Frame1);
  AddControl(Frame2);
  AddControl(OpMode0_, &Frame2);
  AddControl(OpMode1_, &Frame2);
  AddControl(Frame3);
  AddControl(cboKBD, &Frame3);
  AddControl(OpLayout0_, &Frame3);
  AddControl(OpLayout1_, &Frame3);
  AddControl(frameEncoding);
  AddControl(opUnicode, &frameEncoding);
  AddControl(opNonUnicode, &frameEncoding);
  AddControl(chkToolbar);
  AddControl(cmdOK);
  AddControl(cmdCancel);

  opStartup0_.Click = [this] { opStartup_Click(0); };
  opStartup1_.Click = [this] { opStartup_Click(1); };
  opUnicode.Click = [this] { opUnicode_Click(); };
  opNonUnicode.Click = [this] { opNonUnicode_Click(); };
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

// Example: with the legacy engine running and unicodeList false, only the first two entries go in;
// otherwise all six. Each entry's ItemData is its LayoutId, which ChosenLayout and LoadSettings
// read back.
void frmOptions::FillLayoutList(bool unicodeList) {
  // The Unicode engine running offers its whole list whatever is chosen.
  const bool all = unicodeList || services_.state.EncodingMode == engine::EncodingUnicode;
  cboKBD.Clear();
  for (const auto& e : kLayouts) {
    if (all || !e.unicodeOnly) cboKBD.AddItem(e.text, e.id);
  }
}

void frmOptions::Form_Paint() {
  constexpr int32_t kHeadingBandHeight = 540;  // twips: the heading, above the first frame
  // The band height is in twips and the canvas in pixels, hence the division.
  canvas.FillRect(0, 0, ScaleWidth(), kHeadingBandHeight / kTwipsPerPixel, RGB(255, 255, 255));
}

void frmOptions::Form_Load() {
  loading_ = true;
  // The list is filled before LoadSettings, which selects entries in it by index and by ItemData.
  SkipOnError([&] { FillLayoutList(false); });
  SkipOnError([&] { LoadSettings(); });
  SkipOnError([&] { LoadStartup(); });
  loading_ = false;
}

void frmOptions::LoadSettings() {
  auto s = services_.settings.OpenSettings(HKEY_CURRENT_USER, kSettingsKey);
  const bool win9x = os_.IsWin9x();
  // Disabling the encoding options here is also what makes SaveSettings write nothing but
  // auto-start on this family.
  if (win9x) {
    opUnicode.Enabled = false;
    opNonUnicode.Enabled = false;
  }
  bool exists = false;
  SkipOnError([&] { exists = s->KeyExists(); });
  if (!exists) return;  // nothing chosen
  using toolbar::AsLong;
  using toolbar::Read;
  const auto mode = AsLong(Read(*s, u"TypingMode", int32_t{engine::TypingLatin}));
  // A TypingMode that is no number, or 0, selects the Geez button; any other number selects Latin.
  OpMode(!mode || *mode == 0 ? 0 : 1).Value(true);
  // "KBType" is the layout of the engine running now, whose list the form shows; the stored
  // encoding only chooses the option (the engine for the next start).
  if (services_.state.EncodingMode != engine::EncodingUnicode) {
    const auto stored = AsLong(Read(*s, u"KBType", int32_t{0}));
    // Legacy list: 1, or no number, selects the typewriter; anything else, such as the default 0
    // read when the value is missing, selects Zanvik phonetic.
    cboKBD.ListIndex(!stored || *stored == 1 ? kTypewriterEntry : kPhoneticEntry);
  } else {
    // A stored layout that is no number (or -1) shows as Zanvik phonetic; nothing is written.
    auto stored = AsLong(Read(*s, u"KBType", int32_t{engine::LayoutPhonetic}));
    if (!stored || *stored == -1) stored = engine::LayoutPhonetic;
    // A stored value matching no entry's ItemData leaves the list's selection as it is.
    for (int32_t i = 0; i < cboKBD.ListCount(); ++i) {
      if (cboKBD.ItemData(i) == *stored) cboKBD.ListIndex(i);
    }
  }
  const auto toolbarOne = toolbar::IsOne(Read(*s, u"Toolbar", int32_t{1}));
  // A Toolbar value of 1, or one IsOne cannot judge, leaves the box unchecked, meaning the toolbar
  // shows.
  chkToolbar.Value(toolbarOne.value_or(true) ? vbUnchecked : vbChecked);
  if (!win9x) (toolbar::StoredEncodingIsLegacy(*s, false) ? opNonUnicode : opUnicode).Value(true);
}

void frmOptions::LoadStartup() {
  // The first button when a Run entry named ZK2009 is registered, else Manual.
  opStartup(toolbar::AutoStartRegistered(services_.settings, u"ZK2009") ? 0 : 1).Value(true);
}

void frmOptions::opStartup_Click(int16_t Index) { autoStart_ = Index == 0; }
void frmOptions::opUnicode_Click() { EncodingChosen(true); }
void frmOptions::opNonUnicode_Click() { EncodingChosen(false); }

void frmOptions::EncodingChosen(bool unicode) {
  if (loading_) return;
  // The layout is read before the list is cleared. Example: Power Geez chosen, then Non-Unicode
  // clicked under the legacy engine: the list shrinks to two and Zanvik phonetic is selected; only
  // the typewriter stays the typewriter, and no chosen layout also yields phonetic.
  const auto layout = ChosenLayout();
  FillLayoutList(unicode);
  cboKBD.ListIndex(layout == engine::LayoutTypewriter ? kTypewriterEntry : kPhoneticEntry);
}

std::optional<engine::LayoutId> frmOptions::ChosenLayout() const {
  const int32_t i = cboKBD.ListIndex();
  if (i >= 0) return static_cast<engine::LayoutId>(cboKBD.ItemData(i));
  // Nothing selected: the trimmed typed text must equal an entry's text exactly.
  const std::u16string typed(TrimSpaces(cboKBD.Text()));
  for (int32_t k = 0; k < cboKBD.ListCount(); ++k) {
    if (cboKBD.List(k) == typed) return static_cast<engine::LayoutId>(cboKBD.ItemData(k));
  }
  return std::nullopt;
}

void frmOptions::cmdCancel_Click() { Unload(); }

void frmOptions::cmdOK_Click() {
  // autoStart_ is taken from the option itself, whatever clicks came before; each step is wrapped
  // on its own, and both saves run before the form unloads.
  SkipOnError([&] { autoStart_ = opStartup0_.Value(); });
  SkipOnError([&] { SaveStartup(); });
  SkipOnError([&] { SaveSettings(); });
  SkipOnError([&] { Unload(); });
}

void frmOptions::SaveStartup() {
  auto s = services_.settings.OpenSettings(HKEY_LOCAL_MACHINE, kRunKey);
  s->Transact([&] {
    SkipOnError([&] {
      s->ValueKey(u"ZKUnicode");
      s->Default(toolbar::EmptyText());
      // A ZKUnicode entry is deleted only when its trimmed text is longer than two characters; a
      // missing one reads as the empty default and stays untouched.
      if (TrimSpaces(CStr(s->Value())).size() > 2) s->DeleteValue();
    });
    if (autoStart_) {
      // Writes the program's quoted path under ZK2009; otherwise that entry is removed.
      toolbar::WriteText(*s, u"ZK2009", mKeysU::QuotedProgramFile(services_.forms.app.Path, u"ZK2009.EXE"));
    } else {
      SkipOnError([&] {
        s->ValueKey(u"ZK2009");
        s->DeleteValue();
      });
    }
  });
}

void frmOptions::SaveSettings() {
  // On the Windows 9x family only the auto-start choice is saved.
  if (!opUnicode.Enabled) return;
  const engine::EngineState& state = services_.state;
  const engine::EncodingModeId running = state.EncodingMode;
  // Neither encoding option selected keeps the engine running now, so no switch follows.
  const engine::EncodingModeId wanted = opUnicode.Value()      ? engine::EncodingUnicode
                                        : opNonUnicode.Value() ? engine::EncodingNonUnicode
                                                               : running;
  // Stays empty when neither mode button is selected, and then TypingMode is neither written nor
  // applied.
  std::optional<engine::TypingModeId> mode;
  if (OpMode0_.Value()) mode = engine::TypingGeez;
  if (OpMode1_.Value()) mode = engine::TypingLatin;
  // No entry chosen: the layout stays the one running.
  const engine::LayoutId layout = ChosenLayout().value_or(state.CurrentKBType);
  const bool legacy = wanted == engine::EncodingNonUnicode;

  // The settings first: a toolbar that the switch loads reads them.
  auto s = services_.settings.OpenSettings(HKEY_CURRENT_USER, kSettingsKey);
  s->Transact([&] {
    toolbar::WriteText(*s, u"Encoding", int32_t{wanted});
    if (mode) toolbar::WriteText(*s, u"TypingMode", int32_t{*mode});
    const bool showToolbar = chkToolbar.Value() == vbUnchecked;
    toolbar::WriteText(*s, u"Toolbar", int32_t{showToolbar ? 1 : 0});
    if (owner_) SkipOnError([&] { owner_->ShowToolbar(showToolbar); });
    // "KBType" in the meaning of the engine that is to run.
    toolbar::WriteText(*s, u"KBType", legacy ? int32_t{toolbar::LegacyLayoutOf(layout)} : int32_t{layout});
  });

  IRunningEngine& program = services_.running;
  // Only a different encoding switches; the typing mode and layout below then go to whichever
  // engine runs after it.
  if (wanted != running) SkipOnError([&] { program.SwitchEngine(wanted); });
  // The legacy toolbar takes the typing mode, then the layout, which always brings Geez
  // typing; the Unicode toolbar takes the layout (the typing mode applies at the next start).
  if (legacy && mode) SkipOnError([&] { program.SelectTypingMode(*mode); });
  SkipOnError([&] { program.SelectLayout(layout); });
}

}  // namespace zk::shell
