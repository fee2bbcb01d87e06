// Sort keys for Unicode and eZK2000 text in Amharic and Tigrigna order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "convsort_test_util.h"

namespace zk {
namespace {

using testing::Bytes;

std::u16string Key(std::u16string_view text, int32_t source, bool tigrigna) {
  CZanvikSort sorter;
  return sorter.GetSortValue(text, source, tigrigna);
}

TEST(SortKey, KeysOfBothSourcesInBothLanguages) {
  const struct {
    std::u16string text;
    int32_t source;
    const char16_t* amharic;
    const char16_t* tigrigna;
  } cases[] = {
      {u"\u1200\u1201", kSortSourceUnicode, u"a1a2", u"aaab"},
      {u"\u1203", kSortSourceUnicode, u"a1", u"ad"},  // homophone of ሀ in Amharic only
      {u"\u1230\u120B\u121D", kSortSourceUnicode, u"c5b1c2", u"cuamcq"},
      {Bytes("73 A7 4D"), kSortSourceZK2000, u"c5b1c2", u"cuamcq"},
      {Bytes("68 F9"), kSortSourceZK2000, u"a2", u"ab"},
      {Bytes("68"), kSortSourceZK2000, u"a1", u"aa"},
      {Bytes("F9"), kSortSourceZK2000, u"", u""},  // a lone mark adds nothing
      {u"  \u1200 \u1200  ", kSortSourceUnicode, u"a1 a1", u"aa aa"},
      {u"\u1200a,\u1369 12", kSortSourceUnicode, u"a1 12", u"aa 12"},
      {u"[]", kSortSourceZK2000, u"[]", u"ninj"},
      {u"[]", kSortSourceUnicode, u"", u""},
      {u"\u1338\u1340", kSortSourceUnicode, u"w1w1", u"lpma"},  // the rows of the letters
      {u"/", kSortSourceUnicode, u"/", u"/"},
      {Bytes("94"), kSortSourceZK2000, u"z6", u"nk"},
      {u"\u12A5", kSortSourceUnicode, u"l7", u"gw"},
      {u"", kSortSourceUnicode, u"", u""},
      {u"   ", kSortSourceZK2000, u"", u""},
      {u"..", kSortSourceZK2000, u"..", u".."},  // full stops, not the row without a glyph
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(HexUnits(c.text));
    EXPECT_EQ(Key(c.text, c.source, false), c.amharic);
    EXPECT_EQ(Key(c.text, c.source, true), c.tigrigna);
  }
}

TEST(SortKey, BaseWithAMarkThatIsNoCellKeepsTheBasesKey) {
  // 68 D6 is no eZK2000 cell: ሀ counts, the mark adds nothing.
  EXPECT_EQ(Key(Bytes("68 D6 6C"), kSortSourceZK2000, false), u"a1a7");
}

TEST(SortKey, FirstCallFixesSourceAndLanguage) {
  CZanvikSort sorter;
  EXPECT_EQ(sorter.GetSortValue(u"\u1203", kSortSourceUnicode, false), u"a1");
  EXPECT_EQ(sorter.GetSortValue(u"\u1203", kSortSourceUnicode, true), u"a1");
  EXPECT_EQ(sorter.GetSortValue(Bytes("68"), kSortSourceZK2000, true), u"");
}

TEST(SortKey, SourceColumnWithoutGlyphsGivesOnlySpaces) {
  EXPECT_EQ(Key(u"\u1200 \u1200", 9, false), u" ");
  EXPECT_EQ(Key(u"\u1200 \u1200", -1, true), u" ");
}

// Letters that are not homophones never share a key, and each sorts where it belongs.
TEST(SortKey, FormerlyCollidingLettersSortBetweenTheirNeighbours) {
  const struct {
    char16_t before, letter, after;
  } cases[] = {
      {u'\u1236', u'\u1237', u'\u1228'},  // ሶ < ሷ < ረ
      {u'\u12AE', u'\u12B3', u'\u12B8'},  // ኮ < ኳ < ኸ
      {u'\u1206', u'\u128B', u'\u1208'},  // ሆ < ኋ < ለ
  };
  for (const auto& c : cases) {
    const std::u16string before = Key(std::u16string(1, c.before), kSortSourceUnicode, false);
    const std::u16string letter = Key(std::u16string(1, c.letter), kSortSourceUnicode, false);
    const std::u16string after = Key(std::u16string(1, c.after), kSortSourceUnicode, false);
    EXPECT_LT(before, letter) << HexUnits(std::u16string(1, c.letter));
    EXPECT_LT(letter, after) << HexUnits(std::u16string(1, c.letter));
  }
}

TEST(SortKey, OnlyHomophonesShareAnAmharicKey) {
  // Letters with one key: each group is one sound written with different letters, or a
  // labialised syllable sorted with its plain twin.
  std::map<std::u16string, std::u16string> letters_by_key;
  for (int row = 1; row <= 284; ++row) {
    letters_by_key[SortTable(row)[1]] += SortTable(row)[3];
  }
  EXPECT_EQ(letters_by_key[u"d3"], u"\u1228");
  EXPECT_EQ(letters_by_key[u"m7"], u"\u12B8");
  EXPECT_EQ(letters_by_key[u"a7"], u"\u1208");
  EXPECT_EQ(letters_by_key[u"a1"], u"\u1200\u1203\u1210\u1213\u1280\u1283");
  EXPECT_EQ(letters_by_key[u"c5"], u"\u1220\u1230");
  // The Tigrigna key of U+12A5 lies between its neighbours and is its own.
  EXPECT_LT(SortTable(126)[4], SortTable(127)[4]);
  EXPECT_LT(SortTable(127)[4], SortTable(128)[4]);
  int owners = 0;
  for (int row = 1; row <= kSortTableRows; ++row) owners += SortTable(row)[4] == u"gw";
  EXPECT_EQ(owners, 1);
}

TEST(SortKey, WordsSortInAmharicOrder) {
  // ሐሳብ, ሀገር, ሆድ, ለማ, መስከረም, ሰላም, ረጅም, ኮከብ, ኸረ: in Amharic order (ሀ and ሐ alike).
  const std::vector<std::u16string> ordered = {
      u"\u1210\u1233\u1265", u"\u1200\u1308\u122D", u"\u1206\u12F5",
      u"\u1208\u121B",       u"\u1218\u1235\u12A8\u1228\u121D", u"\u1230\u120B\u121D",
      u"\u1228\u1305\u121D", u"\u12AE\u12A8\u1265", u"\u12B8\u1228",
  };
  CZanvikSort sorter;
  std::vector<std::pair<std::u16string, std::u16string>> keyed;
  for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
    keyed.emplace_back(sorter.GetSortValue(*it, kSortSourceUnicode, false), *it);
  }
  std::stable_sort(keyed.begin(), keyed.end());
  for (std::size_t k = 0; k < ordered.size(); ++k) {
    EXPECT_EQ(HexUnits(keyed[k].second), HexUnits(ordered[k])) << k;
  }
}

}  // namespace
}  // namespace zk
