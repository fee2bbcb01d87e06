// The accessories' data files (data/accessories/*.tsv), embedded by the build.
#pragma once

#include <string_view>

#include "convsort/data.h"

namespace zk::accessories_data {
using convsort_data::EmbeddedFile;
extern const EmbeddedFile kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;
}  // namespace zk::accessories_data

namespace zk::accessories {

// The text of one data file by its name; throws std::logic_error when there is none.
std::string_view AccessoryDataFile(std::string_view name);

// A decimal number of a data file's record, checked: the error names the file and the record.
int DataNumber(std::string_view file, std::string_view field, std::string_view record);

}  // namespace zk::accessories
