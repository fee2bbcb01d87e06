#include "addins/shared/ethiopic_order.h"

#include <algorithm>
#include <numeric>

namespace zk::addins_shared {

bool HasEthiopicLetter(std::u16string_view key) {
  return std::any_of(key.begin(), key.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; });
}

std::vector<std::size_t> EthiopicOrder(const std::vector<std::u16string>& texts,
                                       const std::vector<std::u16string>& keys, bool descending,
                                       const CompareOthers& compareOthers) {
  const std::size_t n = std::min(texts.size(), keys.size());
  std::vector<bool> ethiopic(n);
  for (std::size_t i = 0; i < n; ++i) ethiopic[i] = HasEthiopicLetter(keys[i]);
  auto compare = [&](std::size_t a, std::size_t b) {
    if (ethiopic[a] != ethiopic[b]) return ethiopic[a] ? -1 : 1;
    if (ethiopic[a]) {
      if (const int c = keys[a].compare(keys[b]); c != 0) return c < 0 ? -1 : 1;
    } else if (compareOthers) {
      if (const int c = compareOthers(a, b); c != 0) return c < 0 ? -1 : 1;
    }
    if (const int c = texts[a].compare(texts[b]); c != 0) return c < 0 ? -1 : 1;
    return 0;
  };
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int c = compare(a, b);
    return descending ? c > 0 : c < 0;
  });
  return order;
}

}  // namespace zk::addins_shared
