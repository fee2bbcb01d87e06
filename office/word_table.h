// Word's tables and their cells, as objects over the document's layout.
#pragma once

#include <cstdint>
#include <vector>

#include "base/export.h"
#include "office/word_layout.h"
#include "office/word_range.h"

namespace zk::office {

class TableCell {
 public:
  explicit TableCell(WordRange r) : r_(std::move(r)) {}
  WordRange Range() const { return r_; }

 private:
  WordRange r_;
};

// A table, found again from its first position at every call.
class ZK_HOST_API Table {
 public:
  explicit Table(WordRange anchor) : anchor_(std::move(anchor)) {}
  int32_t RowsCount() const;
  int32_t ColumnsCount() const;  // the most cells in a row
  // Cell (row, column), 1-based; an error when there is none.
  TableCell CellAt(int32_t row, int32_t column) const;
  // The row's range (with its row mark) and the cells of column j in row order.
  WordRange Row(int32_t row) const;
  std::vector<TableCell> Column(int32_t column) const;
  WordRange Range() const;

 private:
  TableInfo Info() const;
  WordRange anchor_;
};

}  // namespace zk::office
