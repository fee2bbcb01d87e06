// The host's sort on sparse ranges: only the rows that hold cells are looked at, and the
// result is the one a row-by-row sort of the whole range gives (rows with a key first, in
// order; then every other row, empty or not, in its old order).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "office/excel.h"

namespace zk::office {
namespace {

using Grid = std::map<std::pair<int32_t, int32_t>, double>;  // (row, column) -> number

Grid Cells(const Worksheet& ws) {
  Grid g;
  for (const auto& [pos, c] : ws.CellsMap()) {
    if (c.value.type == CellType::Number) g[pos] = c.value.number;
  }
  return g;
}

// The sort of rows first..last by column `key`, row by row over the whole range.
Grid Reference(const Grid& in, int32_t first, int32_t last, int32_t c1, int32_t c2, int32_t key, bool desc) {
  std::vector<int32_t> order(static_cast<size_t>(last - first + 1));
  std::iota(order.begin(), order.end(), first);
  auto keyOf = [&](int32_t r) { return in.find({r, key}); };
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    const auto ka = keyOf(a), kb = keyOf(b);
    if (ka == in.end() || kb == in.end()) return ka != in.end() && kb == in.end();
    return desc ? ka->second > kb->second : ka->second < kb->second;
  });
  Grid out;
  for (const auto& [pos, v] : in) {
    if (pos.first < first || pos.first > last || pos.second < c1 || pos.second > c2) out[pos] = v;
  }
  for (size_t i = 0; i < order.size(); ++i) {
    for (int32_t c = c1; c <= c2; ++c) {
      if (auto it = in.find({order[i], c}); it != in.end()) out[{first + static_cast<int32_t>(i), c}] = it->second;
    }
  }
  return out;
}

TEST(SparseSort, EqualsTheRowByRowSortOfTheWholeRange) {
  std::mt19937 random(21);
  for (int round = 0; round < 300; ++round) {
    Workbook book;
    Worksheet& ws = book.Sheet(1);
    const int cells = static_cast<int>(random() % 25);
    for (int i = 0; i < cells; ++i) {
      const int32_t r = 1 + static_cast<int32_t>(random() % 30), c = 1 + static_cast<int32_t>(random() % 5);
      ws.Set(r, c, Value{CellType::Number, static_cast<double>(random() % 6), {}});
    }
    const Grid before = Cells(ws);
    const bool desc = random() % 2;
    const bool header = random() % 2;
    const int32_t top = 1 + static_cast<int32_t>(random() % 5);
    std::u16string address(1, u'B');
    address.push_back(static_cast<char16_t>(u'0' + top));
    address.append(u":D40");
    ExcelRange range = ws.ParseRange(address);
    SCOPED_TRACE(round);
    range.Sort(ws.Columns(3), desc ? xlDescending : xlAscending, header ? xlYes : xlNo, xlTopToBottom);
    // Rows past the last stored cell of the range hold nothing and stay out of it.
    int32_t lastUsed = 0;
    for (const auto& [pos, v] : before) {
      if (pos.second >= 2 && pos.second <= 4) lastUsed = std::max(lastUsed, pos.first);
    }
    const int32_t first = top + (header ? 1 : 0), last = std::min(40, lastUsed);
    const Grid expected = last - first < 1 ? before : Reference(before, first, last, 2, 4, 3, desc);
    EXPECT_EQ(Cells(ws), expected);
  }
}

TEST(SparseSort, AFarCellCostsNothing) {
  Workbook book;
  Worksheet& ws = book.Sheet(1);
  ws.Set(3, 1, Value{CellType::Number, 2, {}});
  ws.Set(5, 1, Value{CellType::Number, 1, {}});
  ws.Set(kMaxRows, kMaxColumns, Value{CellType::Number, 0, {}});
  ws.ParseRange(u"A:XFD").Sort(ws.Columns(1), xlAscending, xlNo, xlTopToBottom);
  const Grid g = Cells(ws);
  // The far cell's row has no key: it keeps its place after the sorted rows.
  EXPECT_EQ(g, (Grid{{{1, 1}, 1.0}, {{2, 1}, 2.0}, {{kMaxRows, kMaxColumns}, 0.0}}));
}

}  // namespace
}  // namespace zk::office
