// The engine's data files (data/convsort/*.tsv), embedded by the build, and the small readers
// that turn them into cells.  The tables themselves are built in tables.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/data_file.h"

namespace zk::convsort {

// The text of one data file by its name ("row-order.tsv"); a DataFileError names it when the
// build embedded no such file.  Defined in the source the build generates from data/convsort.
std::string_view DataFile(std::string_view name);

// The records of the files: ParseTsv and TsvRecord (base/data_file.h), which keep each
// record's line for the data checks' errors.

// A cell of the data files as text: ".." stays "..", "U+XXXX" is that character, and hexadecimal
// bytes separated by blanks ("68 F9") are the characters those bytes denote in Windows-1252.
// Throws std::logic_error on anything else.
std::u16string ParseCell(std::string_view cell);

// A decimal number of a data file; throws std::logic_error when the field is not one.
int ParseNumber(std::string_view field);

}  // namespace zk::convsort
