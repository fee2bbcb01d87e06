#include "accessories/data.h"

#include <stdexcept>
#include <string>

namespace zk::accessories {

std::string_view AccessoryDataFile(std::string_view name) {
  for (std::size_t i = 0; i < accessories_data::kEmbeddedFileCount; ++i) {
    if (accessories_data::kEmbeddedFiles[i].name == name) return accessories_data::kEmbeddedFiles[i].text;
  }
  throw std::logic_error("no embedded data file \"" + std::string(name) + "\"");
}

void DataError(std::string_view file, const TsvRecord& record, const std::string& what) {
  throw std::logic_error(std::string(file) + ":" + std::to_string(record.line) + ": " + what);
}

int DataNumber(std::string_view file, const TsvRecord& record, std::size_t field) {
  try {
    return ParseNumber(record.Field(field));
  } catch (const std::logic_error& e) {
    DataError(file, record, e.what());
  }
}

}  // namespace zk::accessories
