/*
 * Turns a key script into a stream of key-down and key-up calls on a sink function. The public
 * constructor sends them to an IKeyboard, and Parse records them as ScriptEvents. SendKeys walks
 * the text with a 1-based position and keeps the modifiers of open groups in openGroups_, last
 * opened last. KeyPress resolves a key name or a single character to a virtual key. Any ZkError is
 * caught in SendKeys, which releases the held modifiers and raises it again under this object's
 * source.
 */
#include "accessories/c_send_keys.h"

#include <map>
#include <stdexcept>

#include "accessories/data.h"
#include "base/error.h"
#include "platform/key_names.h"
#include "platform/keys.h"
#include "base/text.h"

namespace zk::accessories {

namespace {

using platform::ScriptEvent;

// Every character other than '+' and '~' maps to Alt, so callers pass only modifiers.
uint16_t ModifierKey(char16_t c) {
  return c == u'+' ? platform::vk::Shift : c == u'~' ? platform::vk::Control : platform::vk::Menu;
}

bool IsModifier(char16_t c) { return c == u'+' || c == u'~' || c == u'%'; }

}  // namespace

CSendKeys::CSendKeys(platform::IKeyboard& keyboard, std::u16string exeName)
    : CSendKeys(
          [&keyboard](uint16_t vk, bool up) {
            // Every event carries the extended-key flag and a scan code of 0.
            keyboard.KeybdEvent(vk, 0, platform::KEYEVENTF_EXTENDEDKEY | (up ? platform::KEYEVENTF_KEYUP : 0));
          },
          std::move(exeName)) {}

CSendKeys::CSendKeys(std::function<void(uint16_t, bool)> sink, std::u16string exeName)
    : sink_(std::move(sink)), source_(ToUtf8(exeName) + ".cSendKeys") {}

std::vector<ScriptEvent> CSendKeys::Parse(std::u16string_view sKeys, std::u16string exeName) {
  std::vector<ScriptEvent> events;
  // A private parser whose sink records the events; exeName only shapes the source of its errors.
  CSendKeys parser(
      [&events](uint16_t vk, bool up) {
        events.push_back({up ? ScriptEvent::Kind::KeyUp : ScriptEvent::Kind::KeyDown, vk, 0});
      },
      std::move(exeName));
  parser.SendKeys(sKeys);
  return events;
}

void CSendKeys::Fail(int32_t number, const std::string& message) const { throw ZkError(number, source_, message); }

// Only the low byte of vKey reaches the sink.
void CSendKeys::KeyDown(int32_t vKey) { sink_(static_cast<uint16_t>(vKey & 0xFF), false); }

void CSendKeys::KeyUp(int32_t vKey) { sink_(static_cast<uint16_t>(vKey & 0xFF), true); }

int32_t CSendKeys::KeyCode(std::u16string_view sChar) {
  if (sChar.empty()) return 0;
  const auto chord = platform::KeyForChar(sChar[0]);
  return chord ? chord->vk : 0;
}

void CSendKeys::KeyPress(std::u16string_view sKey, int32_t lCount) {
  int32_t code = 0;
  // A key name takes precedence over the character lookup. Only the first character counts, and
  // extra characters of a non-name fail through code 0.
  if (const auto key = platform::KeyByName(sKey)) {
    code = *key;
  } else if (sKey.size() == 1) {
    // A name that is no key name is a key only when it is one character.
    code = KeyCode(sKey);
  }
  // Raised before any press, also when lCount is 0: "{x 0}" still checks the key.
  if (code == 0) Fail(kSendKeysBadKey, "Key " + ToUtf8(sKey) + " could not be interpreted.");
  for (int32_t n = 0; n < lCount; ++n) {
    KeyDown(code);
    KeyUp(code);
  }
}

void CSendKeys::SendKeys(std::u16string_view sKeys, bool /*Wait*/) {
  openGroups_.clear();
  try {
    const size_t len = sKeys.size();
    size_t i = 1;  // 1-based, as the messages count
    auto at = [&](size_t pos) { return sKeys[pos - 1]; };
    while (i <= len) {
      const char16_t c = at(i);
      // "+(ab)" gives Shift down, a, b, then Shift up at the ')'. Groups nest.
      if (IsModifier(c) && i + 1 <= len && at(i + 1) == u'(') {
        openGroups_.push_back(c);
        KeyDown(ModifierKey(c));
        i += 2;
      } else if (IsModifier(c)) {
        KeyDown(ModifierKey(c));
        KeyUp(ModifierKey(c));
        i += 1;
      } else if (c == u')') {
        if (openGroups_.empty()) {
          Fail(kSendKeysSyntaxError, "Invalid sendkeys command: unmatched ) at position " + std::to_string(i));
        }
        // Releases the modifier of the innermost open group.
        KeyUp(ModifierKey(openGroups_.back()));
        openGroups_.pop_back();
        i += 1;
      } else if (c == u'{') {
        // '{' needs at least two more characters, a name character and a '}'.
        if (i + 2 > len) {
          Fail(kSendKeysSyntaxError,
               "Invalid sendkeys command; opening { without content or closing } at position " + std::to_string(i));
        }
        // A "}" right after "{" is part of the name: "{}}".
        const size_t close = sKeys.find(u'}', i + 1);  // 0-based index of position i + 2 is i + 1
        if (close == std::u16string_view::npos) {
          Fail(kSendKeysSyntaxError,
               "Invalid sendkeys command; opening { without closing } at position " + std::to_string(i));
        }
        // Example "{TAB 3}" at i 1: close is 6, content is "TAB 3", and i becomes 8, past the end.
        const std::u16string_view content = sKeys.substr(i, close - i);
        i = close + 2;
        std::u16string_view name = content;
        int32_t count = 1;
        if (const size_t space = content.find(u' '); space != std::u16string_view::npos) {
          name = content.substr(0, space);
          const std::u16string_view number = content.substr(space + 1);
          // An empty count after the space becomes -1, which is rejected. The loop stops as soon
          // as n exceeds 9999, so n cannot overflow: "123456" is rejected at its sixth digit, and
          // "12345" fails at the range check below.
          int64_t n = number.empty() ? -1 : 0;
          for (char16_t d : number) {
            if (d < u'0' || d > u'9' || n > kSendKeysMaxCount) {
              n = -1;
              break;
            }
            n = n * 10 + (d - u'0');
          }
          if (n < 0 || n > kSendKeysMaxCount) {
            // By now i has moved past the '}', so the reported position follows the brace.
            Fail(kSendKeysSyntaxError, "Invalid sendkeys command; key repetitions '" + ToUtf8(number) +
                                           "' is invalid near position " + std::to_string(i));
          }
          count = static_cast<int32_t>(n);
        }
        KeyPress(name, count);
      } else {
        // Any other character, including '(' or '}', is pressed once as a one-character key.
        KeyPress(sKeys.substr(i - 1, 1), 1);
        i += 1;
      }
    }
    if (!openGroups_.empty()) {
      Fail(kSendKeysSyntaxError, "Invalid sendkeys command: more open brackets than close brackets.");
    }
  } catch (const ZkError& e) {
    // Errors from KeyPress and from the syntax checks both reach this point, so no group modifier
    // stays down.
    while (!openGroups_.empty()) {
      KeyUp(ModifierKey(openGroups_.back()));
      openGroups_.pop_back();
    }
    // An error raised elsewhere keeps its number and description but gets this object's source.
    if (e.Source() == source_) throw;
    throw ZkError(e.Number(), source_, e.Description());
  }
}

}  // namespace zk::accessories
