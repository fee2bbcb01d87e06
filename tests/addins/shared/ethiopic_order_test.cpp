// The Ethiopic order against a plain reading of it: keys compared character by character, the
// texts without Ethiopic letters after, equal ones in the order they had.  Keys from the real
// key builder (with its homophones and shared beginnings) and made-up ones (NUL, characters
// above 0x7F and 0xFF, keys that begin others).
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "addins/shared/ethiopic_order.h"
#include "convsort/convsort.h"

namespace zk::addins_shared {
namespace {

int LetterByLetter(const std::u16string& a, const std::u16string& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::vector<std::size_t> ReferenceOrder(const std::vector<std::u16string>& texts,
                                        const std::vector<std::u16string>& keys, bool descending) {
  auto compare = [&](std::size_t a, std::size_t b) {
    const bool ea = HasEthiopicLetter(keys[a]), eb = HasEthiopicLetter(keys[b]);
    if (ea != eb) return ea ? -1 : 1;
    return ea ? LetterByLetter(keys[a], keys[b]) : LetterByLetter(texts[a], texts[b]);
  };
  std::vector<std::size_t> order(texts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int c = compare(a, b);
    return descending ? c > 0 : c < 0;
  });
  return order;
}

// The keys, separate and in one block, give the reference order and ranks.  `block` holds the
// same keys (built by the key builder straight into it), or is empty to be made from them.
void ExpectReferenceOrder(const std::vector<std::u16string>& texts, const std::vector<std::u16string>& keys,
                          SortKeyBlock block = {}) {
  if (block.size() == 0) {
    for (const auto& key : keys) {
      block.chars += key;
      block.EndKey();
    }
  }
  ASSERT_EQ(block.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(block[i], keys[i]) << i;
  for (const bool descending : {false, true}) {
    const auto reference = ReferenceOrder(texts, keys, descending);
    ASSERT_EQ(EthiopicOrder(texts, keys, descending), reference) << "descending " << descending;
    ASSERT_EQ(EthiopicOrder(texts, block, descending), reference) << "block, descending " << descending;
    if (descending) continue;
    // Ranks: the reference order's equal neighbours share one, the rest climb by one.
    for (const auto& ranks : {EthiopicRanks(texts, keys), EthiopicRanks(texts, block)}) {
      ASSERT_EQ(ranks.size(), texts.size());
      for (std::size_t i = 1; i < reference.size(); ++i) {
        const std::size_t a = reference[i - 1], b = reference[i];
        const bool same = HasEthiopicLetter(keys[a]) == HasEthiopicLetter(keys[b]) &&
                          (HasEthiopicLetter(keys[a]) ? keys[a] == keys[b] : texts[a] == texts[b]);
        ASSERT_EQ(ranks[b], ranks[a] + (same ? 0u : 1u)) << i;
      }
    }
  }
}

TEST(EthiopicOrderKeys, RealKeysOrderAsLetterByLetter) {
  std::mt19937 random(18);
  std::vector<char16_t> letters;
  for (char16_t c = 0x1200; c <= 0x1357; ++c) letters.push_back(c);
  for (const bool tigrigna : {false, true}) {
    convsort::CZanvikSort sorter, block_sorter;
    std::vector<std::u16string> texts, keys;
    SortKeyBlock block;
    // Enough words that the numbers the keys begin with are sorted a byte at a time.
    for (int i = 0; i < 20000; ++i) {
      std::u16string word;
      // Short words from a few letters, so that many share beginnings and some are equal.
      for (std::size_t k = 1 + random() % 4; k > 0; --k) word.push_back(letters[random() % (i % 3 ? 24 : letters.size())]);
      if (i % 50 == 0) word = u"abc" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
      if (i % 97 == 0) word.clear();
      texts.push_back(word);
      keys.push_back(sorter.GetSortValue(word, convsort::kSortSourceUnicode, tigrigna));
      block_sorter.AppendSortValue(word, convsort::kSortSourceUnicode, tigrigna, block.chars);
      block.EndKey();
    }
    SCOPED_TRACE(tigrigna ? "Tigrigna" : "Amharic");
    ExpectReferenceOrder(texts, keys, block);
  }
}

TEST(EthiopicOrderKeys, MadeUpKeysOrderAsLetterByLetter) {
  std::mt19937 random(22);
  const std::u16string pool = std::u16string(u"abz0129 ~", 9) + u'\0' + u'\x7F' + u'\x80' + u'\xFF' + u'\x100' +
                              u'\x1230' + u'\xFFFF';
  for (int round = 0; round < 20; ++round) {
    std::vector<std::u16string> texts, keys;
    for (int i = 0; i < 500; ++i) {
      std::u16string key;
      for (std::size_t k = random() % 14; k > 0; --k) key.push_back(pool[random() % (round % 2 ? 9 : pool.size())]);
      // Keys that begin one another, and keys equal for their first eight characters.
      if (i % 7 == 0 && !keys.empty()) key = keys[random() % keys.size()] + key.substr(0, 1);
      if (i % 11 == 0) key = u"abcdefgh" + key;
      keys.push_back(key);
      texts.push_back(key.substr(0, key.size() / 2));
    }
    ExpectReferenceOrder(texts, keys);
  }
}

// A block whose ends do not fit its characters reads those keys as empty, and sorts.
TEST(EthiopicOrderKeys, EndsOutsideTheBlockReadAsEmptyKeys) {
  SortKeyBlock block{u"a10b20", {3, 2, 99}};
  EXPECT_EQ(block[0], u"a10");
  EXPECT_EQ(block[1], u"");
  EXPECT_EQ(block[2], u"");
  EXPECT_EQ(block[3], u"");
  const std::vector<std::u16string> texts = {u"x", u"z", u"y"};
  EXPECT_EQ(EthiopicOrder(texts, block, false), (std::vector<std::size_t>{0, 2, 1}));
  EXPECT_EQ(EthiopicOrder(texts, block, true), (std::vector<std::size_t>{1, 2, 0}));
}

// Compact keys, built by the key builder, give the order and ranks of its whole keys: short words
// that the packed numbers hold whole, and long texts (with spaces, digits and punctuation) whose
// keys go on beyond them, many sharing their first letters.
TEST(EthiopicOrderCompactKeys, OrderAsTheWholeKeysDo) {
  std::mt19937 random(2026);
  std::vector<char16_t> letters;
  for (char16_t c = 0x1200; c <= 0x1357; ++c) letters.push_back(c);
  const std::u16string others = u" 12.,\u1362\u1369x/";
  for (const bool tigrigna : {false, true}) {
    for (const int32_t source : {convsort::kSortSourceUnicode, convsort::kSortSourceZK2000}) {
      convsort::CZanvikSort sorter, compactSorter;
      const auto digits = compactSorter.CompactSortDigits(source, tigrigna);
      CompactSortKeys compact(digits.count, digits.first_letter, digits.last_letter);
      std::vector<std::u16string> texts, keys;
      for (int i = 0; i < 30000; ++i) {
        std::u16string text = i % 5 == 0 ? u"\u1230\u120B\u121D\u1230\u120B\u121D\u1230" : u"";
        const std::size_t length = i % 3 == 0 ? 1 + random() % 30 : 1 + random() % 5;
        for (std::size_t k = length; k > 0; --k) {
          text.push_back(random() % 6 == 0 ? others[random() % others.size()]
                                           : letters[random() % (i % 4 ? 12 : letters.size())]);
        }
        if (source == convsort::kSortSourceZK2000) text = convsort::ConvTable(1 + random() % 280)[convsort::eZK2000] + text;
        if (i % 89 == 0) text = u"abc";
        if (i % 97 == 0) text.clear();
        texts.push_back(text);
        keys.push_back(sorter.GetSortValue(text, source, tigrigna));
        std::u16string key;
        compactSorter.AppendCompactSortValue(text, source, tigrigna, key);
        ASSERT_EQ(compact.HasLetter(key), HasEthiopicLetter(keys.back())) << i;
        compact.Add(key);
      }
      SCOPED_TRACE(std::string(tigrigna ? "Tigrigna" : "Amharic") + ", source " + std::to_string(source));
      ASSERT_EQ(compact.size(), texts.size());
      const auto ranks = EthiopicRanks(texts, keys);
      for (const bool descending : {false, true}) {
        const auto reference = ReferenceOrder(texts, keys, descending);
        CompactSortKeys copy = compact;
        const auto order = EthiopicOrder(texts, std::move(copy), descending);
        ASSERT_TRUE(std::equal(order.begin(), order.end(), reference.begin(), reference.end())) << descending;
      }
      EXPECT_EQ(EthiopicRanks(texts, std::move(compact)), ranks);
    }
  }
}

// Made-up digits: a character outside the digits ends a key, a key has a letter when it holds a
// letter's digit, and keys that the packed number cannot hold whole are told apart by their rests.
TEST(EthiopicOrderCompactKeys, MadeUpDigits) {
  // Digits 1-5 (three bits: 21 in a number), 3 and 4 letters.
  const std::vector<std::u16string> keys = {
      u"\3\1",
      u"\1\2",                             // no letter
      u"\3\1\6\2",                       // the same as the first: 6 is no digit
      u"\3\1\0\3",                       // and 0 neither
      u"\4",
      std::u16string(21, u'\3') + u"\2",   // goes on beyond the number
      std::u16string(21, u'\3') + u"\1",
      std::u16string(21, u'\3'),
      u"",
      u"\3\5",
  };
  const std::vector<std::u16string> texts = {u"a", u"c", u"b", u"e", u"f", u"g", u"h", u"i", u"j", u"d"};
  CompactSortKeys compact(5, 3, 4, keys.size());
  for (const auto& key : keys) compact.Add(key);
  EXPECT_TRUE(compact.HasLetter(u"\1\4"));
  EXPECT_FALSE(compact.HasLetter(u"\1\6\4"));
  EXPECT_FALSE(compact.HasLetter(u"\5\2"));
  using Order = std::vector<std::uint32_t>;
  CompactSortKeys copy = compact;
  EXPECT_EQ(EthiopicOrder(texts, std::move(copy), false), (Order{0, 2, 3, 7, 6, 5, 9, 4, 1, 8}));
  copy = compact;
  EXPECT_EQ(EthiopicOrder(texts, std::move(copy), true), (Order{8, 1, 4, 9, 5, 6, 7, 0, 2, 3}));
  EXPECT_EQ(EthiopicRanks(texts, std::move(compact)), (Order{0, 6, 0, 0, 5, 3, 2, 1, 7, 4}));
  // Used up, the keys start again from none.
  EXPECT_EQ(compact.size(), 0u);
  compact.Add(std::u16string(22, u'\3'));
  compact.Add(std::u16string(21, u'\3'));
  EXPECT_EQ(EthiopicOrder({u"x", u"y"}, std::move(compact), false), (Order{1, 0}));
}

// Keys beyond the texts are left out, and texts beyond the keys too.
TEST(EthiopicOrderCompactKeys, CountsOfTextsAndKeysDiffer) {
  CompactSortKeys compact(5, 3, 4);
  for (const char16_t* key : {u"\4", u"\3", u"\1", u"\3\3"}) compact.Add(key);
  CompactSortKeys copy = compact;
  EXPECT_EQ(EthiopicOrder({u"x", u"y"}, std::move(copy), false), (std::vector<std::uint32_t>{1, 0}));
  EXPECT_EQ(EthiopicRanks({u"x", u"y", u"z", u"w", u"v", u"u"}, std::move(compact)),
            (std::vector<std::uint32_t>{2, 0, 3, 1}));
}

}  // namespace
}  // namespace zk::addins_shared
