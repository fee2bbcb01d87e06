// Generated from the engine's key tables; edit the tables, not the code that reads them.
#pragma once

#include "engine/syllables.h"

namespace zk::engine::tables {

// Ctrl+1 to Ctrl+9 paste the Ethiopic digits; Ctrl+0 the tens numeral of the digit just
// pasted.  The same in every layout that reads this table.
inline constexpr KeyActions kNumeralKeys[] = {
    {449, {{Act::Paste, 0x1369}}},
    {450, {{Act::Paste, 0x136A}}},
    {451, {{Act::Paste, 0x136B}}},
    {452, {{Act::Paste, 0x136C}}},
    {454, {{Act::Paste, 0x136D}}},
    {455, {{Act::Paste, 0x136E}}},
    {456, {{Act::Paste, 0x136F}}},
    {457, {{Act::Paste, 0x1370}}},
    {458, {{Act::Paste, 0x1371}}},
    {459, {{Act::Tens, 0}}},
};

}  // namespace zk::engine::tables
