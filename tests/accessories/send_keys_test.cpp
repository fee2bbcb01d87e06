/*
 * Checks that CSendKeys::Parse turns a send-keys script into a flat list of key-down and key-up
 * events, and that each malformed script throws ZkError with the expected number, description and
 * source. Tap and Join build the expected lists, nesting taps between a modifier's down and up
 * where the script opens a group. The last test drives a CSendKeys object on a desktop keyboard
 * bus. It checks that a failing script still releases its held modifiers, and that the bus then
 * types plain text normally.
 */
#include "accessories/c_send_keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/desktop.h"
#include "base/error.h"
#include "base/text.h"

namespace zk::accessories {
namespace {

using platform::ScriptEvent;
using K = ScriptEvent::Kind;

// Yields `times` down/up pairs of one key, so times 0 gives an empty list; Tap(9, 3) gives down 9,
// up 9, three times over.
std::vector<ScriptEvent> Tap(uint16_t vk, int times = 1) {
  std::vector<ScriptEvent> out;
  for (int i = 0; i < times; ++i) {
    out.push_back({K::KeyDown, vk});
    out.push_back({K::KeyUp, vk});
  }
  return out;
}

// Concatenates the parts in the order listed, which lets a modifier's lone down event, a group's
// taps and the modifier's up event form one sequence.
std::vector<ScriptEvent> Join(std::initializer_list<std::vector<ScriptEvent>> parts) {
  std::vector<ScriptEvent> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(CSendKeys, ScriptsToKeyEvents) {
  struct Case {
    std::u16string script;
    std::vector<ScriptEvent> events;
  };
  const ScriptEvent altDown{K::KeyDown, 18}, altUp{K::KeyUp, 18};
  // A modifier sign followed by a parenthesised group holds the modifier around the whole group,
  // while one followed by a single character is only tapped before it; a braced key with count 0
  // produces no events at all.
  const std::vector<Case> cases = {
      {u"%(ab)", Join({{altDown}, Tap('A'), Tap('B'), {altUp}})},
      {u"+a", Join({Tap(16), Tap('A')})},  // Shift is tapped alone
      {u"A", Tap('A')},                     // a capital is its key without Shift
      {u"~", Tap(17)},                      // "~" is Ctrl
      {u"~(c)", Join({{{K::KeyDown, 17}}, Tap('C'), {{K::KeyUp, 17}}})},
      {u"{TAB 3}", Tap(9, 3)},
      {u"{tab}", Tap(9)},
      {u"{Bksp}{BS}{backspace}", Tap(8, 3)},
      {u"{~}", Tap(13)},
      {u"{PRTSC}", Tap(44)},
      {u"{F16}{f1}", Join({Tap(127), Tap(112)})},
      {u"{BREAK}{HELP}{NUMLOCK}{SCROLLLOCK}{CAPSLOCK}",
       Join({Tap(19), Tap(47), Tap(144), Tap(145), Tap(20)})},
      {u"(", Tap('9')},  // the key that carries it, without Shift
      {u"{}}", Tap(221)},
      {u"{{}", Tap(219)},
      {u"{a 0}", {}},
      {u"{x 2}1", Join({Tap('X', 2), Tap('1')})},
      {u"%(+(a))", Join({{altDown, {K::KeyDown, 16}}, Tap('A'), {{K::KeyUp, 16}, altUp}})},
  };
  for (const auto& c : cases) {
    // The script, converted to UTF-8, labels any failing case in the test output.
    EXPECT_EQ(CSendKeys::Parse(c.script), c.events) << ToUtf8(c.script);
  }
}

TEST(CSendKeys, ErrorsAndTheirMessages) {
  struct Case {
    std::u16string script;
    int32_t number;
    std::string message;
  };
  const std::vector<Case> cases = {
      {u"a)", kSendKeysSyntaxError, "Invalid sendkeys command: unmatched ) at position 2"},
      {u"%(a", kSendKeysSyntaxError, "Invalid sendkeys command: more open brackets than close brackets."},
      {u"ab{", kSendKeysSyntaxError,
       "Invalid sendkeys command; opening { without content or closing } at position 3"},
      {u"{}", kSendKeysSyntaxError, "Invalid sendkeys command; opening { without content or closing } at position 1"},
      {u"x{abc", kSendKeysSyntaxError, "Invalid sendkeys command; opening { without closing } at position 2"},
      {u"{TAB x}", kSendKeysSyntaxError, "Invalid sendkeys command; key repetitions 'x' is invalid near position 8"},
      {u"{TAB -1}", kSendKeysSyntaxError, "Invalid sendkeys command; key repetitions '-1' is invalid near position 9"},
      {u"{TAB 99999}", kSendKeysSyntaxError,
       "Invalid sendkeys command; key repetitions '99999' is invalid near position 12"},
      {u"{TAB }", kSendKeysSyntaxError, "Invalid sendkeys command; key repetitions '' is invalid near position 7"},
      {u"{ESCAPE}", kSendKeysBadKey, "Key ESCAPE could not be interpreted."},
      {u"{ 3}", kSendKeysBadKey, "Key  could not be interpreted."},
      {u"\u1230", kSendKeysBadKey, "Key \u1230 could not be interpreted."},
      {u"{\u00e9}", kSendKeysBadKey, "Key \u00e9 could not be interpreted."},
  };
  for (const auto& c : cases) {
    try {
      // The second argument becomes the prefix of the error's source, which is why every case
      // expects "ZK2009.cSendKeys".
      CSendKeys::Parse(c.script, u"ZK2009");
      ADD_FAILURE() << ToUtf8(c.script) << " parsed";
    } catch (const ZkError& e) {
      EXPECT_EQ(e.Number(), c.number) << ToUtf8(c.script);
      EXPECT_EQ(e.Description(), c.message) << ToUtf8(c.script);
      EXPECT_EQ(e.Source(), "ZK2009.cSendKeys");
    }
  }
}

// Through the keyboard bus: the keys before a failure are typed, and every modifier still
// held is released, the last held first.
TEST(CSendKeys, FailureReleasesHeldModifiersOnTheBus) {
  platform::Desktop desktop;
  // With tracing on, the bus records each event it handles, so their order can be checked after
  // Pump.
  desktop.keyboard.traceEnabled = true;
  CSendKeys keys(desktop.keyboard);
  // The two unclosed groups leave Alt and Ctrl held when the unknown key {NOPE} makes the call
  // throw.
  EXPECT_THROW(keys.SendKeys(u"%(~(a{NOPE}"), ZkError);
  // Delivers the queued events, so IsDown and the trace reflect everything sent before the
  // failure.
  desktop.keyboard.Pump();
  EXPECT_FALSE(desktop.keyboard.IsDown(18));
  EXPECT_FALSE(desktop.keyboard.IsDown(17));
  std::vector<std::string> keyEvents;
  for (const auto& t : desktop.keyboard.trace) {
    // Keeps only the down and up entries, each cut to its first two words, so "down 65 …" becomes
    // "down 65"; an entry without a second space is kept whole.
    if (t.rfind("down", 0) == 0 || t.rfind("up", 0) == 0) keyEvents.push_back(t.substr(0, t.find(' ', t.find(' ') + 1)));
  }
  // The A key (65) is tapped inside both modifiers, and they are released in reverse order of
  // pressing.
  EXPECT_THAT(keyEvents, ::testing::ElementsAre("down 18", "down 17", "down 65", "up 65", "up 17", "up 18"));
  // "a" reached the application as Ctrl+Alt+A, which types nothing; a plain script types.
  keys.SendKeys(u"hi{ENTER}");
  desktop.keyboard.Pump();
  EXPECT_EQ(desktop.app.Text(), u"hi\n");
}

}  // namespace
}  // namespace zk::accessories
