/*
 * A window manager kept wholly in memory: windows live in a map from handle to state, and z-order
 * is a vector whose last entry is the top. Most calls that change state also append a line to
 * `log`, so a caller can check what was asked and in what order. The caption and sizing drag in
 * SendMessage applies the single offset held in nextDragBy and then clears it.
 */
#include "platform/windows.h"

#include <algorithm>
#include <limits>

namespace zk::platform {

// The pointer stays valid while other windows are added, but not after this window is destroyed.
WindowManager::Window* WindowManager::Find(HWND hwnd) {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : &it->second;
}

const WindowManager::Window* WindowManager::Find(HWND hwnd) const {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : &it->second;
}

// Handles count up from 0x10 and are never reused; a new window is hidden, has an empty rect and
// goes on top of the z-order.
HWND WindowManager::CreateWindow(WindowProc proc) {
  HWND h = next_++;
  windows_[h].proc = std::move(proc);
  zorder_.push_back(h);
  return h;
}

// Destroying also drops the redraw lock and the foreground if they were this window; an unknown
// handle changes nothing.
void WindowManager::DestroyWindow(HWND hwnd) {
  windows_.erase(hwnd);
  std::erase(zorder_, hwnd);
  if (locked_ == hwnd) locked_ = 0;
  if (foreground_ == hwnd) foreground_ = 0;
}

void WindowManager::ShowWindow(HWND hwnd, bool visible) {
  if (Window* w = Find(hwnd)) w->visible = visible;
}

bool WindowManager::IsWindowVisible(HWND hwnd) const {
  const Window* w = Find(hwnd);
  return w && w->visible;
}

void WindowManager::MoveWindow(HWND hwnd, const WindowRect& rect) {
  if (Window* w = Find(hwnd)) w->rect = rect;
}

WindowRect WindowManager::GetWindowRect(HWND hwnd) const {
  const Window* w = Find(hwnd);
  return w ? w->rect : WindowRect{};
}

bool WindowManager::SetWindowPos(HWND hwnd, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy,
                                 uint32_t flags) {
  Window* w = Find(hwnd);
  if (!w) return false;
  // Each flag keeps its half of the rect: with SWP_NOMOVE only cx and cy are applied.
  if (!(flags & SWP_NOMOVE)) {
    w->rect.left = x;
    w->rect.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    w->rect.width = cx;
    w->rect.height = cy;
  }
  // Any other insertAfter value leaves both the topmost state and the z-order as they were.
  if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    w->topmost = insertAfter == HWND_TOPMOST;
    log.push_back((w->topmost ? "Topmost " : "NotTopmost ") + std::to_string(hwnd));
    BringWindowToTop(hwnd);
  }
  return true;
}

bool WindowManager::IsTopmost(HWND hwnd) const {
  const Window* w = Find(hwnd);
  return w && w->topmost;
}

void WindowManager::BringWindowToTop(HWND hwnd) {
  if (!Find(hwnd)) return;
  std::erase(zorder_, hwnd);
  zorder_.push_back(hwnd);
}

bool WindowManager::SetForegroundWindow(HWND hwnd) {
  if (!Find(hwnd)) return false;
  foreground_ = hwnd;
  BringWindowToTop(hwnd);
  log.push_back("Foreground " + std::to_string(hwnd));
  return true;
}

bool WindowManager::ReleaseCapture() {
  log.push_back("ReleaseCapture");
  return true;
}

// A window's position moved by `by`, held within kMaxWindowPosition either way: dragging
// on and on stops at the edge instead of overflowing.
int32_t SaturatedPosition(int32_t at, int32_t by) {
  // The sum is taken in 64 bits, so 99,999,990 moved by 20 gives 100,000,010 and is clamped to
  // 100,000,000.
  const int64_t moved = static_cast<int64_t>(at) + by;
  return static_cast<int32_t>(std::clamp<int64_t>(moved, -kMaxWindowPosition, kMaxWindowPosition));
}

intptr_t WindowManager::SendMessage(HWND hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  // A drag on any other hit-test code is sent to the procedure like any other message.
  if (msg == WM_NCLBUTTONDOWN && (wParam == HTCAPTION || wParam == HTBOTTOMRIGHT)) {
    // The move loop: the window (or its bottom right corner) follows the mouse until the
    // button is released.  Positions and sizes saturate instead of wrapping round.
    const Point by = nextDragBy.value_or(Point{});
    nextDragBy.reset();
    // Sizes are clamped from below at `low`: a width of 30 dragged by -50 gives -20 and is held at
    // kMinTrackPx, 20.
    const auto add = [](int32_t a, int32_t b, int32_t low) {
      return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, low,
                                                      std::numeric_limits<int32_t>::max()));
    };
    const bool sizing = wParam == HTBOTTOMRIGHT;
    if (sizing) {
      w->rect.width = add(w->rect.width, by.x, kMinTrackPx);
      w->rect.height = add(w->rect.height, by.y, kMinTrackPx);
    } else {
      w->rect.left = SaturatedPosition(w->rect.left, by.x);
      w->rect.top = SaturatedPosition(w->rect.top, by.y);
    }
    log.push_back((sizing ? "Size " : "Drag ") + std::to_string(hwnd) + " by " + std::to_string(by.x) + "," +
                  std::to_string(by.y));
    // Only sizing notifies the procedure, with WM_SIZE and zero parameters; a move sends it
    // nothing.
    if (sizing && w->proc) {
      WindowProc proc = w->proc;
      proc(WM_SIZE, 0, 0);
    }
    return 0;
  }
  if (w->proc) {
    WindowProc proc = w->proc;  // the procedure may destroy its window
    proc(msg, wParam, lParam);
  }
  return 0;
}

bool WindowManager::LockWindowUpdate(HWND hwnd) {
  // Unlocking never fails, even with no lock held.
  if (hwnd == 0) {
    locked_ = 0;
    log.push_back("Unlock");
    return true;
  }
  // Locking the window that already holds the lock succeeds and logs it again.
  if (!Find(hwnd) || (locked_ != 0 && locked_ != hwnd)) return false;  // one lock at a time
  locked_ = hwnd;
  log.push_back("Lock " + std::to_string(hwnd));
  return true;
}

bool WindowManager::UpdateWindow(HWND hwnd) {
  // Nothing is redrawn here; the call only checks the handle and logs it.
  if (!Find(hwnd)) return false;
  log.push_back("Update " + std::to_string(hwnd));
  return true;
}

}  // namespace zk::platform
