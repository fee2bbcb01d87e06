// The Alt and Ctrl combinations with fixed typing codes (fixed-codes.tsv), the phonetic
// layout's tables (phonetic-*.tsv) and the tens numerals after Ctrl+0 (tens.tsv).
#pragma once

#include "engine/engine_tables.h"

namespace zk::engine {

inline constexpr TableView<&EngineTables::fixedCodes> kFixedCodes{};
inline constexpr TableView<&EngineTables::phoneticConsonants> kPhoneticConsonants{};
inline constexpr TableView<&EngineTables::phoneticExtraBases> kPhoneticExtraBases{};
inline constexpr TableView<&EngineTables::phoneticVowels> kPhoneticVowels{};
inline constexpr TableView<&EngineTables::phoneticVowelExceptions> kPhoneticVowelExceptions{};
// With the shared literal-key rows (literal-key-actions.tsv) for the layouts no own row names.
inline constexpr TableView<&EngineTables::phoneticCombinations> kPhoneticCombinations{};
inline constexpr TableView<&EngineTables::tens> kTens{};
// Ten, pasted after Ctrl+0 when the previous key has no tens numeral.
inline constexpr TableValue<&EngineTables::ten> kTen{};

}  // namespace zk::engine
