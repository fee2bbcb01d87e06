/*
 * Returns an embedded data file's text by a linear search over the build's table by name; an
 * absent name throws std::logic_error naming it.
 */
#include "addins/wordsearch/data.h"

#include <stdexcept>
#include <string>

namespace zk {

std::string_view WordSearchDataFile(std::string_view name) {
  for (std::size_t i = 0; i < wordsearch_data::kEmbeddedFileCount; ++i) {
    if (wordsearch_data::kEmbeddedFiles[i].name == name) return wordsearch_data::kEmbeddedFiles[i].text;
  }
  throw std::logic_error("no embedded data file \"" + std::string(name) + "\"");
}

}  // namespace zk
