// The Word add-in's data files (data/word/*.tsv), embedded by the build.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/data_file.h"

namespace zk::word_addin {

namespace word_data {
using zk::EmbeddedFile;
// Defined in the source the build generates from data/word.
extern const EmbeddedFile kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;
}  // namespace word_data

// The text of one data file by its name; a DataFileError names it when the build embedded none.
std::string_view WordDataFile(std::string_view name);

}  // namespace zk::word_addin
