// Data files embedded by the build (cmake/embed_data.cmake: one folder of data/ per library)
// and the reader of their tab-separated text.  A slip in a file is a fault of the build, so
// errors are std::logic_error and name the file and the line.
#pragma once

#include "base/export.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct EmbeddedFile {
  std::string_view name;
  std::string_view text;
};

// A slip in a data file: "file:line: what" (the line is left out when it is 0).
class ZK_HOST_API DataFileError : public std::logic_error {
 public:
  DataFileError(std::string_view file, int line, std::string_view what);
  const std::string& File() const { return file_; }
  int Line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

// One record of a TSV text: its fields, and the file and line it stands on.
struct ZK_HOST_API TsvRecord {
  std::vector<std::string_view> fields;
  std::string_view file;
  int line = 0;
  // The field at index, or "" when the record is shorter.
  std::string_view Field(std::size_t index) const {
    return index < fields.size() ? fields[index] : std::string_view();
  }
  // Throws a DataFileError at this record's line.
  [[noreturn]] void Fail(std::string_view what) const;
};

// The records of a TSV text: lines starting with '#' are comments, the first other line is the
// header, and empty lines are skipped.  Each record keeps all its fields (a missing trailing
// field reads as empty through Field).  `file` names the text in errors.
ZK_HOST_API std::vector<TsvRecord> ParseTsv(std::string_view text, std::string_view file = {});

// The records of a TSV text whose header must be exactly `columns` and whose every record has
// that many fields; throws a DataFileError at the first line that differs.
ZK_HOST_API std::vector<TsvRecord> ReadTsv(std::string_view text, std::string_view file,
                               std::initializer_list<std::string_view> columns);

// The text of one file of a set by its name; throws a DataFileError naming it when absent.
ZK_HOST_API std::string_view FindDataFile(std::span<const EmbeddedFile> files, std::string_view name);

}  // namespace zk
