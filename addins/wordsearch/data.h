// The find add-in's data files (data/wordsearch/*.tsv), embedded by the build.
#pragma once

#include <string_view>

#include "base/data_file.h"

namespace zk {

// The text of one data file by its name; a DataFileError names it when the build embedded none.
// Defined in the source the build generates from data/wordsearch.
std::string_view WordSearchDataFile(std::string_view name);

}  // namespace zk
