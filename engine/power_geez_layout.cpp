/*
 * Handles a Power Geez code in order: a consonant code types its first order after a Ctrl tap,
 * else the layout's key rows or the shared numerals run, else a vowel replaces the consonant the
 * previous code named.
 */
#include "engine/power_geez_layout.h"

#include <algorithm>

#include "engine/power_geez_tables.h"
#include "engine/syllables.h"

namespace zk::engine {

void PowerGeezLayout::ProcessKeyPowerGeez(int32_t& code, int32_t& prevkey) {
  const std::span<const Consonant> consonants = kPowerGeezConsonants;
  // FindCode also accepts a kAnyKey row, which would match every code.
  if (const Consonant* c = FindCode(consonants, code)) {
    SendBasePowerGeez(c->base);
    return;
  }
  if (RunKeyActions(ctx_, kPowerGeezKeys, code, prevkey)) return;
  // A vowel replaces the consonant typed just before.
  if (const Consonant* c = FindCode(consonants, prevkey)) ReplaceVowelPowerGeez(code, *c);
}

void PowerGeezLayout::SendBasePowerGeez(char16_t base) {
  ctx_.Out().Send(u"^");
  ctx_.Out().SendCharW(base);
}

void PowerGeezLayout::ReplaceVowelPowerGeez(int32_t vowelCode, const Consonant& consonant) {
  const VowelRule* vowel = FindCode(std::span<const VowelRule>(kPowerGeezVowels), vowelCode);
  if (!vowel) return;
  // Caps Lock is passed as off, so capsBase and capsWa never apply here; a missing form types
  // nothing.
  if (const auto syllable = Syllable(consonant, *vowel, false)) ctx_.Out().ReplaceSyllable(*syllable);
}

void PowerGeezLayout::SendWaPowerGeez(int32_t consonantCode) {
  const Consonant* c = FindCode(std::span<const Consonant>(kPowerGeezConsonants), consonantCode);
  // The first rule of kind Wa supplies the offsets, whatever its code.
  const auto wa = std::ranges::find(kPowerGeezVowels, Vowel::Wa, &VowelRule::kind);
  if (!c || wa == std::end(kPowerGeezVowels)) return;
  const auto form = Syllable(*c, *wa, false);
  if (!form) return;
  // Two Backspaces, then the form; the final 0 ends the string.
  const char16_t script[] = {u'\b', u'\b', *form, 0};
  ctx_.Out().Send(script);
}

void PowerGeezLayout::SendLabialPowerGeez(int32_t consonantCode, int32_t offset) {
  constexpr int32_t kLastInRow = 15;
  const Consonant* c = FindCode(std::span<const Consonant>(kPowerGeezConsonants), consonantCode);
  if (!c || offset < 0 || offset > kLastInRow) return;
  const char16_t script[] = {static_cast<char16_t>(c->base + offset), u'\b', 0};
  ctx_.Out().Send(script);
}

}  // namespace zk::engine
