#include "addins/shared/ethiopic_order.h"

#include <algorithm>
#include <numeric>

namespace zk::addins_shared {

bool HasEthiopicLetter(std::u16string_view key) {
  return std::any_of(key.begin(), key.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; });
}

namespace {

// The comparison of the order: texts with Ethiopic letters first, by their keys; the others by
// `compareOthers`, else by their characters.  Texts whose keys are equal (homophone spellings,
// say) compare equal.
class Comparison {
 public:
  Comparison(const std::vector<std::u16string>& texts, const std::vector<std::u16string>& keys,
             const CompareOthers& compareOthers)
      : texts_(texts), keys_(keys), compareOthers_(compareOthers), n_(std::min(texts.size(), keys.size())), ethiopic_(n_) {
    for (std::size_t i = 0; i < n_; ++i) ethiopic_[i] = HasEthiopicLetter(keys[i]);
  }
  std::size_t Size() const { return n_; }
  int operator()(std::size_t a, std::size_t b) const {
    if (ethiopic_[a] != ethiopic_[b]) return ethiopic_[a] ? -1 : 1;
    int c = 0;
    if (ethiopic_[a]) c = keys_[a].compare(keys_[b]);
    else if (compareOthers_) c = compareOthers_(a, b);
    else c = texts_[a].compare(texts_[b]);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  // The positions in their order; those that compare equal in the order they had.
  std::vector<std::size_t> Order(bool descending) const {
    std::vector<std::size_t> order(n_);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const int c = (*this)(a, b);
      return descending ? c > 0 : c < 0;
    });
    return order;
  }

 private:
  const std::vector<std::u16string>& texts_;
  const std::vector<std::u16string>& keys_;
  const CompareOthers& compareOthers_;
  std::size_t n_;
  std::vector<bool> ethiopic_;
};

}  // namespace

std::vector<std::size_t> EthiopicOrder(const std::vector<std::u16string>& texts,
                                       const std::vector<std::u16string>& keys, bool descending,
                                       const CompareOthers& compareOthers) {
  return Comparison(texts, keys, compareOthers).Order(descending);
}

std::vector<std::uint32_t> EthiopicRanks(const std::vector<std::u16string>& texts,
                                         const std::vector<std::u16string>& keys, const CompareOthers& compareOthers) {
  const Comparison compare(texts, keys, compareOthers);
  const std::vector<std::size_t> order = compare.Order(false);
  std::vector<std::uint32_t> ranks(compare.Size());
  std::uint32_t rank = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && compare(order[i - 1], order[i]) != 0) ++rank;
    ranks[order[i]] = rank;
  }
  return ranks;
}

}  // namespace zk::addins_shared
