// The search index's lists of blocks, kept as differences of one to five bytes: after any mix
// of additions in order and out of order they list what a set of blocks by key lists, for
// blocks near and far apart (up to the largest number a block can have).
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "office/word_search_index.h"

namespace zk::office {
namespace {

TEST(BlockLists, ListWhatASetListsWhateverTheOrderOfAdditions) {
  std::mt19937 rng(2026);
  constexpr uint32_t kKeys = 16;
  // Blocks one, a hundred, ten thousand, a million apart, and the largest ones.
  const uint32_t spreads[] = {8, 300, 40000, 5000000, BlockLists::kNone};
  auto block = [&]() -> uint32_t {
    const uint32_t spread = spreads[rng() % std::size(spreads)];
    return spread == BlockLists::kNone ? BlockLists::kNone - 1 - rng() % 4 : rng() % spread;
  };
  BlockLists lists;
  lists.Reset(kKeys);
  std::map<uint32_t, std::set<uint32_t>> expected;
  for (int round = 0; round < 400; ++round) {
    if (rng() % 3) {
      // An addition as the index makes it: at the list's end, or kept for a merge.
      std::vector<std::pair<uint32_t, uint32_t>> later;
      for (int i = 0, count = static_cast<int>(rng() % 20); i < count; ++i) {
        const uint32_t k = rng() % kKeys, b = block();
        const bool atEnd = expected[k].empty() || *expected[k].rbegin() <= b;
        ASSERT_EQ(lists.Append(k, b), atEnd) << "round " << round;
        if (!atEnd) later.push_back({k, b});
        expected[k].insert(b);
      }
      // Repeats of blocks listed already change nothing.
      for (const auto& [k, blocks] : expected) {
        if (!blocks.empty() && rng() % 2) later.push_back({k, *blocks.begin()});
      }
      lists.Merge(later);
      EXPECT_TRUE(later.empty());
    }
    for (uint32_t k = 0; k < kKeys; ++k) {
      const std::set<uint32_t>& all = expected[k];
      ASSERT_EQ(lists.Blocks(k, 0, BlockLists::kNone), std::vector<uint32_t>(all.begin(), all.end())) << "round " << round;
      // A stretch of blocks, its ends included.
      uint32_t lo = block(), hi = block();
      if (lo > hi) std::swap(lo, hi);
      ASSERT_EQ(lists.Blocks(k, lo, hi), std::vector<uint32_t>(all.lower_bound(lo), all.upper_bound(hi)))
          << "round " << round << " from " << lo << " to " << hi;
    }
  }
}

}  // namespace
}  // namespace zk::office
