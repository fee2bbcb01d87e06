// The Ethiopic order of texts, shared by the Word and Excel add-ins' sorts: the texts with
// Ethiopic letters by their sort keys (CZanvikSort), then the texts without (Latin text, digits
// only, a legacy font read as Unicode, empty ones); texts with the same key but different
// spelling (homophones) by their characters; equal texts keep the order they had.  Descending is
// the exact reverse, equal texts again in the order they had.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::addins_shared {

// Whether a sort key has an Ethiopic letter (a letter's key starts with a lower-case letter).
bool HasEthiopicLetter(std::u16string_view key);

// How two texts without Ethiopic letters compare, by their positions: negative, 0 or positive.
// Texts it finds equal are then ordered by their characters.
using CompareOthers = std::function<int(std::size_t, std::size_t)>;

// The positions of `texts` in their order; keys[i] is the sort key of texts[i].
std::vector<std::size_t> EthiopicOrder(const std::vector<std::u16string>& texts,
                                       const std::vector<std::u16string>& keys, bool descending,
                                       const CompareOthers& compareOthers = nullptr);

}  // namespace zk::addins_shared
