#include "engine/power_geez_layout.h"

#include "engine/power_geez_tables.h"

namespace zk::engine {

void PowerGeezLayout::ProcessKey(int32_t& code, int32_t& prevkey) {
  const std::span<const Consonant> consonants = tables::kPowerGeezConsonants;
  KeyOutput& out = ctx_.Out();
  if (const Consonant* c = FindCode(consonants, code)) {
    out.Send(u"^");
    out.SendCharW(c->base);
    return;
  }
  if (RunKeyActions(ctx_, tables::kPowerGeezKeys, code, prevkey)) return;
  // A vowel replaces the consonant typed just before.
  const Consonant* c = FindCode(consonants, prevkey);
  const VowelRule* vowel = FindCode(std::span<const VowelRule>(tables::kPowerGeezVowels), code);
  if (!c || !vowel) return;
  if (const auto syllable = Syllable(*c, *vowel, false)) out.ReplaceSyllable(*syllable);
}

}  // namespace zk::engine
