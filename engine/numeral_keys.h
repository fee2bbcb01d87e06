// Ctrl+1 to Ctrl+9 paste the Ethiopic digits; Ctrl+0 the tens numeral of the digit just
// pasted (numeral-keys.tsv).  The same in every layout, read after the layout's own keys.
#pragma once

#include "engine/engine_tables.h"

namespace zk::engine {

inline constexpr TableView<&EngineTables::numeralKeys> kNumeralKeys{};

}  // namespace zk::engine
