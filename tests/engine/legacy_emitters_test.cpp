// The legacy engine's two glyph emitters: the phonetic vowel stage's emitter and its short
// forms (a glyph pair, the appended vowel marks), and the typewriter's glyph emitter, as the
// steps one call makes; and the typewriter control's punctuation keys, trapped again at every
// report.
#include <gtest/gtest.h>

#include "engine/legacy_tables.h"
#include "legacy_fixture.h"

namespace zk::engine::testing {
namespace {

// The steps of a call, one word each: "^" a Ctrl tap, "F9" KeySentinel, "w:KEY/SEL" a key
// withheld, "w:KEY" one the typewriter records as mkey, "w1:KEY" as mkey1, bytes in hex
// ("BS" the Backspace of a replacement).
std::string Render(const Steps& steps) {
  std::string out;
  auto word = [&out](const std::string& w) { out += (out.empty() ? "" : " ") + w; };
  for (const Step& s : steps) {
    switch (s.op) {
      case Op::Tap: word("^"); break;
      case Op::Sentinel: word("F9"); break;
      case Op::Withhold:
        if (s.hookSel != 0) {
          word("w:" + std::to_string(s.value) + "/" + std::to_string(s.hookSel));
        } else {
          word((s.text.empty() ? "w:" : "w1:") + std::to_string(s.value));
        }
        break;
      case Op::Script: {
        std::u16string text = s.text;
        if (text.starts_with(u"{BS}")) {
          word("BS");
          text.erase(0, 4);
        }
        for (size_t i = 0; i < text.size(); ++i) {
          // A reserved character goes in braces: {^} is one byte.
          if (text[i] == u'{' && i + 2 < text.size() && text[i + 2] == u'}') ++i;
          word(LegacyTypist::HexBytes(std::u16string(1, text[i])));
          if (i + 1 < text.size() && text[i + 1] == u'}') ++i;
        }
        break;
      }
      default: word("?"); break;
    }
  }
  return out;
}

TEST(PhoneticGlyphEmitter, CallsMakeTheStepsOfTheirFlags) {
  using namespace mod_phonetic;
  const std::u16string c6(1, u'\u00C6');  // byte C6
  struct Case {
    const char* what;
    Steps steps;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // A replacement of its own taps "^" before the Backspace; with ctrlBefore twice.
      {"replace", EmitGlyphs(c6, true, false, false, false, 0, 0), "^ BS C6 ^"},
      {"replace, Ctrl before", EmitGlyphs(c6, true, true, false, false, 0, 0), "^ ^ BS C6 ^"},
      // One that withholds a key or ends with KeySentinel has no tap of its own before it.
      {"replace, sentinel", EmitGlyphs(c6, true, false, true, false, 0, 0), "BS C6 ^ F9"},
      {"replace, withheld", EmitGlyphs(c6, true, false, false, true, 190, 3), "w:190/3 BS C6 ^"},
      {"append", EmitGlyphs(c6, false, true, true, false, 0, 0), "^ C6 ^ F9"},
      // Withholding chooses its controls: 1, 2 or 3; any other choice withholds nothing.
      {"withhold from the first", EmitGlyphs(c6, false, true, true, true, 189, 1), "w:189/1 ^ C6 ^ F9"},
      {"withhold from the second", EmitGlyphs(c6, false, false, true, true, 65605, 2), "w:65605/2 C6 ^ F9"},
      {"no control chosen", EmitGlyphs(c6, false, false, true, true, 65605, 0), "C6 ^ F9"},
      {"no unhook", EmitGlyphs(c6, false, false, true, false, 65605, 3), "C6 ^ F9"},
      // A pair: the second byte only when it is above 0; no byte, nothing.
      {"pair", EmitGlyphPair(0xC6, 0x2A), "^ BS C6 2A ^"},
      {"pair, second 0", EmitGlyphPair(0xC6, 0), "^ BS C6 ^"},
      {"pair, second negative", EmitGlyphPair(0xC6, -42), "^ BS C6 ^"},
      {"pair, second no byte", EmitGlyphPair(0xC6, 0x1C6), "^ BS C6 ^"},
      {"pair, no byte", EmitGlyphPair(0x100, 0x2A), ""},
      {"mark u", AppendMarkU(), "^ F9 ^ F9"},
      {"mark i", AppendMarkI(), "^ FE ^ F9"},
      {"mark e", AppendMarkE(), "^ A4 ^ F9"},
      {"mark o", AppendMarkO(), "^ D6 ^"},
  };
  for (const auto& c : cases) EXPECT_EQ(Render(c.steps), c.expected) << c.what;
}

TEST(TypewriterGlyphEmitter, TypesUpToTwoBytesAndWithholdsUpToTwoKeys) {
  EXPECT_EQ(Render(SendGlyph(0xAB, 0, 0, 0)), "AB");
  EXPECT_EQ(Render(SendGlyph(0xAB, 0xF9, 0, 0)), "AB F9");
  EXPECT_EQ(Render(SendGlyph(0xC8, 0x2A, 65592, 0)), "w:65592 C8 2A");
  EXPECT_EQ(Render(SendGlyph(0x71, 0x45, 81, 65605)), "w:81 w1:65605 71 45");
  EXPECT_EQ(Render(SendGlyph(0x82, 0xDC, 0, 220)), "w1:220 82 DC");
  EXPECT_EQ(Render(SendGlyph(0x5E, -1, -1, 0)), "5E");  // the reserved "^", braced; no key
}

// The vowel stage through the keys: a glyph pair, appended marks, and cells that withhold
// from chosen controls; every control traps its starting keys again once the output passed.
TEST(PhoneticGlyphEmitter, VowelCellsThroughTheKeys) {
  const std::vector<LegacyCase> cases = {
      {u"ba", "C6"},        // pair
      {u"b+a", "C6 2A"},    // pair of two
      {u"ku", "6B F9"},     // mark u
      {u"lo", "6C D6"},     // mark o
      {u"ce", "63 BD"},     // withholds '-' from the first control first
      {u"ci", "63 45"},     // withholds Shift+E from both
      {u"h+a", "BA"},       // withholds ';' from the second control first
      {u"g+u", "67 26"},    // withholds Shift+7
      {u";i", "9B FE"},     // pair after a punctuation consonant
      {u"cea", "63 BD"},    // a vowel after a vowel types nothing
  };
  for (const auto& c : cases) {
    LegacyTypist t(false);
    EXPECT_EQ(t.Type(c.keys), c.bytes) << ToUtf8(c.keys);
    t.ExpectStartingSets();
  }
}

TEST(LegacyTypewriterPunctuation, TheTypewritersControlTrapsItsPunctuationAgainAtEveryReport) {
  const std::vector<int32_t> punctuation = {187, 65723, 190, 65726, 191, 65727, 192,
                                            220, 65756, 221, 65757, 222, 65758};
  LegacyTypist t(true);
  for (int32_t k : punctuation) t.engine->HookKbd5().ReleaseKey(k);
  EXPECT_EQ(t.Type(u"b"), "AB");
  for (int32_t k : punctuation) EXPECT_TRUE(t.engine->HookKbd5().Traps(k)) << k;
  t.ExpectStartingSets();
  // With the phonetic layout the typewriter's control reports nothing and traps nothing back.
  LegacyTypist p(false);
  p.engine->HookKbd5().ReleaseKey(190);
  EXPECT_EQ(p.Type(u"b"), "62");
  EXPECT_FALSE(p.engine->HookKbd5().Traps(190));
}

}  // namespace
}  // namespace zk::engine::testing
