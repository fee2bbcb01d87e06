// The matcher's step table against its key-by-key reading: the same text out for every pair of
// encodings and for the sort keys' dictionaries, on texts made of the table's own cells and on
// random characters around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "convsort/convsort.h"
#include "convsort/glyph_matcher.h"

namespace zk::convsort {
namespace {

// Texts for a dictionary whose keys come from these cells: every cell in table order, the cells
// shuffled, and random runs of the cells' characters, the identity keys' characters and others
// (NUL, Latin, surrogates, the last code unit).
std::vector<std::u16string> Texts(const std::vector<std::u16string>& cells, std::mt19937& random) {
  std::vector<std::u16string> texts;
  std::u16string all;
  for (const auto& c : cells) all += c;
  texts.push_back(all);
  std::vector<std::u16string> shuffled = cells;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  all.clear();
  for (const auto& c : shuffled) all += c + (random() % 4 == 0 ? u" " : u"");
  texts.push_back(all);
  std::set<char16_t> chars = {u' ', u'\r', u'\n', u'\t', u'\0', u'a', u'.', 0xD800, 0xDFFF, 0xFFFF, 0x00FF, 0x0100};
  for (const auto& c : cells) chars.insert(c.begin(), c.end());
  const std::vector<char16_t> pool(chars.begin(), chars.end());
  for (int t = 0; t < 200; ++t) {
    std::u16string text;
    const std::size_t length = random() % 64;
    for (std::size_t k = 0; k < length; ++k) {
      if (random() % 3 == 0 && !cells.empty()) {
        text += cells[random() % cells.size()];
      } else {
        text.push_back(pool[random() % pool.size()]);
      }
    }
    texts.push_back(text);
  }
  // Longer than one step of the output's growth, so that a pair may cross it.
  std::u16string long_text;
  while (long_text.size() < 20000) long_text += cells.empty() ? u"x" : cells[random() % cells.size()];
  texts.push_back(long_text);
  return texts;
}

// The readings that the comparisons below went through, so that each is seen to be compared.
std::set<GlyphMatcher::Reading>& ReadingsCompared() {
  static std::set<GlyphMatcher::Reading> readings;
  return readings;
}

void ExpectSameReading(const GlyphDictionary& dictionary, const std::vector<std::u16string>& cells,
                       std::mt19937& random) {
  GlyphMatcher matcher;
  matcher.Build(dictionary);
  for (const bool keep : {true, false}) ReadingsCompared().insert(matcher.ReadingOf(keep));
  // Two columns have cells of three glyphs; the others are read by steps.
  const bool short_keys = std::all_of(cells.begin(), cells.end(), [](const auto& c) { return c.size() <= 2; });
  EXPECT_EQ(matcher.UsesStepTable(), short_keys);
  for (const std::u16string& text : Texts(cells, random)) {
    for (const bool keep : {true, false}) {
      std::u16string stepped = u"prefix", by_key = u"prefix";
      matcher.Translate(text, keep, stepped);
      matcher.TranslateKeyByKey(text, keep, by_key);
      ASSERT_EQ(stepped, by_key) << "keep " << keep << ", text of " << text.size();
    }
  }
}

TEST(GlyphMatcherSteps, EveryPairOfEncodingsReadsAsKeyByKey) {
  std::mt19937 random(22);
  for (int from = 0; from < kConvColumns; ++from) {
    std::vector<std::u16string> cells;
    for (int row = 1; row <= kConvTableRows; ++row) {
      const std::u16string& cell = ConvTable(row)[static_cast<std::size_t>(from)];
      if (cell != u"..") cells.push_back(cell);
    }
    for (int to = 0; to < kConvColumns; ++to) {
      SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
      clsConvert converter;
      ExpectSameReading(converter.FillDic(static_cast<eConvertType>(from), static_cast<eConvertType>(to)), cells,
                        random);
    }
  }
}

TEST(GlyphMatcherSteps, SortKeyColumnsReadAsKeyByKey) {
  std::mt19937 random(2009);
  for (const int source : {kSortSourceZK2000, kSortSourceUnicode}) {
    for (const int key : {1, 4}) {
      GlyphDictionary dictionary;
      std::vector<std::u16string> cells;
      for (int row = 1; row <= kSortTableRows; ++row) {
        const SortRow& r = SortTable(row);
        AddTableRow(dictionary, r[static_cast<std::size_t>(source)], r[static_cast<std::size_t>(key)]);
        if (r[static_cast<std::size_t>(source)] != u"..") cells.push_back(r[static_cast<std::size_t>(source)]);
      }
      AddIdentityPairs(dictionary);
      SCOPED_TRACE(std::to_string(source) + " by " + std::to_string(key));
      ExpectSameReading(dictionary, cells, random);
    }
  }
}

// The conversions from Unicode (where only CR LF is a pair, and reads as CR then LF) go a
// character at a time, and between them the tables take every reading.
TEST(GlyphMatcherSteps, EncodingsTakeEveryReading) {
  ReadingsCompared().clear();
  for (int to = 0; to < kConvColumns; ++to) {
    clsConvert converter;
    GlyphMatcher matcher;
    matcher.Build(converter.FillDic(eZKUnicode, static_cast<eConvertType>(to)));
    EXPECT_EQ(matcher.ReadingOf(true), GlyphMatcher::Reading::kByCharacter) << to;
  }
  std::mt19937 random(7);
  for (int from = 0; from < kConvColumns; ++from) {
    std::vector<std::u16string> cells;
    for (int row = 1; row <= kConvTableRows; ++row) {
      const std::u16string& cell = ConvTable(row)[static_cast<std::size_t>(from)];
      if (cell != u"..") cells.push_back(cell);
    }
    clsConvert converter;
    ExpectSameReading(converter.FillDic(static_cast<eConvertType>(from), eZKUnicode), cells, random);
  }
  EXPECT_EQ(ReadingsCompared().size(), 4u);
}

// Whether a pair reads as its two characters decides a character-at-a-time reading; a kept or a
// dropped unmatched character is part of what the characters give.
TEST(GlyphMatcherSteps, PairsThatReadAsTheirCharacters) {
  using R = GlyphMatcher::Reading;
  struct Case {
    GlyphDictionary dictionary;
    R keep, drop;
    std::u16string text, kept, dropped;
  };
  const Case cases[] = {
      {{{u"a", u"x"}, {u"b", u"y"}, {u"ab", u"xy"}}, R::kByCharacter, R::kByCharacter, u"abcba", u"xycyx", u"xyyx"},
      {{{u"a", u"x"}, {u"ab", u"xb"}}, R::kByCharacter, R::kByFewPairs, u"abbca", u"xbbcx", u"xbx"},
      {{{u"b", u"y"}, {u"ab", u"z"}}, R::kByFewPairs, R::kByFewPairs, u"aabbab", u"azyz", u"zyz"},
      {{{u"a", u"x"}, {u"ab", u"yz"}}, R::kByFewPairs, R::kByFewPairs, u"ab a", u"yz x", u"yzx"},
  };
  for (const Case& c : cases) {
    GlyphMatcher matcher;
    matcher.Build(c.dictionary);
    EXPECT_EQ(matcher.ReadingOf(true), c.keep);
    EXPECT_EQ(matcher.ReadingOf(false), c.drop);
    for (const bool keep : {true, false}) {
      std::u16string out, by_key;
      matcher.Translate(c.text, keep, out);
      matcher.TranslateKeyByKey(c.text, keep, by_key);
      EXPECT_EQ(out, keep ? c.kept : c.dropped);
      EXPECT_EQ(out, by_key);
    }
  }
}

// A key of three characters or a long item leaves the step table aside; the text is the same.
TEST(GlyphMatcherSteps, LongKeysAndItemsAreReadKeyByKey) {
  for (const GlyphDictionary& dictionary :
       {GlyphDictionary{{u"abc", u"X"}, {u"ab", u"Y"}, {u"a", u"Z"}},
        GlyphDictionary{{u"a", u"long item"}, {u"ab", u"P"}}}) {
    GlyphMatcher matcher;
    matcher.Build(dictionary);
    EXPECT_FALSE(matcher.UsesStepTable());
    std::u16string out;
    matcher.Translate(u"abcabaxb", true, out);
    std::u16string expected;
    matcher.TranslateKeyByKey(u"abcabaxb", true, expected);
    EXPECT_EQ(out, expected);
  }
}

}  // namespace
}  // namespace zk::convsort
