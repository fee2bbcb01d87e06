// The keyboard focus of the desktop: several windows can take it (the application the user
// types in, the notepad, the notes window, a document of the office host); the keys and
// characters the keyboard delivers go to the one that has it at that moment.
#pragma once

#include <string>
#include <vector>

#include "platform/keys.h"

namespace zk::platform {

// A window that can take the keyboard focus.
class IFocusWindow {
 public:
  virtual ~IFocusWindow() = default;
  // A key-down that reached the window (the keyboard's logical state with it).
  virtual void KeyDown(uint16_t vk, Modifiers mods, bool capsLock) = 0;
  // A character typed as such: Unicode input, or a byte of legacy-font text as its
  // Windows-1252 reading.
  virtual void Char(char16_t ch) = 0;
  // What the window shows, for the user (and the command line) to read.
  virtual std::u16string WindowText() const = 0;
};

class InputFocus {
 public:
  // The first window is on the desktop from the start, has the focus first and stays.
  explicit InputFocus(IFocusWindow& first);
  InputFocus(const InputFocus&) = delete;
  InputFocus& operator=(const InputFocus&) = delete;

  // A window opens on the desktop (it does not take the focus by itself).
  void Add(IFocusWindow& window);
  // A window closes: when it had the focus, the focus goes back to the window that had it
  // before.  The first window cannot be removed.
  void Remove(IFocusWindow& window);
  // Gives the focus to a window on the desktop; false (nothing changes) for any other.
  bool SetFocus(IFocusWindow& window);
  IFocusWindow& Focused() const { return *order_.back(); }
  bool Has(const IFocusWindow& window) const;
  // The windows on the desktop, the first one first.
  const std::vector<IFocusWindow*>& Windows() const { return windows_; }

 private:
  std::vector<IFocusWindow*> windows_;
  std::vector<IFocusWindow*> order_;  // as they last had the focus, the focused one last
};

// A window on the desktop for as long as this object lives.
class FocusWindowEntry {
 public:
  FocusWindowEntry(InputFocus& focus, IFocusWindow& window) : focus_(focus), window_(window) { focus_.Add(window_); }
  ~FocusWindowEntry() { focus_.Remove(window_); }
  FocusWindowEntry(const FocusWindowEntry&) = delete;
  FocusWindowEntry& operator=(const FocusWindowEntry&) = delete;

 private:
  InputFocus& focus_;
  IFocusWindow& window_;
};

}  // namespace zk::platform
