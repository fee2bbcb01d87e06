// Shared routines of the shell: the sync of a toolbar's buttons, tray checks and tray icon
// with the typing mode and layout (the engine's mode commands change them); dragging a
// borderless form; the redraw lock; and the program launcher.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms.h"
#include "platform/shell_execute.h"
#include "engine/state.h"
#include "platform/windows.h"
#include "shell/frm_tray.h"

namespace zk::shell {

// What the sync reaches of a toolbar form (both toolbars have these members).
class ToolbarSurface {
 public:
  virtual ~ToolbarSurface() = default;
  virtual platform::Button& cbGeez() = 0;
  virtual platform::Button& cbLatin() = 0;
  virtual platform::Button& cbPhonetic() = 0;
  virtual platform::Button& cbType() = 0;
  virtual platform::Image& imgGeez() = 0;
  virtual platform::Image& imgLatin() = 0;
  // The typing mode (Latin or Geez) the form shows.
  virtual engine::TypingModeId zkTypingMode() const = 0;
  // The form's tray form; raises error 91 when there is none.
  virtual frmTray& mfrmTray() = 0;
};

namespace mGeneral {

// Buttons, tray checks and tray icon in line with the layout `eCTyping` (a LayoutId: the
// Typewriter or another) and the form's typing mode, each statement skipped when it fails (a
// toolbar without its tray form still shows its buttons).  A toolbar runs it as the view of
// the engine's mode commands.  (TildeMode needs no setting here: it is layout 5 being current.)
void DoStartup(ToolbarSurface& frmName, int32_t eCTyping);
// The same for a layout class and a typing mode given (the legacy toolbar's DoFrmZK).
void ShowLayoutAndMode(ToolbarSurface& frmName, bool typewriter, bool latin);
// Lets the user drag a borderless form by any spot.
void DragForm(platform::IWindowManager& windows, platform::HWND frm);
// Freezes (lock non-zero) or releases and repaints the drawing of a window.
void LockRedraw(platform::IWindowManager& windows, platform::HWND hwnd, int16_t lock);

}  // namespace mGeneral

namespace mKeysU {

// Starts a program or opens a document given as a command line: a quoted first part is
// the file whatever blanks it holds, else the file ends at the first blank; the rest are the
// parameters.  Without a folder, the file's own folder is used.  When the shell cannot start
// it, the command line (unquoted) is started as a plain program; when that fails too, a
// ZkError 53 "File not found".  Returns ShellExecuteA's value (32 or below: it failed).
intptr_t ShellRun(platform::IShell& shell, const std::u16string& command, int32_t showStyle,
                  const std::optional<std::u16string>& folder = std::nullopt);

// A program folder's file as a quoted command: "<folder>\<file>".
std::u16string QuotedProgramFile(const std::u16string& folder, const std::u16string& file);

// Starts a program of the program folder by its quoted full path, in a normal window.
intptr_t RunProgramFile(platform::IShell& shell, const std::u16string& folder, const std::u16string& file);

}  // namespace mKeysU

}  // namespace zk::shell
