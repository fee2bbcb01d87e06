/*
 * Rebuilds a story's paragraphs and tables in one pass over its paragraph marks. A mark followed
 * by a cell mark, or itself formatted as a cell paragraph, belongs to a table. Any other mark ends
 * the open table and makes a plain paragraph. Inside a table, a row opens at the current paragraph
 * start and closes at a row-end mark, and a cell closes at each cell mark. TableAt and MergedDown
 * then read the extents found.
 */
#include "office/word_layout.h"

#include <string>

#include "office/word_document.h"

namespace zk::office {

Layout ReadLayout(const Document& d) {
  Layout l;
  const Story& text = d.Text();
  const int32_t n = d.Length();
  int32_t paraStart = 0;
  int32_t table = -1;  // open table index
  // -2 stands for "no row closed yet in this table", kept apart from -1, which a row mark may
  // carry as its table handle.
  int32_t tableSource = -2;
  bool rowOpen = false, cellOpen = false;
  RowInfo row;
  int32_t cellStart = 0;
  auto closeTable = [&] {
    table = -1;
    rowOpen = cellOpen = false;
    row = RowInfo{};
  };
  for (int32_t pos = 0; pos < n; ++pos) {
    if (text[static_cast<size_t>(pos)] != kParagraphMark) continue;
    const bool withCell = pos + 1 < n && text[static_cast<size_t>(pos) + 1] == kCellMark;
    const Mark m = d.FormatAt(pos).mark;
    const int32_t pend = withCell ? pos + 2 : pos + 1;
    // A plain paragraph closes any open table, so tables on either side of it are read as two
    // tables.
    if (!withCell && m != Mark::CellPara) {
      closeTable();
      l.paras.push_back({paraStart, pend, -1});
      paraStart = pend;
      continue;
    }
    const FormatView cm = withCell ? d.FormatAt(pos + 1) : d.FormatAt(pos);
    if (table < 0) {
      l.tables.push_back({paraStart, pend, {}});
      table = static_cast<int32_t>(l.tables.size()) - 1;
      tableSource = -2;
    }
    if (!rowOpen) {
      row = RowInfo{};
      row.start = paraStart;
      rowOpen = true;
    }
    // The row-end paragraph is not added to `paras`; it only closes the row and extends the table
    // to its end.
    if (withCell && cm.mark == Mark::RowEnd) {
      if (tableSource != -2 && cm.table != tableSource && !l.tables[static_cast<size_t>(table)].rows.empty()) {
        // A row of another table: the tables stand side by side.
        l.tables.push_back({row.start, pend, {}});
        table = static_cast<int32_t>(l.tables.size()) - 1;
        for (auto& p : l.paras) {
          if (p.start >= row.start) p.table = table;
        }
      }
      tableSource = cm.table;
      row.end = pend;
      if (cellOpen) {  // text before the row mark belongs to no cell: keep it with the row
        cellOpen = false;
      }
      l.tables[static_cast<size_t>(table)].rows.push_back(row);
      l.tables[static_cast<size_t>(table)].end = pend;
      rowOpen = false;
      paraStart = pend;
      continue;
    }
    if (!cellOpen) {
      cellStart = paraStart;
      cellOpen = true;
    }
    l.paras.push_back({paraStart, pend, table});
    if (withCell) {
      row.cells.push_back({cellStart, pend});
      cellOpen = false;
    }
    paraStart = pend;
  }
  return l;
}

int32_t TableAt(const Layout& layout, int32_t p) {
  for (size_t i = 0; i < layout.tables.size(); ++i) {
    if (layout.tables[i].start <= p && p < layout.tables[i].end) return static_cast<int32_t>(i);
  }
  return -1;
}

bool MergedDown(const Document& doc, const TableInfo& table) {
  for (const RowInfo& r : table.rows) {
    for (const CellInfo& c : r.cells) {
      // c.end - 1 is the cell's "\a", whose format carries the merge flag.
      if (doc.FormatAt(c.end - 1).mergedDown) return true;
    }
  }
  return false;
}

}  // namespace zk::office
