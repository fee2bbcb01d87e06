// The accessories' data files (data/accessories/*.tsv), embedded by the build.
#pragma once

#include <string_view>

#include "convsort/data.h"

namespace zk::accessories {

// The text of one data file by its name; a DataFileError names it when the build embedded none.
// Defined in the source the build generates from data/accessories.
std::string_view AccessoryDataFile(std::string_view name);

// A decimal number in a field of a data file's record; the error names the file and the line.
int DataNumber(std::string_view file, const TsvRecord& record, std::size_t field);
// A check of a data file's record that failed: std::logic_error naming the file and the line.
[[noreturn]] void DataError(std::string_view file, const TsvRecord& record, const std::string& what);

}  // namespace zk::accessories
