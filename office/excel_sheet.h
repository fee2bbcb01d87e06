// An Excel worksheet: its cells by position, column widths, and the ranges over them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/export.h"
#include "office/excel_cell.h"
#include "office/excel_range.h"

namespace zk::office {

class Workbook;

// A cell stored in its row: its column and the cell.
struct StoredCell {
  int32_t col = 0;
  Cell cell;
};

// The stored cells of a sheet, in the order of their rows, then their columns; each is given as
// ((row, column), cell).  A view: it holds while no cell is added or taken away.
class SheetCells {
 public:
  using Rows = std::vector<std::vector<StoredCell>>;
  struct Entry {
    std::pair<int32_t, int32_t> first;
    const Cell& second;
  };
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = const Entry*;
    using reference = const Entry&;
    Iterator() = default;
    Iterator(const Iterator& o) : rows_(o.rows_), row_(o.row_), index_(o.index_) { Settle(); }
    Iterator& operator=(const Iterator& o) {
      rows_ = o.rows_, row_ = o.row_, index_ = o.index_;
      Settle();
      return *this;
    }
    const Entry& operator*() const { return *entry_; }
    const Entry* operator->() const { return &*entry_; }
    Iterator& operator++() {
      ++index_;
      Settle();
      return *this;
    }
    bool operator==(const Iterator& o) const { return row_ == o.row_ && index_ == o.index_; }

   private:
    friend class SheetCells;
    Iterator(const Rows* rows, size_t row, size_t index) : rows_(rows), row_(row), index_(index) { Settle(); }
    // On the first cell at or after (row_, index_), or at the end.
    void Settle() {
      entry_.reset();
      if (!rows_) return;
      while (row_ < rows_->size() && index_ >= (*rows_)[row_].size()) ++row_, index_ = 0;
      if (row_ >= rows_->size()) {
        row_ = rows_->size(), index_ = 0;
        return;
      }
      const StoredCell& c = (*rows_)[row_][index_];
      entry_.emplace(Entry{{static_cast<int32_t>(row_ + 1), c.col}, c.cell});
    }
    const Rows* rows_ = nullptr;
    size_t row_ = 0, index_ = 0;
    std::optional<Entry> entry_;
  };
  SheetCells(const Rows& rows, size_t count) : rows_(rows), count_(count) {}
  Iterator begin() const { return Iterator(&rows_, 0, 0); }
  Iterator end() const { return Iterator(&rows_, rows_.size(), 0); }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The first cell at or after (row, column), rows first.
  Iterator lower_bound(std::pair<int32_t, int32_t> at) const {
    if (at.first < 1) return begin();
    const size_t row = static_cast<size_t>(at.first) - 1;
    if (row >= rows_.size()) return end();
    const auto& cells = rows_[row];
    const auto it = std::lower_bound(cells.begin(), cells.end(), at.second, [](const StoredCell& c, int32_t col) { return c.col < col; });
    return Iterator(&rows_, row, static_cast<size_t>(it - cells.begin()));
  }

 private:
  const Rows& rows_;
  size_t count_;
};

class ZK_HOST_API Worksheet {
 public:
  Worksheet(Workbook& book, std::u16string name) : book_(book), name_(std::move(name)) {}
  const std::u16string& Name() const { return name_; }
  Workbook& Book() { return book_; }
  // The cell, or nullptr when nothing is stored there.
  const Cell* Get(int32_t row, int32_t col) const;
  Cell& At(int32_t row, int32_t col);
  void Set(int32_t row, int32_t col, const Value& v);
  // Writes typed text as Excel coerces it.
  void SetText(int32_t row, int32_t col, const std::u16string& text);
  // Gives the cell a formula (without "="); its value stays as the last calculated one.
  void SetFormula(int32_t row, int32_t col, const std::u16string& formula);
  // The formula a cell stands for (a shared group's cells too), without "="; empty when none.
  std::u16string FormulaText(int32_t row, int32_t col) const;
  // The cell whole (a shared group's cell as the formula it stands for), and the cell made what
  // `contents` holds, its formula moved from where it was taken as if copied.
  CellContents Contents(int32_t row, int32_t col) const;
  void Contents(int32_t row, int32_t col, const CellContents& contents);
  // Why Excel would refuse to sort the rows first..last of columns col1..col2 (merged cells not
  // alike in every sorted row, part of an array formula or data table); nothing when it would
  // sort them.
  std::optional<std::string> SortRefusal(int32_t first, int32_t last, int32_t col1, int32_t col2) const;
  // Moves the cells of columns col1..col2 in the rows from `first` on so that row first + i
  // holds what row first + order[i] held (`order` is a permutation), as Excel's sort moves them:
  // a moved formula as if copied, an array formula with its range, a shared formula the move
  // touches written out first as the formulas it stands for.  A moved cell keeps everything it
  // held (its value is not written: it is the cell that was read, in another place).
  void ReorderRows(int32_t first, int32_t col1, int32_t col2, const std::vector<size_t>& order);
  // Moves the cells of the rows from[i] (columns col1 to col2) to the rows to[i], all at once
  // and as ReorderRows moves them: the rows named are the only ones in those columns that hold
  // cells, and no two go to one row.  Its cost follows the cells of the rows named.
  void MoveRows(int32_t col1, int32_t col2, const std::vector<int32_t>& from, const std::vector<int32_t>& to);
  SheetCells CellsMap() const { return SheetCells(rows_, count_); }
  // The cells stored in a row, by column (none past the last row stored).
  const std::vector<StoredCell>& RowCells(int32_t row) const;
  ExcelRange Cells(int32_t row, int32_t col) { return ExcelRange(this, row, col, row, col); }
  ExcelRange ParseRange(std::u16string_view a1);
  ExcelRange Columns(int32_t col) { return ExcelRange(this, 1, col, kMaxRows, col); }
  ExcelRange Columns(std::u16string_view letters);
  ExcelRange UsedRange();
  double ColumnWidth(int32_t col) const;
  void ColumnWidth(int32_t col, double width);
  bool IsDate(const Cell& c) const;
  bool Dirty() const { return dirty_; }
  // The file's sheet this one was read from: a handle the file's reader gives (-1: none).
  int32_t Source() const { return source_; }
  void Source(int32_t handle) { source_ = handle; }
  // Puts the cells of a row read from a file, by column (a later cell of a column replacing an
  // earlier one); `cells` is left empty.
  void LoadRow(int32_t row, std::vector<StoredCell>& cells);
  // What the file gives beside the cells (which the reader puts with LoadRow and At): the merged areas, and
  // the first cell of each shared formula's group, which holds the group's formula.
  void Load(std::vector<Area> merged, std::map<int32_t, std::pair<int32_t, int32_t>> sharedFirst);
  const std::vector<Area>& MergedAreas() const { return merged_; }

 private:
  Workbook& book_;
  std::u16string name_;
  // The cells by row (row r at r - 1, up to the last row stored), each row's by column.
  SheetCells::Rows rows_;
  size_t count_ = 0;
  std::map<int32_t, double> widths_;
  // Writes a shared formula's group out as the formulas it stands for (before one of its cells
  // changes or moves).
  void ExpandSharedGroup(int32_t group);
  void ExpandSharedGroupAt(int32_t row, int32_t col);
  bool dirty_ = false;
  int32_t source_ = -1;
  std::vector<Area> merged_;
  std::map<int32_t, std::pair<int32_t, int32_t>> sharedFirst_;  // a shared group's first cell
};

}  // namespace zk::office
