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
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "office/excel_workbook.h"
#include "office/package.h"

namespace zk::office {

// The file a workbook was read from: the package, its workbook and styles parts, and each
// sheet's XML with the cells and rows that Cell::node and Worksheet::Source name.
struct XlsxFile : WorkbookFile {
  Package package;
  std::string workbookPart, stylesPart;
  struct SheetPart {
    std::string part;
    pugi::xml_document xml;
    std::string prefix;  // of the sheet's element names ("" or "x:")
    std::vector<pugi::xml_node> cells;
    std::vector<std::pair<int32_t, int32_t>> places;  // where each cell was read
    std::map<int32_t, pugi::xml_node> rows;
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
