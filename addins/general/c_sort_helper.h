// ISortHelper: how the sort library compares and exchanges elements; CSortHelper: the standard
// helper, comparing by value, as text with or without letter case, or by length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "addins/general/collection.h"
#include "addins/general/m_errors.h"
#include "addins/general/value.h"

namespace zk::general {

enum ESortMode : int32_t {
  esmUnsorted = -1,
  esmSortVal = 0,   // compare as values (the default)
  esmSortText = 1,  // text comparison, letter case ignored
  esmSortBin = 2,   // binary text comparison
  esmSortLen = 3,   // shorter first, equal lengths by value
};

enum EErrorSortHelper : int32_t { eeBaseSortHelper = 13220, eeMissingKey = 13221 };

class ISortHelper {
 public:
  virtual ~ISortHelper() = default;
  // -1, 0 or 1.
  virtual int16_t Compare(const Value& v1, const Value& v2) = 0;
  virtual void Swap(Value& v1, Value& v2) = 0;
  // Exchanges the items at positions i1 and i2; with keys, each item takes its key along.
  virtual void CollectionSwap(Collection& n, int32_t i1, int32_t i2,
                              const OptionalKey& key1 = std::nullopt,
                              const OptionalKey& key2 = std::nullopt) = 0;
};

class CSortHelper : public ISortHelper {
 public:
  explicit CSortHelper(std::string_view file = kWordAddInFile) : file_(file) {}

  // When v1 is not a text the helper switches to esmSortVal for good.  esmSortLen compares the
  // lengths as numbers (9 characters before 10), then equal lengths by value.  HiToLo negates.
  int16_t Compare(const Value& v1, const Value& v2) override;
  void Swap(Value& v1, Value& v2) override;
  // Error 13221 "CollectionSwap: Key is missing" when only one key is given.  Without keys the
  // items lose their keys.
  void CollectionSwap(Collection& n, int32_t i1, int32_t i2, const OptionalKey& key1 = std::nullopt,
                      const OptionalKey& key2 = std::nullopt) override;

  ESortMode SortMode() const { return sort_mode_; }
  // 0 to 3 are taken; any other value, -1 included, is stored as 0.
  void SortMode(int32_t esmModeA);
  bool HiToLo() const { return hi_to_lo_; }
  void HiToLo(bool fHiToLoA) { hi_to_lo_ = fHiToLoA; }

  const std::string& File() const { return file_; }

 private:
  [[noreturn]] void RaiseError(int32_t number) const;

  std::string file_;
  ESortMode sort_mode_ = esmSortVal;
  bool hi_to_lo_ = false;
};

}  // namespace zk::general
