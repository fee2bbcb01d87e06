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

}  // namespace
}  // namespace zk::addins_shared
