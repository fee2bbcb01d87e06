#include "addins/shared/ethiopic_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <utility>

namespace zk::addins_shared {

bool HasEthiopicLetter(std::u16string_view key) {
  return std::any_of(key.begin(), key.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; });
}

namespace {

// A text with Ethiopic letters as it is sorted: the number its key begins with, and its position.
struct Record {
  std::uint64_t lead;
  std::size_t position;
};

// Sorts the records by their numbers, those with equal numbers by position: a byte of the
// number at a time from the highest, each byte's groups put in place by swaps (no second
// array), a byte that the whole group shares skipped, and small groups compared.
void SortByLead(Record* first, Record* last, int shift) {
  constexpr std::ptrdiff_t kSmall = 64;
  while (last - first > kSmall && shift >= 0) {
    std::array<std::size_t, 256> counts{};
    for (const Record* r = first; r != last; ++r) ++counts[(r->lead >> shift) & 0xFF];
    if (counts[(first->lead >> shift) & 0xFF] == static_cast<std::size_t>(last - first)) {
      shift -= 8;
      continue;
    }
    std::array<std::size_t, 256> starts{}, next{};
    std::size_t place = 0;
    for (std::size_t v = 0; v < 256; ++v) {
      starts[v] = next[v] = place;
      place += counts[v];
    }
    for (std::size_t v = 0; v < 256; ++v) {
      while (next[v] < starts[v] + counts[v]) {
        Record r = first[next[v]];
        for (std::size_t d = (r.lead >> shift) & 0xFF; d != v; d = (r.lead >> shift) & 0xFF) {
          std::swap(r, first[next[d]++]);
        }
        first[next[v]++] = r;
      }
    }
    for (std::size_t v = 0; v < 256; ++v) {
      if (counts[v] > 1) SortByLead(first + starts[v], first + starts[v] + counts[v], shift - 8);
    }
    return;
  }
  std::sort(first, last, [](const Record& a, const Record& b) {
    return a.lead != b.lead ? a.lead < b.lead : a.position < b.position;
  });
}

// The order: texts with Ethiopic letters first, by their keys; the others by `compareOthers`,
// else by their characters.  Texts whose keys are equal (homophone spellings, say) compare equal.
//
// Each key with an Ethiopic letter is led by a number made of its first characters: a character
// c as c - low + 1 in `bits` bits (low the least character of those keys; 0 after the key's
// end), as many characters as 64 bits hold.  Numbers compare as the keys' beginnings do, and
// equal numbers mean equal keys unless both are longer than a number holds; most pairs of keys
// are told apart by their numbers alone, and the texts are sorted by them a byte at a time.
class Sorting {
 public:
  Sorting(const std::vector<std::u16string>& texts, const SortKeyBlock& keys, const CompareOthers& compareOthers)
      : texts_(texts), keys_(keys), compareOthers_(compareOthers), n_(std::min(texts.size(), keys.size())) {
    std::vector<bool> ethiopic(n_);
    std::size_t count = 0;
    char16_t low = 0xFFFF, high = 0;
    for (std::size_t i = 0; i < n_; ++i) {
      const std::u16string_view key = keys_[i];
      ethiopic[i] = HasEthiopicLetter(key);
      if (!ethiopic[i]) {
        others_.push_back(i);
        continue;
      }
      ++count;
      const auto [least, most] = std::minmax_element(key.begin(), key.end());
      low = std::min(low, *least);
      high = std::max(high, *most);
    }
    const unsigned bits = low <= high ? static_cast<unsigned>(std::bit_width(std::uint32_t{high} - low + 1u)) : 1u;
    per_lead_ = 64 / bits;
    ethiopic_.reserve(count);
    for (std::size_t i = 0; i < n_; ++i) {
      if (!ethiopic[i]) continue;
      const std::u16string_view key = keys_[i];
      std::uint64_t lead = 0;
      for (std::size_t k = 0; k < per_lead_; ++k) {
        lead = lead << bits | (k < key.size() ? std::uint64_t{key[k]} - low + 1 : 0u);
      }
      ethiopic_.push_back({lead, i});
    }
    SortByLead(ethiopic_.data(), ethiopic_.data() + ethiopic_.size(), 56);
    // Equal numbers: the keys beyond them, where they go on.
    for (std::size_t i = 0; i < ethiopic_.size();) {
      std::size_t j = i + 1;
      while (j < ethiopic_.size() && ethiopic_[j].lead == ethiopic_[i].lead) ++j;
      if (j - i > 1 && keys_[ethiopic_[i].position].size() >= per_lead_) {
        std::sort(ethiopic_.begin() + static_cast<std::ptrdiff_t>(i), ethiopic_.begin() + static_cast<std::ptrdiff_t>(j),
                  [&](const Record& a, const Record& b) {
                    const int c = CompareKeys(a, b);
                    return c != 0 ? c < 0 : a.position < b.position;
                  });
      }
      i = j;
    }
  }

