// The converter: each encoding both ways, the rows every column states, and the way a text is
// cut into glyphs.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "convsort_test_util.h"

namespace zk::convsort {
namespace {

using testing::Bytes;
using testing::Convert;
using testing::TrailingSpace;

// "ሰላም።" in every encoding (the full stop as each font writes it).
TEST(ConvertColumns, WordBothWays) {
  const std::u16string word = u"\u1230\u120B\u121D\u1362";
  const struct {
    eConvertType column;
    const char* hex;
  } cases[] = {
      {eZK, "73 A7 4D DD DD"},        {eNCI, "5D 46 4F BD BD"},
      {eALPAS, "5C 46 4F 3A 3A"},     {eAgafari, "57 3F 48 24"},
      {eALPASNew, "5C 46 4F 3A 3A"},  {eGeez, "73 A7 4D 23 23"},
      {eGeezType, "5B 45 4D 3B"},     {eAlex, "73 AE 4D A5 A5"},
      {eZK2000, "73 A7 4D 94 94"},    {eSamawarfa, "5C 46 4E 3A 3A"},
      {ePowerGeez, "63 4C 55 3A 3A"}, {eHaHuData, "83 B8 83 94 83 A8 85 E1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const std::u16string legacy = Bytes(c.hex);
    EXPECT_EQ(HexUnits(Convert(word, eZKUnicode, c.column)),
              HexUnits(legacy + TrailingSpace(c.column)));
    EXPECT_EQ(HexUnits(Convert(legacy, c.column, eZKUnicode)), HexUnits(word + u" "));
  }
}

// Cells that the rules of the eZK, eZK2000 and eHaHuData columns give.
TEST(ConvertColumns, RuleColumns) {
  const struct {
    eConvertType column;
    std::u16string unicode;
    const char* hex;
  } cases[] = {
      {eZK2000, u"\u1209", "6C F9"},     // a base byte and the u mark
      {eZK2000, u"\u1338", "99"},        // the first row of a repeated letter
      {eZK, u"\u1211", "2F 23"},         // eZK2000 BC F9: base BC -> 2F, mark F9 -> 23
      {eZK, u"\u1248", "B3"},            // given whole
      {eZK, u"\u12E7", "DE"},            // given whole where eZK2000 has no glyph
      {eZK, u"\u1338", "5B"},            // eZK2000 99 -> 5B
      {eHaHuData, u"\u1208", "83 91"},   // the 8th syllable of the numbering
      {eHaHuData, u"\u12A0", "84 91"},   // the numbering passes to the next lead byte
      {eHaHuData, u"\u1356", "85 A9"},   // the last syllable numbered
      {eHaHuData, u"\u12C9", "84 AF"},   // given outright
      {eHaHuData, u"\u1237", "85 CA"},   // an eighth form
      {eHaHuData, u"\u124D", "85 B8"},   // a labialised syllable
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(HexUnits(c.unicode));
    EXPECT_EQ(HexUnits(Convert(c.unicode, eZKUnicode, c.column)),
              HexUnits(Bytes(c.hex) + TrailingSpace(c.column)));
    EXPECT_EQ(Convert(Bytes(c.hex), c.column, eZKUnicode), c.unicode + u" ");
  }
  // The second eZK codes of a repeated letter read as the letter.
  EXPECT_EQ(Convert(Bytes("6F"), eZK, eZKUnicode), u"\u1338 ");
  EXPECT_EQ(Convert(Bytes("6F 23"), eZK, eZKUnicode), u"\u1339 ");
  // Geez writes row 2 as byte 0x80, the euro sign in Windows-1252.
  EXPECT_EQ(ConvTable(2)[eGeez], u"\u20AC");
}

// Where two rows of a column hold the same cell, reading that cell gives the first row.
struct SharedCell {
  eConvertType column;
  int row;
  char16_t first_row_char;
};
constexpr SharedCell kSharedCells[] = {
    {eZK, 307, u'/'},          {eZK, 308, u'/'},           {eAgafari, 304, u'-'},
    {eALPASNew, 304, u'-'},    {eGeez, 304, u'-'},         {eGeezType, 304, u'-'},
    {eAlex, 304, u'-'},        {eZK2000, 304, u'-'},       {eSamawarfa, 307, u'/'},
    {eSamawarfa, 308, u'/'},   {ePowerGeez, 307, u'/'},    {ePowerGeez, 308, u'/'},
    {eHaHuData, 302, u'\u1363'},
    {eAgafari, 323, u'\u1362'},  // Agafari's full stop 24 also stands in row 323
};

char16_t SharedCellReading(eConvertType column, int row) {
  for (const SharedCell& s : kSharedCells) {
    if (s.column == column && s.row == row) return s.first_row_char;
  }
  return 0;
}

// The rows given in all thirteen columns convert both ways (row 313 as corrected).
TEST(ConvertColumns, TellingRowsOfEveryColumn) {
  for (const TsvRecord& r : ParseTsv(DataFile("telling-rows.tsv"))) {
    const int row = ParseNumber(r.Field(0));
    const std::u16string unicode = ConvTable(row)[eZKUnicode];
    for (int col = 0; col < eZKUnicode; ++col) {
      const auto column = static_cast<eConvertType>(col);
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(col));
      std::u16string cell = Bytes(r.Field(static_cast<std::size_t>(col) + 1));
      if (row == 313 && col != eZK && col != eZK2000 && col != ePowerGeez && col != eHaHuData) {
        EXPECT_NE(ConvTable(row)[col], cell) << "row 313 keeps its shifted cell";
        cell = ConvTable(row)[col];
      }
      if (unicode == u" ") continue;  // spaces: see ConvertText.SpacesAndLineBreaks
      if (unicode != u"..") {
        EXPECT_EQ(HexUnits(Convert(unicode, eZKUnicode, column)),
                  HexUnits(cell + TrailingSpace(column)));
      }
      if (cell == u"..") continue;
      const char16_t shared = SharedCellReading(column, row);
      const std::u16string back = shared ? std::u16string(1, shared) : unicode;
      EXPECT_EQ(HexUnits(Convert(cell, column, eZKUnicode)), HexUnits(back + u" "));
    }
  }
}

// Row numbers from a list such as "73-80 100".
std::vector<int> Rows(std::string_view list) {
  std::vector<int> rows;
  while (!list.empty()) {
    const std::size_t blank = list.find(' ');
    const std::string_view item = list.substr(0, blank);
    list = blank == std::string_view::npos ? std::string_view() : list.substr(blank + 1);
    const std::size_t dash = item.find('-');
    const int first = ParseNumber(item.substr(0, dash));
    const int last = dash == std::string_view::npos ? first : ParseNumber(item.substr(dash + 1));
    for (int row = first; row <= last; ++row) rows.push_back(row);
  }
  return rows;
}

// What Unicode -> column -> Unicode does not give back, and why.
struct ExpectedLoss {
  eConvertType column;
  const char* rows;
  const char* reason;
};
constexpr const char* kNoGlyph =
    "the font has no glyph: \"..\" is written and reads back as \"..\"";
constexpr ExpectedLoss kNoGlyphLosses[] = {
    {eZK, "298-299 304-306 309-312", kNoGlyph},
    {eNCI, "73-80 100 284 298-299 310 312", kNoGlyph},
    {eALPAS, "260", kNoGlyph},
    {eAgafari,
     "69-70 72 79-80 137-140 148-151 156 212-213 215 297-299 303 305 309-311", kNoGlyph},
    {eALPASNew, "260 311", kNoGlyph},
    {eGeez, "78 298-299 305-306 311-312", kNoGlyph},
    {eGeezType, "282 298-299 311", kNoGlyph},
    {eAlex,
     "19 22 69-80 100 125 137-140 148-151 204 212-215 276-278 280 282-283 298-299 311",
     "Alex has no labialised glyphs and lacks a few others: \"..\" is written"},
    {eZK2000, "181 298-299 305 309 311", kNoGlyph},
    {eSamawarfa, "73-76 78-80 100 304-306 309-312", kNoGlyph},
    {ePowerGeez, "70 73-80 100 284 298-299 304-306 309-312", kNoGlyph},
    {eHaHuData, "309 311", kNoGlyph},
};
// The shared cells above lose too: "_" is drawn with the hyphen's glyph, "(" and ")" with the
// slash's, and eHaHuData gives U+125D and U+124D, U+12C2 and U+12C5, ፤ and ፣ one code each.
constexpr SharedCell kHaHuLetterLosses[] = {
    {eHaHuData, 79, u'\u124D'},
    {eHaHuData, 149, u'\u12C5'},
};

std::u16string DropLast(std::u16string text) {
  if (!text.empty()) text.pop_back();
  return text;
}

TEST(ConvertRoundTrip, UnicodeToEachColumnAndBackLosesOnlyTheListedRows) {
  for (int col = 0; col < eZKUnicode; ++col) {
    const auto column = static_cast<eConvertType>(col);
    SCOPED_TRACE("column " + std::to_string(col));
    std::map<int, std::u16string> expected;
    for (const ExpectedLoss& loss : kNoGlyphLosses) {
      if (loss.column != column) continue;
      for (int row : Rows(loss.rows)) expected[row] = u"..";
    }
    for (const SharedCell& s : kSharedCells) {
      if (s.column == column && ConvTable(s.row)[eZKUnicode] != u"..") {
        expected[s.row] = std::u16string(1, s.first_row_char);
      }
    }
    for (const SharedCell& s : kHaHuLetterLosses) {
      if (s.column == column) expected[s.row] = std::u16string(1, s.first_row_char);
    }
    clsConvert to;
    clsConvert back;
    to.FillDic(eZKUnicode, column);
    back.FillDic(column, eZKUnicode);
    std::map<int, std::u16string> lost;
    for (int row = 1; row <= kConvTableRows; ++row) {
      const std::u16string& unicode = ConvTable(row)[eZKUnicode];
      if (unicode == u".." || unicode == u" ") continue;
      const std::u16string legacy = DropLast(to.ConvertValue(unicode, eZKUnicode));
      const std::u16string got = DropLast(back.ConvertValue(legacy, column));
      if (got != unicode) lost[row] = got;
    }
    EXPECT_EQ(lost, expected);
  }
}

// Whole texts convert as their glyphs do one by one, except where the bytes of two glyphs
// side by side are themselves a cell.
struct PairLoss {
  eConvertType column;
  const char* first_rows;
  const char* second_rows;
  const char* reason;
};
constexpr const char* kTwoWordSpaces = "the full stop is the word space written twice";
constexpr PairLoss kPairLosses[] = {
    {eZK, "303", "303 313", kTwoWordSpaces},
    {eNCI, "303", "303 313", kTwoWordSpaces},
    {eNCI, "303", "295 311", "NCI writes ፦ as the word space and a hyphen"},
    {eALPAS, "303", "303 313", kTwoWordSpaces},
    {eALPASNew, "303", "303 313", kTwoWordSpaces},
    {eGeez, "303", "303 313", kTwoWordSpaces},
    {eGeezType, "81 84 86-87", "86 273",
     "GeezType (approximate chart) ends the ቨ series with the byte 7A that starts ብ and ቭ, so "
     "በ, ባ, ብ or ቦ followed by ብ or ቭ reads as a ቨ-series syllable"},
    {eAlex, "303", "303 313", kTwoWordSpaces},
    {eZK2000, "303", "303 313", kTwoWordSpaces},
    {eSamawarfa, "303", "303 313", kTwoWordSpaces},
    {ePowerGeez, "303", "303 313", kTwoWordSpaces},
};

TEST(ConvertRoundTrip, PairsOfGlyphsLoseOnlyTheListedPairs) {
  for (int col = 0; col < eZKUnicode; ++col) {
    const auto column = static_cast<eConvertType>(col);
    SCOPED_TRACE("column " + std::to_string(col));
    std::set<std::pair<int, int>> expected;
    for (const PairLoss& loss : kPairLosses) {
      if (loss.column != column) continue;
      for (int a : Rows(loss.first_rows)) {
        for (int b : Rows(loss.second_rows)) expected.emplace(a, b);
      }
    }
    clsConvert to;
    clsConvert back;
    to.FillDic(eZKUnicode, column);
    back.FillDic(column, eZKUnicode);
    std::vector<int> rows;
    std::vector<std::u16string> legacy;
    std::vector<std::u16string> single;
    for (int row = 1; row <= 313; ++row) {
      const std::u16string& unicode = ConvTable(row)[eZKUnicode];
      rows.push_back(row);
      legacy.push_back(DropLast(to.ConvertValue(unicode, eZKUnicode)));
      single.push_back(DropLast(back.ConvertValue(legacy.back(), column)));
    }
    std::set<std::pair<int, int>> lost;
    for (std::size_t a = 0; a < rows.size(); ++a) {
      for (std::size_t b = 0; b < rows.size(); ++b) {
        const std::u16string got = DropLast(back.ConvertValue(legacy[a] + legacy[b], column));
        if (got != single[a] + single[b]) lost.emplace(rows[a], rows[b]);
      }
    }
    EXPECT_EQ(lost, expected);
  }
}

TEST(ConvertRoundTrip, LongTextsConvertWhole) {
  // Some 40,000 characters: glyphs of two bytes cross every boundary at which the converter
  // grows its output, and the text ends in a cell of three bytes.
  std::u16string unicode = u"\u1200";
  std::u16string geez = Bytes("68");
  for (int k = 0; k < 10000; ++k) {
    unicode += u"\u1209\u1251";  // eGeez 6C 90, 71 99 B3
    geez += Bytes("6C 90 71 99 B3");
  }
  EXPECT_EQ(Convert(geez, eGeez, eZKUnicode), unicode + u" ");
  EXPECT_EQ(Convert(unicode, eZKUnicode, eGeez), geez + u" ");
}

TEST(ConvertRoundTrip, DigitsStayThemselvesEverywhere) {
  for (int col = 0; col < eZKUnicode; ++col) {
    const auto column = static_cast<eConvertType>(col);
    EXPECT_EQ(Convert(u"0123456789", eZKUnicode, column), u"0123456789" + TrailingSpace(column));
    EXPECT_EQ(Convert(u"0123456789", column, eZKUnicode), u"0123456789 ");
  }
}

// Nothing in the source text vanishes: characters without a row pass through unchanged.
TEST(ConvertText, CharactersWithoutARowPassUnchanged) {
  const std::u16string no_row[] = {
      u"abc XYZ",                                          // Latin letters
      u"\u1369\u1370\u1371\u1372\u137A\u137B\u137C",       // Ethiopic digits and numbers
      u",;:\"\u00AB\u00BB",                                // punctuation without a row
  };
  for (const std::u16string& text : no_row) {
    EXPECT_EQ(Convert(text, eZKUnicode, eZK2000), text + u" ");
  }
  EXPECT_EQ(Convert(u"\u1200a\u1369", eZKUnicode, eZK2000), Bytes("68") + u"a\u1369 ");
  // Unicode text in a legacy source passes too.
  EXPECT_EQ(Convert(u"\u1369" + Bytes("68"), eZK2000, eZKUnicode), u"\u1369\u1200 ");
}

TEST(ConvertText, MarkWithoutItsCellConvertsOnItsOwn) {
  // 68 D6 is no cell of eZK2000 (ሆ is E7): the base, then the mark as it stands.
  EXPECT_EQ(Convert(Bytes("68 D6"), eZK2000, eZKUnicode), u"\u1200" + Bytes("D6") + u" ");
  // A mark at the start, or after a mark, stays.
  EXPECT_EQ(Convert(Bytes("F9 6C"), eZK2000, eZKUnicode), Bytes("F9") + u"\u1208 ");
  EXPECT_EQ(Convert(Bytes("6C F9 F9"), eZK2000, eZKUnicode), u"\u1209" + Bytes("F9") + u" ");
  // A lone mark that is a cell of its own converts: Alex A4 is ፣.
  EXPECT_EQ(Convert(Bytes("75 A4"), eAlex, eZKUnicode), u"\u1200\u1363 ");
}

TEST(ConvertText, LongestCellWins) {
  // The full stop is two word spaces in most fonts.
  EXPECT_EQ(Convert(Bytes("94 94"), eZK2000, eZKUnicode), u"\u1362 ");
  EXPECT_EQ(Convert(Bytes("94"), eZK2000, eZKUnicode), u"\u1361 ");
  EXPECT_EQ(Convert(Bytes("BD BD"), eNCI, eZKUnicode), u"\u1362 ");
  EXPECT_EQ(Convert(Bytes("BD 2D"), eNCI, eZKUnicode), u"\u1366 ");
  // Agafari's full stop is its own glyph 24; 3A 3A is ሃሃ.
  EXPECT_EQ(Convert(Bytes("24"), eAgafari, eZKUnicode), u"\u1362 ");
  EXPECT_EQ(Convert(Bytes("3A 3A"), eAgafari, eZKUnicode), u"\u1203\u1203 ");
  // Cells of three bytes, and of two bytes that are no base and mark.
  EXPECT_EQ(Convert(Bytes("71 99 B3"), eGeez, eZKUnicode), u"\u1251 ");
  EXPECT_EQ(Convert(Bytes("99 71"), eGeez, eZKUnicode), u"\u1250 ");
  EXPECT_EQ(Convert(u"\r\n\t\r\n", eZKUnicode, eZK2000), u"\r\n\t\r\n ");
}

TEST(ConvertText, FullStopUsesEachFontsOwnGlyph) {
  // Before, ። went into each font as its neighbour's full stop: NCI got DD, its ጫ.
  EXPECT_EQ(Convert(Bytes("DD"), eNCI, eZKUnicode), u"\u132B ");
  EXPECT_EQ(Convert(Bytes("3B"), eAlex, eZKUnicode), u"\u1338 ");
  EXPECT_EQ(Convert(u"\u1362", eZKUnicode, eNCI), Bytes("BD BD") + u" ");
  EXPECT_EQ(Convert(u"\u1362", eZKUnicode, eAlex), Bytes("A5 A5") + u" ");
}

TEST(ConvertText, NoGlyphMarkerIsNeverReadAsACell) {
  // ".." marks a missing glyph; two full stops in a text stay two full stops.
  EXPECT_EQ(Convert(u"a..b", eZKUnicode, eZK2000), u"a..b ");
  EXPECT_EQ(Convert(u"..", eZK2000, eZKUnicode), u".. ");
  EXPECT_EQ(Convert(u"..", eAlex, eZKUnicode), u".. ");
  // Converting into a font without the glyph writes "..".
  EXPECT_EQ(Convert(u"\u12E7", eZKUnicode, eZK2000), u".. ");
}

TEST(ConvertText, SpacesAndLineBreaks) {
  EXPECT_EQ(Convert(u"", eZK2000, eZKUnicode), u" ");
  EXPECT_EQ(Convert(u"   ", eZK2000, eZKUnicode), u" ");
  EXPECT_EQ(Convert(u"  \u1200 \u1200  ", eZKUnicode, eZK2000), u"h h ");
  EXPECT_EQ(Convert(u"\u1200\n\u1200\t\r", eZKUnicode, eZK2000), u"h\nh\t\r ");
  // eHaHuData writes the space as byte 85 (U+2026) and has no space of its own.
  EXPECT_EQ(Convert(u"\u1200 \u1200", eZKUnicode, eHaHuData),
            Bytes("83 86 85 83 86 85"));
  EXPECT_EQ(Convert(Bytes("83 86 85 83 86"), eHaHuData, eZKUnicode), u"\u1200 \u1200 ");
}

TEST(ConvertDictionary, FirstRowAndFirstPairWin) {
  clsConvert converter;
  const ConvDictionary& dic = converter.FillDic(eZKUnicode, eZK2000);
  EXPECT_EQ(dic.at(u"\u1338"), Bytes("99"));  // not the later rows that repeat the letter
  EXPECT_EQ(dic.at(u" "), u" ");              // row 326
  EXPECT_EQ(dic.at(u"\r\n"), u"\r\n");
  EXPECT_EQ(dic.count(u".."), 0u);
  // A second FillDic only adds keys still missing: Unicode keys keep their eZK2000 items.
  converter.FillDic(eZKUnicode, eNCI);
  EXPECT_EQ(converter.ConvertValue(u"\u1200", eZKUnicode), u"h ");
}

TEST(ConvertDictionary, ColumnOutsideTheTableGivesOnlyIdentityPairs) {
  const auto beyond = static_cast<eConvertType>(kConvColumns);
  for (const auto& [from, to] : {std::pair{eNone, eZK2000}, std::pair{eZKUnicode, beyond}}) {
    clsConvert converter;
    EXPECT_EQ(converter.FillDic(from, to).size(), 5u);
    EXPECT_EQ(converter.ConvertValue(u"\u1200 x", from), u"\u1200 x ");
  }
}

TEST(ConvertDictionary, WithoutFillDicTheTextPassesUnchanged) {
  clsConvert converter;
  EXPECT_EQ(converter.ConvertValue(u" \u1200\u1201 ", eZKUnicode), u"\u1200\u1201 ");
}

TEST(ConvertDictionary, PropertiesAreStoredOnly) {
  clsConvert converter;
  EXPECT_EQ(converter.ConvertFrom(), eZK);
  EXPECT_EQ(converter.ConvertTo(), eZK);
  converter.ConvertFrom(eZK2000);
  converter.ConvertTo(eZKUnicode);
  EXPECT_EQ(converter.ConvertFrom(), eZK2000);
  EXPECT_EQ(converter.ConvertTo(), eZKUnicode);
  EXPECT_EQ(converter.ConvertValue(Bytes("68"), eZK2000), u"h ");  // no FillDic yet
}

}  // namespace
}  // namespace zk::convsort
