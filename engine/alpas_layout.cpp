#include "engine/alpas_layout.h"

#include <algorithm>

#include "engine/alpas_tables.h"
#include "engine/typing_codes.h"

namespace zk::engine {

namespace {

const Consonant* Pending(int32_t prevkey) {
  return FindCode(std::span<const Consonant>(kAlpasConsonants), prevkey);
}

bool SixthOnVowel(int32_t code) {
  return std::ranges::find(kAlpasSixthOnVowel, code) != std::end(kAlpasSixthOnVowel);
}

}  // namespace

void AlpasLayout::FlushSixthAlpas(int32_t& prevkey, int32_t& code) {
  const Consonant* c = Pending(prevkey);
  if (!c || IsVowelCode(code)) return;
  ctx_.Out().SendCharW(SixthOrder(*c, false));
  if (code == prevkey) code = 0;
  prevkey = 0;
}

void AlpasLayout::ProcessKeyAlpas(int32_t& code, int32_t& prevkey) {
  if (const VowelRule* vowel = FindCode(std::span<const VowelRule>(kAlpasVowels), code)) {
    if (code == kAlpasClearsPendingLabial) ctx_.ForgetPendingLabial();
    const Consonant* c = Pending(prevkey);
    if (!c) return;
    if (SixthOnVowel(c->code) && vowel->kind != Vowel::Labial) {
      ctx_.Out().SendCharW(SixthOrder(*c, false));
      prevkey = 0;
      return;
    }
    if (const auto syllable = Syllable(*c, *vowel, false)) ctx_.Out().SendCharW(*syllable);
    return;
  }
  // Any other key: the pending consonant first, whatever a Power Geez labialisation left.
  FlushSixthAlpas(prevkey, code);
  RunKeyActions(ctx_, kAlpasKeys, code, prevkey);
}

void AlpasLayout::Forget(int32_t& prevkey) {
  int32_t passing = 0;
  FlushSixthAlpas(prevkey, passing);
  prevkey = 0;
}

}  // namespace zk::engine
