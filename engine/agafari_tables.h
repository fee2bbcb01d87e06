// The Agafari layout's tables (agafari-*.tsv): consonant keys by scan code (the shifted key is
// the code plus 5300), dead keys by the previous key (first match counts), and punctuation,
// Alt and Ctrl combinations with the shared literal-key rows (literal-key-actions.tsv).
#pragma once

#include "engine/engine_tables.h"

namespace zk::engine {

inline constexpr TableView<&EngineTables::agafariConsonants> kAgafariConsonants{};
inline constexpr TableView<&EngineTables::agafariDeadKeys> kAgafariDeadKeys{};
inline constexpr TableView<&EngineTables::agafariKeys> kAgafariKeys{};

}  // namespace zk::engine
