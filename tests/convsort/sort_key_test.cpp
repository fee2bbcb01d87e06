// Sort keys for Unicode and eZK2000 text in Amharic and Tigrigna order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "convsort_test_util.h"

namespace zk::convsort {
namespace {

using testing::Bytes;

std::u16string Key(std::u16string_view text, int32_t source, bool tigrigna) {
  CZanvikSort sorter;
  return sorter.GetSortValue(text, source, tigrigna);
}

// A letter's key is filled to three characters with '0' ("a1" becomes "a10"); spaces, digits and
// punctuation keep their one-character keys.
TEST(SortKey, KeysOfBothSourcesInBothLanguages) {
  const struct {
    std::u16string text;
    int32_t source;
    const char16_t* amharic;
    const char16_t* tigrigna;
  } cases[] = {
      {u"\u1200\u1201", kSortSourceUnicode, u"a10a20", u"aa0ab0"},
      {u"\u1203", kSortSourceUnicode, u"a10", u"ad0"},  // homophone of ሀ in Amharic only
      {u"\u1230\u120B\u121D", kSortSourceUnicode, u"c50b10c20", u"cu0am0cq0"},
      {Bytes("73 A7 4D"), kSortSourceZK2000, u"c50b10c20", u"cu0am0cq0"},
      {Bytes("68 F9"), kSortSourceZK2000, u"a20", u"ab0"},
      {Bytes("68"), kSortSourceZK2000, u"a10", u"aa0"},
      {Bytes("F9"), kSortSourceZK2000, u"", u""},  // a lone mark adds nothing
      {u"  \u1200 \u1200  ", kSortSourceUnicode, u"a10 a10", u"aa0 aa0"},
      {u"\u1200a,\u1369 12", kSortSourceUnicode, u"a10 12", u"aa0 12"},
      {u"[]", kSortSourceZK2000, u"[]", u"ni0nj0"},
      {u"[]", kSortSourceUnicode, u"", u""},
      {u"\u1338\u1340", kSortSourceUnicode, u"w10w10", u"lp0ma0"},  // the rows of the letters
      {u"/", kSortSourceUnicode, u"/", u"/"},
      {Bytes("94"), kSortSourceZK2000, u"z60", u"nk0"},
      {u"\u12A5", kSortSourceUnicode, u"l70", u"gw0"},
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
  EXPECT_EQ(Key(Bytes("68 D6 6C"), kSortSourceZK2000, false), u"a10a70");
}

TEST(SortKey, FirstCallFixesSourceAndLanguage) {
  CZanvikSort sorter;
  EXPECT_EQ(sorter.GetSortValue(u"\u1203", kSortSourceUnicode, false), u"a10");
  EXPECT_EQ(sorter.GetSortValue(u"\u1203", kSortSourceUnicode, true), u"a10");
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

TEST(SortKey, ALetterWithALongerKeyDoesNotJumpAheadOfItsWord) {
  // Amharic: ሆድ before ኋላ (ሆ before ኋ), ሶስት before ሷ, ኮከብ before ኳስ, whatever follows.
  const struct {
    std::u16string first, second;
  } cases[] = {
      {u"\u1206\u12F5", u"\u128B\u120B"},
      {u"\u1236\u1235\u1275", u"\u1237"},
      {u"\u12AE\u12A8\u1265", u"\u12B3\u1235"},
      {u"\u1206", u"\u1206\u1200"},
  };
  for (const auto& c : cases) {
    EXPECT_LT(Key(c.first, kSortSourceUnicode, false), Key(c.second, kSortSourceUnicode, false))
        << HexUnits(c.first) << " " << HexUnits(c.second);
  }
}

// The reference order: a text is the sequence of its glyphs' keys as the sort table gives them
// (the first row of a glyph decides; spaces are their own key; a glyph without a row is left
// out), and two texts compare key by key, a text that is the start of the other first.
class LetterByLetter {
 public:
  LetterByLetter(int source, int key_column) {
    for (int row = 1; row <= kSortTableRows; ++row) {
      const SortRow& cells = SortTable(row);
      if (cells[static_cast<std::size_t>(source)] == u"..") continue;
      keys_.try_emplace(cells[static_cast<std::size_t>(source)],
                        cells[static_cast<std::size_t>(key_column)]);
    }
    keys_.try_emplace(u" ", u" ");
  }
  const std::map<std::u16string, std::u16string>& keys() const { return keys_; }

  // The glyphs of a text, the leading and trailing ones that are spaces dropped.
  int Compare(std::vector<std::u16string> a, std::vector<std::u16string> b) const {
    const std::vector<std::u16string> ka = Keys(a), kb = Keys(b);
    for (std::size_t k = 0; k < ka.size() && k < kb.size(); ++k) {
      if (ka[k] != kb[k]) return ka[k] < kb[k] ? -1 : 1;
    }
    return ka.size() == kb.size() ? 0 : ka.size() < kb.size() ? -1 : 1;
  }

 private:
  std::vector<std::u16string> Keys(std::vector<std::u16string>& glyphs) const {
    while (!glyphs.empty() && glyphs.back() == u" ") glyphs.pop_back();
    std::size_t first = 0;
    while (first < glyphs.size() && glyphs[first] == u" ") ++first;
    std::vector<std::u16string> keys;
    for (std::size_t k = first; k < glyphs.size(); ++k) {
      const auto it = keys_.find(glyphs[k]);
      if (it != keys_.end()) keys.push_back(it->second);
    }
    return keys;
  }

  std::map<std::u16string, std::u16string> keys_;
};

int Sign(int v) { return (v > 0) - (v < 0); }

// Random words of sort-table glyphs (with spaces, digits and a Latin letter that has no key),
// in pairs that often share their beginning: the order of their keys is the order of their
// letters, in both languages and both sources.
TEST(SortKey, KeysOrderTextsAsTheirLettersDo) {
  for (const int source : {kSortSourceUnicode, kSortSourceZK2000}) {
    for (const bool tigrigna : {false, true}) {
      SCOPED_TRACE("source " + std::to_string(source) + " tigrigna " + std::to_string(tigrigna));
      const LetterByLetter reference(source, tigrigna ? 4 : 1);
      // Glyphs that a text made of them is cut into again: one character, or a base and a mark.
      std::vector<std::u16string> alphabet = {u"x"};
      for (const auto& [glyph, key] : reference.keys()) {
        const auto mark = [source](char16_t ch) {
          return source == kSortSourceZK2000 && IsSecondGlyph(ch, eZK2000);
        };
        if ((glyph.size() == 1 && !mark(glyph[0])) ||
            (glyph.size() == 2 && !mark(glyph[0]) && mark(glyph[1]))) {
          alphabet.push_back(glyph);
        }
      }
      ASSERT_GT(alphabet.size(), 250u);
      std::mt19937 random(20261214u + static_cast<unsigned>(source) * 2u + tigrigna);
      auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
      };
      // Few letters, so that words share beginnings and homophones meet.
      auto word = [&](std::size_t length) {
        std::vector<std::u16string> glyphs;
        for (std::size_t k = 0; k < length; ++k) {
          glyphs.push_back(pick(8) == 0 ? std::u16string(u" ") : alphabet[pick(alphabet.size())]);
        }
        return glyphs;
      };
      auto text = [](const std::vector<std::u16string>& glyphs) {
        std::u16string t;
        for (const auto& g : glyphs) t += g;
        return t;
      };
      CZanvikSort sorter;
      for (int n = 0; n < 20000; ++n) {
        std::vector<std::u16string> a = word(1 + pick(6));
        std::vector<std::u16string> b = a;
        b.resize(pick(a.size() + 1));
        for (const auto& g : word(pick(4))) b.push_back(g);
        if (pick(2) == 0) std::swap(a, b);
        const std::u16string ta = text(a), tb = text(b);
        const int want = reference.Compare(a, b);
        const int got = Sign(sorter.GetSortValue(ta, source, tigrigna)
                                 .compare(sorter.GetSortValue(tb, source, tigrigna)));
        ASSERT_EQ(got, want) << HexUnits(ta) << " against " << HexUnits(tb);
      }
    }
  }
}

// Compact keys: one digit for a letter, one for each other character of the key; texts compare
// by them as by their keys, are equal by them when their keys are, and have a letter's digit when
// their keys have a letter.  Texts with line ends and tabs, and long ones, in both languages and
// both sources.
TEST(SortKey, CompactKeysCompareAsTheKeys) {
  const auto has_letter = [](const std::u16string& key) {
    return std::any_of(key.begin(), key.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; });
  };
  for (const int source : {kSortSourceUnicode, kSortSourceZK2000}) {
    for (const bool tigrigna : {false, true}) {
      SCOPED_TRACE("source " + std::to_string(source) + " tigrigna " + std::to_string(tigrigna));
      std::vector<std::u16string> alphabet = {u" ", u"\r\n", u"\r", u"\n", u"\t", u"x", u"1", u"/", u"?"};
      for (int row = 1; row <= kSortTableRows; ++row) {
        const std::u16string& glyph = SortTable(row)[static_cast<std::size_t>(source)];
        if (glyph != u"..") alphabet.push_back(glyph);
      }
      std::mt19937 random(7u + static_cast<unsigned>(source) * 2u + tigrigna);
      const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
      const auto text = [&](std::size_t length) {
        std::u16string t;
        for (std::size_t k = 0; k < length; ++k) t += alphabet[pick(k % 3 == 0 ? 12 : alphabet.size())];
        return t;
      };
      CZanvikSort sorter, compact_sorter;
      const CZanvikSort::CompactDigits digits = compact_sorter.CompactSortDigits(source, tigrigna);
      ASSERT_LE(digits.first_letter, digits.last_letter);
      ASSERT_LE(digits.last_letter, digits.count);
      const auto compact = [&](const std::u16string& t) {
        std::u16string key;
        compact_sorter.AppendCompactSortValue(t, source, tigrigna, key);
        return key;
      };
      for (int n = 0; n < 20000; ++n) {
        const std::u16string a = text(1 + pick(n % 2 ? 6 : 40));
        std::u16string b = a.substr(0, pick(a.size() + 1)) + text(pick(4));
        if (pick(2) == 0) b = text(1 + pick(6));
        const std::u16string ka = sorter.GetSortValue(a, source, tigrigna);
        const std::u16string kb = sorter.GetSortValue(b, source, tigrigna);
        const std::u16string ca = compact(a), cb = compact(b);
        ASSERT_EQ(Sign(ca.compare(cb)), Sign(ka.compare(kb))) << HexUnits(a) << " against " << HexUnits(b);
        const bool letter = std::any_of(ca.begin(), ca.end(), [&](char16_t d) {
          return d >= digits.first_letter && d <= digits.last_letter;
        });
        ASSERT_EQ(letter, has_letter(ka)) << HexUnits(a);
        ASSERT_TRUE(std::all_of(ca.begin(), ca.end(), [&](char16_t d) { return d >= 1 && d <= digits.count; }));
      }
    }
  }
  // One digit for each letter and for each other character of the key.
  CZanvikSort sorter;
  std::u16string key;
  sorter.AppendCompactSortValue(u"\u1230\u120B\u121D 12 \u1230", kSortSourceUnicode, false, key);
  ASSERT_EQ(key.size(), 8u);  // "c50b10c20 12 c50"
  EXPECT_EQ(key[0], key[7]);
  EXPECT_EQ(key[3], key[6]);
}

TEST(SortKey, SecondGlyphsAreTheZK2000MarksOnly) {
  const std::set<int> marks = {38, 42, 69, 147, 164, 183, 189, 214, 220, 249, 254};
  for (int byte = 0; byte < 256; ++byte) {
    const std::u16string glyph(1, Cp1252ToUnicode(static_cast<uint8_t>(byte)));
    EXPECT_EQ(CZanvikSort::IsSortSecondGlyph(glyph, kSortSourceZK2000), marks.count(byte) == 1) << byte;
    EXPECT_FALSE(CZanvikSort::IsSortSecondGlyph(glyph, kSortSourceUnicode)) << byte;
  }
  // Read by the character, not by the byte: U+00F9 is the mark 249, U+0093 is no byte of the
  // encoding.
  EXPECT_TRUE(CZanvikSort::IsSortSecondGlyph(u"\u00F9", kSortSourceZK2000));
  EXPECT_TRUE(CZanvikSort::IsSortSecondGlyph(u"\u201C", kSortSourceZK2000));  // 147
  EXPECT_FALSE(CZanvikSort::IsSortSecondGlyph(u"\u0093", kSortSourceZK2000));
  for (const std::u16string_view text : {std::u16string_view(), std::u16string_view(u"\u00F9\u00F9"),
                                         std::u16string_view(u"h\u00F9")}) {
    EXPECT_FALSE(CZanvikSort::IsSortSecondGlyph(text, kSortSourceZK2000)) << text.size();
  }
  for (const int32_t column : {0, 1, 4, -1, 99}) {
    EXPECT_FALSE(CZanvikSort::IsSortSecondGlyph(u"\u00F9", column)) << column;
  }
}

}  // namespace
}  // namespace zk::convsort
