#include "accessories/frm_zk_editor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "accessories/calendar_labels.h"
#include "accessories/pictures.h"
#include "base/error.h"
#include "base/text.h"
#include "platform/form_painter.h"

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

constexpr COLORREF kLightGrey = 0xE0E0E0, kNavy = 0x800000, kGrey = 0x808080, kTeal = 0x808000;
constexpr int32_t kTitleHeight = 20, kFooterHeight = 18, kGripSize = 14, kGripIconSize = 12;

// Pixels of the form as the twips of its controls.
int32_t Tw(int32_t px) { return px * kTwipsPerPixel; }

}  // namespace

frmZKEditor::frmZKEditor(Forms& forms, InputFocus& focus, IClipboard& clipboard, IEditorSettings& settings,
                         RedrawLock lockRedraw)
    : Form(forms, u"frmZKEditor", kDesignWidth, kDesignHeight),
      focus_(focus),
      settings_(settings),
      note_(clipboard),
      lockRedraw_(std::move(lockRedraw)) {
  InstallLegacyFont();
  // No caption bar: the notepad paints its own title band.
  BorderStyle = vbFixedSingle;
  ControlBox = MinButton = MaxButton = false;
  BackColor = 0xFFFFFF;
  ForeColor = kGrey;
  font = {u"Arial", 8.25, false};
  loadPicture = [&app = forms.app](const std::u16string& path) { return ProgramFolderPicture(app.Path, path); };
  txtNote.MultiLine = true;
  txtNote.BorderStyle = 0;
  txtNote.BackColor = 0xFFFFFF;
  txtNote.font = {u"ZK2000 Main", 9.75, false};
  cbResize.BackColor = kLightGrey;
  cbResize.BorderStyle = 0;
  cbHide.Caption = u"x";
  cbHide.ToolTipText = u"Exit";
  cbHide.font = {u"Arial", 9, true};
  cbHide.BackColor = kLightGrey;
  AddControl(txtNote);
  AddControl(cbResize);
  AddControl(cbHide);
  cbHide.Click = [this] { cbHide_Click(); };
  cbHide.MouseEnter = [this] { cbHide_Event10(); };
  cbResize.MousePointer = 15;  // size all
  cbResize.MouseDown = [this](int32_t button) { cbResize_MouseDown(button); };
  // Its picture, in the middle of the handle.
  const Bitmap& handle = Picture("drag-handle");
  cbResize.canvas.Reset(cbResize.Width / kTwipsPerPixel, cbResize.Height / kTwipsPerPixel, kLightGrey);
  cbResize.canvas.DrawBitmap((cbResize.canvas.Width() - handle.width) / 2,
                             (cbResize.canvas.Height() - handle.height) / 2, handle);
  // A text given to the box (a paste, the command line) is the notepad's text.
  txtNote.Change = [this] {
    if (!syncing_) note_.SetText(txtNote.Text());
  };
  txtNote.Click = [this] { txtNote_Click(); };
}

void frmZKEditor::cbHide_Click() { HideNotepad(); }

// The button control's event number 10 (the mouse comes over it): it comes to the front.
void frmZKEditor::cbHide_Event10() { cbHide.ZOrder(); }

// The handle moves the window: the system's move loop, as a drag of the caption would.
void frmZKEditor::cbResize_MouseDown(int32_t button) {
  if (button == 1) DragWindow();
}

// A click on the text selects all of it.
void frmZKEditor::txtNote_Click() {
  note_.SetText(note_.Text(), 0);
  note_.KeyDown(vk::End, Modifiers{true, false, false}, false);
  txtNote.SelStart(0);
  txtNote.SelLength(static_cast<int32_t>(std::min<size_t>(txtNote.Text().size(), INT32_MAX)));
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
  // The grip icon from the program folder; without it the grip is not drawn (and still works).
  SkipOnError([&] {
    gripIcon_.reset();
    if (auto icon = loadPicture(forms_.app.Path + u"\\sizegrip.ico")) {
      if (icon->width == kGripIconSize && icon->height == kGripIconSize) gripIcon_ = std::move(icon);
    }
  });
  SkipOnError([&] { LoadPlacement(); });
  // The layout of the size it opens with.
  Form_Resize();
}

bool frmZKEditor::PointInRect(const Rect& r, int32_t x, int32_t y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

void frmZKEditor::Form_Resize() {
  SkipOnError([&] { lockRedraw_(hWnd(), 1); });
  const int32_t w = ScaleWidth(), h = ScaleHeight();
  title_ = {0, 0, w, kTitleHeight};
  footer_ = {0, h - kFooterHeight, w, h};
  grip_ = {w - kGripSize, h - kGripSize, w, h};
  if (WindowState == vbNormal) {
    SkipOnError([&] {
      txtNote.Left = Tw(10);
      txtNote.Top = Tw(25);
      txtNote.Width = Tw(w - 15);
      txtNote.Height = std::max(0, Tw(footer_.top) - cbHide.Height - Tw(12));
    });
    SkipOnError([&] {
      cbHide.Left = Tw(w - 36);
      cbHide.Top = Tw(3);
      cbHide.Left = cbHide.Left + cbHide.Width - Tw(1);
      cbHide.Top = Tw(3);
    });
  }
  SkipOnError([&] { lockRedraw_(hWnd(), 0); });
}

void frmZKEditor::Form_Paint() {
  // One line of text in a band, centred in its height, from a left margin.
  const auto band = [&](const Rect& r, const std::u16string& text, int32_t margin, COLORREF colour) {
    const LogFont f = FontOf(font);
    const int32_t lineHeight = Canvas::TextSize(u"x", f).height;
    canvas.SetClip(r.left, r.top, r.right, r.bottom);
    canvas.DrawText(r.left + margin, r.top + (r.bottom - r.top - lineHeight) / 2, text, f, colour);
    canvas.ClearClip();
  };
  canvas.FillRect(title_.left, title_.top, title_.right, title_.bottom, kLightGrey);
  band(title_, u"Geez Notepad", 20, kNavy);
  // From here on the form's font is 8 points, not bold.
  font.Size = 8;
  font.Bold = false;
  band(footer_, kNotepadFooter, 30, kGrey);
  if (gripIcon_) canvas.DrawBitmap(grip_.left, grip_.top, *gripIcon_);
  canvas.Line(footer_.left + 5, footer_.top, footer_.right - 5, footer_.top, kTeal);
}

void frmZKEditor::Form_MouseDown(int32_t button, int32_t /*shift*/, double x, double y) {
  if (button != 1) return;
  const auto px = static_cast<int32_t>(std::lround(x)), py = static_cast<int32_t>(std::lround(y));
  if (PointInRect(grip_, px, py)) {
    // The system's sizing loop from the bottom right corner.
    SkipOnError([&] {
      forms_.windows.ReleaseCapture();
      forms_.windows.SendMessage(hWnd(), WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, 0);
      Refresh();
    });
    SavePlacement();
  } else {
    DragWindow();
  }
}

void frmZKEditor::DragWindow() {
  SkipOnError([&] {
    forms_.windows.ReleaseCapture();
    forms_.windows.SendMessage(hWnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
  });
  SavePlacement();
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
         std::to_string(Height()) + " twips\n" + RenderWindow() + RenderControls();
}

}  // namespace zk::accessories
