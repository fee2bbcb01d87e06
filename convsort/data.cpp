/*
 * Reads the fields of the engine's data files, turning cells into UTF-16 text and decimal fields
 * into numbers. Every failure throws std::logic_error with the offending field quoted.
 */
#include "convsort/data.h"

#include <charconv>
#include <stdexcept>

#include "base/text.h"

namespace zk::convsort {

namespace {

[[noreturn]] void Fail(std::string_view what, std::string_view field) {
  throw std::logic_error(std::string(what) + ": \"" + std::string(field) + "\"");
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A run of hexadecimal digits of exactly `digits` length, or -1.
long ParseHex(std::string_view text, std::size_t digits) {
  // The length must match exactly, so "U+41" fails while "U+0041" is accepted.
  if (text.size() != digits) return -1;
  long value = 0;
  for (char c : text) {
    const int d = HexDigit(c);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

}  // namespace

std::u16string ParseCell(std::string_view cell) {
  if (cell == "..") return u"..";
  // Four hex digits only, so a cell names one UTF-16 code unit, such as "U+1200".
  if (cell.size() == 6 && cell.substr(0, 2) == "U+") {
    const long cp = ParseHex(cell.substr(2), 4);
    if (cp < 0) Fail("bad character cell", cell);
    return std::u16string(1, static_cast<char16_t>(cp));
  }
  std::u16string out;
  std::string_view rest = cell;
  // "68 F9" yields two characters. A doubled or trailing blank leaves an empty field, which
  // ParseHex rejects.
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    const long byte = ParseHex(rest.substr(0, blank), 2);
    if (byte < 0) Fail("bad byte cell", cell);
    out.push_back(Cp1252ToUnicode(static_cast<unsigned char>(byte)));
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  // Reached only for an empty cell string, since every other path either pushes a character or
  // throws.
  if (out.empty()) Fail("empty cell", cell);
  return out;
}

int ParseNumber(std::string_view field) {
  int value = 0;
  // from_chars takes a leading '-' but not '+' or blanks, and the field must be used up, so "12 "
  // fails.
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (ec != std::errc() || end != field.data() + field.size()) Fail("bad number", field);
  return value;
}

}  // namespace zk::convsort
