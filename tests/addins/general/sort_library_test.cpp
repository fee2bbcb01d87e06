// The collection sort library: the helper's comparisons, the collection swap, the stack, the
// quicksort and binary search on collections and arrays, shuffles, and the library's errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "addins/general/c_sort_helper.h"
#include "addins/general/c_stack.h"
#include "addins/general/collection.h"
#include "addins/general/m_sort.h"
#include "base/text.h"
#include "tests/base/raised.h"

namespace zk::general {
namespace {

// The texts are added without keys, in the order given.
Collection Texts(std::initializer_list<const char16_t*> texts) {
  Collection c;
  for (const char16_t* t : texts) c.Add(std::u16string(t));
  return c;
}

// Items are read by 1-based index and turned into UTF-8, so that they compare as plain strings.
std::vector<std::string> Items(const Collection& c) {
  std::vector<std::string> out;
  for (int32_t i = 1; i <= c.Count(); ++i) out.push_back(ToUtf8(ValueText(c.Item(i))));
  return out;
}

using testing::Raised;

// Compare returns -1, 0 or 1, and HiToLo reverses the sign. esmSortBin compares code units like
// values do, so B comes before a. esmSortText ignores case, so B comes after a.
TEST(CSortHelper, ComparesByModeAndDirection) {
  const struct {
    int32_t mode;
    bool hi_to_lo;
    Value v1, v2;
    int expected;
  } cases[] = {
      {esmSortVal, false, u"a", u"b", -1},
      {esmSortVal, false, u"B", u"a", -1},  // values: texts by their code units
      {esmSortVal, false, 10, 9, 1},
      {esmSortVal, false, 2.5, 2.5, 0},
      {esmSortVal, false, u"b", u"b", 0},
      {esmSortVal, true, u"a", u"b", 1},
      {esmSortText, false, u"B", u"a", 1},  // letter case ignored
      {esmSortText, false, u"ABC", u"abc", 0},
      {esmSortBin, false, u"B", u"a", -1},
      {esmSortBin, true, u"B", u"a", 1},
      // By length: the length as a number, then the text (9 characters before 10).
      {esmSortLen, false, u"123456789", u"0123456789", -1},
      {esmSortLen, false, u"zz", u"aaa", -1},
      {esmSortLen, false, u"ab", u"aa", 1},
      {esmSortLen, false, u"ab", u"ab", 0},
      {esmSortLen, true, u"zz", u"aaa", 1},
  };
  for (const auto& c : cases) {
    CSortHelper helper;
    helper.SortMode(c.mode);
    helper.HiToLo(c.hi_to_lo);
    EXPECT_EQ(helper.Compare(c.v1, c.v2), c.expected)
        << "mode " << c.mode << " " << ToUtf8(ValueText(c.v1)) << " " << ToUtf8(ValueText(c.v2));
  }
}

// A number comes before any text. Empty equals 0 beside a number and "" beside a text. True counts
// as -1, so it is below 0 and equal to -1.
TEST(CSortHelper, ValuesCompareAsThePlatformDoes) {
  const struct {
    Value v1, v2;
    int expected;
  } cases[] = {
      {3, u"1", -1},              // a number before any text
      {u"", 5, 1},
      {Value(), 0, 0},            // Empty beside a number is 0
      {Value(), u"", 0},          // and beside a text ""
      {Value(), u"a", -1},
      {true, 0, -1},              // True is -1
      {-1, true, 0},
      {1.5, 2, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareValues(c.v1, c.v2), c.expected)
        << ToUtf8(ValueText(c.v1)) << " " << ToUtf8(ValueText(c.v2));
  }
}

// Comparing two numbers switches the mode to esmSortVal, and the mode stays there. The same two
// texts then compare as -1 instead of 1.
TEST(CSortHelper, ANumberSwitchesTheHelperToValuesForGood) {
  CSortHelper helper;
  helper.SortMode(esmSortText);
  EXPECT_EQ(helper.Compare(u"B", u"a"), 1);
  EXPECT_EQ(helper.Compare(7, 8), -1);
  EXPECT_EQ(helper.SortMode(), esmSortVal);
  EXPECT_EQ(helper.Compare(u"B", u"a"), -1);
}

// A mode outside 0 to 3 stores esmSortVal rather than keeping the esmSortBin set just before.
TEST(CSortHelper, SortModeTakesZeroToThree) {
  const struct {
    int32_t given;
    ESortMode stored;
  } cases[] = {{0, esmSortVal}, {1, esmSortText}, {2, esmSortBin}, {3, esmSortLen},
               {-1, esmSortVal}, {4, esmSortVal}, {1000, esmSortVal}};
  for (const auto& c : cases) {
    CSortHelper helper;
    helper.SortMode(esmSortBin);
    helper.SortMode(c.given);
    EXPECT_EQ(helper.SortMode(), c.stored) << c.given;
  }
  CSortHelper fresh;
  EXPECT_EQ(fresh.SortMode(), esmSortVal);
  EXPECT_FALSE(fresh.HiToLo());
}

TEST(CSortHelper, CollectionSwapWithAndWithoutKeys) {
  Collection c;
  c.Add(std::u16string(u"one"), u"k1");
  c.Add(std::u16string(u"two"), u"k2");
  c.Add(std::u16string(u"three"), u"k3");
  CSortHelper helper;
  // With keys, each item takes its key along.
  helper.CollectionSwap(c, 1, 3, u"k1", u"k3");
  EXPECT_EQ(Items(c), (std::vector<std::string>{"three", "two", "one"}));
  EXPECT_EQ(ValueText(c.Item(u"K1")), u"one");  // keys ignore letter case
  EXPECT_EQ(ValueText(c.Item(u"k3")), u"three");
  EXPECT_EQ(c.IndexOfKey(u"k3"), 1);
  // Without keys the items moved lose theirs.
  helper.CollectionSwap(c, 1, 2);
  EXPECT_EQ(Items(c), (std::vector<std::string>{"two", "three", "one"}));
  EXPECT_EQ(c.IndexOfKey(u"k2"), 0);
  EXPECT_EQ(c.IndexOfKey(u"k3"), 0);
  EXPECT_EQ(c.IndexOfKey(u"k1"), 3);
  // Swapping a place with itself keeps it.
  helper.CollectionSwap(c, 3, 3, u"k1", u"k1");
  EXPECT_EQ(Items(c), (std::vector<std::string>{"two", "three", "one"}));
  EXPECT_EQ(c.IndexOfKey(u"k1"), 3);
}

// Passing only one of the two keys raises 13221 over 0x80040000, under the ".SortHelper" source.
// The test checks afterwards that the collection is left unchanged.
TEST(CSortHelper, CollectionSwapWithOneKeyRaisesMissingKey) {
  Collection c = Texts({u"a", u"b"});
  CSortHelper helper(kExcelAddInFile);
  for (const auto& [key1, key2] : {std::pair<OptionalKey, OptionalKey>{u"x", std::nullopt},
                                   std::pair<OptionalKey, OptionalKey>{std::nullopt, u"y"}}) {
    const ZkError e = Raised([&] { helper.CollectionSwap(c, 1, 2, key1, key2); });
    EXPECT_EQ(e.Number(), static_cast<int32_t>(0x80040000u + 13221u));
    EXPECT_EQ(e.Source(), "ZK2004E.SortHelper");
    EXPECT_EQ(e.Description(), "CollectionSwap: Key is missing");
  }
  EXPECT_EQ(Items(c), (std::vector<std::string>{"a", "b"}));
  // Positions that hold no item are the platform's error.
  EXPECT_EQ(Raised([&] { helper.CollectionSwap(c, 1, 3); }).Number(), 9);
}

// Capacity grows in steps of ten: the eleventh push makes it 20. After popping down to 10 items it
// is still 20, and at 9 items it drops to 10. Popping an empty stack returns an empty value and
// leaves the count at 0.
TEST(CStack, GrowsAndShrinksByTen) {
  CStack stack;
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(stack.Pop()));
  for (int32_t n = 1; n <= 11; ++n) stack.Push(n);
  EXPECT_EQ(stack.Count(), 11);
  EXPECT_EQ(stack.Capacity(), 20);
  EXPECT_EQ(std::get<int32_t>(stack.Pop()), 11);
  EXPECT_EQ(stack.Capacity(), 20);
  EXPECT_EQ(std::get<int32_t>(stack.Pop()), 10);
  EXPECT_EQ(stack.Count(), 9);
  EXPECT_EQ(stack.Capacity(), 10);
  for (int32_t n = 9; n >= 1; --n) EXPECT_EQ(std::get<int32_t>(stack.Pop()), n);
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(stack.Pop()));
  EXPECT_EQ(stack.Count(), 0);
}

