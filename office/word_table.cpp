/*
 * Table finds its layout entry again at every call, as the first table whose extent holds the
 * anchor's start, and throws when no table does. Each accessor takes a copy of that TableInfo and
 * answers from its rows and cells, making new ranges through the document. Rows and columns are
 * 1-based, and a row may have fewer cells than ColumnsCount.
 */
#include "office/word_table.h"

#include <algorithm>

#include "office/errors.h"
#include "office/word_document.h"

namespace zk::office {

TableInfo Table::Info() const {
  Document& d = anchor_.Doc();
  const int32_t a = anchor_.Start();
  for (const auto& t : d.GetLayout().tables) {
    if (t.start <= a && a < t.end) return t;
  }
  ThrowWordError(kErrNoSuchMember, "The table was deleted.");
}

int32_t Table::RowsCount() const { return static_cast<int32_t>(Info().rows.size()); }

// The widest row sets the count: rows of 3, 5 and 4 cells give 5.
int32_t Table::ColumnsCount() const {
  size_t c = 0;
  for (const auto& r : Info().rows) c = std::max(c, r.cells.size());
  return static_cast<int32_t>(c);
}

TableCell Table::CellAt(int32_t row, int32_t column) const {
  // One copy of the info serves both bounds checks and the lookup, so they agree.
  const TableInfo t = Info();
  if (row < 1 || row > static_cast<int32_t>(t.rows.size())) ThrowWordError(kErrNoSuchMember, "The requested member of the collection does not exist.");
  const auto& cells = t.rows[static_cast<size_t>(row - 1)].cells;
  if (column < 1 || column > static_cast<int32_t>(cells.size())) ThrowWordError(kErrNoSuchMember, "The requested member of the collection does not exist.");
  const auto& c = cells[static_cast<size_t>(column - 1)];
  return TableCell(anchor_.Doc().MakeRange(c.start, c.end));
}

WordRange Table::Row(int32_t row) const {
  const TableInfo t = Info();
  // Any vertically merged cell makes every row refused, before the index is checked.
  if (MergedDown(anchor_.Doc(), t)) {
    ThrowWordError(kErrMergedRows, "Cannot access individual rows in this collection because the table has vertically merged cells.");
  }
  if (row < 1 || row > static_cast<int32_t>(t.rows.size())) ThrowWordError(kErrNoSuchMember, "The requested member of the collection does not exist.");
  const auto& r = t.rows[static_cast<size_t>(row - 1)];
  return anchor_.Doc().MakeRange(r.start, r.end);
}

std::vector<TableCell> Table::Column(int32_t column) const {
  const TableInfo t = Info();
  // A column within ColumnsCount but past a short row gives no cell for that row, so the list can
  // hold fewer cells than there are rows.
  if (column < 1 || column > ColumnsCount()) ThrowWordError(kErrNoSuchMember, "The requested member of the collection does not exist.");
  std::vector<TableCell> out;
  for (const auto& r : t.rows) {
    if (column <= static_cast<int32_t>(r.cells.size())) {
      const auto& c = r.cells[static_cast<size_t>(column - 1)];
      out.emplace_back(anchor_.Doc().MakeRange(c.start, c.end));
    }
  }
  return out;
}

WordRange Table::Range() const {
  const TableInfo t = Info();
  return anchor_.Doc().MakeRange(t.start, t.end);
}

}  // namespace zk::office
