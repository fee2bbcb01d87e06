// The Word add-in's data files (data/word/*.tsv), embedded by the build.
#pragma once

#include <string_view>

#include "base/data_file.h"

namespace zk::word_addin {

// The text of one data file by its name; a DataFileError names it when the build embedded none.
// Defined in the source the build generates from data/word.
std::string_view WordDataFile(std::string_view name);

}  // namespace zk::word_addin
