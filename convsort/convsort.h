// The conversion and sort-key engine shared by the Word and Excel add-ins.
//
//   eConvertType       the thirteen encodings; the value is also the conversion table's column
//   ConvTable(row)     the conversion table, rows 1-328, one cell per encoding
//   SortTable(row)     the sort table, rows 1-305: eZK glyph, Amharic key, eZK2000 glyph,
//                      Unicode character, Tigrigna key
//   IsSecondGlyph      whether a character is a vowel mark (second glyph) of an encoding
//   clsConvert         rewrites text from one encoding into another
//   CZanvikSort        turns Unicode or eZK2000 text into its Amharic or Tigrigna sort key
//   SplitWords         cuts a text into tokens at delimiter characters
//
// Text is UTF-16.  Legacy-font text holds one code unit per glyph byte, the character that the
// byte denotes in Windows-1252 (the five undefined bytes stand as U+0081, U+008D, U+008F, U+0090
// and U+009D).  A cell ".." means that the encoding has no glyph for the row.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "convsort/glyph_matcher.h"

namespace zk::convsort {

enum eConvertType : int32_t {
  eNone = -1,
  eZK = 0,
  eNCI = 1,
  eALPAS = 2,
  eAgafari = 3,
  eALPASNew = 4,
  eGeez = 5,
  eGeezType = 6,
  eAlex = 7,
  eZK2000 = 8,
  eSamawarfa = 9,
  ePowerGeez = 10,
  eHaHuData = 11,
  eZKUnicode = 12,
};

inline constexpr int kConvTableRows = 328;
inline constexpr int kConvColumns = 13;
inline constexpr int kSortTableRows = 305;
inline constexpr int kSortCells = 5;

using ConvRow = std::array<std::u16string, kConvColumns>;
using SortRow = std::array<std::u16string, kSortCells>;

// Row 1 to kConvTableRows of the conversion table; throws std::out_of_range for other rows.
// The tables are constant and built once, on first use, from the embedded data files.
const ConvRow& ConvTable(int row);
// Row 1 to kSortTableRows of the sort table; throws std::out_of_range for other rows.
const SortRow& SortTable(int row);

// True when ch is a vowel mark of the encoding (its Windows-1252 byte is in the encoding's
// second-glyph set).  Unicode, eNone and any value outside 0-12 have no marks.
bool IsSecondGlyph(char16_t ch, int32_t encoding);

// String-keyed dictionary with exact comparison; see glyph_matcher.h for how texts are cut.
using ConvDictionary = GlyphDictionary;
// Words of a text by their index from 0.
using WordDictionary = std::map<int32_t, std::u16string>;

// Converts text glyph by glyph through a dictionary built from two columns of the conversion
// table.  Calling order: set ConvertFrom and ConvertTo, FillDic once with the two, then
// ConvertValue for each text with ConvertFrom as nType.  Its public members, in this order,
// are the dual interface _clsConvert that the library registers as "pParlex.clsConvert".
class clsConvert {
 public:
  clsConvert();

  // Adds, row by row, the cell of column i as key and the cell of column j as item; the first
  // row that supplies a key decides, and later calls only add keys still missing.  Then adds
  // the identity pairs space, LF, TAB, CR and CRLF where absent.  A column outside 0-12 adds
  // no row.  The no-glyph marker ".." is never a key.
  const ConvDictionary& FillDic(eConvertType i, eConvertType j);

  // The words of the text (delimiters space, ".", CR, LF, TAB, NUL) by index, trimmed.  Indexes
  // filled by an earlier call keep their words.  Null for an empty text.
  const WordDictionary* FillTextDic(std::u16string_view SourceText);

  // The text without leading and trailing spaces, followed by one space, converted: at each
  // position the longest dictionary key that stands there gives its item; a character that
  // starts no key is written unchanged.  nType names the source encoding (the i of FillDic).
  std::u16string ConvertValue(std::u16string_view UnsortedText, eConvertType nType);

  eConvertType ConvertFrom() const { return convert_from_; }
  eConvertType ConvertTo() const { return convert_to_; }
  void ConvertFrom(eConvertType NewConvertType) { convert_from_ = NewConvertType; }
  void ConvertTo(eConvertType NewConvertType) { convert_to_ = NewConvertType; }

