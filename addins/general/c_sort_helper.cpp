/*
 * Implements CSortHelper, the comparer and exchanger that the sort library calls by position.
 * Compare picks its rule from sort_mode_ and hi_to_lo_, which SortMode and HiToLo set beforehand.
 * CollectionSwap rewrites both places through Collection::ReplaceAt.
 */
#include "addins/general/c_sort_helper.h"

#include <utility>

#include "addins/general/m_debug.h"

namespace zk::general {

int16_t CSortHelper::Compare(const Value& v1, const Value& v2) {
  if (!IsText(v1)) sort_mode_ = esmSortVal;
  int result = 0;
  switch (sort_mode_) {
    case esmSortVal:
      result = CompareValues(v1, v2);
      break;
    case esmSortText:
      result = CompareIgnoringCase(ValueText(v1), ValueText(v2));
      break;
    case esmSortBin:
      result = CompareBinary(ValueText(v1), ValueText(v2));
      break;
    case esmSortLen: {
      const std::size_t len1 = ValueText(v1).size(), len2 = ValueText(v2).size();
      // Equal lengths fall back to value order, so "ab" and "ba" are ordered as values while "abc"
      // follows both.
      result = len1 == len2 ? CompareValues(v1, v2) : len1 < len2 ? -1 : 1;
      break;
    }
    default:
      result = 0;
  }
  return static_cast<int16_t>(hi_to_lo_ ? -result : result);
}

void CSortHelper::Swap(Value& v1, Value& v2) { std::swap(v1, v2); }

void CSortHelper::CollectionSwap(Collection& n, int32_t i1, int32_t i2, const OptionalKey& key1,
                                 const OptionalKey& key2) {
  // A key on only one side raises 13221 before anything changes.
  if (key1.has_value() != key2.has_value()) RaiseError(eeMissingKey);
  Value item1 = n.Item(i1);
  Value item2 = n.Item(i2);
  const bool keyed = key1.has_value();
  if (keyed) {
    // Both places give up their keys first, so that each key can move to the other place.
    n.ClearKeyAt(i1);
    // Without this, ReplaceAt at i1 would find key2 still held at i2 and raise error 457.
    n.ClearKeyAt(i2);
  }
  n.ReplaceAt(i1, std::move(item2), keyed ? key2 : std::nullopt);
  n.ReplaceAt(i2, std::move(item1), keyed ? key1 : std::nullopt);
}

void CSortHelper::SortMode(int32_t esmModeA) {
  // Values outside 0..3 fall to esmSortVal: 7 or -1 store 0, while 2 stores esmSortBin.
  sort_mode_ = esmModeA >= esmSortVal && esmModeA <= esmSortLen ? static_cast<ESortMode>(esmModeA)
                                                                 : esmSortVal;
}

void CSortHelper::RaiseError(int32_t number) const {
  std::string description;
  if (number == eeBaseSortHelper) MDebug::AssertTrue(false);
  if (number == eeMissingKey) description = "CollectionSwap: Key is missing";
  RaiseModuleError(file_, "SortHelper", number, std::move(description));
}

}  // namespace zk::general
