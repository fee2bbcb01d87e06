#include "addins/excel/excel_sort.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

#include "addins/shared/ethiopic_order.h"
#include "convsort/convsort.h"
#include "base/error.h"
#include "base/text.h"

namespace zk::excel_addin {


std::vector<uint32_t> EthiopicPlaces(const std::vector<std::u16string>& texts, bool unicode, bool tigrigna) {
  convsort::CZanvikSort sorter;
  const int32_t source = unicode ? convsort::kSortSourceUnicode : convsort::kSortSourceZK2000;
  const auto digits = sorter.CompactSortDigits(source, tigrigna);
  addins_shared::CompactSortKeys keys(digits.count, digits.first_letter, digits.last_letter, texts.size());
  // The texts without Ethiopic letters as Excel compares them.
  std::vector<office::Value> asExcel(texts.size());
  std::u16string key;
  for (size_t i = 0; i < texts.size(); ++i) {
    key.clear();
    sorter.AppendCompactSortValue(texts[i], source, tigrigna, key);
    if (!keys.Add(key)) asExcel[i] = office::Value{office::CellType::Text, 0, texts[i]};
  }
  return addins_shared::EthiopicRanks(texts, std::move(keys), [&](size_t a, size_t b) { return office::CompareForSort(asExcel[a], asExcel[b]); });
}

namespace {

// A text cell of the sort column as it was, whole (its formula, format and rich text too).
struct Saved {
  int32_t row = 0;
  office::CellContents contents;
};

// A place written as a text of digits of one width: such texts sort as their numbers in
// every text order.
std::u16string PlaceText(uint32_t place, size_t width) {
  std::u16string digits = FromUtf8(std::to_string(place));
  if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
  return digits;
}

// The place a text written by PlaceText stands for, or nothing.
std::optional<uint32_t> PlaceOf(std::u16string_view text, size_t width, uint32_t most) {
  if (text.size() != width) return std::nullopt;
  uint64_t place = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    place = place * 10 + static_cast<uint64_t>(c - u'0');
  }
  if (place > most) return std::nullopt;
  return static_cast<uint32_t>(place);
}

// The cell as it was; a formula that came from another row moved as its row moved.
void PutBack(office::ExcelRange cell, const Saved& s) { cell.Contents(s.contents); }

}  // namespace

void SortRangeByColumn(office::ExcelRange range, const SortChoice& choice) {
  office::Worksheet& ws = range.Sheet();
  const int32_t col = choice.column;
  if (col < range.Column() || col > range.LastColumn()) {
    throw ZkError(office::kExcelErrBadArgument, "ExcelAddIn", "The sort column is not in the selection.");
  }
  const office::ExcelRange used = ws.UsedRange();
  const int32_t first = range.Row() + (choice.header == office::xlYes ? 1 : 0);
  const int32_t last = std::min(range.LastRow(), used.LastRow());

  // The texts of the column, as they are (a formula is read before anything changes).
  std::vector<Saved> saved;
  std::vector<std::u16string> texts;
  // The rows of the column's text cells, from the stored cells: the cost follows the cells, not
  // the selection.
  const auto textRows = [&] {
    std::vector<int32_t> rows;
    for (int32_t r = std::max(first, 1); r <= last; ++r) {
      const office::Cell* c = ws.Get(r, col);
      if (c && c->value.type == office::CellType::Text) rows.push_back(r);
    }
    return rows;
  };
  const std::vector<int32_t> rows = textRows();
  saved.reserve(rows.size());
  texts.reserve(rows.size());
  for (const int32_t r : rows) {
    const office::ExcelRange cell = ws.Cells(r, col);
    office::Value v = cell.Value();
    if (v.type != office::CellType::Text) continue;
    texts.push_back(v.text);
    saved.push_back(Saved{r, cell.Contents()});
  }
  if (last - first < 1) return;
  const std::vector<uint32_t> places = EthiopicPlaces(texts, choice.unicode, choice.tigrigna);
  const uint32_t most = places.empty() ? 0 : *std::max_element(places.begin(), places.end());
  const size_t width = std::to_string(most).size();

  // The cells of each place, in their order: those of place p at grouped[start[p]...].
  std::vector<size_t> start(static_cast<size_t>(most) + 2, 0);
  for (uint32_t p : places) ++start[p + 1];
  for (size_t p = 1; p < start.size(); ++p) start[p] += start[p - 1];
  std::vector<size_t> grouped(saved.size()), next(start.begin(), start.end() - 1);
  for (size_t i = 0; i < saved.size(); ++i) grouped[next[places[i]]++] = i;

  // Each text cell holds its place for the sort.
  size_t written = 0;
  try {
    for (; written < saved.size(); ++written) {
      ws.Cells(saved[written].row, col).Value(office::Value{office::CellType::Text, 0, PlaceText(places[written], width)});
    }
    range.Select();
    range.Sort(ws.Columns(col), choice.order, choice.header, office::xlTopToBottom);
  } catch (...) {
    // The rows did not move: every cell written goes back where it is.
    for (size_t i = 0; i < written; ++i) PutBack(ws.Cells(saved[i].row, col), saved[i]);
    throw;
  }
  // Excel's sort keeps cells of equal value in their order: the n-th cell holding a place
  // now is the n-th one that held it before.
  std::copy(start.begin(), start.end() - 1, next.begin());
  for (const int32_t r : textRows()) {
    office::ExcelRange cell = ws.Cells(r, col);
    const office::Value v = cell.Value();
    const std::optional<uint32_t> place = v.type == office::CellType::Text ? PlaceOf(v.text, width, most) : std::nullopt;
    if (!place || next[*place] >= start[*place + 1]) continue;
    PutBack(cell, saved[grouped[next[*place]++]]);
  }
}

}  // namespace zk::excel_addin
