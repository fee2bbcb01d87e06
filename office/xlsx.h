// Reading and writing .xlsx files for the Excel stand-in.  Every sheet's cells are read; on
// saving, only sheets with changes get new cell data (cells that did not change are written
// back as they were read), everything else in the package is kept.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "office/excel.h"
#include "office/package.h"

namespace zk::office::excel {

struct Workbook::FileData {
  Package package;
  std::string workbookPart, stylesPart;
  struct SheetPart {
    std::string part;
    pugi::xml_document xml;
    std::string prefix;  // of the sheet's element names ("" or "x:")
    std::vector<pugi::xml_node> cells;
    std::map<int32_t, pugi::xml_node> rows;
  };
  std::vector<std::unique_ptr<SheetPart>> sheets;
};

std::unique_ptr<Workbook> ReadXlsx(Package package, const std::filesystem::path& file);
std::string WriteXlsx(const Workbook& book);

}  // namespace zk::office::excel
