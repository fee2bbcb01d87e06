#include "office/excel_sheet.h"

#include <algorithm>
#include <iterator>

#include "base/text.h"
#include "office/errors.h"
#include "office/excel_formula.h"
#include "office/excel_input.h"
#include "office/excel_workbook.h"

namespace zk::office {

namespace {

// Where the column is, or would be, in a row's cells.
template <class Cells>
auto ColumnAt(Cells& cells, int32_t col) {
  return std::lower_bound(cells.begin(), cells.end(), col, [](const StoredCell& c, int32_t k) { return c.col < k; });
}

}  // namespace

const std::vector<StoredCell>& Worksheet::RowCells(int32_t row) const {
  static const std::vector<StoredCell> kNone;
  if (row < 1 || static_cast<size_t>(row) > rows_.size()) return kNone;
  return rows_[static_cast<size_t>(row) - 1];
}

const Cell* Worksheet::Get(int32_t row, int32_t col) const {
  const auto& cells = RowCells(row);
  const auto it = ColumnAt(cells, col);
  return it == cells.end() || it->col != col ? nullptr : &it->cell;
}

Cell& Worksheet::At(int32_t row, int32_t col) {
  if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns) ThrowExcelError(kExcelErrBadArgument, "The cell is outside the sheet.");
  if (static_cast<size_t>(row) > rows_.size()) rows_.resize(static_cast<size_t>(row));
  auto& cells = rows_[static_cast<size_t>(row) - 1];
  if (cells.empty() || cells.back().col < col) {
    ++count_;
    return cells.emplace_back(StoredCell{col, Cell{}}).cell;
  }
  auto it = ColumnAt(cells, col);
  if (it == cells.end() || it->col != col) {
    it = cells.insert(it, StoredCell{col, Cell{}});
    ++count_;
  }
  return it->cell;
}

void Worksheet::LoadRow(int32_t row, std::vector<StoredCell>& cells) {
  const bool ordered = std::adjacent_find(cells.begin(), cells.end(), [](const StoredCell& a, const StoredCell& b) { return a.col >= b.col; }) == cells.end();
  if (ordered && !cells.empty() && cells.front().col >= 1 && cells.back().col <= kMaxColumns && row >= 1 && row <= kMaxRows &&
      RowCells(row).empty()) {
    if (static_cast<size_t>(row) > rows_.size()) rows_.resize(static_cast<size_t>(row));
    rows_[static_cast<size_t>(row) - 1].assign(std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    count_ += cells.size();
  } else {
    for (StoredCell& c : cells) At(row, c.col) = std::move(c.cell);
  }
  cells.clear();
}

void Worksheet::Set(int32_t row, int32_t col, const Value& v) {
  Cell& c = At(row, col);
  ExpandSharedGroupAt(row, col);
  c.value = v;
  c.formula.clear();
  c.form = FormulaForm::Single;
  c.extentRows = c.extentColumns = 1;
  c.dirty = true;
  dirty_ = true;
}

void Worksheet::SetFormula(int32_t row, int32_t col, const std::u16string& formula) {
  Cell& cell = At(row, col);
  ExpandSharedGroupAt(row, col);
  cell.formula = formula;
  cell.form = FormulaForm::Single;
  cell.extentRows = cell.extentColumns = 1;
  cell.dirty = true;
  dirty_ = true;
}

std::u16string Worksheet::FormulaText(int32_t row, int32_t col) const {
  const Cell* c = Get(row, col);
  if (!c) return {};
  if (c->form != FormulaForm::Shared) return c->formula;
  auto it = sharedFirst_.find(c->group);
  if (it == sharedFirst_.end()) return c->formula;
  const Cell* f = Get(it->second.first, it->second.second);
  if (!f || f->form != FormulaForm::Shared || f->group != c->group) return c->formula;
  return MoveFormula(f->formula, row - it->second.first, col - it->second.second);
}

CellContents Worksheet::Contents(int32_t row, int32_t col) const {
  CellContents out{this, row, col, std::nullopt};
  if (const Cell* c = Get(row, col)) {
    out.cell = *c;
    if (c->form == FormulaForm::Shared) {
      out.cell->formula = FormulaText(row, col);
      out.cell->form = FormulaForm::Single;
      out.cell->group = -1;
    }
  }
  return out;
}

void Worksheet::Contents(int32_t row, int32_t col, const CellContents& contents) {
  if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns) ThrowExcelError(kExcelErrBadArgument, "The cell is outside the sheet.");
  ExpandSharedGroupAt(row, col);
  dirty_ = true;
  if (!contents.cell) {
    if (static_cast<size_t>(row) <= rows_.size()) {
      auto& cells = rows_[static_cast<size_t>(row) - 1];
      const auto it = ColumnAt(cells, col);
      if (it != cells.end() && it->col == col) {
        cells.erase(it);
        --count_;
      }
    }
    return;
  }
  Cell& c = At(row, col);
  c = *contents.cell;
  if (c.form == FormulaForm::Shared) c.form = FormulaForm::Single;  // only ever taken written out
  if (!c.formula.empty() && (contents.row != row || contents.column != col)) {
    c.formula = MoveFormula(c.formula, row - contents.row, col - contents.column);
  }
  // What another sheet held is written from the model.
  if (contents.sheet != this) {
    c.node = -1;
    c.dirty = true;
  }
}

