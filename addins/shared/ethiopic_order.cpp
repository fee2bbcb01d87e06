#include "addins/shared/ethiopic_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <utility>

#include "base/error.h"

namespace zk::addins_shared {

bool HasEthiopicLetter(std::u16string_view key) {
  return std::any_of(key.begin(), key.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; });
}

namespace {

using Lead = CompactSortKeys::Lead;

// Sorts the records by their numbers, those with equal numbers by position: a byte of the
// number at a time from the highest, each byte's groups put in place by swaps (no second
// array), a byte that the whole group shares skipped, and small groups compared.
void SortByLead(Lead* first, Lead* last, int shift) {
  constexpr std::ptrdiff_t kSmall = 64;
  while (last - first > kSmall && shift >= 0) {
    std::array<std::size_t, 256> counts{};
    for (const Lead* r = first; r != last; ++r) ++counts[(r->lead >> shift) & 0xFF];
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
        Lead r = first[next[v]];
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
  std::sort(first, last, [](const Lead& a, const Lead& b) {
    return a.lead != b.lead ? a.lead < b.lead : a.position < b.position;
  });
}

// Positions are held in 32 bits.
std::uint32_t CheckedCount(std::size_t n) {
  if (n > UINT32_MAX) throw ZkError(6, "EthiopicOrder", "Overflow");
  return static_cast<std::uint32_t>(n);
}

// The order: texts with Ethiopic letters first, by their keys; the others by `compareOthers`,
// else by their characters.  Texts whose keys are equal (homophone spellings, say) compare equal.
//
// Each key with an Ethiopic letter is led by a number made of its first characters, the highest
// first; numbers compare as the keys' beginnings do, and equal numbers mean equal keys unless the
// keys go on beyond them (their rests).  Most pairs of keys are told apart by their numbers
// alone, and the texts are sorted by them a byte at a time.
class Sorting {
 public:
  using RestOf = std::function<std::u16string_view(const Lead&)>;

  // Every position below the count of texts sorted is in `ethiopic` or in `others`.
  Sorting(const std::vector<std::u16string>& texts, const CompareOthers& compareOthers,
          std::vector<Lead> ethiopic, std::vector<std::uint32_t> others, RestOf rest)
      : texts_(texts),
        compareOthers_(compareOthers),
        ethiopic_(std::move(ethiopic)),
        others_(std::move(others)),
        rest_(std::move(rest)) {
    SortByLead(ethiopic_.data(), ethiopic_.data() + ethiopic_.size(), 56);
    // Equal numbers: the keys beyond them, where they go on.
    const auto goesOn = [&](const Lead& l) { return !rest_(l).empty(); };
    for (std::size_t i = 0; i < ethiopic_.size();) {
      std::size_t j = i + 1;
      while (j < ethiopic_.size() && ethiopic_[j].lead == ethiopic_[i].lead) ++j;
      if (j - i > 1 && std::any_of(ethiopic_.begin() + static_cast<std::ptrdiff_t>(i),
                                   ethiopic_.begin() + static_cast<std::ptrdiff_t>(j), goesOn)) {
        std::sort(ethiopic_.begin() + static_cast<std::ptrdiff_t>(i), ethiopic_.begin() + static_cast<std::ptrdiff_t>(j),
                  [&](const Lead& a, const Lead& b) {
                    const int c = CompareKeys(a, b);
                    return c != 0 ? c < 0 : a.position < b.position;
                  });
      }
      i = j;
    }
  }

  // The positions in their order; those that compare equal in the order they had.
  template <class Index>
  std::vector<Index> Order(bool descending) {
    SortOthers(descending);
    // Ethiopic texts come first, and last when descending: then the runs of equal keys go from
    // the last to the first, each in the order it had.
    std::vector<Index> order;
    order.reserve(Count());
    if (descending) {
      order.assign(others_.begin(), others_.end());
      for (std::size_t end = ethiopic_.size(); end > 0;) {
        std::size_t start = end - 1;
        while (start > 0 && CompareKeys(ethiopic_[start - 1], ethiopic_[start]) == 0) --start;
        for (std::size_t k = start; k < end; ++k) order.push_back(ethiopic_[k].position);
        end = start;
      }
    } else {
      for (const Lead& r : ethiopic_) order.push_back(r.position);
      order.insert(order.end(), others_.begin(), others_.end());
    }
    return order;
  }

  // The rank of each position in the ascending order, equal ones sharing theirs.
  std::vector<std::uint32_t> Ranks() {
    SortOthers(false);
    std::vector<std::uint32_t> ranks(Count());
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
  std::size_t Count() const { return ethiopic_.size() + others_.size(); }
  int CompareKeys(const Lead& a, const Lead& b) const {
    if (a.lead != b.lead) return a.lead < b.lead ? -1 : 1;
    return rest_(a).compare(rest_(b));
  }
  int CompareOthersAt(std::size_t a, std::size_t b) const {
    return compareOthers_ ? compareOthers_(a, b) : texts_[a].compare(texts_[b]);
  }
  void SortOthers(bool descending) {
    std::stable_sort(others_.begin(), others_.end(), [&](std::uint32_t a, std::uint32_t b) {
      const int c = CompareOthersAt(a, b);
      return descending ? c > 0 : c < 0;
    });
  }

  const std::vector<std::u16string>& texts_;
  const CompareOthers& compareOthers_;
  std::vector<Lead> ethiopic_;         // in their order
  std::vector<std::uint32_t> others_;  // in the order they had
  RestOf rest_;
};

// The keys' numbers: a character c as c - low + 1 in as few bits as the keys' characters need
// (low the least character of those keys; 0 after the key's end), as many as 64 bits hold.
Sorting SortingOf(const std::vector<std::u16string>& texts, const SortKeyBlock& keys, const CompareOthers& compareOthers) {
  const std::uint32_t n = CheckedCount(std::min(texts.size(), keys.size()));
  std::vector<std::uint32_t> others;
  std::vector<bool> ethiopic(n);
  std::size_t count = 0;
  char16_t low = 0xFFFF, high = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::u16string_view key = keys[i];
    ethiopic[i] = HasEthiopicLetter(key);
    if (!ethiopic[i]) {
      others.push_back(i);
      continue;
    }
    ++count;
    const auto [least, most] = std::minmax_element(key.begin(), key.end());
    low = std::min(low, *least);
    high = std::max(high, *most);
  }
  const unsigned bits = low <= high ? static_cast<unsigned>(std::bit_width(std::uint32_t{high} - low + 1u)) : 1u;
  const std::size_t perLead = 64 / bits;
  std::vector<Lead> leads;
  leads.reserve(count);
  for (std::uint32_t i = 0; i < n; ++i) {
    if (!ethiopic[i]) continue;
    const std::u16string_view key = keys[i];
    std::uint64_t lead = 0;
    for (std::size_t k = 0; k < perLead; ++k) {
      lead = lead << bits | (k < key.size() ? std::uint64_t{key[k]} - low + 1 : 0u);
    }
    leads.push_back({lead << (64 - perLead * bits), i, 0});
  }
  return Sorting(texts, compareOthers, std::move(leads), std::move(others), [&keys, perLead](const Lead& l) {
    const std::u16string_view key = keys[l.position];
    return key.substr(std::min(perLead, key.size()));
  });
}

SortKeyBlock ToBlock(const std::vector<std::u16string>& keys) {
  SortKeyBlock block;
  for (const std::u16string& key : keys) {
    block.chars += key;
    block.EndKey();
  }
  return block;
}

}  // namespace

CompactSortKeys::CompactSortKeys(char16_t digits, char16_t firstLetter, char16_t lastLetter, std::size_t count)
    : bits_(digits == 0 ? 1u : static_cast<unsigned>(std::bit_width(std::uint32_t{digits}))),
      perLead_(64 / bits_),
      digits_(digits),
      firstLetter_(firstLetter),
      lastLetter_(lastLetter),
      rest_(1, u'\0') {
  letters_.reserve(std::min<std::size_t>(count, UINT32_MAX));
}

bool CompactSortKeys::HasLetter(std::u16string_view digits) const {
  for (const char16_t d : digits) {
    if (d < 1 || d > digits_) return false;
    if (d >= firstLetter_ && d <= lastLetter_) return true;
  }
  return false;
}

bool CompactSortKeys::Add(std::u16string_view digits) {
  if (count_ == UINT32_MAX) throw ZkError(6, "CompactSortKeys", "Overflow");
  // One reading: the key's length, whether it has a letter, and its number.
  std::uint64_t lead = 0;
  bool letter = false;
  std::size_t length = 0;
  for (; length < digits.size(); ++length) {
    const char16_t d = digits[length];
    if (d < 1 || d > digits_) break;
    letter = letter || (d >= firstLetter_ && d <= lastLetter_);
    if (length < perLead_) lead |= std::uint64_t{d} << (64 - bits_ * (length + 1));
  }
  if (!letter) {
    others_.push_back(count_++);
    return false;
  }
  std::uint32_t rest = 0;
  if (length > perLead_) {
    if (rest_.size() + (length - perLead_) >= UINT32_MAX) throw ZkError(6, "CompactSortKeys", "Overflow");
    rest = static_cast<std::uint32_t>(rest_.size());
    rest_.append(digits.substr(perLead_, length - perLead_));
    rest_.push_back(u'\0');
  }
  letters_.push_back({lead, count_++, rest});
  return true;
}

// Makes the order of compact keys from what they hold, taken over.
class CompactOrder {
 public:
  static Sorting Of(const std::vector<std::u16string>& texts, CompactSortKeys&& keys, const CompareOthers& compareOthers) {
    const std::size_t n = std::min(texts.size(), keys.size());
    if (n < keys.size()) {
      // Keys without a text are left out.
      std::erase_if(keys.letters_, [n](const Lead& l) { return l.position >= n; });
      std::erase_if(keys.others_, [n](std::uint32_t p) { return p >= n; });
    }
    std::vector<Lead> letters = std::exchange(keys.letters_, {});
    std::vector<std::uint32_t> others = std::exchange(keys.others_, {});
    std::u16string rest = std::exchange(keys.rest_, std::u16string(1, u'\0'));
    keys.count_ = 0;
    return Sorting(texts, compareOthers, std::move(letters), std::move(others),
                   [rest = std::move(rest)](const Lead& l) {
                     return l.rest < rest.size() ? std::u16string_view(rest.data() + l.rest) : std::u16string_view();
                   });
  }
};

std::vector<std::size_t> EthiopicOrder(const std::vector<std::u16string>& texts, const SortKeyBlock& keys,
                                       bool descending, const CompareOthers& compareOthers) {
  return SortingOf(texts, keys, compareOthers).Order<std::size_t>(descending);
}

std::vector<std::size_t> EthiopicOrder(const std::vector<std::u16string>& texts,
                                       const std::vector<std::u16string>& keys, bool descending,
                                       const CompareOthers& compareOthers) {
  return EthiopicOrder(texts, ToBlock(keys), descending, compareOthers);
}

std::vector<std::uint32_t> EthiopicOrder(const std::vector<std::u16string>& texts, CompactSortKeys&& keys,
                                         bool descending, const CompareOthers& compareOthers) {
  return CompactOrder::Of(texts, std::move(keys), compareOthers).Order<std::uint32_t>(descending);
}

std::vector<std::uint32_t> EthiopicRanks(const std::vector<std::u16string>& texts, const SortKeyBlock& keys,
                                         const CompareOthers& compareOthers) {
  return SortingOf(texts, keys, compareOthers).Ranks();
}

std::vector<std::uint32_t> EthiopicRanks(const std::vector<std::u16string>& texts,
                                         const std::vector<std::u16string>& keys, const CompareOthers& compareOthers) {
  return EthiopicRanks(texts, ToBlock(keys), compareOthers);
}

std::vector<std::uint32_t> EthiopicRanks(const std::vector<std::u16string>& texts, CompactSortKeys&& keys,
                                         const CompareOthers& compareOthers) {
  return CompactOrder::Of(texts, std::move(keys), compareOthers).Ranks();
}

}  // namespace zk::addins_shared