// The module numbers become object error numbers under each module's source, while 13 and 1000
// pass through under ".VBError". A CStack made without a file name reports under ZK2004W, the Word
// add-in's name.
TEST(SortLibrary, ErrorsNameTheAddInAndTheModule) {
  const struct {
    std::function<void()> raise;
    int32_t number;
    std::string source;
  } cases[] = {
      {[] { mSort::RaiseError(kWordAddInFile, 13000); }, static_cast<int32_t>(0x80040000u + 13000u), "ZK2004W.Sort"},
      {[] { CStack(kExcelAddInFile).RaiseError(13230); }, static_cast<int32_t>(0x80040000u + 13230u), "ZK2004E.Stack"},
      {[] { mSort::RaiseError(kWordAddInFile, 13); }, 13, "ZK2004W.VBError"},
      {[] { CStack().RaiseError(1000); }, 1000, "ZK2004W.VBError"},
  };
  for (const auto& c : cases) {
    const ZkError e = Raised(c.raise);
    EXPECT_EQ(e.Number(), c.number);
    EXPECT_EQ(e.Source(), c.source);
    EXPECT_EQ(e.Description(), "");
  }
}

TEST(SortCollection, SmallCollections) {
  MRandom random;
  CSortHelper helper;
  Collection empty;
  mSort::SortCollection(empty, helper, random);
  EXPECT_EQ(empty.Count(), 0);
  Collection one = Texts({u"x"});
  mSort::SortCollection(one, helper, random);
  EXPECT_EQ(Items(one), (std::vector<std::string>{"x"}));
  // Two texts are exchanged without drawing a random number.
  Collection two = Texts({u"b", u"a"});
  mSort::SortCollection(two, helper, random);
  EXPECT_EQ(Items(two), (std::vector<std::string>{"a", "b"}));
  // A seed of 0 shows the generator was never used.
  EXPECT_EQ(random.CurrentSeed(), 0);
}

