// The .xlsx format of the Excel stand-in: the reader builds a Workbook from a package and the
// writer writes one back, both through the workbook's public interface.  What the workbook
// does not model stays in the XlsxFile it keeps: on saving, only sheets with changes get new
// cell data (cells that did not change are written back as they were read), everything else
// in the package is kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "office/excel_workbook.h"
#include "office/package.h"

namespace zk::office {

// The file a workbook was read from: the package, its workbook and styles parts, and for each
// sheet where its cells and rows lie in the part's text (Cell::node and Worksheet::Source name
// them) and the rest of the part as a tree without the cells.
struct XlsxFile : WorkbookFile {
  Package package;
  std::string workbookPart, stylesPart;
  // A cell's element as read, in 12 bytes: where it lies and how long it is (an element of
  // kLongElement bytes or more is measured again when it is copied), its place, and how it kept
  // its formula.
  class ReadCell {
   public:
    static constexpr size_t kLongElement = (size_t{1} << 17) - 1, kMostBegin = (size_t{1} << 40) - 1;
    // `begin` at most kMostBegin (the reader refuses a larger part).
    ReadCell(size_t begin, size_t size, int32_t row, int32_t col, FormulaForm form, bool formula)
        : beginLow_(static_cast<uint32_t>(begin)),
          beginHigh_(static_cast<uint32_t>(begin >> 32) & 0xff),
          col_(static_cast<uint32_t>(col) & 0x7fff),
          form_(static_cast<uint32_t>(form) & 3),
          formula_(formula),
          sizeHigh_(static_cast<uint32_t>(std::min(size, kLongElement) >> 11)),
          row_(static_cast<uint32_t>(row) & 0x1fffff),
          sizeLow_(static_cast<uint32_t>(std::min(size, kLongElement)) & 0x7ff) {}
    size_t Begin() const { return beginLow_ | size_t{beginHigh_} << 32; }
    // Its size; nothing when it is kLongElement bytes or more.
    std::optional<size_t> Size() const {
      const size_t size = size_t{sizeHigh_} << 11 | sizeLow_;
      return size == kLongElement ? std::nullopt : std::optional<size_t>(size);
    }
    int32_t Row() const { return static_cast<int32_t>(row_); }
    int32_t Col() const { return static_cast<int32_t>(col_); }
    FormulaForm Form() const { return static_cast<FormulaForm>(form_); }
    bool Formula() const { return formula_; }  // it has a formula element

   private:
    uint32_t beginLow_;
    uint32_t beginHigh_ : 8, col_ : 15, form_ : 2, formula_ : 1, sizeHigh_ : 6;
    uint32_t row_ : 21, sizeLow_ : 11;
  };
  static_assert(sizeof(ReadCell) == 12);
  // A row's start tag's attributes as read.
  struct ReadRow {
    int32_t row = 0;
    uint32_t size = 0;
    size_t begin = 0;
  };
  struct SheetPart {
    std::string part;
    std::optional<std::string> converted;  // the part's text made UTF-8, when it was not
    pugi::xml_document xml;                // the part with its sheetData emptied
    std::string prefix;                    // of the sheet's element names ("" or "x:")
    std::vector<ReadCell> cells;
    std::vector<ReadRow> rows;             // by row number
    // The part's text the cells and rows lie in.
    std::string_view Text(const Package& pkg) const;
  };
  std::vector<std::unique_ptr<SheetPart>> sheets;
};

// `file` names the workbook in errors (FileFormatError) and becomes its FullName.
std::unique_ptr<Workbook> ReadXlsx(Package package, const std::filesystem::path& file);
std::string WriteXlsx(const Workbook& book);

// What the reader and the writer share: the parse options, and elements by their local name
// (the spreadsheet namespace may come with a prefix).
inline constexpr unsigned kXlsxParse = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;

inline std::string_view Local(const pugi::xml_node& n) {
  std::string_view s = n.name();
  const size_t c = s.find(':');
  return c == std::string_view::npos ? s : s.substr(c + 1);
}

inline pugi::xml_node Child(const pugi::xml_node& n, std::string_view local) {
  for (pugi::xml_node c : n.children()) {
    if (c.type() == pugi::node_element && Local(c) == local) return c;
  }
  return {};
}

template <class F>
void Children(const pugi::xml_node& n, std::string_view local, F f) {
  for (pugi::xml_node c : n.children()) {
    if (c.type() == pugi::node_element && Local(c) == local) f(c);
  }
}

}  // namespace zk::office
