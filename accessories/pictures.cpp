/*
 * Reads the accessories' small pictures from two data files: a palette of single letters with
 * their RGB colours, and picture rows written in those letters, with '.' for a transparent pixel.
 * Picture serves them by name from a map built on first use. ProgramFolderPicture matches a path
 * only against the program folder's sizegrip.ico, ignoring ASCII case.
 */
#include "accessories/pictures.h"

#include <map>
#include <stdexcept>
#include <string>

#include "accessories/data.h"

namespace zk::accessories {

namespace {

constexpr std::string_view kPictures = "pictures.tsv", kPalette = "pictures-palette.tsv";

std::map<std::string, platform::Bitmap, std::less<>> Read() {
  std::map<char, platform::COLORREF> palette;
  for (const TsvRecord& r : ParseTsv(AccessoryDataFile(kPalette))) {
    const std::string_view letter = r.Field(0), colour = r.Field(1);
    // '.' is kept for transparency, so it cannot name a colour; a repeated letter is an error too.
    if (letter.size() != 1 || letter[0] == '.' || palette.count(letter[0])) DataError(kPalette, r, "bad letter");
    if (colour.size() != 6 || colour.find_first_not_of("0123456789ABCDEF") != std::string_view::npos) {
      DataError(kPalette, r, "bad colour");
    }
    // Six upper-case hex digits such as "FF8000" give red FF, green 80 and blue 00.
    const unsigned long rgb = std::stoul(std::string(colour), nullptr, 16);
    palette[letter[0]] = platform::RGB(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                       static_cast<uint8_t>(rgb));
  }
  std::map<std::string, platform::Bitmap, std::less<>> pictures;
  for (const TsvRecord& r : ParseTsv(AccessoryDataFile(kPictures))) {
    platform::Bitmap& b = pictures[std::string(r.Field(0))];
    const std::string_view row = r.Field(2);
    // Field 1 counts a picture's rows from 0. A name's first row creates an empty bitmap of height
    // 0, and each row must carry the height reached so far.
    if (DataNumber(kPictures, r, 1) != b.height) DataError(kPictures, r, "rows out of order");
    // The first row fixes the width; every later row must match it.
    if (row.empty() || row.size() > 64 || (b.height > 0 && static_cast<int32_t>(row.size()) != b.width)) {
      DataError(kPictures, r, "a row of another width");
    }
    b.width = static_cast<int32_t>(row.size());
    for (char c : row) {
      if (c == '.') {
        b.pixels.push_back(platform::Bitmap::kTransparent);
        continue;
      }
      const auto it = palette.find(c);
      if (it == palette.end()) DataError(kPictures, r, std::string("a letter not in the palette: ") + c);
      b.pixels.push_back(it->second);
    }
    // The height is counted only after the row's pixels are in, so 64 rows pass and a 65th fails.
    if (++b.height > 64) DataError(kPictures, r, "a picture of more than 64 rows");
  }
  return pictures;
}

}  // namespace

const platform::Bitmap& Picture(std::string_view name) {
  // The files are parsed and checked on the first call only, and the returned reference stays
  // valid for the rest of the program.
  static const auto pictures = Read();
  const auto it = pictures.find(name);
  if (it == pictures.end()) throw std::logic_error("no picture \"" + std::string(name) + "\"");
  return it->second;
}

std::optional<platform::Bitmap> ProgramFolderPicture(std::u16string_view programFolder, std::u16string_view path) {
  // The one picture file installed with the program.
  const std::u16string grip = std::u16string(programFolder) + u"\\sizegrip.ico";
  // A different length can never match; otherwise the characters are compared one by one, with
  // only A to Z folded.
  if (path.size() != grip.size()) return std::nullopt;
  for (size_t i = 0; i < path.size(); ++i) {
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    if (fold(path[i]) != fold(grip[i])) return std::nullopt;
  }
  return Picture("sizegrip.ico");
}

}  // namespace zk::accessories
