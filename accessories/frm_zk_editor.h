// frmZKEditor: "Geez Notepad", a small always-on-top notepad without a system caption: it
// paints its own title band and footer, is moved by dragging its background or its handle and
// resized from the grip in its lower right corner, and keeps its place and size in the
// settings ("Top", "Left", "Width", "Height" in twips), written whenever the user moves,
// sizes or hides it, so that they hold however the program ends.  The text is typed through
// the keyboard: while the notepad has the focus, the keys (and what the engines type in
// answer) go into its text box.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/focus.h"
#include "platform/forms.h"

namespace zk::accessories {

// The notepad's settings key ("Software\VELKOR\ZKEditor" of the current user).
class IEditorSettings {
 public:
  virtual ~IEditorSettings() = default;
  virtual bool KeyExists() = 0;
  // A value's text, or `defaultValue` when it cannot be read.
  virtual std::u16string Read(const std::u16string& name, const std::u16string& defaultValue) = 0;
  virtual void Write(const std::u16string& name, const std::u16string& value) = 0;
};

inline constexpr char16_t kEditorSettingsKey[] = u"Software\\VELKOR\\ZKEditor";

// The redraw lock of the desktop (the shell's LockRedraw): lock non-zero freezes the drawing
// of the window, zero releases and repaints it.
using RedrawLock = std::function<void(platform::HWND hwnd, int16_t lock)>;

// The footer's line.
inline constexpr char16_t kNotepadFooter[] = u"Ethiopic text in ZK2000 Main";

class frmZKEditor : public platform::Form, public platform::IFocusWindow {
 public:
  frmZKEditor(platform::Forms& forms, platform::InputFocus& focus, platform::IClipboard& clipboard,
              IEditorSettings& settings, RedrawLock lockRedraw);

  // A rectangle in pixels of the client area, edges included in PointInRect.
  struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
  };
  static bool PointInRect(const Rect& r, int32_t x, int32_t y);
  const Rect& TitleBand() const { return title_; }
  const Rect& FooterBand() const { return footer_; }
  const Rect& GripRect() const { return grip_; }
  // The grip icon as loaded (none when its file is missing).
  const std::optional<platform::Bitmap>& GripIcon() const { return gripIcon_; }
  // Reads a picture file at a full path; the program folder's files by default.
  std::function<std::optional<platform::Bitmap>(const std::u16string& path)> loadPicture;

  platform::TextBox txtNote{u"txtNote", 120, 360, 2895, 1095};
  platform::PictureBox cbResize{u"cbResize", 15, 15, 255, 255};
  platform::Button cbHide{u"cbHide", 2880, 15, 270, 255};

  // IFocusWindow: keys edit the text box.
  void KeyDown(uint16_t vk, platform::Modifiers mods, bool capsLock) override;
  void Char(char16_t ch) override;
  std::u16string WindowText() const override { return note_.Text(); }

  // Hides the notepad (its text kept); the placement is saved.
  void HideNotepad();
  std::string Render() const override;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void cbHide_Click();
  void cbHide_Event10();
  void cbResize_MouseDown(int32_t button);
  void txtNote_Click();
  void Form_QueryUnload(int32_t& cancel, int32_t unloadMode) override;
  void Form_Unload(int32_t& cancel) override;
  void Form_Resize() override;
  void Form_Paint() override;
  void Form_MouseDown(int32_t button, int32_t shift, double x, double y) override;

 private:
  void LoadPlacement();
  void SavePlacement();
  void DragWindow();
  void Synced();


  platform::InputFocus& focus_;
  IEditorSettings& settings_;
  platform::TextApplication note_;
  std::optional<platform::FocusWindowEntry> onDesktop_;
  bool syncing_ = false;
  RedrawLock lockRedraw_;
  std::optional<platform::Bitmap> gripIcon_;
  Rect title_, footer_, grip_;
};

}  // namespace zk::accessories
