// The fonts of the encodings: which encoding a font name is in, the fonts the word-by-word
// conversion searches and the font converted text gets, and the font dialog's items.
#include "addins/word/word_fonts.h"

#include <gtest/gtest.h>

#include <set>

#include "convsort/convsort.h"

namespace zk::word_addin {
namespace {

// Leading and trailing spaces are ignored for the ZK2000 and Unicode names, but letter case and
// inner spaces still count. Any name containing "unicode" in any case gives 12. The GeezType names
// need exact case and no leading space. 255 means an unrecognised name, the empty name included.
TEST(EncodingFromFontName, NamesRulesAndTrimming) {
  const struct {
    std::u16string name;
    int32_t encoding;
  } cases[] = {
      {u" ZK2000 Title ", 8},       {u"zk2000 main", 255},        {u"ZK2000 Main", 8},
      {u"ZK2000 Agazian", 8},       {u"ZK2 Main", 0},             {u"ZK2 Agazian", 0},
      {u"Arial Unicode MS", 12},    {u"  zanvik unicode ", 12},   {u"xUnIcOdEx", 12},
      {u"GeezTypeBold", 6},         {u"GeezType", 6},             {u" GeezTypeBold", 255},
      {u"geeztype", 255},           {u"GeezType AbCdEfGhIj", 6},  {u"Geez AbCdEfGhIj", 5},
      {u"Geez", 5},                 {u"Ge'ez-2", 10},             {u"Ge'ez-1", 10},
      {u"ET-NEBAR", 1},             {u"ET-Saba", 2},              {u"ET-Saba New", 4},
      {u"AGF - Ejji Tsihuf", 3},    {u"ALXethiopian", 7},         {u"Addis98", 9},
      {u"", 255},                   {u"Times New Roman", 255},    {u"ZK2000  Main", 255},
  };
  for (const auto& c : cases) {
    // The name is narrowed one unit per char, which reads correctly only because every case is
    // ASCII.
    EXPECT_EQ(EncodingFromFontName(c.name), c.encoding) << std::string(c.name.begin(), c.name.end());
  }
}

TEST(DefaultFontName, TheAppliedFontOfEachEncoding) {
  const std::u16string expected[] = {u"ZK2 Main", u"ET-NEBAR", u"ET-Saba", u"AGF - Zemen", u"ET-Saba New",
                                     u"Geez",     u"GeezType", u"ALXethiopian", u"ZK2000 Main", u"Addis98",
                                     u"Ge'ez-1",  u"",         u"Zanvik Unicode"};
  // Encodings 0 to 12 each have a default font, with 11's empty; anything outside that range gives
  // the empty name too.
  for (int32_t e = 0; e < 13; ++e) EXPECT_EQ(DefaultFontName(e), expected[e]) << e;
  for (int32_t e : {-1, 13, 255, 1 << 20}) EXPECT_EQ(DefaultFontName(e), u"") << e;
  // The applied font of every encoding that has one is recognised as that encoding.
  for (int32_t e = 0; e < 13; ++e) {
    // 11 is skipped because its empty font name is recognised as 255.
    if (e != 11) {
      EXPECT_EQ(EncodingFromFontName(DefaultFontName(e)), e) << e;
    }
  }
}

// Each encoding searches three fonts of its family. For 12 the selection's font is added last,
// unless it is empty or already in the list. Encodings without fonts, such as 11, 255 and -1,
// search none.
TEST(SearchedFonts, InTheirOrderWithTheSelectionsFontLastForUnicode) {
  EXPECT_EQ(SearchedFonts(8, u"x"), (std::vector<std::u16string>{u"ZK2000 Main", u"ZK2000 Title", u"ZK2000 Agazian"}));
  EXPECT_EQ(SearchedFonts(0, u""), (std::vector<std::u16string>{u"ZK2 Main", u"ZK2 Title", u"ZK2 Agazian"}));
  EXPECT_EQ(SearchedFonts(12, u"Arial Unicode MS"),
            (std::vector<std::u16string>{u"Zanvik Unicode", u"Zanvik Unicode Title", u"Zanvik Unicode Agazian",
                                         u"Arial Unicode MS"}));
  EXPECT_EQ(SearchedFonts(12, u"").size(), 3u);
  EXPECT_EQ(SearchedFonts(12, u"Zanvik Unicode").size(), 3u);
  EXPECT_TRUE(SearchedFonts(11, u"x").empty());
  EXPECT_TRUE(SearchedFonts(255, u"x").empty());
  EXPECT_TRUE(SearchedFonts(-1, u"x").empty());
}

TEST(FontMatchesEncoding, DiffersFromTheRecognisedNamesInThreePoints) {
  EXPECT_TRUE(FontMatchesEncoding(u" Zanvik Title ", 12));
  EXPECT_TRUE(FontMatchesEncoding(u"Zanvik Agazian", 12));
  EXPECT_FALSE(FontMatchesEncoding(u"Arial Unicode MS", 12));  // no "UNICODE" rule
  EXPECT_FALSE(FontMatchesEncoding(u"Geez AbCdEfGhIj", 5));
  EXPECT_TRUE(FontMatchesEncoding(u"Geez", 5));
  EXPECT_TRUE(FontMatchesEncoding(u"ZK2000 Agazian", 8));
  EXPECT_FALSE(FontMatchesEncoding(u"ZK2000 Agazian", 0));
  // 255 matches no font, not even one that is recognised by name.
  EXPECT_FALSE(FontMatchesEncoding(u"ZK2000 Main", 255));
}

TEST(IsSingleByteText, BelowTwoHundredFiftySix) {
  EXPECT_TRUE(IsSingleByteText(u""));
  // U+00FF is the highest unit that still counts as single-byte; U+0100 does not.
  EXPECT_TRUE(IsSingleByteText(u"abc\u00ff"));
  EXPECT_FALSE(IsSingleByteText(u"ab\u0100"));
  EXPECT_FALSE(IsSingleByteText(u"\u1230"));
}

// The dialog offers every encoding that has a font, Geez and GeezType included, each once.
TEST(EncodingItems, EveryEncodingWithAFont) {
  std::set<int32_t> encodings;
  for (const auto& item : EncodingItems()) encodings.insert(item.encoding);
  EXPECT_EQ(encodings, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}));
  // The set matches twelve encodings, and the list has twelve items, so no encoding is offered
  // twice.
  EXPECT_EQ(EncodingItems().size(), 12u);
  // The first ten keep the numbers the earlier versions remembered: their place in the list.
  const char16_t* earlier[] = {u"Agafari", u"Alex Ethiopia", u"Alpas", u"Alpas New", u"NCI",
                               u"Power Geez", u"Samawarfa", u"Unicode", u"Zanvik 2.X", u"Zanvik 2000/2002"};
  for (const auto& item : EncodingItems()) {
    // Only items stored below 10 are checked; their stored number indexes the earlier list.
    if (item.stored < 10) {
      EXPECT_EQ(item.text, earlier[item.stored]);
    }
  }
}

}  // namespace
}  // namespace zk::word_addin
