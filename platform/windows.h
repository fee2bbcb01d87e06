// The window manager: top-level windows with position (pixels), visibility, z-order and the
// topmost state; messages sent to a window's procedure; the caption drag (the move loop that
// follows the mouse until the button is released); the one redraw lock of the desktop; the
// cursor and the screen.
#pragma once

#include "base/export.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zk::platform {

using HWND = intptr_t;

inline constexpr HWND HWND_TOPMOST = -1;
inline constexpr HWND HWND_NOTOPMOST = -2;
inline constexpr uint32_t SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2;
inline constexpr uint32_t WM_MOUSEMOVE = 0x200, WM_LBUTTONDOWN = 0x201, WM_LBUTTONUP = 0x202,
                          WM_LBUTTONDBLCLK = 0x203, WM_RBUTTONDOWN = 0x204, WM_RBUTTONUP = 0x205,
                          WM_RBUTTONDBLCLK = 0x206, WM_MBUTTONDOWN = 0x207,
                          WM_NCLBUTTONDOWN = 0xA1, WM_SIZE = 0x5;
// Hit-test codes: the caption (a drag moves the window), the bottom right sizing corner (a
// drag sizes it).
inline constexpr intptr_t HTCAPTION = 2, HTBOTTOMRIGHT = 17;

struct WindowRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

struct Point {
  int32_t x = 0, y = 0;
};

// The farthest a window's position may be from the origin, in pixels: in twips (15 a pixel)
// it still fits 32 bits.
inline constexpr int32_t kMaxWindowPosition = 100'000'000;
int32_t SaturatedPosition(int32_t at, int32_t by);

using WindowProc = std::function<void(uint32_t msg, intptr_t wParam, intptr_t lParam)>;

class IWindowManager {
 public:
  virtual ~IWindowManager() = default;
  virtual HWND CreateWindow(WindowProc proc) = 0;
  virtual void DestroyWindow(HWND hwnd) = 0;
  virtual bool IsWindow(HWND hwnd) const = 0;
  virtual void ShowWindow(HWND hwnd, bool visible) = 0;
  virtual bool IsWindowVisible(HWND hwnd) const = 0;
  virtual void MoveWindow(HWND hwnd, const WindowRect& rect) = 0;
  virtual WindowRect GetWindowRect(HWND hwnd) const = 0;
  virtual bool SetWindowPos(HWND hwnd, HWND insertAfter, int32_t x, int32_t y, int32_t cx,
                            int32_t cy, uint32_t flags) = 0;
  virtual bool IsTopmost(HWND hwnd) const = 0;
  virtual void BringWindowToTop(HWND hwnd) = 0;
  virtual bool SetForegroundWindow(HWND hwnd) = 0;
  virtual bool ReleaseCapture() = 0;
  virtual intptr_t SendMessage(HWND hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) = 0;
  virtual bool LockWindowUpdate(HWND hwnd) = 0;
  virtual bool UpdateWindow(HWND hwnd) = 0;
  virtual Point GetCursorPos() const = 0;
  virtual int32_t BitsPerPixel() const = 0;
  virtual int32_t ScreenWidthPx() const = 0;
  virtual int32_t ScreenHeightPx() const = 0;
  // A new icon or picture handle (LoadPicture, the form icons).
  virtual intptr_t CreateIcon() = 0;
};

class ZK_HOST_API WindowManager : public IWindowManager {
 public:
  HWND CreateWindow(WindowProc proc) override;
  void DestroyWindow(HWND hwnd) override;
  bool IsWindow(HWND hwnd) const override { return windows_.count(hwnd) != 0; }
  void ShowWindow(HWND hwnd, bool visible) override;
  bool IsWindowVisible(HWND hwnd) const override;
  void MoveWindow(HWND hwnd, const WindowRect& rect) override;
  WindowRect GetWindowRect(HWND hwnd) const override;
  bool SetWindowPos(HWND hwnd, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy,
                    uint32_t flags) override;
  bool IsTopmost(HWND hwnd) const override;
  void BringWindowToTop(HWND hwnd) override;
  bool SetForegroundWindow(HWND hwnd) override;
  bool ReleaseCapture() override;
  intptr_t SendMessage(HWND hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) override;
  bool LockWindowUpdate(HWND hwnd) override;
  bool UpdateWindow(HWND hwnd) override;
  Point GetCursorPos() const override { return cursor; }
  int32_t BitsPerPixel() const override { return bitsPerPixel; }
  int32_t ScreenWidthPx() const override { return screenWidthPx; }
  int32_t ScreenHeightPx() const override { return screenHeightPx; }
  intptr_t CreateIcon() override { return nextIcon_++; }

  // The desktop the user sees.
  int32_t screenWidthPx = 1280;
  int32_t screenHeightPx = 1024;
  int32_t bitsPerPixel = 32;
  Point cursor{1200, 1000};
  // Where the user moves the mouse during the next caption or sizing drag before releasing
  // the button (pixels); none: the button is released where it was pressed.
  std::optional<Point> nextDragBy;
  // The smallest window a sizing drag leaves (the system's minimum tracking size).
  static constexpr int32_t kMinTrackPx = 20;

  HWND LockedWindow() const { return locked_; }
  HWND ForegroundWindow() const { return foreground_; }
  // Windows from the bottom of the z-order to the top.
  const std::vector<HWND>& ZOrder() const { return zorder_; }
  // What the window manager was asked, in order: "Topmost 3", "Foreground 3", "Lock 3",
  // "Unlock", "Update 3", "ReleaseCapture", "Drag 3 by 10,5", "Size 3 by 10,5".
  std::vector<std::string> log;

 private:
  struct Window {
    WindowProc proc;
    bool visible = false;
    bool topmost = false;
    WindowRect rect;
  };
  Window* Find(HWND hwnd);
  const Window* Find(HWND hwnd) const;
  std::map<HWND, Window> windows_;
  std::vector<HWND> zorder_;
  HWND next_ = 0x10;
  intptr_t nextIcon_ = 0x5000;
  HWND locked_ = 0;
  HWND foreground_ = 0;
};

}  // namespace zk::platform