void Worksheet::Load(std::vector<Area> merged, std::map<int32_t, std::pair<int32_t, int32_t>> sharedFirst) {
  merged_ = std::move(merged);
  sharedFirst_ = std::move(sharedFirst);
}

void Worksheet::ExpandSharedGroupAt(int32_t row, int32_t col) {
  const Cell* c = Get(row, col);
  if (c && c->form == FormulaForm::Shared) ExpandSharedGroup(c->group);
}

void Worksheet::ExpandSharedGroup(int32_t group) {
  auto first = sharedFirst_.find(group);
  if (first == sharedFirst_.end()) ThrowExcelError(kExcelErrBadArgument, "A shared formula has lost its first cell.");
  const auto [fr, fc] = first->second;
  const Cell* f = Get(fr, fc);
  if (!f || f->form != FormulaForm::Shared || f->group != group) ThrowExcelError(kExcelErrBadArgument, "A shared formula has lost its first cell.");
  const std::u16string text = f->formula;
  for (size_t r = 0; r < rows_.size(); ++r) {
    for (StoredCell& c : rows_[r]) {
      Cell& cell = c.cell;
      if (cell.form != FormulaForm::Shared || cell.group != group) continue;
      cell.formula = MoveFormula(text, static_cast<int32_t>(r + 1) - fr, c.col - fc);
      cell.form = FormulaForm::Single;
      cell.group = -1;
    }
  }
  sharedFirst_.erase(first);
  dirty_ = true;
}

std::optional<std::string> Worksheet::SortRefusal(int32_t first, int32_t last, int32_t col1, int32_t col2) const {
  const Area sorted{first, col1, last, col2};
  // Merged areas: each sorted row may have the same ones, within the row; nothing else.
  constexpr const char* kMerged = "To do this, all the merged cells need to be the same size.";
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> byRow;
  for (const Area& m : merged_) {
    if (!m.Intersects(sorted)) continue;
    if (m.row1 != m.row2 || m.col1 < col1 || m.col2 > col2) return kMerged;
    byRow[m.row1].push_back({m.col1, m.col2});
  }
  if (!byRow.empty()) {
    if (byRow.size() != static_cast<size_t>(last - first + 1)) return kMerged;
    for (auto& [row, spans] : byRow) std::sort(spans.begin(), spans.end());
    for (const auto& [row, spans] : byRow) {
      if (spans != byRow.begin()->second) return kMerged;
    }
  }
  // Arrays and data tables: each within one sorted row and the sorted columns, or outside.
  for (const auto& [pos, cell] : CellsMap()) {
    if (cell.form != FormulaForm::Array && cell.form != FormulaForm::DataTable) continue;
    const Area extent{pos.first, pos.second, pos.first + cell.extentRows - 1, pos.second + cell.extentColumns - 1};
    if (!extent.Intersects(sorted)) continue;
    if (cell.form == FormulaForm::DataTable || extent.row1 != extent.row2 || extent.col1 < col1 || extent.col2 > col2) {
      return "You can't change part of an array.";
    }
  }
  return std::nullopt;
}

