/*
 * Maps each Typewriter code to at most one character: the code's first row in kTypewriterKeys
 * either picks a fixed character by the previous code or runs its vowel rule over its base through
 * RuleForm. RuleForm tries exception rows, then the first matching step row; a result of 0 types
 * nothing, and codes without a key row go to the combination rows and the numerals.
 */
#include "engine/typewriter_layout.h"

#include <span>

#include "engine/syllables.h"
#include "engine/typewriter_tables.h"

namespace zk::engine {

namespace {

constexpr bool Matches(int32_t stepPrev, int32_t prevkey) {
  return stepPrev == kTypewriterAnyPrev || stepPrev == prevkey;
}

// A base's entry in one of the base tables; 0 when it has none.
char16_t EntryFor(std::span<const TypewriterPair> table, char16_t base) {
  for (const auto& p : table) {
    if (p.base == base) return p.ch;
  }
  return 0;
}

char16_t RuleForm(TwRule rule, char16_t base, bool labialised, int32_t prevkey);

// After "=" and a second dead key: the vowel form of the base's alternate consonant that the
// layout types (0: nothing).
char16_t SendToggledVowelForm(char16_t base, int32_t prevkey) {
  const char16_t alternate = EntryFor(kTypewriterAlternateBases, base);
  // No alternate means nothing is typed; AltVowel exceptions are keyed on the original base, and
  // the alternate is then counted as unlabialised.
  if (alternate == 0) return 0;
  for (const auto& e : kTypewriterExceptions) {
    if (e.rule == TwRule::AltVowel && e.prevkey == prevkey && e.base == base) return e.ch;
  }
  return RuleForm(TwRule::AltVowel, alternate, false, prevkey);
}

// The character a vowel rule types for a base after the previous code (0: nothing).
char16_t RuleForm(TwRule rule, char16_t base, bool labialised, int32_t prevkey) {
  if (rule == TwRule::S0) {
    // The sixth order whatever came before.
    rule = TwRule::S;
    // For example, S0 after any previous code reads the S exceptions and steps as if the previous
    // code were 0.
    prevkey = 0;
  }
  // Skipped for AltVowel, whose exceptions were already tested against the original base;
  // elsewhere the previous code must match exactly, with no wildcard.
  if (rule != TwRule::AltVowel) {
    for (const auto& e : kTypewriterExceptions) {
      if (e.rule == rule && e.prevkey == prevkey && e.base == base) return e.ch;
    }
  }
  // Table order decides: the first matching step ends the search, so an earlier wildcard row hides
  // later specific ones.
  for (const auto& s : kTypewriterSteps) {
    if (s.rule != rule || !Matches(s.prevkey, prevkey)) continue;
    switch (s.form) {
      case TwForm::Offset: return static_cast<char16_t>(base + s.offset);
      case TwForm::LabialisedOffset:
        return static_cast<char16_t>(base + (labialised ? s.labialisedOffset : s.offset));
      case TwForm::Char: return s.ch;
      case TwForm::FirstAlternate: return EntryFor(kTypewriterFirstAlternates, base);
      case TwForm::SixthAlternate: return EntryFor(kTypewriterSixthAlternates, base);
      case TwForm::Backslash: return EntryFor(kTypewriterBackslashForms, base);
      case TwForm::AlternateVowel: return SendToggledVowelForm(base, prevkey);
      case TwForm::Nothing: return 0;
    }
  }
  return 0;
}

}  // namespace

char16_t TypewriterLayout::CharFor(int32_t code, int32_t prevkey) {
  for (const auto& key : kTypewriterKeys) {
    if (key.code != code) continue;
    // Only the first key row with the code counts.
    if (key.rule != TwRule::Fixed) return RuleForm(key.rule, key.base, key.labialised, prevkey);
    for (const auto& c : kTypewriterChoices) {
      if (c.code == code && Matches(c.prevkey, prevkey)) return c.ch;
    }
    return 0;
  }
  return 0;
}

void TypewriterLayout::Type(char16_t ch) {
  if (ch != 0) ctx_.Out().SendCharW(ch);
}

void TypewriterLayout::ApplyTypewriterVowel(int32_t Prevkey, char16_t base, bool labialised) {
  Type(RuleForm(TwRule::C, base, labialised, Prevkey));
}

void TypewriterLayout::SendToggledSixth(char16_t base, int32_t prevCode) {
  Type(RuleForm(TwRule::S, base, false, prevCode));
}

void TypewriterLayout::ProcessKeyTypewriter(int32_t& code, int32_t& prevkey) {
  for (const auto& key : kTypewriterKeys) {
    if (key.code != code) continue;
    switch (key.rule) {
      case TwRule::C: return ApplyTypewriterVowel(prevkey, key.base, key.labialised);
      case TwRule::S: return SendToggledSixth(key.base, prevkey);
      case TwRule::S0: return SendToggledSixth(key.base, 0);
      // Fixed and the C3, C2, H and AltVowel rules go through CharFor, which finds the same first
      // row again.
      default: return Type(CharFor(code, prevkey));
    }
  }
  // The result is ignored; an unknown code types nothing.
  RunKeyActions(ctx_, kTypewriterCombinations, code, prevkey);
}

}  // namespace zk::engine
