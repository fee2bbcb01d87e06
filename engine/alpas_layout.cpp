/*
 * Runs the Alpas layout's deferred consonant. prevkey holds the code of a consonant not yet typed,
 * and Pending looks it up in the consonant table; a prevkey that is no consonant code means
 * nothing pends. ProcessKeyAlpas routes each code to one of three paths: a vowel helper that
 * completes the syllable, the punctuation path, or a flush of the pending consonant followed by
 * the key-action table. Forget runs the same flush when typing is interrupted.
 */
#include "engine/alpas_layout.h"

#include <algorithm>

#include "engine/alpas_tables.h"
#include "engine/typing_codes.h"

namespace zk::engine {

namespace {

const Consonant* Pending(int32_t prevkey) {
  return FindCode(std::span<const Consonant>(kAlpasConsonants), prevkey);
}

// ; , Shift+; Shift+, : Ethiopic punctuation after the pending consonant's sixth order.
constexpr int32_t kPunctuationCodes[] = {39, 51, 5339, 5351};

bool SixthOnVowel(int32_t code) {
  return std::ranges::find(kAlpasSixthOnVowel, code) != std::end(kAlpasSixthOnVowel);
}

}  // namespace

void AlpasLayout::FlushSixthAlpas(int32_t& prevkey, int32_t& code) {
  const Consonant* c = Pending(prevkey);
  // A vowel code leaves the consonant pending, because the vowel's own handling types the
  // syllable.
  if (!c || IsVowelCodeAlpas(code)) return;
  ctx_.Out().SendCharW(SixthOrder(*c, false));
  if (code == prevkey) code = 0;
  prevkey = 0;
}

void AlpasLayout::FlushSixthOnVowel(const Consonant& c, int32_t& pending) {
  ctx_.Out().SendCharW(SixthOrder(c, false));
  pending = 0;
}

void AlpasLayout::SendSyllableAlpas(int32_t& pending, int16_t offset) {
  const Consonant* c = Pending(pending);
  if (!c) return;
  if (SixthOnVowel(c->code)) return FlushSixthOnVowel(*c, pending);
  // The syllable is the first order plus the vowel's offset; prevkey is left as it is here.
  ctx_.Out().SendCharW(static_cast<char16_t>(FirstOrder(*c, false) + offset));
}

void AlpasLayout::SendWaAlpas(int32_t& pending) {
  const Consonant* c = Pending(pending);
  if (!c) return;
  if (SixthOnVowel(c->code)) return FlushSixthOnVowel(*c, pending);
  if (const auto wa = Syllable(*c, VowelRule{kAnyKey, Vowel::Wa, kNoOffset, kNoOffset}, false)) {
    ctx_.Out().SendCharW(*wa);
  }
}

void AlpasLayout::SendLabialAlpas(int32_t pending, int32_t offset) {
  const Consonant* c = Pending(pending);
  if (!c) return;
  if (const auto form = Syllable(*c, VowelRule{kAnyKey, Vowel::Labial, offset, offset}, false)) {
    ctx_.Out().SendCharW(*form);
  }
}

void AlpasLayout::ProcessKeyAlpas(int32_t& code, int32_t& prevkey) {
  if (const VowelRule* vowel = FindCode(std::span<const VowelRule>(kAlpasVowels), code)) {
    // Only the one vowel the tables mark ends a pending labialisation, and it does so before its
    // syllable is typed.
    if (code == kAlpasClearsPendingLabial) ctx_.ForgetPendingLabial();
    switch (vowel->kind) {
      case Vowel::Plain: SendSyllableAlpas(prevkey, static_cast<int16_t>(vowel->offset)); break;
      case Vowel::Wa: SendWaAlpas(prevkey); break;
      case Vowel::Labial: SendLabialAlpas(prevkey, vowel->offset); break;
    }
    return;
  }
  if (std::ranges::find(kPunctuationCodes, code) != std::end(kPunctuationCodes)) {
    // Punctuation first types the pending consonant at offset 5 from its first order, then its own
    // actions. When prevkey is a vowel code, nothing pends and nothing extra is typed.
    if (!IsVowelCodeAlpas(prevkey)) SendSyllableAlpas(prevkey, 5);
    RunKeyActions(ctx_, kAlpasKeys, code, prevkey);
    return;
  }
  // Any other key: the pending consonant first, whatever a Power Geez labialisation left.
  FlushSixthAlpas(prevkey, code);
  RunKeyActions(ctx_, kAlpasKeys, code, prevkey);
}

void AlpasLayout::Forget(int32_t& prevkey) {
  // A throwaway code of 0 is passed so that no real key code gets spent. prevkey is zeroed even
  // when nothing was flushed.
  int32_t passing = 0;
  FlushSixthAlpas(prevkey, passing);
  prevkey = 0;
}

}  // namespace zk::engine