 private:
  eConvertType convert_from_ = eZK;
  eConvertType convert_to_ = eZK;
  ConvDictionary conv_dictionary_;
  GlyphMatcher matcher_;
  bool matcher_stale_ = true;
  WordDictionary word_dictionary_;
};

// What a text in the legacy font "ZK2000 Main" (LegacyFontText) reads as in Unicode Ethiopic,
// glyph by glyph, its leading and trailing spaces kept.
std::u16string LegacyFontToUnicode(std::u16string_view legacy);

// Sort-table columns that GetSortValue reads its source text by.
inline constexpr int32_t kSortSourceZK2000 = 2;
inline constexpr int32_t kSortSourceUnicode = 3;

// The sort table's key of a letter has two or three characters: a lower-case letter, then
// characters above kSortKeyFill; other keys (digits, punctuation) have one character and none is
// a lower-case letter.  In a text's sort key every letter's key is filled to the full width.
inline constexpr std::size_t kSortLetterKeyWidth = 3;
inline constexpr char16_t kSortKeyFill = u'0';

// Builds sort keys: texts of short Latin codes whose ordinary (binary) text order is the
// Ethiopic order, letter by letter.  One instance serves one sort run: its first GetSortValue
// call fixes the source column and the language for every later call.
class CZanvikSort {
 public:
  CZanvikSort();

  // The sort key of the text, read in the sort-table column eSourceFont (kSortSourceUnicode or
  // kSortSourceZK2000), in Tigrigna order when bTigrigna, else Amharic.  Leading and trailing
  // spaces are dropped; each glyph adds its key, and a character without a row adds nothing.
  std::u16string GetSortValue(std::u16string_view txtUnsorted, int32_t eSourceFont,
                              bool bTigrigna);
  // The same key appended to `keys`: for a sort run that keeps all its keys in one block.
  void AppendSortValue(std::u16string_view txtUnsorted, int32_t eSourceFont, bool bTigrigna,
                       std::u16string& keys);
  // Room for the keys of texts of that many characters in all, so that a block that reserves
  // it before the first AppendSortValue never moves (a glyph adds at most a letter's key).
  static std::size_t SortValuesRoom(std::size_t text_chars) {
    return text_chars > (SIZE_MAX - 8) / kSortLetterKeyWidth ? SIZE_MAX : text_chars * kSortLetterKeyWidth + 8;
  }

  // The digits that compact keys are written in, for the source column and language that the
  // first call of this builder fixes (this call too, if it is the first): 1 to `count`, those
  // from `first_letter` to `last_letter` standing for letters (none when first_letter is the
  // greater).
  struct CompactDigits {
    char16_t count = 0;
    char16_t first_letter = 1;
    char16_t last_letter = 0;
  };
  CompactDigits CompactSortDigits(int32_t eSourceFont, bool bTigrigna);
  // The sort key of the text in compact form, appended to `digits`: one digit for each letter's
  // key and one for each other character of the key, the digits in the order of what they stand
  // for.  Compact keys compare as the keys do and are equal when the keys are, and a key has a
  // letter when its compact key has a letter's digit.
  void AppendCompactSortValue(std::u16string_view txtUnsorted, int32_t eSourceFont, bool bTigrigna,
                              std::u16string& digits);

  // Whether a one-character text is a vowel mark (second glyph) of the source column: the
  // eZK2000 marks for kSortSourceZK2000; Unicode and every other column, and a text that is
  // not one character, have none.
  static bool IsSortSecondGlyph(std::u16string_view glyph, int32_t source_column);

 private:
  void LoadKeyTable(int32_t source_column, int key_column);
  // The key of the text, whole or compact, appended (the matcher built at its first use).
  void AppendThrough(bool compact, std::u16string_view txtUnsorted, int32_t eSourceFont, bool bTigrigna,
                     std::u16string& out);
  void MakeCompactDictionary();

  GlyphDictionary KeyDictionary;
  GlyphMatcher matcher_;
  bool loaded_ = false;
  bool matcher_built_ = false;
  // The same keys, each item in compact digits.
  GlyphDictionary compact_dictionary_;
  GlyphMatcher compact_matcher_;
  bool compact_built_ = false;
  CompactDigits compact_digits_;
};

// Module1: the word splitter.
//
// The tokens of text between delimiter characters, in order; at most maxCount of them
// (-1: no limit).  Empty when there is none.
std::vector<std::u16string> SplitWords(std::u16string_view text, std::u16string_view delimiters,
                                       int32_t maxCount);

// The tokenizer that SplitWords runs, for callers that take tokens one at a time: a non-empty
// text starts over on that text, an empty text continues where the last call stopped.  An
// empty token means that the text is used up.
struct TokenizerState {
  std::u16string text;
  std::size_t position = 0;
};
std::u16string NextToken(TokenizerState& state, std::u16string_view text,
                         std::u16string_view delimiters);

}  // namespace zk::convsort
