// Word's Range.Sort: the paragraphs, or the rows of a table, that a range touches.
#include <algorithm>
#include <numeric>

#include "office/characters.h"
#include "office/errors.h"
#include "office/word_document.h"

namespace zk::office {

// Collects blocks (table rows, or adjacent paragraphs) with one key each, sorts their order by
// key, and hands the blocks' extents in the new order to the document, which lays them back from
// the first block's start.
void WordRange::Sort(const SortArgs& args) {
  Document& d = Doc();
  if (args.SortFieldType != wdSortFieldAlphanumeric) ThrowWordError(kWordErrBadArgument, "Only text sort is available.");
  if (args.SortOrder != wdSortOrderAscending && args.SortOrder != wdSortOrderDescending) ThrowWordError(kWordErrBadArgument, "Bad sort order.");
  const int32_t a = Start(), b = End();
  const Layout& l = d.GetLayout();
  const auto& text = d.Text();
  std::vector<std::pair<int32_t, int32_t>> blocks;
  std::vector<std::u16string> keys;
  int32_t column = 0;
  const std::u16string& field = args.FieldNumber;
  // FieldNumber is either "Paragraphs" or a column number of one to three digits, optionally after
  // "Column ": "Column 12" gives column 12, while "0", "" or "1234" are refused.
  const bool byParagraph = field == u"Paragraphs";
  if (!byParagraph) {
    std::u16string_view f = field;
    if (f.rfind(u"Column ", 0) == 0) f.remove_prefix(7);
    if (f.empty() || f.size() > 3) ThrowWordError(kWordErrBadArgument, "Bad sort field.");
    for (char16_t c : f) {
      if (c < u'0' || c > u'9') ThrowWordError(kWordErrBadArgument, "Bad sort field.");
      column = column * 10 + (c - u'0');
    }
    if (column < 1) ThrowWordError(kWordErrBadArgument, "Bad sort field.");
  }
  // A range that starts inside a table sorts rows of that table; a row is touched when it overlaps
  // [a, b).
  if (const int32_t table = TableAt(l, a); table >= 0) {
    const TableInfo& t = l.tables[static_cast<size_t>(table)];
    if (MergedDown(d, t)) ThrowWordError(kErrNotAvailable, "Word cannot sort a table with vertically merged cells.");
    // r0 starts past the last row, so a range that overlaps no row leaves it there and falls to
    // the whole-table case.
    size_t r0 = t.rows.size(), r1 = 0;
    for (size_t i = 0; i < t.rows.size(); ++i) {
      if (t.rows[i].start < b && t.rows[i].end > a) {
        r0 = std::min(r0, i);
        r1 = i;
      }
    }
    if (r0 >= t.rows.size() || r0 == r1) {  // in one cell, or one row: the whole table
      r0 = 0;
      r1 = t.rows.size() - 1;
    }
    // With ExcludeHeader the first row of the chosen span is not made a block, so it keeps its
    // place.
    if (args.ExcludeHeader) ++r0;
    for (size_t i = r0; i <= r1 && i < t.rows.size(); ++i) {
      const RowInfo& row = t.rows[i];
      blocks.push_back({row.start, row.end});
      std::u16string key;
      // A paragraph sort inside a table keys each row on its first cell; a row without the column
      // gets an empty key.
      const int32_t ci = byParagraph ? 0 : column - 1;
      if (ci < static_cast<int32_t>(row.cells.size())) {
        const CellInfo& c = row.cells[static_cast<size_t>(ci)];
        // The key leaves out the last two characters of the cell's extent: for a cell spanning 10
        // to 15 it is the three characters at 10, 11 and 12.
        key = text.substr(static_cast<size_t>(c.start), static_cast<size_t>(c.end - c.start - 2));
      }
      keys.push_back(std::move(key));
    }
  } else {
    // Outside a table only "Paragraphs" or column 1 is accepted.
    if (!byParagraph && column != 1) ThrowWordError(kWordErrBadArgument, "The selection is not in a table.");
    for (const auto& p : l.paras) {
      // An empty range takes the one paragraph holding its position; otherwise every paragraph
      // overlapping [a, b) is taken.
      const bool touches = (p.start < b && p.end > a) || (a == b && p.start <= a && a < p.end);
      if (!touches) continue;
      if (p.table >= 0) ThrowWordError(kErrNotAvailable, "Paragraphs and table rows cannot be sorted together.");
      // Each paragraph must start where the previous one ended, since the blocks are laid back as
      // one run from the first block's start.
      if (!blocks.empty() && blocks.back().second != p.start) ThrowWordError(kErrNotAvailable, "The paragraphs are not together.");
      blocks.push_back({p.start, p.end});
      // The paragraph's key leaves out its last character.
      keys.push_back(text.substr(static_cast<size_t>(p.start), static_cast<size_t>(p.end - p.start - 1)));
    }
  }
  // Fewer than two blocks leave nothing to reorder, and the text is not touched.
  if (blocks.size() < 2) return;
  // Only the keys are folded; the blocks move with their text unchanged.
  if (!args.CaseSensitive) {
    for (auto& k : keys) {
      for (auto& c : k) c = FoldCase(c);
    }
  }
  std::vector<size_t> order(blocks.size());
  std::iota(order.begin(), order.end(), 0);
  const bool desc = args.SortOrder == wdSortOrderDescending;
  // Descending swaps the arguments rather than reversing the result, so equal keys keep their
  // first order in both directions.
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return desc ? keys[y] < keys[x] : keys[x] < keys[y]; });
  std::vector<std::pair<int32_t, int32_t>> newOrder;
  for (size_t i : order) newOrder.push_back(blocks[i]);
  d.Rearrange(blocks.front().first, newOrder);
}

}  // namespace zk::office
