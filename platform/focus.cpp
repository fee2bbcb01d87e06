/*
 * Tracks two lists: windows_ in the order they opened, with the first window fixed at its front,
 * and order_ by how recently each had the focus, whose last entry is the focused window.
 */
#include "platform/focus.h"

#include <algorithm>

namespace zk::platform {

InputFocus::InputFocus(IFocusWindow& first) : windows_{&first}, order_{&first} {}

bool InputFocus::Has(const IFocusWindow& window) const {
  return std::find(windows_.begin(), windows_.end(), &window) != windows_.end();
}

void InputFocus::Add(IFocusWindow& window) {
  if (Has(window)) return;
  windows_.push_back(&window);
  order_.insert(order_.begin(), &window);  // never focused yet: last in line
}

void InputFocus::Remove(IFocusWindow& window) {
  // Refusing the first window keeps it in order_, so Focused() always has a window to return.
  if (&window == windows_.front()) return;
  std::erase(windows_, &window);
  std::erase(order_, &window);
}

bool InputFocus::SetFocus(IFocusWindow& window) {
  if (!Has(window)) return false;
  std::erase(order_, &window);
  order_.push_back(&window);
  return true;
}

}  // namespace zk::platform
