// The structure of a document's story as it is now: its paragraphs, and its tables with their
// rows and cells, as extents of the text (found from the marks; the document keeps it until
// the next edit).
#pragma once

#include <cstdint>
#include <vector>

namespace zk::office {

class Document;

struct CellInfo {
  int32_t start = 0, end = 0;  // end after the cell's "\r\a"
};
struct RowInfo {
  int32_t start = 0, end = 0;  // end after the row mark
  std::vector<CellInfo> cells;
};
struct TableInfo {
  int32_t start = 0, end = 0;
  std::vector<RowInfo> rows;
};
struct ParaInfo {
  int32_t start = 0, end = 0;  // end after the mark (and the cell mark of a cell's last paragraph)
  int32_t table = -1;          // index in Layout::tables
};
struct Layout {
  std::vector<ParaInfo> paras;
  std::vector<TableInfo> tables;
};

// Reads the structure from the document's text and marks.
Layout ReadLayout(const Document& doc);

// The table holding position p (its row marks included: a row mark belongs to its row), or -1.
int32_t TableAt(const Layout& layout, int32_t p);
// Whether a cell of the table takes part in a vertical merge.
bool MergedDown(const Document& doc, const TableInfo& table);

}  // namespace zk::office