void Worksheet::ReorderRows(int32_t first, int32_t col1, int32_t col2, const std::vector<size_t>& order) {
  const size_t n = order.size();
  if (first < 1 || n > static_cast<size_t>(kMaxRows - first + 1)) ThrowExcelError(kExcelErrBadArgument, "The rows are outside the sheet.");
  std::vector<int32_t> from(n), to(n);
  for (size_t i = 0; i < n; ++i) {
    if (order[i] >= n) ThrowExcelError(kExcelErrBadArgument, "Not an order of the rows.");
    from[i] = first + static_cast<int32_t>(order[i]);
    to[i] = first + static_cast<int32_t>(i);
  }
  MoveRows(col1, col2, from, to);
}

void Worksheet::MoveRows(int32_t col1, int32_t col2, const std::vector<int32_t>& from, const std::vector<int32_t>& to) {
  if (from.size() != to.size()) ThrowExcelError(kExcelErrBadArgument, "Not an order of the rows.");
  const size_t n = from.size();
  // Each row named once, each destination once, all in the sheet.
  auto distinct = [](std::vector<int32_t> rows) {
    std::sort(rows.begin(), rows.end());
    return std::adjacent_find(rows.begin(), rows.end()) == rows.end() && (rows.empty() || (rows.front() >= 1 && rows.back() <= kMaxRows));
  };
  if (!distinct(from) || !distinct(to)) ThrowExcelError(kExcelErrBadArgument, "Not an order of the rows.");
  auto cellsOf = [&](int32_t row) {
    auto& cells = rows_[static_cast<size_t>(row) - 1];
    return std::pair{ColumnAt(cells, col1), ColumnAt(cells, col2 + 1)};
  };
  if (n == 0) return;
  const int32_t most = std::max(*std::max_element(from.begin(), from.end()), *std::max_element(to.begin(), to.end()));
  if (static_cast<size_t>(most) > rows_.size()) rows_.resize(static_cast<size_t>(most));
  // A shared formula the move touches stands alone from now on (its whole group does).
  std::vector<int32_t> groups;
  for (int32_t row : from) {
    const auto [lo, hi] = cellsOf(row);
    for (auto it = lo; it != hi; ++it) {
      if (it->cell.form == FormulaForm::Shared) groups.push_back(it->cell.group);
    }
  }
  std::sort(groups.begin(), groups.end());
  groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
  for (int32_t g : groups) ExpandSharedGroup(g);
  // Take the rows' cells out, then put them in their new rows, their formulas moved along.
  std::vector<std::vector<StoredCell>> moved(n);
  for (size_t i = 0; i < n; ++i) {
    auto& cells = rows_[static_cast<size_t>(from[i]) - 1];
    const auto [lo, hi] = cellsOf(from[i]);
    if (lo == cells.begin() && hi == cells.end()) {
      moved[i].swap(cells);
    } else {
      moved[i].assign(std::make_move_iterator(lo), std::make_move_iterator(hi));
      cells.erase(lo, hi);
    }
    if (to[i] == from[i]) continue;
    for (StoredCell& c : moved[i]) {
      if (!c.cell.formula.empty()) c.cell.formula = MoveFormula(c.cell.formula, to[i] - from[i], 0);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    auto& cells = rows_[static_cast<size_t>(to[i]) - 1];
    if (cells.empty()) {
      cells.swap(moved[i]);
    } else {
      cells.insert(ColumnAt(cells, col1), std::make_move_iterator(moved[i].begin()), std::make_move_iterator(moved[i].end()));
    }
  }
  dirty_ = true;
}

void Worksheet::SetText(int32_t row, int32_t col, const std::u16string& text) {
  Cell& c = At(row, col);
  if (book_.IsTextFormat(c.style)) {
    Value v;
    if (!text.empty()) {
      v.type = CellType::Text;
      v.text = text;
    }
    Set(row, col, v);
    return;
  }
  if (!text.empty() && text[0] == u'=' && text.size() > 1) {
    Set(row, col, Value{});
    Cell& f = At(row, col);
    f.formula = text.substr(1);
    return;
  }
  bool isDate = false, isTime = false;
  const Value v = CoerceText(text, book_.defaultYear ? book_.defaultYear : CurrentYear(), &isDate, &isTime);
  const int32_t style = c.style;
  Set(row, col, v);
  if (isDate && !book_.IsDateFormat(style)) At(row, col).style = book_.WithNumberFormat(style, isTime ? 20 : 14);
}

ExcelRange Worksheet::ParseRange(std::u16string_view a1) {
  auto cell = [](std::u16string_view s, int32_t& r, int32_t& c) {
    size_t i = 0;
    if (i < s.size() && s[i] == u'$') ++i;
    const size_t ls = i;
    while (i < s.size() && ((s[i] >= u'A' && s[i] <= u'Z') || (s[i] >= u'a' && s[i] <= u'z'))) ++i;
    c = ColumnNumber(s.substr(ls, i - ls));
    if (i < s.size() && s[i] == u'$') ++i;
    if (i == s.size() || s.size() - i > 7) return false;
    r = 0;
    for (; i < s.size(); ++i) {
      if (s[i] < u'0' || s[i] > u'9') return false;
      r = r * 10 + (s[i] - u'0');
    }
    return c > 0 && r >= 1 && r <= kMaxRows;
  };
  const size_t colon = a1.find(u':');
  int32_t r1, c1, r2, c2;
  if (colon == std::u16string_view::npos) {
    if (!cell(a1, r1, c1)) ThrowExcelError(kExcelErrBadArgument, "Not a cell reference: " + ToUtf8(a1));
    return ExcelRange(this, r1, c1, r1, c1);
  }
  const auto a = a1.substr(0, colon), b = a1.substr(colon + 1);
  if (cell(a, r1, c1) && cell(b, r2, c2)) return ExcelRange(this, r1, c1, r2, c2);
  auto strip = [](std::u16string_view s) { return s.size() > 0 && s[0] == u'$' ? s.substr(1) : s; };
  c1 = ColumnNumber(strip(a));
  c2 = ColumnNumber(strip(b));
  if (c1 && c2) return ExcelRange(this, 1, c1, kMaxRows, c2);
  ThrowExcelError(kExcelErrBadArgument, "Not a range reference: " + ToUtf8(a1));
}

ExcelRange Worksheet::Columns(std::u16string_view letters) {
  const int32_t c = ColumnNumber(letters);
  if (!c) ThrowExcelError(kExcelErrBadArgument, "Not a column: " + ToUtf8(letters));
  return Columns(c);
}

ExcelRange Worksheet::UsedRange() {
  if (count_ == 0) return ExcelRange(this, 1, 1, 1, 1);
  int32_t r1 = kMaxRows, c1 = kMaxColumns, r2 = 1, c2 = 1;
  for (size_t r = 0; r < rows_.size(); ++r) {
    const auto& cells = rows_[r];
    if (cells.empty()) continue;
    r1 = std::min(r1, static_cast<int32_t>(r + 1));
    r2 = std::max(r2, static_cast<int32_t>(r + 1));
    c1 = std::min(c1, cells.front().col);
    c2 = std::max(c2, cells.back().col);
  }
  return ExcelRange(this, r1, c1, r2, c2);
}

double Worksheet::ColumnWidth(int32_t col) const {
  auto it = widths_.find(col);
  return it == widths_.end() ? 8.43 : it->second;
}

void Worksheet::ColumnWidth(int32_t col, double width) { widths_[col] = width; }

bool Worksheet::IsDate(const Cell& c) const { return book_.IsDateFormat(c.style); }

}  // namespace zk::office
