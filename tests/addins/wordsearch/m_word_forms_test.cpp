// The spellings of a search phrase: tables of phrases, the order against the step-by-step
// construction that fills a dictionary, positions in sets too large to build, and the limit.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "addins/wordsearch/m_word_forms.h"
#include "base/text.h"

namespace zk::wordsearch {
namespace {

std::vector<std::string> Hex(const std::vector<std::u16string>& spellings) {
  std::vector<std::string> out;
  for (const auto& s : spellings) out.push_back(HexUnits(s));
  return out;
}

std::vector<std::u16string> All(std::u16string_view phrase, bool amharic) {
  const auto spellings = BuildWordForms(phrase, amharic, 1000000);
  EXPECT_TRUE(spellings.has_value());
  return spellings.value_or(std::vector<std::u16string>{});
}

// The set as the add-in's description builds it: an insertion-ordered dictionary, the phrase
// first, then for each letter of the phrase with alternatives and each alternative in the
// rules' order, every spelling present when the pass begins with that letter replaced, added
// when new.
std::vector<std::u16string> ReferenceSpellings(const std::u16string& phrase, bool amharic) {
  std::vector<std::u16string> set = {phrase};
  std::set<std::u16string> seen = {phrase};
  for (std::size_t i = 0; i < phrase.size(); ++i) {
    const int32_t code = static_cast<int16_t>(phrase[i]);
    if (!HasVariants(code, amharic)) continue;
    std::vector<char16_t> alternatives;
    const std::u16string list = LetterVariants(code, amharic);
    if (list.find(u'/') == std::u16string::npos) {
      alternatives.push_back(list.at(0));
      EXPECT_EQ(list.size(), 1u);
    } else {
      for (std::size_t k = 0; k < list.size(); k += 2) {
        alternatives.push_back(list[k]);
        if (k + 1 < list.size()) {
          EXPECT_EQ(list[k + 1], u'/');
        }
      }
    }
    for (char16_t alternative : alternatives) {
      const std::size_t present = set.size();
      for (std::size_t s = 0; s < present; ++s) {
        std::u16string spelling = set[s];
        spelling[i] = alternative;
        if (seen.insert(spelling).second) set.push_back(spelling);
      }
    }
  }
  return set;
}

TEST(WordForms, SpellingSetsOfPhrases) {
  const struct {
    std::u16string phrase;
    bool amharic;
    std::vector<std::u16string> spellings;
  } cases[] = {
      {u"ሰላም", true, {u"ሰላም", u"ሠላም"}},
      {u"ሰላም", false, {u"ሰላም", u"ሠላም"}},
      {u"\u1200\u1230", true,
       {u"\u1200\u1230", u"\u1203\u1230", u"\u1210\u1230", u"\u1213\u1230", u"\u1280\u1230",
        u"\u1283\u1230", u"\u1200\u1220", u"\u1203\u1220", u"\u1210\u1220", u"\u1213\u1220",
        u"\u1280\u1220", u"\u1283\u1220"}},
      {u"\u1200\u1230", false, {u"\u1200\u1230", u"\u1280\u1230", u"\u1200\u1220", u"\u1280\u1220"}},
      {u"\u1211", true, {u"\u1211", u"\u1201", u"\u1281"}},
      {u"\u12A0\u1208", true,
       {u"\u12A0\u1208", u"\u12A3\u1208", u"\u12D0\u1208", u"\u12D3\u1208"}},
      // A letter of a class comes first, then the rest of the class in order.
      {u"\u12D3", true, {u"\u12D3", u"\u12A0", u"\u12A3", u"\u12D0"}},
      {u"\u1230\u1230", true, {u"\u1230\u1230", u"\u1220\u1230", u"\u1230\u1220", u"\u1220\u1220"}},
      {u"", true, {u""}},
      {u"hello \u1208\u121D", true, {u"hello \u1208\u121D"}},
      // ኧ stands for U+12D7, which holds no letter; labialised ኀ letters have no alternatives.
      {u"\u12A7", true, {u"\u12A7", u"\u12D7"}},
      {u"\u1288\u128D", true, {u"\u1288\u128D"}},
      {u"\u1288\u128D", false, {u"\u1288\u128D"}},
      // Under the Tigrigna rules the a letters and ሐ stand alone.
      {u"\u1210\u12A0\u12D0\u12A1", false, {u"\u1210\u12A0\u12D0\u12A1"}},
      {u"\u1338\u1347", false, {u"\u1338\u1347", u"\u1340\u1347", u"\u1338\u133F", u"\u1340\u133F"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(HexUnits(c.phrase) + (c.amharic ? " amharic" : " tigrigna"));
    EXPECT_EQ(Hex(All(c.phrase, c.amharic)), Hex(c.spellings));
  }
}

TEST(WordForms, SizesAreProductsOfTheLetterClasses) {
  const struct {
    std::u16string phrase;
    bool amharic;
    std::uint64_t count;
  } cases[] = {
      {u"\u12A0\u1200\u1230\u1338", true, 96},
      {u"\u12A0\u1200\u1230\u1338", false, 8},
      {std::u16string(10, u'\u1200'), true, 60466176},
      {std::u16string(10, u'\u1200'), false, 1024},
      {u"\u12A1\u1201\u1231", true, 2 * 3 * 2},
      {u"\u1288", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(HexUnits(c.phrase));
    EXPECT_EQ(WordForms(c.phrase, c.amharic).Count(), c.count);
  }
}

TEST(WordForms, LetterClasses) {
  const struct {
    char16_t letter;
    bool amharic;
    std::u16string variants;
  } cases[] = {
      {u'\u1200', true, u"ሀ/ሃ/ሐ/ሓ/ኀ/ኃ"},
      {u'\u1283', true, u"ሀ/ሃ/ሐ/ሓ/ኀ/ኃ"},
      {u'\u12A3', true, u"\u12A0/\u12A3/\u12D0/\u12D3"},
      {u'\u1201', true, u"\u1211/\u1281"},
      {u'\u1214', true, u"\u1204/\u1284"},
      {u'\u1287', true, u"\u1207/\u1217"},
      {u'\u12D5', true, u"\u12A5"},
      {u'\u1227', true, u"\u1237"},
      {u'\u133F', true, u"\u1347"},
      {u'\u1200', false, u"\u1280"},
      {u'\u1283', false, u"\u1203"},
      {u'\u1210', false, u""},
      {u'\u12A0', false, u""},
      {u'\u1340', false, u"\u1338"},
      {u'\u1288', true, u""},
      {u'\u1208', true, u""},
      {u'a', true, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(HexUnits(std::u16string(1, c.letter)));
    EXPECT_EQ(HexUnits(LetterVariants(c.letter, c.amharic)), HexUnits(c.variants));
    EXPECT_EQ(HasVariants(c.letter, c.amharic), !c.variants.empty());
  }
  // Codes outside the block, negative ones included (a code unit above 0x7FFF read as signed).
  for (int32_t code : {-1, -32768, 0x11FF, 0x1380, 0x7FFFFFFF}) {
    EXPECT_FALSE(HasVariants(code, true)) << code;
    EXPECT_EQ(LetterVariants(code, true), u"") << code;
  }
}

// Random short phrases of letters with and without alternatives: the spellings computed one by
// one are the dictionary's entries, in its order, under both rule sets.
TEST(WordForms, OnDemandOrderIsTheDictionaryOrder) {
  const std::u16string pool =
      u"\u1200\u1201\u1203\u1207\u1210\u1212\u1213\u1280\u1283\u1285\u1288\u12A0\u12A3\u12A4"
      u"\u12A7\u12D0\u12D3\u12D6\u1220\u1233\u1338\u1346\u1208\u121D a";
  std::mt19937 random(7);
  for (int n = 0; n < 400; ++n) {
    std::u16string phrase;
    const std::size_t length = random() % 6;
    for (std::size_t k = 0; k < length; ++k) phrase.push_back(pool[random() % pool.size()]);
    for (bool amharic : {true, false}) {
      SCOPED_TRACE(HexUnits(phrase) + (amharic ? " amharic" : " tigrigna"));
      const std::vector<std::u16string> reference = ReferenceSpellings(phrase, amharic);
      const WordForms forms(phrase, amharic);
      ASSERT_EQ(forms.Count(), reference.size());
      for (std::size_t k = 0; k < reference.size(); ++k) {
        ASSERT_EQ(HexUnits(forms.Spelling(k)), HexUnits(reference[k])) << k;
        ASSERT_EQ(forms.IndexOf(reference[k]), k);
      }
      EXPECT_THROW(forms.Spelling(reference.size()), std::out_of_range);
    }
  }
}

TEST(WordForms, PositionInALargeSetWithoutBuildingIt) {
  const WordForms forms(std::u16string(10, u'\u1200'), true);
  ASSERT_EQ(forms.Count(), 60466176u);
  // Position k is k written in base 6, its lowest digit the first letter: 6 = "01", 7 = "11".
  const std::u16string h = u"ሀሃሐሓኀኃ";
  auto spelling_of_digits = [&](std::uint64_t k) {
    std::u16string s;
    for (int i = 0; i < 10; ++i, k /= 6) s.push_back(h[k % 6]);
    return s;
  };
  for (std::uint64_t k : {0ull, 1ull, 5ull, 6ull, 7ull, 1234567ull, 60466175ull}) {
    EXPECT_EQ(HexUnits(forms.Spelling(k)), HexUnits(spelling_of_digits(k))) << k;
    EXPECT_EQ(forms.IndexOf(spelling_of_digits(k)), k);
  }
  EXPECT_EQ(forms.Spelling(60466175), std::u16string(10, u'\u1283'));
  EXPECT_THROW(forms.Spelling(60466176), std::out_of_range);
  // Texts that are no spelling of the phrase.
  EXPECT_EQ(forms.IndexOf(std::u16string(9, u'\u1200')), std::nullopt);
  EXPECT_EQ(forms.IndexOf(std::u16string(9, u'\u1200') + u"\u1201"), std::nullopt);
  const WordForms with_others(u"\u1200 \u1200", true);
  EXPECT_EQ(with_others.IndexOf(u"\u1203 \u1210"), 1u + 2u * 6u);
  EXPECT_EQ(with_others.IndexOf(u"\u1203-\u1210"), std::nullopt);
}

TEST(WordForms, SetsBeyondSixtyFourBits) {
  // 6^25 spellings do not fit in 64 bits: the count says so, the limit refuses them, and any
  // position that does fit is still computed.
  const WordForms forms(std::u16string(25, u'\u1200'), true);
  EXPECT_EQ(forms.Count(), std::nullopt);
  EXPECT_FALSE(forms.WithinLimit(std::numeric_limits<std::uint64_t>::max()));
  const std::uint64_t last = std::numeric_limits<std::uint64_t>::max();
  const std::u16string spelling = forms.Spelling(last);
  EXPECT_EQ(forms.IndexOf(spelling), last);
  EXPECT_EQ(forms.IndexOf(std::u16string(25, u'\u1283')), std::nullopt);  // beyond 64 bits
  // 6^24 fits (4.7e18); 6^24 * 4 does not.
  EXPECT_EQ(WordForms(std::u16string(24, u'\u1200'), true).Count(), 4738381338321616896ull);
  EXPECT_EQ(WordForms(std::u16string(24, u'\u1200') + u"\u12A0", true).Count(), std::nullopt);
}

TEST(WordForms, LimitOnTheSpellingsSearched) {
  EXPECT_TRUE(WordForms(std::u16string(5, u'\u1200'), true).WithinLimit());  // 7776
  EXPECT_FALSE(WordForms(std::u16string(6, u'\u1200'), true).WithinLimit());  // 46656
  EXPECT_FALSE(BuildWordForms(std::u16string(6, u'\u1200'), true).has_value());
  EXPECT_FALSE(BuildWordForms(std::u16string(10, u'\u1200'), true).has_value());
  // The limit is the caller's: exactly at it a search goes ahead, one past it does not.
  EXPECT_TRUE(WordForms(u"\u1200\u1230", true).WithinLimit(12));
  EXPECT_FALSE(WordForms(u"\u1200\u1230", true).WithinLimit(11));
  EXPECT_EQ(BuildWordForms(u"\u1200\u1230", true, 12)->size(), 12u);
  EXPECT_FALSE(BuildWordForms(u"\u1200\u1230", true, 11).has_value());
  EXPECT_TRUE(WordForms(u"", true).WithinLimit(1));
}

TEST(WordForms, ANewPhraseKeepsNothingOfTheOldOne) {
  WordForms forms(u"\u1200", true);
  EXPECT_EQ(forms.Count(), 6u);
  forms = WordForms(u"\u1230", false);
  EXPECT_EQ(forms.Phrase(), u"\u1230");
  EXPECT_EQ(forms.Count(), 2u);
  EXPECT_EQ(forms.Spelling(1), u"\u1220");
  EXPECT_EQ(WordForms().Count(), 1u);
  EXPECT_EQ(WordForms().Spelling(0), u"");
}

}  // namespace
}  // namespace zk::wordsearch
