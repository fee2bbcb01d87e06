// Excel's Range.Sort: the rows of a range by one column, and the order of values it sorts by.
#include <algorithm>
#include <numeric>

#include "office/characters.h"
#include "office/errors.h"
#include "office/excel_sheet.h"

namespace zk::office {

int CompareForSort(const Value& a, const Value& b) {
  auto rank = [](const Value& v) {
    switch (v.type) {
      case CellType::Number: return 0;
      case CellType::Text: return 1;
      case CellType::Boolean: return 2;
      case CellType::Error: return 3;
      case CellType::Empty: return 4;
    }
    return 4;
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (a.type) {
    case CellType::Number:
    case CellType::Boolean:
      return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    case CellType::Text: {
      const size_t n = std::min(a.text.size(), b.text.size());
      for (size_t i = 0; i < n; ++i) {
        const char16_t x = FoldCase(a.text[i]), y = FoldCase(b.text[i]);
        if (x != y) return x < y ? -1 : 1;
      }
      return a.text.size() < b.text.size() ? -1 : (a.text.size() > b.text.size() ? 1 : 0);
    }
    default:
      return 0;
  }
}

void ExcelRange::Sort(const ExcelRange& key1, int32_t order1, int32_t header, int32_t orientation) {
  Worksheet& s = Sheet();
  if (orientation != xlTopToBottom) ThrowExcelError(kExcelErrBadArgument, "Only rows can be sorted.");
  if (order1 != xlAscending && order1 != xlDescending) ThrowExcelError(kExcelErrBadArgument, "Bad sort order.");
  const int32_t key = key1.Column();
  if (key < c1_ || key > c2_) ThrowExcelError(kExcelErrBadArgument, "The sort reference is not valid.");
  int32_t first = r1_, last = r2_;
  // Rows past the last stored cell hold nothing: a whole-column range sorts the used rows.
  int32_t lastUsed = 0;
  for (const auto& [pos, cell] : s.CellsMap()) {
    if (pos.second >= c1_ && pos.second <= c2_) lastUsed = std::max(lastUsed, pos.first);
  }
  last = std::min(last, lastUsed);
  if (header == xlYes) ++first;
  if (last - first < 1) return;
  if (auto why = s.SortRefusal(first, last, c1_, c2_)) ThrowExcelError(kExcelErrBadArgument, *why);
  // Only the rows that hold cells take part: a row without cells is empty whatever its place,
  // so the cost follows the stored cells, not the size of the range.
  std::vector<int32_t> occupied;  // rows with a cell in the range, in order
  const auto& cells = s.CellsMap();
  for (auto it = cells.lower_bound({first, 0}); it != cells.end() && it->first.first <= last; ++it) {
    if (it->first.second >= c1_ && it->first.second <= c2_ && (occupied.empty() || occupied.back() != it->first.first)) {
      occupied.push_back(it->first.first);
    }
  }
  const size_t n = occupied.size();
  std::vector<office::Value> keys(n);
  for (size_t i = 0; i < n; ++i) {
    if (const Cell* c = s.Get(occupied[i], key)) keys[i] = c->value;
  }
  auto isEmpty = [&](size_t i) { return keys[i].type == CellType::Empty; };
  // Rows with a key come first, sorted; then the rows without one (those without cells too)
  // in their order.
  std::vector<size_t> keyed;
  for (size_t i = 0; i < n; ++i) {
    if (!isEmpty(i)) keyed.push_back(i);
  }
  const bool desc = order1 == xlDescending;
  std::stable_sort(keyed.begin(), keyed.end(), [&](size_t a, size_t b) {
    const int c = CompareForSort(keys[a], keys[b]);
    return desc ? c > 0 : c < 0;
  });
  std::vector<int32_t> target(n);
  for (size_t i = 0; i < keyed.size(); ++i) target[keyed[i]] = first + static_cast<int32_t>(i);
  size_t keyedBefore = 0;  // occupied rows with a key above the current one
  for (size_t i = 0; i < n; ++i) {
    if (isEmpty(i)) {
      // Its place among the rows without a key: after all rows with one, in the old order.
      const int64_t emptiesBefore = static_cast<int64_t>(occupied[i] - first) - static_cast<int64_t>(keyedBefore);
      target[i] = first + static_cast<int32_t>(keyed.size() + static_cast<size_t>(emptiesBefore));
    } else {
      ++keyedBefore;
    }
  }
  s.MoveRows(c1_, c2_, occupied, target);
}

}  // namespace zk::office
