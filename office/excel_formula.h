// Formulas as Excel moves them.  A formula copied, filled or sorted into another cell has each
// relative reference moved by the distance between the two cells, absolute references ($A$1,
// the $ part of $A1 and A$1) as they were; whole columns (A:C) and whole rows (2:5) move the
// same way.  A reference pushed off the sheet becomes #REF! (a range with either end off the
// sheet becomes one #REF!).  Strings, names, functions, tables ([...]), array constants ({...})
// and error literals are left as they stand; sheet and workbook prefixes (Rates!, 'My sheet'!,
// [1]Rates!) stay in front of the reference they qualify, which moves like any other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zk::office {

// The formula (as stored, without its "=") of a cell moved by `rows` and `columns`.
std::u16string MoveFormula(std::u16string_view formula, int32_t rows, int32_t columns);

}  // namespace zk::office
