// The notification area of the task bar (Shell_NotifyIconA).  A program adds, changes and
// deletes its icons with one 88-byte record in the ANSI layout of NOTIFYICONDATAA; the user's
// mouse actions over an icon come back to the icon's window as its callback message, with
// the mouse message in lParam.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows.h"

namespace zk::platform {

inline constexpr uint32_t NIM_ADD = 0, NIM_MODIFY = 1, NIM_DELETE = 2;
inline constexpr uint32_t NIF_MESSAGE = 1, NIF_ICON = 2, NIF_TIP = 4;
inline constexpr size_t kNotifyIconDataSize = 88;

using NotifyIconData = std::array<uint8_t, kNotifyIconDataSize>;

// Little-endian fields of the record.
uint32_t ReadDword(const NotifyIconData& d, size_t offset);
void WriteDword(NotifyIconData& d, size_t offset, uint32_t value);

class INotifyArea {
 public:
  virtual ~INotifyArea() = default;
  virtual bool ShellNotifyIcon(uint32_t message, const NotifyIconData& data) = 0;
};

class NotificationArea : public INotifyArea {
 public:
  explicit NotificationArea(IWindowManager& windows) : windows_(windows) {}
  bool ShellNotifyIcon(uint32_t message, const NotifyIconData& data) override;

  struct Icon {
    HWND hwnd = 0;
    uint32_t id = 0;
    uint32_t callbackMessage = 0;
    intptr_t icon = 0;
    std::string tip;  // ANSI, up to its NUL
  };
  const std::vector<Icon>& Icons() const { return icons_; }
  // The user over icon `index`: one mouse message (WM_LBUTTONDOWN ...), or a whole click of
  // button 1 (left) or 2 (right): button down, then up.
  void UserMouse(size_t index, uint32_t mouseMessage);
  void UserClick(size_t index, int button);

  // Every call, in order.
  struct Call {
    uint32_t message;
    NotifyIconData data;
  };
  std::vector<Call> calls;

 private:
  IWindowManager& windows_;
  std::vector<Icon> icons_;
};

}  // namespace zk::platform
