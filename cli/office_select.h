// The selections zkoffice's --select takes:
//   word:  all | para:N | chars:S-E | text:WORDS (its first place) | column:T,C | cell:T,R,C
//   excel: a cell or a range such as B2 or A1:C20 | all (the used range)
// A selection that does not parse, or names what the document has not, throws
// std::runtime_error and leaves the selection as it was.
#pragma once

#include <string>

#include "office/excel.h"
#include "office/word.h"

namespace zk::cli {

void SelectWord(office::WordApplication& w, const std::string& what);
void SelectExcel(office::ExcelApplication& x, const std::string& what);

}  // namespace zk::cli
