// Excel's Range.Sort: the rows of a range by one column, and the order of values it sorts by.
#include <algorithm>
#include <numeric>

#include "office/characters.h"
#include "office/errors.h"
#include "office/excel_sheet.h"

namespace zk::office {

namespace {

constexpr int kNumberRank = 0, kTextRank = 1, kBooleanRank = 2;

// Where a value's kind comes in an ascending sort.
int SortRank(CellType type) {
  switch (type) {
    case CellType::Number: return kNumberRank;
    case CellType::Text: return kTextRank;
    case CellType::Boolean: return kBooleanRank;
    case CellType::Error: return 3;
    case CellType::Empty: return 4;
  }
  return 4;
}

}  // namespace

int CompareForSort(const Value& a, const Value& b) {
  const int ra = SortRank(a.type), rb = SortRank(b.type);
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
  auto holdsCells = [&](int32_t row) {
    const auto& cells = s.RowCells(row);
    const auto it = std::lower_bound(cells.begin(), cells.end(), c1_, [](const StoredCell& c, int32_t col) { return c.Col() < col; });
    return it != cells.end() && it->Col() <= c2_;
  };
  int32_t lastUsed = std::min(last, s.UsedRange().LastRow());
  while (lastUsed >= first && !holdsCells(lastUsed)) --lastUsed;
  last = lastUsed;
  if (header == xlYes) ++first;
  if (last - first < 1) return;
  if (auto why = s.SortRefusal(first, last, c1_, c2_)) ThrowExcelError(kExcelErrBadArgument, *why);
  // Only the rows that hold cells take part: a row without cells is empty whatever its place,
  // so the cost follows the stored cells, not the size of the range.
  std::vector<int32_t> occupied;  // rows with a cell in the range, in order
  for (int32_t row = first; row <= last; ++row) {
    if (holdsCells(row)) occupied.push_back(row);
  }
  const size_t n = occupied.size();
  if (n > UINT32_MAX) ThrowExcelError(kExcelErrBadArgument, "Too many rows.");
  // Rows with a key come first, sorted; then the rows without one (those without cells too)
  // in their order.  Each key once in the form it is compared in: its rank, its number, or its
  // text case-folded (all texts in one buffer).
  struct Key {
    double number = 0;
    uint32_t at = 0, size = 0;
  };
  std::vector<Key> sortKeys;
  std::vector<uint8_t> ranks;
  std::vector<uint32_t> keyed;  // the keys' rows, as places in `occupied`
  std::vector<bool> empty(n, true);
  std::u16string folded;
  sortKeys.reserve(n), ranks.reserve(n), keyed.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const StoredCell* c = s.Stored(occupied[i], key);
    if (!c) continue;
    const CellView v = s.ViewOf(*c);
    if (v.type == CellType::Empty) continue;
    empty[i] = false;
    keyed.push_back(static_cast<uint32_t>(i));
    ranks.push_back(static_cast<uint8_t>(SortRank(v.type)));
    Key& k = sortKeys.emplace_back();
    k.number = v.number;
    if (v.type == CellType::Text) {
      if (v.text.size() > UINT32_MAX - folded.size()) ThrowExcelError(kExcelErrBadArgument, "Too much text to sort.");
      k.at = static_cast<uint32_t>(folded.size());
      k.size = static_cast<uint32_t>(v.text.size());
      for (char16_t ch : v.text) folded.push_back(FoldCase(ch));
    }
  }
  auto isEmpty = [&](size_t i) { return empty[i]; };
  const bool desc = order1 == xlDescending;
  auto compare = [&](uint32_t a, uint32_t b) {
    const int ra = ranks[a], rb = ranks[b];
    if (ra != rb) return ra < rb ? -1 : 1;
    const Key& ka = sortKeys[a];
    const Key& kb = sortKeys[b];
    if (ra == kNumberRank || ra == kBooleanRank) return ka.number < kb.number ? -1 : (kb.number < ka.number ? 1 : 0);
    if (ra != kTextRank) return 0;
    const int c = std::u16string_view(folded).substr(ka.at, ka.size).compare(std::u16string_view(folded).substr(kb.at, kb.size));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  };
  std::vector<uint32_t> order(keyed.size());
  std::iota(order.begin(), order.end(), uint32_t{0});
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const int c = compare(a, b);
    return desc ? c > 0 : c < 0;
  });
  for (uint32_t& k : order) k = keyed[k];
  keyed.swap(order);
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
