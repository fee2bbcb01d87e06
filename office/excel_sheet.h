// An Excel worksheet: its cells by position, column widths, and the ranges over them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "office/excel_cell.h"
#include "office/excel_range.h"

namespace zk::office {

class Workbook;

class Worksheet {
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
  // Moves the cells of columns col1..col2 in the rows from `first` on so that row first + i
  // holds what row first + order[i] held (`order` is a permutation).
  void ReorderRows(int32_t first, int32_t col1, int32_t col2, const std::vector<size_t>& order);
  const std::map<std::pair<int32_t, int32_t>, Cell>& CellsMap() const { return cells_; }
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

 private:
  Workbook& book_;
  std::u16string name_;
  std::map<std::pair<int32_t, int32_t>, Cell> cells_;
  std::map<int32_t, double> widths_;
  bool dirty_ = false;
  int32_t source_ = -1;
};

}  // namespace zk::office
