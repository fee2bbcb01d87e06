// The .xlsx format of the Excel stand-in: the reader builds a Workbook from a package and the
// writer writes one back, both through the workbook's public interface.  What the workbook
// does not model stays in the XlsxFile it keeps: on saving, only sheets with changes get new
// cell data (cells that did not change are written back as they were read), everything else
// in the package is kept.
#pragma once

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
  // A cell's element as read: where it lies, its place, and how it kept its formula.
  struct ReadCell {
    size_t begin = 0;
    uint32_t size = 0;
    int32_t row = 0, col = 0;
    FormulaForm form = FormulaForm::Single;  // as its formula element names it
    bool formula = false;  // it has a formula element
  };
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
