#include "office/excel_sheet.h"

#include <algorithm>

#include "base/text.h"
#include "office/errors.h"
#include "office/excel_input.h"
#include "office/excel_workbook.h"

namespace zk::office {

const Cell* Worksheet::Get(int32_t row, int32_t col) const {
  auto it = cells_.find({row, col});
  return it == cells_.end() ? nullptr : &it->second;
}

Cell& Worksheet::At(int32_t row, int32_t col) {
  if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns) ThrowExcelError(kExcelErrBadArgument, "The cell is outside the sheet.");
  return cells_[{row, col}];
}

void Worksheet::Set(int32_t row, int32_t col, const Value& v) {
  Cell& c = At(row, col);
  c.value = v;
  c.formula.clear();
  c.sharedFormula = false;
  c.dirty = true;
  dirty_ = true;
}

void Worksheet::SetFormula(int32_t row, int32_t col, const std::u16string& formula) {
  Cell& cell = At(row, col);
  cell.formula = formula;
  cell.sharedFormula = false;
  cell.dirty = true;
  dirty_ = true;
}

void Worksheet::ReorderRows(int32_t first, int32_t col1, int32_t col2, const std::vector<size_t>& order) {
  const size_t n = order.size();
  if (first < 1 || n > static_cast<size_t>(kMaxRows - first + 1)) ThrowExcelError(kExcelErrBadArgument, "The rows are outside the sheet.");
  std::vector<bool> seen(n);
  for (size_t i : order) {
    if (i >= n || seen[i]) ThrowExcelError(kExcelErrBadArgument, "Not an order of the rows.");
    seen[i] = true;
  }
  const int32_t last = first + static_cast<int32_t>(n) - 1;
  // Take the rows' cells out, then put them back in the new order.
  using Node = std::map<std::pair<int32_t, int32_t>, Cell>::node_type;
  std::vector<std::vector<Node>> rows(n);
  for (auto it = cells_.lower_bound({first, 0}); it != cells_.end() && it->first.first <= last;) {
    auto next = std::next(it);
    if (it->first.second >= col1 && it->first.second <= col2) rows[static_cast<size_t>(it->first.first - first)].push_back(cells_.extract(it));
    it = next;
  }
  for (size_t i = 0; i < n; ++i) {
    const int32_t row = first + static_cast<int32_t>(i);
    for (Node& node : rows[order[i]]) {
      if (order[i] != i) node.mapped().dirty = true;
      node.key().first = row;
      cells_.insert(std::move(node));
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
  if (cells_.empty()) return ExcelRange(this, 1, 1, 1, 1);
  int32_t r1 = kMaxRows, c1 = kMaxColumns, r2 = 1, c2 = 1;
  for (const auto& [pos, cell] : cells_) {
    r1 = std::min(r1, pos.first);
    r2 = std::max(r2, pos.first);
    c1 = std::min(c1, pos.second);
    c2 = std::max(c2, pos.second);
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
