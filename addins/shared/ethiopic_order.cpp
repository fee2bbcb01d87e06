#include "addins/shared/ethiopic_order.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace zk::addins_shared {

bool HasEthiopicLetter(std::u16string_view key) {
  return std::any_of(key.begin(), key.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; });
}

namespace {

// The sort keys as bytes in one block, each led by its first eight bytes as a number: keys of
// characters below 0x80 a byte a character, else two bytes a character, high byte first.  Either
// way the bytes compare (memcmp, then the shorter first) as the characters do, one by one, and
// most pairs of keys are told apart by their leading numbers alone.
class ByteKeys {
 public:
  ByteKeys(const std::vector<std::u16string>& keys, std::size_t n) : starts_(n + 1), leads_(n) {
    const bool narrow = std::all_of(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n), [](const auto& k) {
      return std::all_of(k.begin(), k.end(), [](char16_t c) { return c < 0x80; });
    });
    std::size_t total = 0;
    for (std::size_t i = 0; i < n; ++i) total += keys[i].size();
    bytes_.reserve(narrow ? total : 2 * total);
    for (std::size_t i = 0; i < n; ++i) {
      starts_[i] = bytes_.size();
      for (const char16_t c : keys[i]) {
        if (!narrow) bytes_.push_back(static_cast<char>(c >> 8));
        bytes_.push_back(static_cast<char>(c & 0xFF));
      }
      std::uint64_t lead = 0;
      const std::size_t length = bytes_.size() - starts_[i];
      for (std::size_t k = 0; k < 8; ++k) {
        lead = lead << 8 | (k < length ? static_cast<unsigned char>(bytes_[starts_[i] + k]) : 0u);
      }
      leads_[i] = lead;
    }
    starts_[n] = bytes_.size();
  }
  std::uint64_t Lead(std::size_t i) const { return leads_[i]; }
  int Compare(std::size_t a, std::size_t b) const {
    if (leads_[a] != leads_[b]) return leads_[a] < leads_[b] ? -1 : 1;
    const std::size_t la = starts_[a + 1] - starts_[a], lb = starts_[b + 1] - starts_[b];
    const int c = std::memcmp(bytes_.data() + starts_[a], bytes_.data() + starts_[b], std::min(la, lb));
    if (c != 0) return c;
    return la < lb ? -1 : (la > lb ? 1 : 0);
  }

 private:
  std::string bytes_;
  std::vector<std::size_t> starts_;
  std::vector<std::uint64_t> leads_;
};

// The comparison of the order: texts with Ethiopic letters first, by their keys; the others by
// `compareOthers`, else by their characters.  Texts whose keys are equal (homophone spellings,
// say) compare equal.
class Comparison {
 public:
  Comparison(const std::vector<std::u16string>& texts, const std::vector<std::u16string>& keys,
             const CompareOthers& compareOthers)
      : texts_(texts), compareOthers_(compareOthers), n_(std::min(texts.size(), keys.size())), ethiopic_(n_),
        keys_(keys, n_) {
    for (std::size_t i = 0; i < n_; ++i) ethiopic_[i] = HasEthiopicLetter(keys[i]);
  }
  std::size_t Size() const { return n_; }
  int operator()(std::size_t a, std::size_t b) const {
    if (ethiopic_[a] != ethiopic_[b]) return ethiopic_[a] ? -1 : 1;
    int c = 0;
    if (ethiopic_[a]) c = keys_.Compare(a, b);
    else if (compareOthers_) c = compareOthers_(a, b);
    else c = texts_[a].compare(texts_[b]);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  // The positions in their order; those that compare equal in the order they had.  The texts
  // with Ethiopic letters are sorted as records of their leading number and position, which
  // settle most comparisons without reaching for the keys.
  std::vector<std::size_t> Order(bool descending) const {
    std::vector<Record> ethiopic;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < n_; ++i) {
      if (ethiopic_[i]) {
        ethiopic.push_back({keys_.Lead(i), i});
      } else {
        others.push_back(i);
      }
    }
    std::stable_sort(ethiopic.begin(), ethiopic.end(), [&](const Record& a, const Record& b) {
      const int c = a.lead != b.lead ? (a.lead < b.lead ? -1 : 1) : keys_.Compare(a.position, b.position);
      return descending ? c > 0 : c < 0;
    });
    std::stable_sort(others.begin(), others.end(), [&](std::size_t a, std::size_t b) {
      const int c = (*this)(a, b);
      return descending ? c > 0 : c < 0;
    });
    // Ethiopic texts come first, and last when descending.
    std::vector<std::size_t> order;
    order.reserve(n_);
    if (descending) order = others;
    for (const Record& r : ethiopic) order.push_back(r.position);
    if (!descending) order.insert(order.end(), others.begin(), others.end());
    return order;
  }

 private:
  struct Record {
    std::uint64_t lead;
    std::size_t position;
  };
  const std::vector<std::u16string>& texts_;
  const CompareOthers& compareOthers_;
  std::size_t n_;
  std::vector<bool> ethiopic_;
  ByteKeys keys_;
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
