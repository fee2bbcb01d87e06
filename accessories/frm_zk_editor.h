// frmZKEditor: "Geez Notepad", a small always-on-top notepad without a system caption: it
// paints its own title band and footer, is moved by dragging and resized from its grip, and
// keeps its place and size in the settings ("Top", "Left", "Width", "Height" in twips).  The
// text is typed through the keyboard: while the notepad has the focus, the keys (and what the
// engines type in answer) go into its text box.
#pragma once

#include <optional>
#include <string>

#include "platform/application.h"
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

class frmZKEditor : public platform::Form, public platform::IFocusWindow {
 public:
  frmZKEditor(platform::Forms& forms, platform::InputFocus& focus, platform::IClipboard& clipboard,
              IEditorSettings& settings);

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
  void Form_QueryUnload(int32_t& cancel, int32_t unloadMode) override;
  void Form_Unload(int32_t& cancel) override;

 private:
  void LoadPlacement();
  void SavePlacement();
  void Synced();

  platform::InputFocus& focus_;
  IEditorSettings& settings_;
  platform::TextApplication note_;
  std::optional<platform::FocusWindowEntry> onDesktop_;
  bool syncing_ = false;
};

}  // namespace zk::accessories
