// A character that no key types (é, an emoji, anything typed as Unicode input) passes the
// hook as the packet key: the layout is told before it arrives, as for any other passing key,
// so a pending consonant, a previous key or a dead key does not survive it.
#include <gtest/gtest.h>

#include "engine/state.h"
#include "typing_fixture.h"

namespace zk::engine {
namespace {

using testing::ExpectTyped;
using testing::Typist;

TEST(UnicodeInput, EndsThePreviousKeyInEveryLayout) {
  // Phonetic: the vowel after é starts afresh instead of changing the consonant before é.
  ExpectTyped(LayoutPhonetic, {{u"séa", u"ሰé"}, {u"s😀a", u"ሰ😀"}, {u"séla", u"ሰéላ"}});
  ExpectTyped(LayoutUnicodePhonetic, {{u"séa", u"ሰé"}});
  // Alpas: the pending consonant is typed (sixth order) before é, not lost.
  ExpectTyped(LayoutAlpas, {{u"sé", u"ስé"}, {u"séla", u"ስéላ"}});
  // Agafari and the Typewriter: a dead key before é does not jump over it.
  ExpectTyped(LayoutAgafari, {{u"'él", u"éለ"}, {u"/éh", u"éሀ"}});
  ExpectTyped(LayoutTypewriter, {{u"'él", u"éነ"}, {u"/éh", u"éሰ"}});
  ExpectTyped(LayoutPowerGeez, {{u"séa", u"ሰé"}});
}

TEST(UnicodeInput, PassesUnchangedInLatinTyping) {
  for (LayoutId layout : {LayoutAgafari, LayoutAlpas, LayoutPowerGeez, LayoutTypewriter, LayoutPhonetic}) {
    ExpectTyped(layout, {{u"séa😀", u"séa😀"}}, TypingLatin);
  }
}

TEST(UnicodeInput, TravelsAsThePacketKeyAndIsAnnounced) {
  Typist t(LayoutPhonetic);
  t.desktop.keyboard.traceEnabled = true;
  t.Type(u"é");
  EXPECT_EQ(t.desktop.keyboard.trace, (std::vector<std::string>{"char 233"}));
}

}  // namespace
}  // namespace zk::engine
