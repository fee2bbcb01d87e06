/*
 * Implements Collection as a vector of entries, each holding the item, its optional key and that
 * key folded to one letter case. Positions from 1 map to vector slots through Slot, and key
 * lookups compare folded keys. The checks that can fail run before the vector changes, so a failed
 * call leaves the collection as it was.
 */
#include "addins/general/collection.h"

#include "base/error.h"

namespace zk::general {

namespace {
[[noreturn]] void SubscriptOutOfRange() { throw ZkError(9, "Collection", "Subscript out of range"); }
[[noreturn]] void InvalidArgument() {
  throw ZkError(5, "Collection", "Invalid procedure call or argument");
}
}  // namespace

std::size_t Collection::Slot(int32_t index) const {
  if (index < 1 || index > Count()) SubscriptOutOfRange();
  return static_cast<std::size_t>(index - 1);
}

Collection::Entry Collection::MakeEntry(Value item, OptionalKey key) {
  Entry entry{std::move(item), std::move(key), {}};
  // The folded key is stored once, so IndexOfKey folds only the key it is looking for.
  if (entry.key) entry.folded_key = FoldCase(*entry.key);
  return entry;
}

void Collection::CheckKeyFree(const OptionalKey& key) const {
  if (key && IndexOfKey(*key) != 0) {
    throw ZkError(457, "Collection", "This key is already associated with an element of this collection");
  }
}

void Collection::Add(Value item, OptionalKey key, int32_t before, int32_t after) {
  if (before != 0 && after != 0) InvalidArgument();
  std::size_t at = entries_.size();
  if (before != 0) {
    if (before < 1 || before > Count()) InvalidArgument();
    // before = 2 inserts at slot 1, so the new item becomes position 2; after = 2 inserts at slot
    // 2, position 3.
    at = static_cast<std::size_t>(before - 1);
  } else if (after != 0) {
    if (after < 1 || after > Count()) InvalidArgument();
    at = static_cast<std::size_t>(after);
  }
  // The position is checked first, so a bad place reports 5 even when the key is also in use.
  CheckKeyFree(key);
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                  MakeEntry(std::move(item), std::move(key)));
}

void Collection::Remove(int32_t index) {
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(Slot(index)));
}

void Collection::Remove(std::u16string_view key) {
  const int32_t index = IndexOfKey(key);
  // An unknown key raises 5, not the 9 of a bad position.
  if (index == 0) InvalidArgument();
  Remove(index);
}

const Value& Collection::Item(int32_t index) const { return entries_[Slot(index)].item; }

const Value& Collection::Item(std::u16string_view key) const {
  const int32_t index = IndexOfKey(key);
  if (index == 0) InvalidArgument();
  return Item(index);
}

int32_t Collection::IndexOfKey(std::u16string_view key) const {
  const std::u16string folded = FoldCase(key);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].key && entries_[i].folded_key == folded) return static_cast<int32_t>(i + 1);
  }
  return 0;
}

const OptionalKey& Collection::KeyAt(int32_t index) const { return entries_[Slot(index)].key; }

void Collection::ReplaceAt(int32_t index, Value item, OptionalKey key) {
  const std::size_t slot = Slot(index);
  if (key) {
    const int32_t holder = IndexOfKey(*key);
    // A key held by this same position may stay with the new item; only a holder elsewhere raises
    // 457.
    if (holder != 0 && holder != index) CheckKeyFree(key);
  }
  entries_[slot] = MakeEntry(std::move(item), std::move(key));
}

void Collection::ClearKeyAt(int32_t index) {
  Entry& entry = entries_[Slot(index)];
  entry.key.reset();
  // Once the key is reset, IndexOfKey skips this entry, so Add or ReplaceAt can give the key to
  // another item.
  entry.folded_key.clear();
}

}  // namespace zk::general
