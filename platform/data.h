// The platform's data files (data/platform/*.tsv), embedded by the build.
#pragma once

#include <string_view>

namespace zk::platform {

// The text of one data file by its name; a DataFileError names it when the build embedded none.
// Defined in the source the build generates from data/platform.
std::string_view PlatformDataFile(std::string_view name);

}  // namespace zk::platform
