// The Power Geez layout's tables (power-geez-*.tsv): consonants by typing code, vowel keys by
// the current code, and punctuation, Alt and Ctrl combinations.
#pragma once

#include "engine/engine_tables.h"

namespace zk::engine {

inline constexpr TableView<&EngineTables::powerGeezConsonants> kPowerGeezConsonants{};
inline constexpr TableView<&EngineTables::powerGeezVowels> kPowerGeezVowels{};
inline constexpr TableView<&EngineTables::powerGeezKeys> kPowerGeezKeys{};

}  // namespace zk::engine
