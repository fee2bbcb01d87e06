// The Typewriter layout's tables (typewriter-*.tsv): the keys and their rules, the fixed keys'
// choices, the vowel rules' steps and exceptions, the four base tables, the Alt and Ctrl
// combinations (with the shared literal-key rows), and the dead-key codes that follow "="
// (typing-codes.tsv).
#pragma once

#include "engine/engine_tables.h"

namespace zk::engine {

inline constexpr TableView<&EngineTables::typewriterAlternateVowelCodes> kTypewriterAlternateVowelCodes{};
inline constexpr TableView<&EngineTables::typewriterKeys> kTypewriterKeys{};
inline constexpr TableView<&EngineTables::typewriterChoices> kTypewriterChoices{};
inline constexpr TableView<&EngineTables::typewriterSteps> kTypewriterSteps{};
inline constexpr TableView<&EngineTables::typewriterExceptions> kTypewriterExceptions{};
// First-order alternate after "=" (rule C).
inline constexpr TableView<&EngineTables::typewriterFirstAlternates> kTypewriterFirstAlternates{};
// Sixth-order alternate after "=" (rule S).
inline constexpr TableView<&EngineTables::typewriterSixthAlternates> kTypewriterSixthAlternates{};
// The form after the backslash dead key (rules C and C3).
inline constexpr TableView<&EngineTables::typewriterBackslashForms> kTypewriterBackslashForms{};
// The alternate consonant whose vowel forms follow "=" and a second dead key.
inline constexpr TableView<&EngineTables::typewriterAlternateBases> kTypewriterAlternateBases{};
inline constexpr TableView<&EngineTables::typewriterCombinations> kTypewriterCombinations{};

}  // namespace zk::engine
