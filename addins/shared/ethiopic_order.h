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

// The rank of each text in that order (0 first): texts that compare equal share a rank, so
// that a stable sort by rank keeps them in the order they had, in both directions.
ZK_HOST_API std::vector<std::uint32_t> EthiopicRanks(const std::vector<std::u16string>& texts,
                                                     const SortKeyBlock& keys,
                                                     const CompareOthers& compareOthers = nullptr);
ZK_HOST_API std::vector<std::uint32_t> EthiopicRanks(const std::vector<std::u16string>& texts,
                                                     const std::vector<std::u16string>& keys,
                                                     const CompareOthers& compareOthers = nullptr);

}  // namespace zk::addins_shared
