// The send-keys parser of the accessories on any text: it parses or raises its error, and whatever
// it pressed, every key it held is released.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

#include "accessories/c_send_keys.h"
#include "base/error.h"
#include "base/text.h"

namespace {

// Records the keys pressed; checks that none is left down.
class Recorder : public zk::platform::IKeyboard {
 public:
  void KeybdEvent(uint16_t vk, uint16_t, uint32_t flags) override {
    if (flags & zk::platform::KEYEVENTF_KEYUP) {
      if (--down[vk] < 0) std::abort();
    } else {
      ++down[vk];
    }
  }
  void SendKeys(std::u16string_view) override {}
  void SendUnicode(char16_t) override {}
  void AfterQueuedInput(std::function<void()> work) override { work(); }
  int16_t GetKeyState(uint16_t) const override { return 0; }
  int16_t GetAsyncKeyState(uint16_t) const override { return 0; }
  int32_t KeyboardType() const override { return 4; }
  int32_t FunctionKeyCount() const override { return 12; }
  std::u16string LayoutName() const override { return u"00000409"; }
  int32_t RepeatSpeed() const override { return 31; }
  int32_t RepeatDelay() const override { return 1; }
  bool SetRepeatSpeed(int32_t) override { return true; }
  bool SetRepeatDelay(int32_t) override { return true; }
  std::map<uint16_t, int> down;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string script = zk::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  Recorder keyboard;
  zk::accessories::CSendKeys keys(keyboard);
  try {
    keys.SendKeys(script);
  } catch (const zk::ZkError&) {
  }
  for (const auto& [vk, n] : keyboard.down) {
    if (n != 0) std::abort();
  }
  return 0;
}
