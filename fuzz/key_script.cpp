// The key-script parser on any text: it either returns events or throws KeyScriptError.
// The first byte chooses how the rest is read: as UTF-8 (the command line's form) or as raw
// UTF-16 code units (any text inside, unpaired surrogates included).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/key_script.h"
#include "base/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::u16string script;
  if (data[0] & 1) {
    for (size_t i = 1; i + 1 < size; i += 2) script.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    script = zk::FromUtf8(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  }
  try {
    const auto events = zk::platform::ParseKeyScript(script);
    // Every key pressed is released, innermost first.
    std::u16string held;
    for (const auto& e : events) {
      if (e.kind == zk::platform::ScriptEvent::Kind::KeyDown) held.push_back(e.vk);
      if (e.kind == zk::platform::ScriptEvent::Kind::KeyUp) {
        if (held.empty() || held.back() != e.vk) __builtin_trap();
        held.pop_back();
      }
    }
    if (!held.empty()) __builtin_trap();
  } catch (const zk::platform::KeyScriptError&) {
  }
  return 0;
}
