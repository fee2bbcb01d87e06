// A keyed collection as the add-ins use it: items of any type at positions from 1, each with an
// optional text key (letter case ignored, unique in the collection).
//
// Errors are the platform's: 9 "Subscript out of range" for a position that holds no item, 5
// "Invalid procedure call or argument" for an unknown key or a bad place to add, 457 for a key
// that is in use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addins/general/value.h"

namespace zk::general {

using OptionalKey = std::optional<std::u16string>;

class Collection {
 public:
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

  // Adds the item at the end, or before or after the position given (at most one of them).
  void Add(Value item, OptionalKey key = std::nullopt, int32_t before = 0, int32_t after = 0);
  void Remove(int32_t index);
  void Remove(std::u16string_view key);
  const Value& Item(int32_t index) const;
  const Value& Item(std::u16string_view key) const;
  // The position of the item with that key, or 0.
  int32_t IndexOfKey(std::u16string_view key) const;
  // The key of the item at the position (none when it has none).
  const OptionalKey& KeyAt(int32_t index) const;

  // Puts the item at the position in place of the one there, with the key (or none): what adding
  // it after the position and removing the old item does.
  void ReplaceAt(int32_t index, Value item, OptionalKey key = std::nullopt);
  // Drops the key of the item at the position (the item stays).
  void ClearKeyAt(int32_t index);

 private:
  struct Entry {
    Value item;
    OptionalKey key;
    std::u16string folded_key;
  };
  std::size_t Slot(int32_t index) const;
  void CheckKeyFree(const OptionalKey& key) const;
  static Entry MakeEntry(Value item, OptionalKey key);

  std::vector<Entry> entries_;
};

}  // namespace zk::general
