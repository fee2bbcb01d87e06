#include "addins/excel/excel_sort.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <unordered_map>

#include "convsort/convsort.h"
#include "platform/error.h"
#include "platform/text.h"

namespace zk::excel_addin {

namespace xl = zk::office::excel;

bool HasEthiopicLetter(std::u16string_view key) {
  return std::any_of(key.begin(), key.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; });
}

std::vector<uint32_t> EthiopicPlaces(const std::vector<std::u16string>& texts, bool unicode, bool tigrigna) {
  CZanvikSort sorter;
  const int32_t source = unicode ? kSortSourceUnicode : kSortSourceZK2000;
  std::vector<std::u16string> keys(texts.size());
  std::vector<bool> ethiopic(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    keys[i] = sorter.GetSortValue(texts[i], source, tigrigna);
    ethiopic[i] = HasEthiopicLetter(keys[i]);
  }
  auto textValue = [](const std::u16string& t) {
    xl::Value v;
    v.type = xl::CellType::Text;
    v.text = t;
    return v;
  };
  // Before: the texts with Ethiopic letters by key, then the others as Excel orders texts;
  // different spellings by their characters, so that equal texts come out side by side.
  auto before = [&](size_t a, size_t b) {
    if (ethiopic[a] != ethiopic[b]) return static_cast<bool>(ethiopic[a]);
    if (ethiopic[a]) {
      if (keys[a] != keys[b]) return keys[a] < keys[b];
    } else if (const int c = xl::CompareForSort(textValue(texts[a]), textValue(texts[b])); c != 0) {
      return c < 0;
    }
    return texts[a] < texts[b];
  };
  std::vector<size_t> order(texts.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), before);
  std::vector<uint32_t> places(texts.size());
  uint32_t place = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && texts[order[i]] != texts[order[i - 1]]) ++place;
    places[order[i]] = place;
  }
  return places;
}

namespace {

// A text cell of the sort column as it was.
struct Saved {
  int32_t row = 0;
  xl::Value value;
  std::u16string formula;  // with its "="; empty when the cell has none
};

// A place written as a text of digits of one width: such texts sort as their numbers in
// every text order.
std::u16string PlaceText(uint32_t place, size_t width) {
  std::u16string digits = FromUtf8(std::to_string(place));
  if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
  return digits;
}

void PutBack(xl::Range cell, const Saved& s) {
  cell.Value(s.value);
  if (!s.formula.empty()) cell.Formula(s.formula);
}

}  // namespace

void SortRangeByColumn(xl::Range range, const SortChoice& choice) {
  xl::Worksheet& ws = range.Sheet();
  const int32_t col = choice.column;
  if (col < range.Column() || col > range.LastColumn()) {
    throw ZkError(xl::kErrBadArgument, "ExcelAddIn", "The sort column is not in the selection.");
  }
  const xl::Range used = ws.UsedRange();
  const int32_t first = range.Row() + (choice.header == xl::xlYes ? 1 : 0);
  const int32_t last = std::min(range.LastRow(), used.LastRow());

  // The texts of the column, as they are (a formula is read before anything changes).
  std::vector<Saved> saved;
  std::vector<std::u16string> texts;
  for (int32_t r = first; r <= last; ++r) {
    const xl::Range cell = ws.Cells(r, col);
    xl::Value v = cell.Value();
    if (v.type != xl::CellType::Text) continue;
    Saved s{r, v, cell.HasFormula() ? cell.Formula() : std::u16string()};
    texts.push_back(v.text);
    saved.push_back(std::move(s));
  }
  if (saved.empty() && last - first < 1) return;
  const std::vector<uint32_t> places = EthiopicPlaces(texts, choice.unicode, choice.tigrigna);
  const uint32_t most = places.empty() ? 0 : *std::max_element(places.begin(), places.end());
  const size_t width = std::to_string(most).size();

  // Each text cell holds its place for the sort; the cells of one place in their order.
  std::unordered_map<std::u16string, std::deque<size_t>> byPlace;
  size_t written = 0;
  try {
    for (; written < saved.size(); ++written) {
      xl::Value v;
      v.type = xl::CellType::Text;
      v.text = PlaceText(places[written], width);
      ws.Cells(saved[written].row, col).Value(v);
      byPlace[v.text].push_back(written);
    }
    range.Select();
    range.Sort(ws.Columns(col), choice.order, choice.header, xl::xlTopToBottom);
  } catch (...) {
    // The rows did not move: every cell written goes back where it is.
    for (size_t i = 0; i < written; ++i) PutBack(ws.Cells(saved[i].row, col), saved[i]);
    throw;
  }
  // Excel's sort keeps cells of equal value in their order: the n-th cell holding a place
  // now is the n-th one that held it before.
  for (int32_t r = first; r <= last; ++r) {
    xl::Range cell = ws.Cells(r, col);
    const xl::Value v = cell.Value();
    if (v.type != xl::CellType::Text) continue;
    auto it = byPlace.find(v.text);
    if (it == byPlace.end() || it->second.empty()) continue;
    PutBack(cell, saved[it->second.front()]);
    it->second.pop_front();
  }
}

}  // namespace zk::excel_addin
