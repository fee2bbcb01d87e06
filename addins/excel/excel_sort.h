// The sort of a range's rows by one of its columns in Ethiopic order, through Excel's object
// model.  Excel's own sort does the work: each text of the column is replaced for the time of
// the sort by a text that stands for its place in Ethiopic order, Excel sorts the rows, and
// each cell gets back exactly what it held (value, type, format, rich text; a formula moved as
// its row moved, as Excel moves the formulas of the other columns).  When Excel refuses the
// sort, every cell gets back what it held where it was: the sheet is as it was read.  Cells
// that hold no text (numbers, dates, booleans, errors, blanks) stay as they are during the
// sort, so Excel puts them where it puts them in its own sort: numbers before texts, then
// booleans, then errors, blanks last.
//
// The order of the texts is EthiopicOrder's (addins/shared/ethiopic_order.h), the texts without
// Ethiopic letters in Excel's own text order.  Texts of one key (homophone spellings too) keep
// the order they had, in both directions; a descending sort is otherwise the reverse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "addins/excel/frm_sort.h"
#include "office/excel.h"

namespace zk::excel_addin {

// The place of each text in Ethiopic order (0 first); texts that compare equal (equal texts,
// homophone spellings with one key) get the same place, so that they keep their order.
// `unicode` reads the texts as Unicode, else as ZK2000 legacy-font text; `tigrigna` chooses
// the Tigrigna keys, else the Amharic ones.
std::vector<uint32_t> EthiopicPlaces(const std::vector<std::u16string>& texts, bool unicode, bool tigrigna);

// Sorts the rows of `range` by its column `choice.column` (Order1 `choice.order`, Header
// `choice.header`).  Only the used part of the sheet is read: rows below the last used one
// hold nothing to sort.  When Excel refuses the sort, or a cell cannot be read, a ZkError
// tells why and the sheet is as it was.
void SortRangeByColumn(office::ExcelRange range, const SortChoice& choice);

}  // namespace zk::excel_addin
