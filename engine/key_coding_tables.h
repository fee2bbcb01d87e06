// How a key is coded with Shift alone or with no modifier (key-coding.tsv), for
// GetCurrentKey and GetCurrentKeyAlpas.  The last rule of each table catches every other key.
#pragma once

#include "engine/engine_tables.h"

namespace zk::engine {

inline constexpr TableView<&EngineTables::shiftRules> kShiftRules{};
inline constexpr TableView<&EngineTables::plainRules> kPlainRules{};
inline constexpr TableView<&EngineTables::alpasShiftRules> kAlpasShiftRules{};
inline constexpr TableView<&EngineTables::alpasPlainRules> kAlpasPlainRules{};

}  // namespace zk::engine
