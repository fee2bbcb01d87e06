// The Ethiopic order of texts, shared by the Word and Excel add-ins' sorts: the texts with
// Ethiopic letters by their sort keys (CZanvikSort), then the texts without (Latin text, digits
// only, a legacy font read as Unicode, empty ones).  Texts that compare equal keep the order
// they had: those with the same key (homophone spellings such as ሰላም and ሠላም), and equal
// texts.  Descending reverses the order of the keys; equal ones again keep the order they had.
#pragma once

#include "base/export.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::addins_shared {

// Whether a sort key has an Ethiopic letter (a letter's key starts with a lower-case letter).
ZK_HOST_API bool HasEthiopicLetter(std::u16string_view key);

// The sort keys of many texts in one block, without a string of its own for each: key i is
// chars from ends[i - 1] (0 for the first) to ends[i].
struct SortKeyBlock {
  std::u16string chars;
  std::vector<std::size_t> ends;

  std::size_t size() const { return ends.size(); }
  // Key i; an empty key where the ends do not fit the characters.
  std::u16string_view operator[](std::size_t i) const {
    if (i >= ends.size()) return {};
    const std::size_t start = i == 0 ? 0 : ends[i - 1];
    if (start > ends[i] || ends[i] > chars.size()) return {};
    return std::u16string_view(chars).substr(start, ends[i] - start);
  }
  // Ends the key whose characters were appended since the last one.
  void EndKey() { ends.push_back(chars.size()); }
};

// The sort keys of a run in compact form (see CZanvikSort::AppendCompactSortValue), held as the
// order reads them: the first digits of a key packed into one number, and only the digits beyond
// those kept apart, so that most keys take one number and a position.  Key i is the i-th added.
class ZK_HOST_API CompactSortKeys {
 public:
  // Keys written in the digits 1 to `digits`, those from `firstLetter` to `lastLetter` standing
  // for letters (none when firstLetter is the greater); room for `count` keys.
  CompactSortKeys(char16_t digits, char16_t firstLetter, char16_t lastLetter, std::size_t count = 0);

  // Adds the next key, given by its digits; a character outside 1 to `digits` ends the key there.
  // Returns whether the key has a letter.  Throws ZkError when the keys would outgrow what
  // 32-bit positions hold.
  bool Add(std::u16string_view digits);
  std::size_t size() const { return count_; }
  // Whether a key, given by its digits, has a letter (as Add reads it).
  bool HasLetter(std::u16string_view digits) const;

  // A key with a letter: the number its first digits make (digits of `bits_` bits from the
  // highest, 0 after the key's end), its position, and where the digits beyond the number begin
  // in rest_ (each rest ends with a 0).
  struct Lead {
    std::uint64_t lead;
    std::uint32_t position;
    std::uint32_t rest;
  };

 private:
  friend class CompactOrder;
  unsigned bits_;
  std::size_t perLead_;
  char16_t digits_, firstLetter_, lastLetter_;
  std::uint32_t count_ = 0;
  std::vector<Lead> letters_;          // the keys with a letter, in the order they were added
  std::vector<std::uint32_t> others_;  // the positions of the keys without
  std::u16string rest_;                // rest_[0] is the empty rest
};

// How two texts without Ethiopic letters compare, by their positions: negative, 0 or positive
// (without it, by their characters).  Texts it finds equal keep the order they had.
using CompareOthers = std::function<int(std::size_t, std::size_t)>;

// The positions of `texts` in their order; keys[i] is the sort key of texts[i].
ZK_HOST_API std::vector<std::size_t> EthiopicOrder(const std::vector<std::u16string>& texts,
                                                   const SortKeyBlock& keys, bool descending,
                                                   const CompareOthers& compareOthers = nullptr);
ZK_HOST_API std::vector<std::size_t> EthiopicOrder(const std::vector<std::u16string>& texts,
                                                   const std::vector<std::u16string>& keys, bool descending,
                                                   const CompareOthers& compareOthers = nullptr);

// The same for compact keys, which it uses up: their order is made in place, and they are left
// with no key.
ZK_HOST_API std::vector<std::uint32_t> EthiopicOrder(const std::vector<std::u16string>& texts, CompactSortKeys&& keys,
                                                     bool descending, const CompareOthers& compareOthers = nullptr);

// The rank of each text in that order (0 first): texts that compare equal share a rank, so
// that a stable sort by rank keeps them in the order they had, in both directions.
ZK_HOST_API std::vector<std::uint32_t> EthiopicRanks(const std::vector<std::u16string>& texts,
                                                     const SortKeyBlock& keys,
                                                     const CompareOthers& compareOthers = nullptr);
ZK_HOST_API std::vector<std::uint32_t> EthiopicRanks(const std::vector<std::u16string>& texts,
                                                     const std::vector<std::u16string>& keys,
                                                     const CompareOthers& compareOthers = nullptr);
ZK_HOST_API std::vector<std::uint32_t> EthiopicRanks(const std::vector<std::u16string>& texts, CompactSortKeys&& keys,
                                                     const CompareOthers& compareOthers = nullptr);

}  // namespace zk::addins_shared
