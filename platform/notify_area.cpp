/*
 * Simulates the task bar's notification area. Each call is logged, its fixed-size record is
 * decoded field by field, and icons are kept in a list keyed by window and id. The user's clicks
 * are replayed as callback messages, sent through the window manager to the icon's window.
 */
#include "platform/notify_area.h"

#include <stdexcept>

namespace zk::platform {

uint32_t ReadDword(const NotifyIconData& d, size_t offset) {
  uint32_t v = 0;
  // Little-endian: the bytes 01 00 00 00 give 1, and at() throws when a field would run past the
  // 88 bytes.
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(d.at(offset + i)) << (8 * i);
  return v;
}

void WriteDword(NotifyIconData& d, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) d.at(offset + i) = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

bool NotificationArea::ShellNotifyIcon(uint32_t message, const NotifyIconData& data) {
  calls.push_back({message, data});
  // A record whose first field is not 88 is refused, though the call is still logged.
  if (ReadDword(data, 0) != kNotifyIconDataSize) return false;
  const HWND hwnd = static_cast<HWND>(ReadDword(data, 4));
  const uint32_t id = ReadDword(data, 8);
  const uint32_t flags = ReadDword(data, 12);
  auto it = icons_.begin();
  while (it != icons_.end() && !(it->hwnd == hwnd && it->id == id)) ++it;
  auto apply = [&](Icon& icon) {
    if (flags & NIF_MESSAGE) icon.callbackMessage = ReadDword(data, 16);
    if (flags & NIF_ICON) icon.icon = static_cast<intptr_t>(ReadDword(data, 20));
    if (flags & NIF_TIP) {
      icon.tip.clear();
      // The tip is read from byte 24 up to the first NUL or the end of the record.
      for (size_t i = 24; i < kNotifyIconDataSize && data[i] != 0; ++i) icon.tip.push_back(static_cast<char>(data[i]));
    }
  };
  switch (message) {
    case NIM_ADD: {
      if (it != icons_.end()) return false;
      Icon icon{hwnd, id, 0, 0, {}};
      apply(icon);
      icons_.push_back(icon);
      return true;
    }
    case NIM_MODIFY:
      if (it == icons_.end()) return false;
      apply(*it);
      return true;
    case NIM_DELETE:
      if (it == icons_.end()) return false;
      icons_.erase(it);
      return true;
    default:
      return false;
  }
}

void NotificationArea::UserMouse(size_t index, uint32_t mouseMessage) {
  if (index >= icons_.size()) throw std::out_of_range("no such notification icon");
  const Icon icon = icons_[index];
  // An icon added without NIF_MESSAGE has no callback message, so mouse actions over it do
  // nothing.
  if (icon.callbackMessage == 0) return;
  windows_.SendMessage(icon.hwnd, icon.callbackMessage, static_cast<intptr_t>(icon.id), mouseMessage);
}

void NotificationArea::UserClick(size_t index, int button) {
  const uint32_t down = button == 2 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
  UserMouse(index, down);
  // The down handler may delete the icon, so the up message, taken as the down message plus one,
  // is sent only if the index still exists.
  if (index < icons_.size()) UserMouse(index, down + 1);
}

}  // namespace zk::platform
