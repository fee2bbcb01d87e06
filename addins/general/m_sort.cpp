/*
 * Sorts, searches and shuffles collections, arrays of values and arrays of strings. Every sort
 * runs the one QuickSort, which reaches elements only through a compare and an exchange by
 * position. That lets the same partition serve 1-based collections and checked 0-based value
 * arrays through ISortHelper, and string arrays directly. The MRandom passed in picks pivots and
 * shuffle exchanges, and its file name goes into errors and into helpers made here. The searches
 * expect a range already in the helper's order.
 */
#include "addins/general/m_sort.h"

#include <utility>

#include "addins/general/c_stack.h"
#include "base/error.h"

namespace zk::general::mSort {

namespace {

// The quicksort of positions first..last: compare(i, j) and exchange(i, j) by position.  The
// pivot is moved to last; after the partition the smaller part is sorted first and the larger
// one waits on the stack, so the stack stays short.
template <class Compare, class Exchange>
void QuickSort(int32_t first, int32_t last, MRandom& random, Compare&& compare,
               Exchange&& exchange) {
  // The stack holds pairs first, last of the ranges still waiting to be sorted.
  CStack pending(random.File());
  while (true) {
    // The difference is widened so that it cannot overflow; ranges of three or more are
    // partitioned, and shorter ones fall through.
    if (first < last && static_cast<int64_t>(last) - first + 1 > 2) {
      exchange(random.Random(first, last), last);
      int32_t i = first, j = last;
      while (true) {
        while (i < j && compare(i, last) <= 0) ++i;
        while (j > i && compare(j, last) >= 0) --j;
        if (i >= j) break;
        exchange(i, j);
      }
      // The pivot goes to i: elements before it compare at most equal to it, and elements after it
      // compare at least equal.
      exchange(i, last);
      // For first 1, last 10 and i 4, the left part 1..3 is smaller, so 5..10 is pushed and 1..3
      // is sorted next; the pending pairs stay about log2 of the count.
      if (i - first < last - i) {
        pending.Push(i + 1);
        pending.Push(last);
        last = i - 1;
      } else {
        pending.Push(first);
        pending.Push(i - 1);
        first = i + 1;
      }
      continue;
    }
    // A range of two is ordered by one compare and exchange; a range of one or none needs nothing.
    if (first < last && compare(first, last) > 0) exchange(first, last);
    if (pending.Count() == 0) return;
    // Pairs are pushed first then last, so they come off in the reverse order.
    last = std::get<int32_t>(pending.Pop());
    first = std::get<int32_t>(pending.Pop());
  }
}

template <class T>
T& ArrayAt(std::vector<T>& array, int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= array.size()) {
    throw ZkError(9, "Array", "Subscript out of range");
  }
  return array[static_cast<std::size_t>(index)];
}

template <class T>
const T& ArrayAt(const std::vector<T>& array, int32_t index) {
  return ArrayAt(const_cast<std::vector<T>&>(array), index);
}

constexpr int32_t kTypeMismatch = 13;

// The array a value holds; error 13 when it holds none.
std::vector<Value>& HeldArray(VariantValue& value, std::string_view file) {
  auto* array = std::get_if<std::vector<Value>>(&value);
  if (!array) RaiseError(file, kTypeMismatch);
  return *array;
}

int32_t UpperBound(const std::vector<Value>& array) { return static_cast<int32_t>(array.size()) - 1; }

// The binary search over lo..hi with compare(mid) = Compare(element mid, value).
template <class CompareAt>
bool BinarySearch(int32_t lo, int32_t hi, int32_t& position, CompareAt&& compare_at) {
  int32_t mid = lo;
  int c = 0;
  while (hi >= lo) {
    mid = lo + (hi - lo) / 2;
    c = compare_at(mid);
    if (c == 0) {
      position = mid;
      return true;
    }
    if (c > 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  // With no match, position is where value would be inserted: searching 25 in 10, 20, 30 ends at
  // mid 2 with c > 0 and gives 2, while 35 ends with c < 0 and gives 3.
  position = c < 0 ? mid + 1 : mid;
  return false;
}

}  // namespace

ISortHelper& HelperOrNew(std::unique_ptr<ISortHelper>& helper, std::string_view file) {
  // A helper made here stays in the caller's pointer for later calls.
  if (!helper) helper = std::make_unique<CSortHelper>(file);
  return *helper;
}

void SortCollection(Collection& n, ISortHelper& helper, MRandom& random,
                    std::optional<int32_t> first, std::optional<int32_t> last) {
  // CollectionSwap gets no keys, so with CSortHelper each exchanged item is stored without a key.
  QuickSort(
      first.value_or(1), last.value_or(n.Count()), random,
      [&](int32_t i, int32_t j) { return helper.Compare(n.Item(i), n.Item(j)); },
      [&](int32_t i, int32_t j) { helper.CollectionSwap(n, i, j); });
}

void SortArray(std::vector<Value>& array, ISortHelper& helper, MRandom& random,
               std::optional<int32_t> first, std::optional<int32_t> last) {
  // Without bounds the whole array, 0 to size - 1, is sorted; an empty array gives 0..-1, and
  // nothing happens.
  QuickSort(
      first.value_or(0), last.value_or(UpperBound(array)), random,
      [&](int32_t i, int32_t j) { return helper.Compare(ArrayAt(array, i), ArrayAt(array, j)); },
      [&](int32_t i, int32_t j) { helper.Swap(ArrayAt(array, i), ArrayAt(array, j)); });
}

void SortVariantArray(VariantValue& value, ISortHelper& helper, MRandom& random,
                      std::optional<int32_t> first, std::optional<int32_t> last) {
  SortArray(HeldArray(value, random.File()), helper, random, first, last);
}

void SortStringArray(std::vector<std::u16string>& array, bool descending, int32_t compare,
                     MRandom& random) {
  const int sign = descending ? -1 : 1;
  QuickSort(
      0, static_cast<int32_t>(array.size()) - 1, random,
      [&](int32_t i, int32_t j) {
        const std::u16string& a = ArrayAt(array, i);
        const std::u16string& b = ArrayAt(array, j);
        // compare 1 ignores letter case, and any other value compares binary; the sign reverses
        // the order for descending.
        return sign * (compare == 1 ? CompareIgnoringCase(a, b) : CompareBinary(a, b));
      },
      [&](int32_t i, int32_t j) { std::swap(ArrayAt(array, i), ArrayAt(array, j)); });
}

std::vector<Value> SortedCopy(std::vector<Value> array, bool hiToLo, int32_t compare,
                              MRandom& random) {
  CSortHelper helper(random.File());
  // Only compare 1 selects text order; any other value selects binary order, never value order.
  helper.SortMode(compare == 1 ? esmSortText : esmSortBin);
  helper.HiToLo(hiToLo);
  SortArray(array, helper, random);
  return array;
}

bool BSearchCollection(const Collection& n, const Value& value, int32_t& position,
                       ISortHelper& helper) {
  if (n.Count() == 0) {
    // An empty collection reports position 1, where the first item would go.
    position = 1;
    return false;
  }
  return BinarySearch(1, n.Count(), position,
                      [&](int32_t mid) { return helper.Compare(n.Item(mid), value); });
}

bool BSearchArray(const std::vector<Value>& array, const Value& value, int32_t& position,
                  ISortHelper& helper) {
  return BinarySearch(0, UpperBound(array), position,
                      [&](int32_t mid) { return helper.Compare(ArrayAt(array, mid), value); });
}

bool BSearchStringArray(const std::vector<std::u16string>& array, std::u16string_view text,
                        int32_t& position) {
  return BinarySearch(0, static_cast<int32_t>(array.size()) - 1, position,
                      [&](int32_t mid) { return CompareBinary(ArrayAt(array, mid), text); });
}

void ShuffleCollection(Collection& n, ISortHelper& helper, MRandom& random) {
  // Each position from Count down to 2 trades with a random position at or below it; keys are
  // dropped as in SortCollection.
  for (int32_t i = n.Count(); i >= 2; --i) helper.CollectionSwap(n, i, random.Random(1, i));
}

void ShuffleArray(std::vector<Value>& array, ISortHelper& helper, MRandom& random) {
  for (int32_t i = UpperBound(array); i >= 1; --i) {
    const int32_t other = random.Random(0, i);
    helper.Swap(ArrayAt(array, i), ArrayAt(array, other));
  }
}

void ShuffleVariantArray(VariantValue& value, ISortHelper& helper, MRandom& random) {
  ShuffleArray(HeldArray(value, random.File()), helper, random);
}

void ShuffleStringArray(std::vector<std::u16string>& array, MRandom& random) {
  for (int32_t i = static_cast<int32_t>(array.size()) - 1; i >= 1; --i) {
    const int32_t other = random.Random(0, i);
    std::swap(ArrayAt(array, i), ArrayAt(array, other));
  }
}

std::vector<Value> ShuffledCopy(std::vector<Value> array, MRandom& random) {
  CSortHelper helper(random.File());
  ShuffleArray(array, helper, random);
  return array;
}

void RaiseError(std::string_view file, int32_t number) { RaiseModuleError(file, "Sort", number); }

}  // namespace zk::general::mSort
