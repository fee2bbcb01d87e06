/*
 * Helpers shared by the toolbars: ShowLayoutAndMode sets each button pair, the tray checks and the
 * tray icon; DragForm and LockRedraw wrap window calls; ShellRun splits a command line into file
 * and parameters, picks a working folder, and falls back to a plain process start.
 */
#include "shell/m_general.h"

#include "base/error.h"

namespace zk::shell {

using namespace zk::platform;

namespace {
// Tray item numbers, matching the first four entries of the toolbar's tray table.
constexpr int32_t kTrayGeez = 1, kTrayLatin = 2, kTrayPhonetic = 3, kTrayType = 4;

// Writes the property only when it changes.
void SetVisible(Button& b, bool on) {
  if (b.Visible != on) b.Visible = on;
}
}  // namespace

namespace mGeneral {

void DoStartup(ToolbarSurface& frmName, int32_t eCTyping) {
  // Only LayoutTypewriter counts as the typewriter class; every other layout shows the phonetic
  // button.
  ShowLayoutAndMode(frmName, eCTyping == engine::LayoutTypewriter, frmName.zkTypingMode() == engine::TypingLatin);
}

void ShowLayoutAndMode(ToolbarSurface& f, bool typewriter, bool latin) {
  SkipOnError([&] { SetVisible(f.cbPhonetic(), !typewriter); });
  SkipOnError([&] { SetVisible(f.cbType(), typewriter); });
  SkipOnError([&] { f.mfrmTray().CheckMenu(typewriter ? kTrayType : kTrayPhonetic); });
  SkipOnError([&] { f.mfrmTray().CheckMenu(latin ? kTrayLatin : kTrayGeez); });
  SkipOnError([&] { SetVisible(f.cbGeez(), !latin); });
  SkipOnError([&] { SetVisible(f.cbLatin(), latin); });
  SkipOnError([&] { f.mfrmTray().IconHandle((latin ? f.imgLatin() : f.imgGeez()).Picture); });
}

void DragForm(IWindowManager& windows, HWND frm) {
  // Once the capture is released, a caption click sent to the window makes it start its own move
  // loop.
  windows.ReleaseCapture();
  windows.SendMessage(frm, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void LockRedraw(IWindowManager& windows, HWND hwnd, int16_t lock) {
  if (lock != 0) {
    windows.LockWindowUpdate(hwnd);
  } else {
    // A zero handle releases the lock; UpdateWindow then repaints what was held back.
    windows.LockWindowUpdate(0);
    windows.UpdateWindow(hwnd);
  }
}

}  // namespace mGeneral

namespace mKeysU {

intptr_t ShellRun(IShell& shell, const std::u16string& command, int32_t showStyle,
                  const std::optional<std::u16string>& folder) {
  std::u16string cmd = command;
  size_t split = std::u16string::npos;
  // For "C:\Prog Files\a.exe" -x the file is C:\Prog Files\a.exe (19 characters), the quotes are
  // dropped from cmd and the parameters become -x. An unclosed quote leaves the whole line as the
  // file.
  if (!cmd.empty() && cmd[0] == u'"') {
    const size_t close = cmd.find(u'"', 1);
    if (close != std::u16string::npos) {
      const std::u16string file = cmd.substr(1, close - 1);
      cmd = file + cmd.substr(close + 1);
      split = file.size();
    }
  } else {
    split = cmd.find(u' ');
  }
  const std::u16string file = cmd.substr(0, split);
  std::u16string parameters = split == std::u16string::npos ? u"" : cmd.substr(split);
  const size_t lead = parameters.find_first_not_of(u' ');
  parameters.erase(0, lead == std::u16string::npos ? parameters.size() : lead);
  std::u16string dir;
  if (folder) {
    dir = *folder;
  } else if (const size_t slash = file.rfind(u'\\'); slash != std::u16string::npos) {
    // A root folder keeps its backslash: C:\a.exe gives C:\, while C:\dir\a.exe gives C:\dir.
    const bool keep = slash == 0 || file[slash - 1] == u':';
    dir = file.substr(0, keep ? slash + 1 : slash);
  }
  // A result below 32 is a failure; then the unquoted command line is tried as a plain process.
  const intptr_t result = shell.ShellExecuteA(0, u"", file, parameters, dir, showStyle);
  // The shell could not start it: the command line as a plain program start.
  if (result < 32 && !shell.StartProcess(cmd, showStyle)) throw ZkError(53, "ShellRun", "File not found");
  return result;
}

std::u16string QuotedProgramFile(const std::u16string& folder, const std::u16string& file) {
  std::u16string path = folder;
  if (path.empty() || path.back() != u'\\') path += u'\\';
  return u"\"" + path + file + u"\"";
}

intptr_t RunProgramFile(IShell& shell, const std::u16string& folder, const std::u16string& file) {
  return ShellRun(shell, QuotedProgramFile(folder, file), 1);
}

}  // namespace mKeysU

}  // namespace zk::shell
