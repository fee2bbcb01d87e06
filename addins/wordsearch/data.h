// The find add-in's data files (data/wordsearch/*.tsv), embedded by the build.
#pragma once

#include <cstddef>
#include <string_view>

#include "convsort/data.h"

namespace zk {

namespace wordsearch_data {
using convsort_data::EmbeddedFile;
// Defined in the source the build generates from data/wordsearch.
extern const EmbeddedFile kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;
}  // namespace wordsearch_data

// The text of one data file by its name; throws std::logic_error when the build embedded none.
std::string_view WordSearchDataFile(std::string_view name);

}  // namespace zk
