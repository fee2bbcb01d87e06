/*
 * Splits embedded data text into lines, skipping empty lines and lines that start with '#', and
 * splits each remaining line at tabs into views into that text, so the text must outlive the
 * records. ParseTsv drops the first data line as a header and keeps records of any width. ReadTsv
 * checks the header against the given columns and every record's width against them. Each error
 * carries the file name and the line's number in the whole text.
 */
#include "base/data_file.h"

#include <algorithm>

namespace zk {

namespace {

// Builds "file:line: what", using "data" when no file is named and leaving the line out when it is
// 0 or less; for example ("a.tsv", 3, "bad") gives "a.tsv:3: bad" and ("a.tsv", 0, "bad") gives
// "a.tsv: bad".
std::string Where(std::string_view file, int line, std::string_view what) {
  std::string text(file.empty() ? std::string_view("data") : file);
  if (line > 0) text.append(":").append(std::to_string(line));
  text.append(": ").append(what);
  return text;
}

// Calls fn(line number, line) for every line that is neither empty nor a comment.
template <class F>
void ForEachDataLine(std::string_view text, F&& fn) {
  int number = 0;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // A last line without a newline is still handled, and a trailing newline ends the loop without
    // producing an extra empty line.
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    // Skipped lines are counted too, so the numbers in errors match the lines of the file as
    // written.
    ++number;
    // Removes a CR so that CRLF files give the same fields as LF files.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    fn(number, line);
  }
}

// Always returns at least one field: "a\t\tb" gives "a", "", "b", and "a\t" gives "a" and an empty
// last field.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  return fields;
}

}  // namespace

DataFileError::DataFileError(std::string_view file, int line, std::string_view what)
    : std::logic_error(Where(file, line, what)), file_(file), line_(line) {}

void TsvRecord::Fail(std::string_view what) const { throw DataFileError(file, line, what); }

std::vector<TsvRecord> ParseTsv(std::string_view text, std::string_view file) {
  std::vector<TsvRecord> records;
  bool header_seen = false;
  ForEachDataLine(text, [&](int number, std::string_view line) {
    if (!header_seen) {
      header_seen = true;
      return;
    }
    // Field counts are not checked here, so records may be shorter or longer than the header.
    records.push_back(TsvRecord{SplitTabs(line), file, number});
  });
  return records;
}

std::vector<TsvRecord> ReadTsv(std::string_view text, std::string_view file,
                               std::initializer_list<std::string_view> columns) {
  std::vector<TsvRecord> records;
  bool header_seen = false;
  ForEachDataLine(text, [&](int number, std::string_view line) {
    TsvRecord record{SplitTabs(line), file, number};
    if (!header_seen) {
      header_seen = true;
      // The four-iterator std::equal also compares lengths, so a header with extra or missing
      // columns fails as well.
      if (!std::equal(record.fields.begin(), record.fields.end(), columns.begin(), columns.end())) {
        std::string expected;
        for (std::string_view c : columns) expected.append(expected.empty() ? "" : " ").append(c);
        // Fail throws, so the return below is reached only for a matching header.
        record.Fail("the header must name the columns " + expected);
      }
      return;
    }
    if (record.fields.size() != columns.size()) {
      record.Fail(std::to_string(record.fields.size()) + " columns, the header names " +
                  std::to_string(columns.size()));
    }
    records.push_back(std::move(record));
  });
  if (!header_seen) throw DataFileError(file, 0, "no header line");
  return records;
}

// The first file with the name wins; when none matches, the error is reported against the
// requested name as its file.
std::string_view FindDataFile(std::span<const EmbeddedFile> files, std::string_view name) {
  for (const EmbeddedFile& f : files) {
    if (f.name == name) return f.text;
  }
  throw DataFileError(name, 0, "no such data file was embedded");
}

}  // namespace zk
