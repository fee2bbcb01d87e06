// The Alpas layout's tables (alpas-*.tsv): consonants by the code that pends, the consonants
// that type their sixth order for any vowel, vowel keys by the current code, the vowel that
// also ends a pending Power Geez labialisation, and punctuation, Alt and Ctrl combinations.
#pragma once

#include "engine/engine_tables.h"

namespace zk::engine {

inline constexpr TableView<&EngineTables::alpasConsonants> kAlpasConsonants{};
inline constexpr TableView<&EngineTables::alpasSixthOnVowel> kAlpasSixthOnVowel{};
inline constexpr TableView<&EngineTables::alpasVowels> kAlpasVowels{};
inline constexpr TableValue<&EngineTables::alpasClearsPendingLabial> kAlpasClearsPendingLabial{};
inline constexpr TableView<&EngineTables::alpasKeys> kAlpasKeys{};

}  // namespace zk::engine
