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

int DataNumber(std::string_view file, std::string_view field, std::string_view record) {
  try {
    return ParseNumber(field);
  } catch (const std::logic_error& e) {
    throw std::logic_error(std::string(file) + ", record " + std::string(record) + ": " + e.what());
  }
}

}  // namespace zk::accessories
