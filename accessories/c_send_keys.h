// CSendKeys: types a key script one virtual key at a time (keybd_event), with its own
// notation and messages: "+" Shift, "~" Ctrl, "%" Alt, each tapped alone or held over a
// parenthesised group; "{NAME}" or "{NAME count}" a named key (or one character) pressed
// count times; any other character pressed as the key that carries it, without Shift.
//
// A failure (an unmatched bracket or brace, a bad count, a key that cannot be interpreted)
// releases every modifier still held, last held first, and raises ZkError with the message as
// its description and "<program>.cSendKeys" as its source.  The keys before the failure have
// been typed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_script.h"
#include "platform/keyboard.h"

namespace zk::accessories {

// The error numbers: the parser's own messages, and a key that cannot be interpreted.
inline constexpr int32_t kSendKeysSyntaxError = 5;
inline constexpr int32_t kSendKeysBadKey = 9;
// The most repetitions a "{NAME count}" takes.
inline constexpr int32_t kSendKeysMaxCount = 9999;

class CSendKeys {
 public:
  // Keys go to `keyboard`; errors name `exeName` in their source.
  explicit CSendKeys(platform::IKeyboard& keyboard, std::u16string exeName = u"ZK2009");

  void SendKeys(std::u16string_view sKeys, bool Wait = false);
  void KeyPress(std::u16string_view sKey, int32_t lCount);
  void KeyDown(int32_t vKey);
  void KeyUp(int32_t vKey);
  // The virtual key of the first character (without its shift state), 0 when no key types it.
  static int32_t KeyCode(std::u16string_view sChar);

  // The key-downs and key-ups a script presses, as the keyboard bus carries them; raises as
  // SendKeys does.
  static std::vector<platform::ScriptEvent> Parse(std::u16string_view sKeys, std::u16string exeName = u"ZK2009");

 private:
  CSendKeys(std::function<void(uint16_t vk, bool up)> sink, std::u16string exeName);
  [[noreturn]] void Fail(int32_t number, const std::string& message) const;
  std::function<void(uint16_t vk, bool up)> sink_;
  std::string source_;
  std::vector<char16_t> openGroups_;
};

}  // namespace zk::accessories
