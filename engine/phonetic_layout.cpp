/*
 * Turns each typing code of layouts 4 and 5 into output by a fixed order of tests: layout 5's
 * punctuation, the backquote codes, consonant keys, the combination rows, the shared numerals,
 * then vowels. A vowel asks BaseOf which base the previous code selected and replaces that
 * syllable; TildeMode in EngineState decides every difference between the two layouts.
 */
#include "engine/phonetic_layout.h"

#include "engine/phonetic_tables.h"
#include "engine/syllables.h"
#include "engine/typing_codes.h"

namespace zk::engine {

namespace {

// Codes of the layout's own rules ahead of the consonant table.
constexpr int32_t kSemicolon = 39, kComma = 51, kBackquote = 41, kSecondBackquote = 192;
// Layout 5's Ethiopic punctuation on ; and ,: plain and shifted.
constexpr char16_t kSemicolonMarks[2] = {0x1362, 0x1361};
constexpr char16_t kCommaMarks[2] = {0x1363, 0x1364};
constexpr char16_t kBackquoteBase = 0x1280;
constexpr char16_t kShiftBackquote = 0x1285;

// The first row with the scan decides: a layout-4-only row gives null in layout 5, and no later
// row is tried.
const PhoneticConsonant* ConsonantOf(int32_t scan, bool tilde) {
  for (const auto& c : kPhoneticConsonants) {
    if (c.scan == scan) return (c.layout4Only && tilde) ? nullptr : &c;
  }
  return nullptr;
}

}  // namespace

// The second backquote is tested first, then the extra bases, so an extra-base row shadows a
// consonant key with the same code.
std::optional<PhoneticLayout::Base> PhoneticLayout::BaseOf(int32_t prevkey) const {
  const bool tilde = ctx_.State().TildeMode();
  if (prevkey == kSecondBackquote) return Base{kBackquoteBase, true};
  for (const auto& e : kPhoneticExtraBases) {
    if (e.code == prevkey && (!e.layout5Only || tilde)) return Base{e.base, e.labialised};
  }
  if (const auto* c = ConsonantOf(prevkey, tilde)) return Base{c->base, c->labialised};
  return std::nullopt;
}

void PhoneticLayout::SendBaseOrSixth(int32_t code, char16_t base) {
  // A code above ShiftKeyOffset is a shifted key and types the sixth order, base + 5.
  ctx_.Out().SendCharW(code <= ShiftKeyOffset ? base : static_cast<char16_t>(base + 5));
}

void PhoneticLayout::ApplyPhoneticVowel(int32_t code, Base base) {
  const PhoneticVowel* vowel = nullptr;
  for (const auto& v : kPhoneticVowels) {
    if (v.code == code) vowel = &v;
  }
  if (!vowel || (vowel->labialisedOnly && !base.labialised)) return;
  char16_t result = static_cast<char16_t>(base.base + (base.labialised ? vowel->labialisedOffset : vowel->offset));
  // A matching exception overrides the counted form; a result of 0 types nothing.
  for (const auto& e : kPhoneticVowelExceptions) {
    if (e.code == code && e.base == base.base) result = e.result;
  }
  if (result != 0) ctx_.Out().ReplaceSyllable(result);
}

bool PhoneticLayout::SendConsonantOrAlternate(int32_t code, int32_t prevkey, const PhoneticConsonant& consonant) {
  if (consonant.alternate != 0 && ctx_.State().TildeMode() && prevkey == kBackquote) {
    ctx_.Out().Send(u"^");
    SendBaseOrSixth(code, consonant.alternate);
    return true;
  }
  SendBaseOrSixth(code, consonant.base);
  return false;
}

void PhoneticLayout::ProcessKeyPhonetic(int32_t& code, int32_t& prevkey) {
  EngineState& st = ctx_.State();
  const bool tilde = st.TildeMode();
  // For example, ShiftKeyOffset + 39 gives scan 39, shifted, so layout 5 types the second entry of
  // kSemicolonMarks.
  const bool shifted = code > ShiftKeyOffset && code < ShiftKeyOffset + 256;
  const int32_t scan = shifted ? code - ShiftKeyOffset : code;

  // ; and , in layout 5: Ethiopic punctuation.
  if (tilde && (scan == kSemicolon || scan == kComma)) {
    ctx_.Out().SendCharW((scan == kSemicolon ? kSemicolonMarks : kCommaMarks)[shifted ? 1 : 0]);
    return;
  }
  // The backquote: a Ctrl tap, in layout 4 also its syllable.
  if (code == kBackquote) {
    ctx_.Out().Send(u"^");
    // In layout 5 the plain backquote is only a prefix; the alternate comes with the next
    // consonant.
    if (!tilde) ctx_.Out().SendCharW(kBackquoteBase);
    return;
  }
  if (code == kSecondBackquote || code == ShiftKeyOffset + kBackquote) {
    ctx_.Out().Send(u"^");
    ctx_.Out().SendCharW(code == kSecondBackquote ? kBackquoteBase : kShiftBackquote);
    return;
  }
  // Consonant keys, plain or shifted.
  if (code > 0 && (code < 256 || shifted)) {
    if (const auto* c = ConsonantOf(scan, tilde)) {
      // After an alternate, code is rewritten through the reference to the row's stored code.
      if (SendConsonantOrAlternate(code, prevkey, *c)) code = c->storedCode;
      return;
    }
  }
  // Alt, Ctrl and literal combinations.
  for (const auto& combo : kPhoneticCombinations) {
    if (combo.code != code || !(tilde ? combo.inLayout5 : combo.inLayout4)) continue;
    ctx_.Run(combo.actions, prevkey);
    return;
  }
  if (RunKeyActions(ctx_, {}, code, prevkey)) return;  // the numerals
  // Vowels change the syllable of the previous consonant.
  if (const auto base = BaseOf(prevkey)) ApplyPhoneticVowel(code, *base);
}

}  // namespace zk::engine
