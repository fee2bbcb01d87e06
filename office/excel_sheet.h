// An Excel worksheet: its cells by position, column widths, and the ranges over them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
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
class Worksheet;

// What a stored cell holds, without copying: its texts are views into its sheet, good while
// the cell does not change.
struct CellView {
  CellType type = CellType::Empty;
  double number = 0;
  std::u16string_view text;
  std::u16string_view formula;
  FormulaForm form = FormulaForm::Single;
  int32_t group = -1;
  int32_t extentRows = 1, extentColumns = 1;
  int32_t style = 0;
  int32_t node = -1;
  bool dirty = false;
  bool HasFormula() const { return !formula.empty() || form == FormulaForm::Shared; }
};

// Where a text lies in its sheet's store of texts.
struct TextSpan {
  uint32_t at = 0, size = 0;
};

// A cell as its row stores it, in 24 bytes: its column, kind of value, style and handle, the
// value itself (a number, or its text's place in the sheet's texts) and its formula's place
// among the sheet's formulas.  The sheet gives the whole Cell from it (Worksheet::CellOf).
class StoredCell {
 public:
  StoredCell() = default;
  // A cell of a kind without text (empty, number, boolean) and one with text (text, error) whose
  // text the sheet holds (Worksheet::AddText).
  static StoredCell Number(int32_t col, CellType type, double number);
  static StoredCell Text(int32_t col, CellType type, TextSpan text);
  int32_t Col() const { return static_cast<int32_t>(col_); }
  void Style(int32_t style) { style_ = style; }
  void Node(int32_t node) { node_ = node; }

 private:
  friend class Worksheet;
  static constexpr uint32_t kNoFormula = UINT32_MAX;
  bool HasText() const { return type_ == static_cast<uint32_t>(CellType::Text) || type_ == static_cast<uint32_t>(CellType::Error); }
  uint32_t col_ : 15 = 0;
  uint32_t type_ : 3 = 0;
  uint32_t dirty_ : 1 = 0;
  uint32_t promoted_ : 1 = 0;  // kept whole among the sheet's promoted cells (formula_ is its place)
  int32_t style_ = 0;
  int32_t node_ = -1;
  uint32_t formula_ = kNoFormula;
  uint64_t value_ = 0;  // a number's bits, or a text's place (at | size << 32)
};
static_assert(sizeof(StoredCell) == 24);

// The stored cells of a sheet, in the order of their rows, then their columns; each is given as
// ((row, column), cell), the cell made whole as the iterator comes to it.  A view: it holds
// while no cell is added or taken away.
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
    Iterator(const Iterator& o) : sheet_(o.sheet_), row_(o.row_), index_(o.index_) { Settle(); }
    Iterator& operator=(const Iterator& o) {
      sheet_ = o.sheet_, row_ = o.row_, index_ = o.index_;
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
    Iterator(const Worksheet* sheet, size_t row, size_t index) : sheet_(sheet), row_(row), index_(index) { Settle(); }
    // On the first cell at or after (row_, index_), or at the end.
    void Settle();
    const Worksheet* sheet_ = nullptr;
    size_t row_ = 0, index_ = 0;
    Cell cell_;
    std::optional<Entry> entry_;
  };
  SheetCells(const Worksheet& sheet, const Rows& rows, size_t count) : sheet_(sheet), rows_(rows), count_(count) {}
  Iterator begin() const { return Iterator(&sheet_, 0, 0); }
  Iterator end() const { return Iterator(&sheet_, rows_.size(), 0); }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The first cell at or after (row, column), rows first.
  Iterator lower_bound(std::pair<int32_t, int32_t> at) const {
    if (at.first < 1) return begin();
    const size_t row = static_cast<size_t>(at.first) - 1;
    if (row >= rows_.size()) return end();
    const auto& cells = rows_[row];
    const auto it = std::lower_bound(cells.begin(), cells.end(), at.second, [](const StoredCell& c, int32_t col) { return c.Col() < col; });
    return Iterator(&sheet_, row, static_cast<size_t>(it - cells.begin()));
  }

 private:
  const Worksheet& sheet_;
  const Rows& rows_;
  size_t count_;
};

class ZK_HOST_API Worksheet {
 public:
  Worksheet(Workbook& book, std::u16string name) : book_(book), name_(std::move(name)) {}
  const std::u16string& Name() const { return name_; }
  Workbook& Book() { return book_; }
  // The cell, or nullptr when nothing is stored there.  The cell is made whole from its stored
  // form: the pointer holds until the sheet changes or the sheet has given a few more cells.
  const Cell* Get(int32_t row, int32_t col) const;
  // The cell, made when nothing is stored there, kept whole in the sheet from now on: the
  // reference holds until the cell is taken away.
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
  SheetCells CellsMap() const { return SheetCells(*this, rows_, count_); }
  // The rows up to the last one stored, and the cells stored in a row, by column (none past the
  // last row stored).
  size_t RowCount() const { return rows_.size(); }
  const std::vector<StoredCell>& RowCells(int32_t row) const;
  // The stored cell, or nullptr.
  const StoredCell* Stored(int32_t row, int32_t col) const;
  // What a stored cell holds, and the cell made whole.
  CellView ViewOf(const StoredCell& c) const;
  Cell CellOf(const StoredCell& c) const;
  // Puts a text into the sheet's texts, for a stored cell to hold; gives the cell its formula.
  TextSpan AddText(std::u16string_view text);
  void GiveFormula(StoredCell& c, CellFormula formula);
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
  // Puts the cells of a row read from a file (their texts and formulas given to this sheet), by
  // column (a later cell of a column replacing an earlier one); `cells` is left empty.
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
  // The cells' texts, one after another (a text shared by many cells held once); the characters
  // of texts no cell holds any more (when it comes to half, the texts are packed again).
  std::u16string texts_;
  uint64_t textsDropped_ = 0;
  // The cells' formulas, and the places among them free again.
  std::vector<CellFormula> formulas_;
  std::vector<uint32_t> freeFormulas_;
  // The cells At gave out, kept whole, and the places among them free again.
  std::vector<std::unique_ptr<Cell>> promoted_;
  std::vector<uint32_t> freePromoted_;
  // The last cells Get made whole.
  mutable std::array<Cell, 8> got_;
  mutable size_t nextGot_ = 0;
  // The stored cell at (row, col), made empty when there is none.
  StoredCell& Slot(int32_t row, int32_t col);
  // Makes a stored cell hold `cell` (its text and formula into the sheet's), and lets go of
  // what a stored cell held.
  void Put(StoredCell& c, const Cell& cell);
  void Release(StoredCell& c);
  // Calls f with the cell's formula members (text, form, group) to change them.
  template <class F>
  void EditFormula(StoredCell& c, F f);
  void SetStyle(StoredCell& c, int32_t style);
  Cell& Promote(StoredCell& c);
  // Packs the texts when half of them are held by no cell.
  void PackTexts();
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

inline void SheetCells::Iterator::Settle() {
  entry_.reset();
  if (!sheet_) return;
  const size_t rows = sheet_->RowCount();
  while (row_ < rows && index_ >= sheet_->RowCells(static_cast<int32_t>(row_ + 1)).size()) ++row_, index_ = 0;
  if (row_ >= rows) {
    row_ = rows, index_ = 0;
    return;
  }
  const StoredCell& c = sheet_->RowCells(static_cast<int32_t>(row_ + 1))[index_];
  cell_ = sheet_->CellOf(c);
  entry_.emplace(Entry{{static_cast<int32_t>(row_ + 1), c.Col()}, cell_});
}

}  // namespace zk::office
