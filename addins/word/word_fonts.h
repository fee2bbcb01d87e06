// The fonts of the encodings as the Convert Text command knows them (data/word): which encoding
// a font name is in, the fonts the word-by-word conversion searches, the font converted text is
// given, and the encodings the font dialog offers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk::word_addin {

// An unrecognised font name.
inline constexpr int32_t kUnknownEncoding = 255;

// The encoding of a font: a name holding "UNICODE" (trimmed, any letter case) gives 12; else a
// name whose first eight characters, untrimmed, are "GeezType" gives 6; else the trimmed name is
// compared exactly with the recognised names; 255 when none matches.
int32_t EncodingFromFontName(std::u16string_view fontName);

// The font converted text of the encoding is given; empty for eHaHuData and for any value that
// is no encoding.
std::u16string DefaultFontName(int32_t encoding);

// The fonts, in order, in which the word-by-word conversion replaces a word of the encoding.
// For Unicode the font of the selection (`detectedFont`) is searched last when it is not empty
// and not one of them already.  None for eHaHuData and any value that is no encoding.
std::vector<std::u16string> SearchedFonts(int32_t encoding, std::u16string_view detectedFont);

// Whether the trimmed name is of the encoding's family.
bool FontMatchesEncoding(std::u16string_view fontName, int32_t encoding);

// True when every character's code is below 256 (an empty text too).
bool IsSingleByteText(std::u16string_view text);

// The items of the font dialog's lists: text, encoding, and the number that remembers the item.
struct EncodingItem {
  std::u16string text;
  int32_t encoding = 0;
  int32_t stored = 0;
};
const std::vector<EncodingItem>& EncodingItems();

}  // namespace zk::word_addin
