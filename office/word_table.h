// Word's tables and their cells, as objects over the document's layout.
#pragma once

#include <cstdint>
#include <vector>

#include "office/word_layout.h"
#include "office/word_range.h"

namespace zk::office::word {

class Cell {
 public:
  explicit Cell(word::Range r) : r_(std::move(r)) {}
  word::Range Range() const { return r_; }

 private:
  word::Range r_;
};

// A table, found again from its first position at every call.
class Table {
 public:
  explicit Table(word::Range anchor) : anchor_(std::move(anchor)) {}
  int32_t RowsCount() const;
  int32_t ColumnsCount() const;  // the most cells in a row
  // Cell (row, column), 1-based; an error when there is none.
  Cell CellAt(int32_t row, int32_t column) const;
  // The row's range (with its row mark) and the cells of column j in row order.
  word::Range Row(int32_t row) const;
  std::vector<Cell> Column(int32_t column) const;
  word::Range Range() const;

 private:
  TableInfo Info() const;
  word::Range anchor_;
};

}  // namespace zk::office::word
