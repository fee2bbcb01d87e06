// mSort: quicksort without recursion, binary search and random shuffles of keyed collections
// and arrays, through a sort helper.
//
// A routine whose helper is given as nothing makes a CSortHelper and hands it to the caller's
// variable (HelperOrNew).  Collections are sorted and shuffled without keys: the items moved lose
// them.  Positions of collections count from 1, of arrays from 0.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addins/general/c_sort_helper.h"
#include "addins/general/collection.h"
#include "addins/general/m_random.h"
#include "addins/general/value.h"

namespace zk::general::mSort {

// The helper, or a new CSortHelper put into the variable when it holds none.
ISortHelper& HelperOrNew(std::unique_ptr<ISortHelper>& helper, std::string_view file);

// Quicksort of positions first..last (default 1 and the count) through Compare and
// CollectionSwap; the pivots come from random.
void SortCollection(Collection& n, ISortHelper& helper, MRandom& random,
                    std::optional<int32_t> first = std::nullopt,
                    std::optional<int32_t> last = std::nullopt);
// The same on an array (default its bounds), through Compare and Swap.
void SortArray(std::vector<Value>& array, ISortHelper& helper, MRandom& random,
               std::optional<int32_t> first = std::nullopt,
               std::optional<int32_t> last = std::nullopt);
// The same on the array a value holds; error 13 (type mismatch) when it holds none.
void SortVariantArray(VariantValue& value, ISortHelper& helper, MRandom& random,
                      std::optional<int32_t> first = std::nullopt,
                      std::optional<int32_t> last = std::nullopt);
// Texts by binary (mode 0) or letter-case-free (mode 1) comparison, descending when asked; the
// texts are moved, not copied.
void SortStringArray(std::vector<std::u16string>& array, bool descending, int32_t compare,
                     MRandom& random);
// A sorted copy: a new helper with SortMode 1 when compare is 1, else 2, and HiToLo.
std::vector<Value> SortedCopy(std::vector<Value> array, bool hiToLo, int32_t compare,
                              MRandom& random);

// Binary search of a sorted collection: True when found, with its position; else False, with the
// position where the value would go.  An empty collection gives position 1.
bool BSearchCollection(const Collection& n, const Value& value, int32_t& position,
                       ISortHelper& helper);
// The same over an array's bounds (an empty array gives position 0).
bool BSearchArray(const std::vector<Value>& array, const Value& value, int32_t& position,
                  ISortHelper& helper);
bool BSearchStringArray(const std::vector<std::u16string>& array, std::u16string_view text,
                        int32_t& position);

// For each position from the last down to the second: exchanged with a random one up to it.
void ShuffleCollection(Collection& n, ISortHelper& helper, MRandom& random);
void ShuffleArray(std::vector<Value>& array, ISortHelper& helper, MRandom& random);
// ShuffleArray on the array a value holds; error 13 (type mismatch) when it holds none.
void ShuffleVariantArray(VariantValue& value, ISortHelper& helper, MRandom& random);
void ShuffleStringArray(std::vector<std::u16string>& array, MRandom& random);
std::vector<Value> ShuffledCopy(std::vector<Value> array, MRandom& random);

// Raises a library error: source "<file>.Sort" (or "<file>.VBError" up to 1000).
[[noreturn]] void RaiseError(std::string_view file, int32_t number);

}  // namespace zk::general::mSort
