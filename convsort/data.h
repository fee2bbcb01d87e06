// The engine's data files (data/convsort/*.tsv), embedded by the build, and the small readers
// that turn them into cells.  The tables themselves are built in tables.cpp.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

namespace convsort_data {
struct EmbeddedFile {
  std::string_view name;
  std::string_view text;
};
// Defined in the source the build generates from data/convsort.
extern const EmbeddedFile kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;
}  // namespace convsort_data

// The text of one data file by its name ("row-order.tsv"); throws std::logic_error when the
// build embedded no such file.
std::string_view DataFile(std::string_view name);

// The records of a TSV text: lines starting with '#' are comments, the first other line is the
// header, and empty lines are skipped.  Each record knows its line, for the data checks' errors.  Each record keeps all its fields (a missing trailing
// field reads as empty through Field).
struct TsvRecord {
  std::vector<std::string_view> fields;
  int line = 0;  // the record's line in the file, from 1
  // The field at index, or "" when the record is shorter.
  std::string_view Field(std::size_t index) const {
    return index < fields.size() ? fields[index] : std::string_view();
  }
};
std::vector<TsvRecord> ParseTsv(std::string_view text);

// A cell of the data files as text: ".." stays "..", "U+XXXX" is that character, and hexadecimal
// bytes separated by blanks ("68 F9") are the characters those bytes denote in Windows-1252.
// Throws std::logic_error on anything else.
std::u16string ParseCell(std::string_view cell);

// A decimal number of a data file; throws std::logic_error when the field is not one.
int ParseNumber(std::string_view field);

}  // namespace zk
