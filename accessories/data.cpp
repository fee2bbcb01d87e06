/*
 * Turns failures in the accessories' data records into std::logic_error messages of the form
 * "file:line: what".
 */
#include "accessories/data.h"

#include <stdexcept>
#include <string>

namespace zk::accessories {

void DataError(std::string_view file, const TsvRecord& record, const std::string& what) {
  throw std::logic_error(std::string(file) + ":" + std::to_string(record.line) + ": " + what);
}

// The parser's message becomes the text after the file and line.
int DataNumber(std::string_view file, const TsvRecord& record, std::size_t field) {
  try {
    return convsort::ParseNumber(record.Field(field));
  } catch (const std::logic_error& e) {
    DataError(file, record, e.what());
  }
}

}  // namespace zk::accessories
