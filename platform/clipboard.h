// The system clipboard: several formats at once, each a block of bytes, owned by the window
// that opened it.  CF_UNICODETEXT holds UTF-16LE code units ending in a zero unit, CF_TEXT
// 8-bit text ending in a zero byte.  Failures can be injected to test the callers.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zk::platform {

inline constexpr uint32_t CF_TEXT = 1;
inline constexpr uint32_t CF_UNICODETEXT = 13;

// The seam the system's code talks to (OpenClipboard ... CloseClipboard, and the forms
// toolkit's text clipboard).
class IClipboard {
 public:
  virtual ~IClipboard() = default;
  virtual bool Open(intptr_t ownerHwnd) = 0;
  virtual bool Empty() = 0;
  virtual bool SetData(uint32_t format, std::string bytes) = 0;
  virtual std::optional<std::string> GetData(uint32_t format) const = 0;
  virtual bool Close() = 0;

  // The toolkit's Clipboard.GetText: the Unicode text when there is one, else the 8-bit
  // text read as Windows-1252, else "".
  virtual std::u16string GetText() const = 0;
  // Clipboard.SetText: empties the clipboard and puts the text in both text formats.
  virtual void SetText(const std::u16string& text) = 0;

  // Everything the clipboard holds, to put back later (every format as it was).
  using Contents = std::map<uint32_t, std::string>;
  virtual Contents Save() const = 0;
  virtual bool Restore(const Contents& contents) = 0;
};

std::string EncodeUnicodeText(const std::u16string& text);   // with its zero unit
std::u16string DecodeUnicodeText(const std::string& bytes);  // up to the first zero unit

class Clipboard : public IClipboard {
 public:
  bool Open(intptr_t ownerHwnd) override;
  bool Empty() override;
  bool SetData(uint32_t format, std::string bytes) override;
  std::optional<std::string> GetData(uint32_t format) const override;
  bool Close() override;
  std::u16string GetText() const override;
  void SetText(const std::u16string& text) override;
  Contents Save() const override;
  bool Restore(const Contents& contents) override;

  bool IsOpen() const { return open_; }
  intptr_t Owner() const { return owner_; }
  const Contents& Formats() const { return formats_; }

  // Failure injection: the next N calls of that kind fail.
  int failOpen = 0;
  int failSetData = 0;

  // What the clipboard was last asked, in order ("Open 5", "Empty", "SetData 13 4", "Close"):
  // at least the latest kLogKept calls and never more than twice as many, so that a session
  // that pastes every numeral typed does not grow with the keys.
  static constexpr size_t kLogKept = 64;
  std::vector<std::string> log;

 private:
  void Note(std::string call);

  bool open_ = false;
  intptr_t owner_ = 0;
  Contents formats_;
};

}  // namespace zk::platform