TEST(SortCollection, SortsAnyOrderLikeAStableReference) {
  std::mt19937 gen(5);
  MRandom random;
  random.SeedRandom(11);
  // Each run sorts up to 39 values from 0 to 9 and compares them with std::sort. HelperOrNew fills
  // the empty pointer with a new helper and returns it.
  for (int run = 0; run < 200; ++run) {
    const std::size_t n = gen() % 40;
    std::vector<int32_t> values;
    Collection c;
    for (std::size_t k = 0; k < n; ++k) {
      values.push_back(static_cast<int32_t>(gen() % 10));  // many repeats
      c.Add(values.back());
    }
    std::unique_ptr<ISortHelper> helper;
    mSort::SortCollection(c, mSort::HelperOrNew(helper, kWordAddInFile), random);
    ASSERT_NE(helper, nullptr);
    std::sort(values.begin(), values.end());
    for (std::size_t k = 0; k < n; ++k) {
      ASSERT_EQ(std::get<int32_t>(c.Item(static_cast<int32_t>(k + 1))), values[k]) << run;
    }
  }
}

TEST(SortCollection, PartOfACollectionAndDescending) {
  MRandom random;
  random.SeedRandom(2);
  CSortHelper helper;
  Collection c = Texts({u"e", u"d", u"c", u"b", u"a"});
  // Only positions 2 to 4 are sorted, so d, c, b become b, c, d and the e and a at the ends stay
  // put.
  mSort::SortCollection(c, helper, random, 2, 4);
  EXPECT_EQ(Items(c), (std::vector<std::string>{"e", "b", "c", "d", "a"}));
  helper.HiToLo(true);
  mSort::SortCollection(c, helper, random);
  EXPECT_EQ(Items(c), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
}

TEST(SortCollection, ByLengthThenText) {
  // What the sort command orders its texts by: longest first, the length as a number.
  MRandom random;
  random.SeedRandom(4);
  CSortHelper helper;
  helper.SortMode(esmSortLen);
  helper.HiToLo(true);
  Collection c = Texts({u"abcdefghi", u"abcdefghij", u"b", u"a", u"zzzzzzzzz", u"ab"});
  // The 10-character text comes first. The two 9-character texts follow in descending text order,
  // then ab, then b before a.
  mSort::SortCollection(c, helper, random);
  EXPECT_EQ(Items(c), (std::vector<std::string>{"abcdefghij", "zzzzzzzzz", "abcdefghi", "ab", "b",
                                                "a"}));
}

TEST(SortArrays, ArraysStringArraysAndCopies) {
  MRandom random;
  random.SeedRandom(8);
  CSortHelper helper;
  std::vector<Value> values = {3, 1, 2, 1.5, 0};
  mSort::SortArray(values, helper, random);
  EXPECT_EQ(values, (std::vector<Value>{0, 1, 1.5, 2, 3}));
  std::vector<std::u16string> texts = {u"b", u"C", u"a", u"B"};
  // The second argument sorts descending and the third picks the comparison. With 0, code units
  // put capitals first; with 1, case is ignored and B and b tie, so only the folded letters are
  // checked.
  mSort::SortStringArray(texts, false, 0, random);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"B", u"C", u"a", u"b"}));
  mSort::SortStringArray(texts, true, 0, random);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"b", u"a", u"C", u"B"}));
  mSort::SortStringArray(texts, false, 1, random);
  EXPECT_EQ(FoldCase(texts[0] + texts[1] + texts[2] + texts[3]), u"abbc");
  const std::vector<Value> original = {u"b", u"A", u"c"};
  // SortedCopy returns a sorted new array and does not sort the one passed in.
  EXPECT_EQ(mSort::SortedCopy(original, false, 1, random), (std::vector<Value>{u"A", u"b", u"c"}));
  EXPECT_EQ(mSort::SortedCopy(original, true, 0, random), (std::vector<Value>{u"c", u"b", u"A"}));
  std::vector<Value> none;
  mSort::SortArray(none, helper, random);
  EXPECT_TRUE(none.empty());
  // Bounds outside the array are the platform's error, not a read past it.
  std::vector<Value> small = {2, 1};
  // A range of 0 to 5 over two items raises 9.
  EXPECT_EQ(Raised([&] { mSort::SortArray(small, helper, random, 0, 5); }).Number(), 9);
}