  // The positions in their order; those that compare equal in the order they had.
  std::vector<std::size_t> Order(bool descending) {
    SortOthers(descending);
    // Ethiopic texts come first, and last when descending: then the runs of equal keys go from
    // the last to the first, each in the order it had.
    std::vector<std::size_t> order;
    order.reserve(n_);
    if (descending) {
      order = others_;
      for (std::size_t end = ethiopic_.size(); end > 0;) {
        std::size_t start = end - 1;
        while (start > 0 && CompareKeys(ethiopic_[start - 1], ethiopic_[start]) == 0) --start;
        for (std::size_t k = start; k < end; ++k) order.push_back(ethiopic_[k].position);
        end = start;
      }
    } else {
      for (const Record& r : ethiopic_) order.push_back(r.position);
      order.insert(order.end(), others_.begin(), others_.end());
    }
    return order;
  }

  // The rank of each position in the ascending order, equal ones sharing theirs.
  std::vector<std::uint32_t> Ranks() {
    SortOthers(false);
    std::vector<std::uint32_t> ranks(n_);
    std::uint32_t rank = 0;
    for (std::size_t k = 0; k < ethiopic_.size(); ++k) {
      if (k > 0 && CompareKeys(ethiopic_[k - 1], ethiopic_[k]) != 0) ++rank;
      ranks[ethiopic_[k].position] = rank;
    }
    if (!ethiopic_.empty() && !others_.empty()) ++rank;
    for (std::size_t k = 0; k < others_.size(); ++k) {
      if (k > 0 && CompareOthersAt(others_[k - 1], others_[k]) != 0) ++rank;
      ranks[others_[k]] = rank;
    }
    return ranks;
  }

 private:
  int CompareKeys(const Record& a, const Record& b) const {
    if (a.lead != b.lead) return a.lead < b.lead ? -1 : 1;
    const std::u16string_view ka = keys_[a.position], kb = keys_[b.position];
    if (ka.size() < per_lead_ || kb.size() < per_lead_) return 0;  // equal: the numbers hold both whole
    return ka.substr(per_lead_).compare(kb.substr(per_lead_));
  }
  int CompareOthersAt(std::size_t a, std::size_t b) const {
    return compareOthers_ ? compareOthers_(a, b) : texts_[a].compare(texts_[b]);
  }
  void SortOthers(bool descending) {
    std::stable_sort(others_.begin(), others_.end(), [&](std::size_t a, std::size_t b) {
      const int c = CompareOthersAt(a, b);
      return descending ? c > 0 : c < 0;
    });
  }

  const std::vector<std::u16string>& texts_;
  const SortKeyBlock& keys_;
  const CompareOthers& compareOthers_;
  std::size_t n_;
  std::size_t per_lead_ = 1;
  std::vector<Record> ethiopic_;     // in their order
  std::vector<std::size_t> others_;  // in the order they had
};

SortKeyBlock ToBlock(const std::vector<std::u16string>& keys) {
  SortKeyBlock block;
  for (const std::u16string& key : keys) {
    block.chars += key;
    block.EndKey();
  }
  return block;
}

}  // namespace

std::vector<std::size_t> EthiopicOrder(const std::vector<std::u16string>& texts, const SortKeyBlock& keys,
                                       bool descending, const CompareOthers& compareOthers) {
  return Sorting(texts, keys, compareOthers).Order(descending);
}

std::vector<std::size_t> EthiopicOrder(const std::vector<std::u16string>& texts,
                                       const std::vector<std::u16string>& keys, bool descending,
                                       const CompareOthers& compareOthers) {
  return EthiopicOrder(texts, ToBlock(keys), descending, compareOthers);
}

std::vector<std::uint32_t> EthiopicRanks(const std::vector<std::u16string>& texts, const SortKeyBlock& keys,
                                         const CompareOthers& compareOthers) {
  return Sorting(texts, keys, compareOthers).Ranks();
}

std::vector<std::uint32_t> EthiopicRanks(const std::vector<std::u16string>& texts,
                                         const std::vector<std::u16string>& keys, const CompareOthers& compareOthers) {
  return EthiopicRanks(texts, ToBlock(keys), compareOthers);
}

}  // namespace zk::addins_shared
