#include "accessories/frm_zk_editor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/error.h"
#include "base/text.h"

namespace zk::accessories {

using namespace zk::platform;

namespace {

constexpr int32_t kDesignWidth = 3195, kDesignHeight = 1740;
// The smallest size a stored placement may give (the title band, the footer and the grip).
constexpr int32_t kMinWidth = 60 * kTwipsPerPixel, kMinHeight = 45 * kTwipsPerPixel;

// A stored number, rounded; nothing for a text that is no number.
std::optional<int32_t> StoredNumber(const std::u16string& text) {
  const std::string s = ToUtf8(TrimSpaces(text));
  if (s.empty() || s.size() > 15) return std::nullopt;
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(s, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (used != s.size() || !std::isfinite(v) || std::fabs(v) > 1e9) return std::nullopt;
  return static_cast<int32_t>(std::nearbyint(v));
}

std::u16string Twips(int32_t v) { return FromUtf8(std::to_string(v)); }

}  // namespace

frmZKEditor::frmZKEditor(Forms& forms, InputFocus& focus, IClipboard& clipboard, IEditorSettings& settings)
    : Form(forms, u"frmZKEditor", kDesignWidth, kDesignHeight),
      focus_(focus),
      settings_(settings),
      note_(clipboard) {
  Caption = u"Geez Notepad";
  txtNote.MultiLine = true;
  txtNote.font = {u"ZK2000 Main", 9.75, false};
  cbHide.Caption = u"x";
  cbHide.ToolTipText = u"Exit";
  cbHide.font = {u"Arial", 9, true};
  AddControl(txtNote);
  AddControl(cbResize);
  AddControl(cbHide);
  cbHide.Click = [this] { HideNotepad(); };
  // The handle moves the window: the system's move loop, as a drag of the caption would.
  cbResize.MousePointer = 15;  // size all
  cbResize.MouseDown = [this](int32_t button) {
    if (button != 1) return;
    SkipOnError([&] {
      forms_.windows.ReleaseCapture();
      forms_.windows.SendMessage(hWnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
    });
  };
  // A text given to the box (a paste, the command line) is the notepad's text.
  txtNote.Change = [this] {
    if (!syncing_) note_.SetText(txtNote.Text());
  };
  // A click on the text selects all of it.
  txtNote.Click = [this] {
    note_.SetText(note_.Text(), 0);
    note_.KeyDown(vk::End, Modifiers{true, false, false}, false);
  };
}

void frmZKEditor::Synced() {
  syncing_ = true;
  txtNote.Text(note_.Text());
  syncing_ = false;
}

void frmZKEditor::KeyDown(uint16_t vk, Modifiers mods, bool capsLock) {
  note_.KeyDown(vk, mods, capsLock);
  Synced();
}

void frmZKEditor::Char(char16_t ch) {
  note_.Char(ch);
  Synced();
}

void frmZKEditor::Form_Load() {
  forms_.windows.SetWindowPos(hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SkipOnError([&] { LoadPlacement(); });
}

void frmZKEditor::Form_Activate() {
  if (!onDesktop_) onDesktop_.emplace(focus_, *this);
  focus_.SetFocus(*this);
}

void frmZKEditor::LoadPlacement() {
  if (!settings_.KeyExists()) return;
  // A value that is no number keeps the design placement's.
  const int32_t top = StoredNumber(settings_.Read(u"Top", u"0")).value_or(Top());
  const int32_t left = StoredNumber(settings_.Read(u"Left", u"0")).value_or(Left());
  const int32_t width = StoredNumber(settings_.Read(u"Width", u"3330")).value_or(kDesignWidth);
  const int32_t height = StoredNumber(settings_.Read(u"Height", u"1590")).value_or(kDesignHeight);
  // A placement off the screen (another screen, a smaller one) is moved onto it.
  const int32_t screenW = forms_.ScreenWidth(), screenH = forms_.ScreenHeight();
  const int32_t w = std::clamp(width, kMinWidth, std::max(kMinWidth, screenW));
  const int32_t h = std::clamp(height, kMinHeight, std::max(kMinHeight, screenH));
  Top(std::clamp(top, 0, std::max(0, screenH - h)));
  Left(std::clamp(left, 0, std::max(0, screenW - w)));
  Width(w);
  Height(h);
}

void frmZKEditor::SavePlacement() {
  SkipOnError([&] { settings_.Write(u"Top", Twips(Top())); });
  SkipOnError([&] { settings_.Write(u"Left", Twips(Left())); });
  SkipOnError([&] { settings_.Write(u"Width", Twips(Width())); });
  SkipOnError([&] { settings_.Write(u"Height", Twips(Height())); });
}

void frmZKEditor::HideNotepad() {
  SavePlacement();
  Hide();
  onDesktop_.reset();
}

void frmZKEditor::Form_QueryUnload(int32_t& /*cancel*/, int32_t /*unloadMode*/) { SavePlacement(); }

void frmZKEditor::Form_Unload(int32_t& /*cancel*/) {
  onDesktop_.reset();
  note_.SetText(u"");
  Synced();
}

std::string frmZKEditor::Render() const {
  return "frmZKEditor \"Geez Notepad\"" + std::string(Visible() ? "" : " (hidden)") + " at left " +
         std::to_string(Left()) + ", top " + std::to_string(Top()) + ", " + std::to_string(Width()) + " x " +
         std::to_string(Height()) + " twips\n" + RenderControls();
}

}  // namespace zk::accessories