// When the value is missing, the result is false and the position is where the value would be
// inserted: cc goes after c, at 4. Setting the position to -7 first shows that the search writes
// it in every case.
TEST(BSearch, FoundAndWhereItWouldGo) {
  CSortHelper helper;
  const struct {
    std::vector<const char16_t*> items;
    const char16_t* value;
    bool found;
    int32_t position;
  } cases[] = {
      {{u"a", u"c"}, u"b", false, 2},
      {{u"a", u"c"}, u"d", false, 3},
      {{u"a", u"c"}, u"0", false, 1},
      {{u"a", u"c"}, u"c", true, 2},
      {{}, u"a", false, 1},
      {{u"a", u"b", u"c", u"d", u"e"}, u"a", true, 1},
      {{u"a", u"b", u"c", u"d", u"e"}, u"e", true, 5},
      {{u"a", u"b", u"c", u"d", u"e"}, u"cc", false, 4},
  };
  for (const auto& c : cases) {
    Collection n;
    std::vector<Value> array;
    std::vector<std::u16string> texts;
    for (const char16_t* item : c.items) {
      n.Add(std::u16string(item));
      array.push_back(std::u16string(item));
      texts.push_back(item);
    }
    int32_t position = -7;
    EXPECT_EQ(mSort::BSearchCollection(n, std::u16string(c.value), position, helper), c.found);
    EXPECT_EQ(position, c.position) << ToUtf8(c.value);
    // The arrays count from 0.
    position = -7;
    EXPECT_EQ(mSort::BSearchArray(array, std::u16string(c.value), position, helper), c.found);
    EXPECT_EQ(position, c.position - 1) << ToUtf8(c.value);
    position = -7;
    EXPECT_EQ(mSort::BSearchStringArray(texts, c.value, position), c.found);
    EXPECT_EQ(position, c.position - 1) << ToUtf8(c.value);
  }
}

