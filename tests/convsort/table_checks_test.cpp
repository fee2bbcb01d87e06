// Checks that catch slips in the tables' data without restating them.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "convsort_test_util.h"

namespace zk::convsort {
namespace {

using testing::Bytes;

// Passes only code points from U+1200 to U+137C that are not in kGaps; for example U+1248 passes
// and U+1249 fails. Digits and punctuation are checked separately by the caller.
bool IsAssignedEthiopic(char16_t ch) {
  // The code points of U+1200-U+137C that Unicode leaves unassigned, or assigned later than the
  // letters these fonts draw.
  static const std::set<char16_t> kGaps = {
      0x1249, 0x124E, 0x124F, 0x1257, 0x1259, 0x125E, 0x125F, 0x1289, 0x128E, 0x128F,
      0x12B1, 0x12B6, 0x12B7, 0x12BF, 0x12C1, 0x12C6, 0x12C7, 0x12D7, 0x1311, 0x1316,
      0x1317, 0x135B, 0x135C, 0x135D, 0x135E, 0x135F, 0x1360};
  return ch >= 0x1200 && ch <= 0x137C && kGaps.count(ch) == 0;
}

// Each Unicode cell other than ".." and a single space must be one code unit and must be an
// Ethiopic letter, an ASCII digit or one of the listed punctuation marks.
TEST(TableChecks, EveryUnicodeCellIsAnAssignedCharacter) {
  const std::u16string punctuation = u"-.?></_=+()$!%";
  std::set<std::u16string> seen_letters;
  for (int row = 1; row <= kConvTableRows; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const std::u16string& cell = ConvTable(row)[eZKUnicode];
    if (cell == u".." || cell == u" ") continue;
    ASSERT_EQ(cell.size(), 1u);
    const char16_t ch = cell[0];
    EXPECT_TRUE(IsAssignedEthiopic(ch) || (ch >= u'0' && ch <= u'9') ||
                punctuation.find(ch) != std::u16string::npos)
        << HexUnits(cell);
    // Only rows up to 313 must hold distinct characters. set::insert gives false in .second for a
    // character already seen, and that is reported as twice.
    if (row <= 313) {
      EXPECT_TRUE(seen_letters.insert(cell).second) << "twice: " << HexUnits(cell);
    }
  }
}

// Every syllable cell of a legacy column is a glyph byte, or a glyph byte and a vowel mark of
// that encoding; the listed cells are fonts' own compositions.
TEST(TableChecks, SyllableCellsAreABaseAndAtMostOneMark) {
  // Rows, by column, whose cells are fonts' own compositions. These must not have the
  // base-and-mark shape, while every other cell must have it, because the check below requires the
  // two flags to differ.
  const std::map<int, std::set<int>> kComposed = {
      {eGeez, {73, 74, 75, 76, 79, 80, 100}},
      {eGeezType, {86, 231, 232, 233, 234, 235, 236, 237, 268, 269, 270, 271, 272, 273, 274, 275,
                   325}},
  };
  // Checks every column whose index is below eZKUnicode.
  for (int col = 0; col < eZKUnicode; ++col) {
    for (int row = 1; row <= kConvTableRows; ++row) {
      // Only rows 1 to 284 and 314 to 325 are checked; rows 285 to 313 and rows after 325 are
      // skipped.
      if (row > 284 && (row < 314 || row > 325)) continue;
      const std::u16string& cell = ConvTable(row)[col];
      if (cell == u"..") continue;
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(col));
      // Every character of the cell must map back to a Cp1252 byte, so UnicodeToCp1252 must not
      // return a negative value.
      for (char16_t ch : cell) EXPECT_GE(UnicodeToCp1252(ch), 0);
      const auto listed = kComposed.find(col);
      const bool composed = listed != kComposed.end() && listed->second.count(row) > 0;
      // A lone non-mark passes, and so does a non-mark followed by one mark. Two bases, a leading
      // mark or three characters fail.
      const bool base_and_mark = (cell.size() == 1 && !IsSecondGlyph(cell[0], col)) ||
                                 (cell.size() == 2 && !IsSecondGlyph(cell[0], col) &&
                                  IsSecondGlyph(cell[1], col));
      EXPECT_NE(base_and_mark, composed) << HexUnits(cell);
    }
  }
}

// The vowel a syllable's mark writes, by its place in its Unicode series.
std::string VowelOf(char16_t ch) {
  // The low three bits give the order within an eight-letter series. For example, U+124B has
  // series 0x1248 and order 3, so it is labialised and yields "wa". U+1235 has series 0x1230 and
  // order 5, so it is plain and yields "", meaning a vowel drawn without a mark.
  const char16_t series = ch & ~7;
  const int order = ch & 7;
  const bool labialised = series == 0x1248 || series == 0x1258 || series == 0x1288 ||
                          series == 0x12B0 || series == 0x12C0 || series == 0x1310;
  static const char* const kPlain[] = {"", "u", "i", "", "ee", "", "o", "wa"};
  static const char* const kLabialised[] = {"lab_wa", "", "wi", "wa", "", "we", "", ""};
  return (labialised ? kLabialised : kPlain)[order];
}

TEST(TableChecks, ComposedCellsMarkTheVowelOfTheirCharacter) {
  // vowel-marks.tsv: per encoding, the marks of u, i, ee, o, wa, we, wi, lab_wa.
  const std::array<std::string, 8> vowels = {"u", "i", "ee", "o", "wa", "we", "wi", "lab_wa"};
  std::map<std::string, std::map<std::string, std::u16string>> marks;
  // Field 0 names the encoding, and fields 1 to 8 hold its marks in the order of vowels. An empty
  // field gives that vowel no mark, so any cell needing it fails below.
  for (const TsvRecord& r : ParseTsv(DataFile("vowel-marks.tsv"))) {
    for (std::size_t v = 0; v < vowels.size(); ++v) {
      const std::string_view field = r.Field(v + 1);
      marks[std::string(r.Field(0))][vowels[v]] = field.empty() ? u"" : Bytes(field);
    }
  }
  const std::pair<eConvertType, std::string> columns[] = {{eZK2000, "eZK2000"}, {eZK, "eZK"}};
  for (const auto& [column, name] : columns) {
    int composed = 0;
    for (int row = 1; row <= 284; ++row) {
      const std::u16string& cell = ConvTable(row)[column];
      // A ".." cell also has two characters, so it has to be excluded separately from real
      // compositions.
      if (cell.size() != 2 || cell == u"..") continue;
      ++composed;
      const char16_t ch = ConvTable(row)[eZKUnicode].at(0);
      SCOPED_TRACE(name + " row " + std::to_string(row) + " " + HexUnits(cell));
      const std::string vowel = VowelOf(ch);
      ASSERT_FALSE(vowel.empty()) << "a vowel that is drawn whole carries a mark";
      // The cell's second character must be one of the marks that the data file lists for this
      // encoding and vowel.
      EXPECT_NE(marks[name][vowel].find(cell[1]), std::u16string::npos) << vowel;
    }
    // Requiring more than 100 composed cells keeps the loop from passing trivially when a column
    // yields few or none.
    EXPECT_GT(composed, 100);
  }
}

// Each listed row must come after its original and equal it in every column from 1 up, yet differ
// from it in the eZK column.
TEST(TableChecks, RepeatRowsEqualTheirOriginals) {
  for (const TsvRecord& r : ParseTsv(DataFile("repeat-rows.tsv"))) {
    const int row = ParseNumber(r.Field(0));
    const int original = ParseNumber(r.Field(1));
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_GT(row, original);
    for (int col = 1; col < kConvColumns; ++col) {
      EXPECT_EQ(ConvTable(row)[col], ConvTable(original)[col]) << "column " << col;
    }
    EXPECT_NE(ConvTable(row)[eZK], ConvTable(original)[eZK]);
  }
}

// The first Unicode cell of each line of the eZK2000 column and of the sort keys, as the data
// state it, is the conversion table's Unicode cell of that row.
TEST(TableChecks, LineAnchorsMatchTheRowOrder) {
  int anchors = 0;
  for (const char* file : {"zk2000-column.tsv", "sort-keys.tsv"}) {
    // sort-keys.tsv keeps its Unicode anchor in field 3 and zk2000-column.tsv keeps it in field 2.
    // A record whose anchor field is empty is skipped.
    const std::size_t from = std::string_view(file) == "sort-keys.tsv" ? 3 : 2;
    for (const TsvRecord& r : ParseTsv(DataFile(file))) {
      if (r.Field(from).empty()) continue;
      ++anchors;
      const int row = ParseNumber(r.Field(0));
      EXPECT_EQ(HexUnits(ConvTable(row)[eZKUnicode]), HexUnits(Bytes(r.Field(from))))
          << file << " row " << row;
    }
  }
  // More than 70 anchors must be read, so an empty or misread file cannot pass.
  EXPECT_GT(anchors, 70);
}

// For rows 1 to 295, sort table columns 0, 2 and 3 must repeat the eZK, eZK2000 and Unicode cells
// of the same conversion row.
TEST(TableChecks, SortRowsRepeatTheConversionRows) {
  for (int row = 1; row <= 295; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(SortTable(row)[0], ConvTable(row)[eZK]);
    EXPECT_EQ(SortTable(row)[2], ConvTable(row)[eZK2000]);
    EXPECT_EQ(SortTable(row)[3], ConvTable(row)[eZKUnicode]);
  }
}

// Amharic keys are one lowercase letter followed by digits 1 to 9, as in "c5". Tigrigna keys are
// lowercase letters only, as in "gw". Both run from two characters up to kSortLetterKeyWidth.
TEST(TableChecks, SortKeysHaveTheirShapes) {
  for (int row = 1; row <= 284; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const std::u16string& amharic = SortTable(row)[1];
    const std::u16string& tigrigna = SortTable(row)[4];
    ASSERT_GE(amharic.size(), 2u);
    EXPECT_LE(amharic.size(), kSortLetterKeyWidth);
    EXPECT_LE(tigrigna.size(), kSortLetterKeyWidth);
    EXPECT_TRUE(amharic[0] >= u'a' && amharic[0] <= u'z');
    for (std::size_t k = 1; k < amharic.size(); ++k) {
      EXPECT_TRUE(amharic[k] >= u'1' && amharic[k] <= u'9');
    }
    ASSERT_GE(tigrigna.size(), 2u);
    for (char16_t ch : tigrigna) EXPECT_TRUE(ch >= u'a' && ch <= u'z');
  }
}

// Rows count from 1, so row 0 and one past the last row throw. The byte 0xF9 is a second glyph for
// eZK2000 but not for Unicode, eNone or column 99.
TEST(TableChecks, TablesAreBoundsChecked) {
  EXPECT_THROW(ConvTable(0), std::out_of_range);
  EXPECT_THROW(ConvTable(kConvTableRows + 1), std::out_of_range);
  EXPECT_THROW(SortTable(0), std::out_of_range);
  EXPECT_THROW(SortTable(kSortTableRows + 1), std::out_of_range);
  EXPECT_FALSE(IsSecondGlyph(Cp1252ToUnicode(0xF9), eZKUnicode));
  EXPECT_FALSE(IsSecondGlyph(Cp1252ToUnicode(0xF9), eNone));
  EXPECT_FALSE(IsSecondGlyph(Cp1252ToUnicode(0xF9), 99));
  EXPECT_TRUE(IsSecondGlyph(Cp1252ToUnicode(0xF9), eZK2000));
  EXPECT_FALSE(IsSecondGlyph(u'\u1200', eHaHuData));
}

// ".." stays as it is, and "U+" with four hex digits gives one character. Single-space-separated
// bytes are read through Cp1252, so 80 becomes U+20AC while 81 stays U+0081. Other notations throw
// logic_error.
TEST(TableData, CellNotation) {
  EXPECT_EQ(ParseCell(".."), u"..");
  EXPECT_EQ(ParseCell("U+1362"), u"\u1362");
  EXPECT_EQ(ParseCell("68 F9 80 81"), u"h\u00F9\u20AC\u0081");
  for (const char* bad : {"", "6", "GG", "U+12", "68  F9", "U+12345"}) {
    EXPECT_THROW(ParseCell(bad), std::logic_error) << bad;
  }
  EXPECT_THROW(ParseNumber("12a"), std::logic_error);
  EXPECT_THROW(DataFile("missing.tsv"), std::logic_error);
  // The comment line, the first remaining line as a header, the blank line and the trailing CR are
  // dropped, leaving two records. A field past a record's end reads as empty.
  const auto records = ParseTsv("# comment\nh1\th2\n\na\tb\r\nc\n");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Field(1), "b");
  EXPECT_EQ(records[1].Field(1), "");
}

}  // namespace
}  // namespace zk::convsort
