/*
 * Implements the clipboard in memory, along with the UTF-16LE encoding its Unicode format uses.
 * Open, Empty, SetData and Close record each request in a trimmed log, whether it succeeds or not.
 * Open, Empty and SetData can fail either from injected counters or because the clipboard is not
 * open. SetText and Restore run the whole Open, Empty, SetData, Close sequence themselves. GetText
 * and GetData read the formats without opening the clipboard.
 */
#include "platform/clipboard.h"

#include <cstddef>
#include <utility>

#include "base/text.h"

namespace zk::platform {

// The low byte comes first, and two zero bytes end the text. For example, u"A" gives 'A', 0, 0, 0.
std::string EncodeUnicodeText(const std::u16string& text) {
  std::string out;
  out.reserve(2 * text.size() + 2);
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  out.append(2, '\0');
  return out;
}

std::u16string DecodeUnicodeText(const std::string& bytes) {
  std::u16string out;
  // A trailing odd byte is ignored. Reading stops at the first zero unit, so text after it is
  // lost.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto c = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (c == 0) break;
    out.push_back(c);
  }
  return out;
}

void Clipboard::Note(std::string call) {
  // The log is trimmed once it reaches 128 entries, keeping the last 63, so the push that follows
  // leaves 64.
  if (log.size() >= 2 * kLogKept) log.erase(log.begin(), log.end() - static_cast<std::ptrdiff_t>(kLogKept - 1));
  log.push_back(std::move(call));
}

bool Clipboard::Open(intptr_t ownerHwnd) {
  Note("Open " + std::to_string(ownerHwnd));
  // Injected failures are used up before the open check, and they count even when the clipboard is
  // already open.
  if (failOpen > 0) {
    --failOpen;
    return false;
  }
  // A second Open without a Close fails and keeps the first owner.
  if (open_) return false;
  open_ = true;
  owner_ = ownerHwnd;
  return true;
}

bool Clipboard::Empty() {
  Note("Empty");
  if (!open_) return false;
  formats_.clear();
  return true;
}

bool Clipboard::SetData(uint32_t format, std::string bytes) {
  Note("SetData " + std::to_string(format) + " " + std::to_string(bytes.size()));
  if (failSetData > 0) {
    --failSetData;
    return false;
  }
  if (!open_) return false;
  // Data already held for the same format is replaced.
  formats_[format] = std::move(bytes);
  return true;
}

std::optional<std::string> Clipboard::GetData(uint32_t format) const {
  const auto it = formats_.find(format);
  if (it == formats_.end()) return std::nullopt;
  return it->second;
}

bool Clipboard::Close() {
  Note("Close");
  if (!open_) return false;
  open_ = false;
  return true;
}

std::u16string Clipboard::GetText() const {
  if (const auto u = GetData(CF_UNICODETEXT)) return DecodeUnicodeText(*u);
  if (const auto a = GetData(CF_TEXT)) {
    // If there is no zero byte, npos makes substr keep the whole block.
    const auto nul = a->find('\0');
    return FromCp1252(a->substr(0, nul));
  }
  return {};
}

void Clipboard::SetText(const std::u16string& text) {
  // If the clipboard cannot be opened, the old contents stay. The results of the later calls are
  // not checked.
  if (!Open(0)) return;
  Empty();
  SetData(CF_UNICODETEXT, EncodeUnicodeText(text));
  SetData(CF_TEXT, ToCp1252(text) + '\0');
  Close();
}

IClipboard::Contents Clipboard::Save() const { return formats_; }

bool Clipboard::Restore(const Contents& contents) {
  if (!Open(0)) return false;
  Empty();
  bool ok = true;
  // SetData is called before ok is tested, so every format is still attempted after a failure. The
  // Empty before it removes any formats that are not in contents.
  for (const auto& [format, bytes] : contents) ok = SetData(format, bytes) && ok;
  Close();
  return ok;
}

}  // namespace zk::platform