// Seed 1 must change the order of the six items but keep all of them. Each of the three generators
// is seeded with 1 and used once, so the texts and the copy are shuffled in the same way.
TEST(Shuffle, KeepsEveryItemAndFollowsTheGenerator) {
  MRandom random;
  random.SeedRandom(1);
  CSortHelper helper;
  Collection c = Texts({u"a", u"b", u"c", u"d", u"e", u"f"});
  mSort::ShuffleCollection(c, helper, random);
  std::vector<std::string> items = Items(c);
  EXPECT_NE(items, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  // The same seed gives the same order, for arrays and texts alike.
  MRandom again;
  again.SeedRandom(1);
  std::vector<std::u16string> texts = {u"a", u"b", u"c", u"d", u"e", u"f"};
  mSort::ShuffleStringArray(texts, again);
  MRandom third;
  third.SeedRandom(1);
  std::vector<Value> values = {u"a", u"b", u"c", u"d", u"e", u"f"};
  const std::vector<Value> copy = mSort::ShuffledCopy(values, third);
  for (std::size_t k = 0; k < texts.size(); ++k) EXPECT_EQ(ValueText(copy[k]), texts[k]);
  EXPECT_EQ(values[0], Value(u"a"));  // the copy leaves the original alone
}

// Positions 1 to 3 are 0-based here, so b, a, c are sorted between d and e.
TEST(VariantArrays, SortAndShuffleTheArrayAValueHolds) {
  CSortHelper helper;
  MRandom random;
  random.SeedRandom(3);
  VariantValue held = std::vector<Value>{u"d", u"b", u"a", u"c", u"e"};
  mSort::SortVariantArray(held, helper, random, 1, 3);  // positions 1..3 only
  EXPECT_EQ(std::get<std::vector<Value>>(held), (std::vector<Value>{u"d", u"a", u"b", u"c", u"e"}));
  mSort::SortVariantArray(held, helper, random);
  EXPECT_EQ(std::get<std::vector<Value>>(held), (std::vector<Value>{u"a", u"b", u"c", u"d", u"e"}));

  // The shuffle of a held array follows the generator as the array shuffle does.
  MRandom first, second;
  first.SeedRandom(5);
  second.SeedRandom(5);
  std::vector<Value> plain = {1, 2, 3, 4, 5, 6};
  VariantValue shuffled = plain;
  mSort::ShuffleArray(plain, helper, first);
  mSort::ShuffleVariantArray(shuffled, helper, second);
  EXPECT_EQ(std::get<std::vector<Value>>(shuffled), plain);

  // A value that holds no array is a type mismatch, under the library's name; it is left alone.
  for (VariantValue single : {VariantValue(Value(u"abc")), VariantValue(Value())}) {
    const VariantValue before = single;
    for (const ZkError& e : {Raised([&] { mSort::SortVariantArray(single, helper, random); }),
                             Raised([&] { mSort::ShuffleVariantArray(single, helper, random); })}) {
      EXPECT_EQ(e.Number(), 13);
      EXPECT_EQ(e.Source(), std::string(kWordAddInFile) + ".VBError");
    }
    EXPECT_EQ(single, before);
  }
}

}  // namespace
}  // namespace zk::general
