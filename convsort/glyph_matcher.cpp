#include "convsort/glyph_matcher.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace zk::convsort {

namespace {
// Items up to this length are copied as one block of this many characters.
constexpr std::size_t kItemPad = 4;
// Characters of text read per step of the output buffer's growth.
constexpr std::size_t kChunk = 4096;
}  // namespace

void AddTableRow(GlyphDictionary& dictionary, const std::u16string& key,
                 const std::u16string& item) {
  if (key.empty() || key == u"..") return;
  dictionary.try_emplace(key, item);
}

void AddIdentityPairs(GlyphDictionary& dictionary) {
  for (const char16_t* key : {u" ", u"\n", u"\t", u"\r", u"\r\n"}) {
    dictionary.try_emplace(key, key);
  }
}

void GlyphMatcher::Build(const GlyphDictionary& dictionary) {
  constexpr std::size_t kChars = 0x10000;
  std::size_t pooled = 0;
  for (const auto& [key, item] : dictionary) pooled += key.size() + item.size();
  if (pooled >= std::numeric_limits<std::uint32_t>::max() - kItemPad ||
      dictionary.size() >= std::numeric_limits<std::uint16_t>::max()) {
    throw std::length_error("glyph dictionary too large");
  }
  std::vector<CharInfo> chars(kChars);
  std::vector<std::uint8_t> starts_long(kChars, 0);
  std::vector<ItemRef> item_refs;
  std::u16string items;
  std::size_t max_item_len = 1;
  std::vector<std::pair<const std::u16string*, std::uint32_t>> pairs;
  std::vector<LongKey> long_index;
  std::u16string long_keys;
  std::uint16_t rows = 1;
  std::uint16_t columns = 1;
  for (const auto& [key, item] : dictionary) {
    if (key.empty()) continue;
    const auto index = static_cast<std::uint32_t>(item_refs.size());
    item_refs.push_back(ItemRef{static_cast<std::uint32_t>(items.size()),
                                static_cast<std::uint32_t>(item.size())});
    items += item;
    max_item_len = std::max(max_item_len, item.size());
    if (key.size() == 1) {
      chars[key[0]].single = index;
    } else if (key.size() == 2) {
      if (chars[key[0]].pair_row == 0) chars[key[0]].pair_row = rows++;
      if (chars[key[1]].pair_column == 0) chars[key[1]].pair_column = columns++;
      pairs.emplace_back(&key, index);
    } else {
      starts_long[key[0]] = 1;
      long_index.push_back(LongKey{static_cast<std::uint32_t>(key.size()),
                                   static_cast<std::uint32_t>(long_keys.size()), index});
      long_keys += key;
    }
  }
  items.append(kItemPad, u'\0');
  std::stable_sort(long_index.begin(), long_index.end(),
                   [](const LongKey& a, const LongKey& b) { return a.key_len > b.key_len; });
  std::vector<std::uint32_t> pair_items(std::size_t{rows} * columns, kNoItem);
  for (const auto& [key, index] : pairs) {
    pair_items[std::size_t{chars[(*key)[0]].pair_row} * columns + chars[(*key)[1]].pair_column] =
        index;
  }
  chars_ = std::move(chars);
  starts_long_ = std::move(starts_long);
  pair_items_ = std::move(pair_items);
  pair_columns_ = columns;
  long_keys_index_ = std::move(long_index);
  long_keys_ = std::move(long_keys);
  item_refs_ = std::move(item_refs);
  items_ = std::move(items);
  max_item_len_ = max_item_len;
}

const GlyphMatcher::LongKey* GlyphMatcher::FindLong(const char16_t* p, std::size_t left) const {
  for (const LongKey& k : long_keys_index_) {
    if (k.key_len <= left && std::equal(p, p + k.key_len, long_keys_.data() + k.offset)) {
      return &k;
    }
  }
  return nullptr;
}

void GlyphMatcher::Translate(std::u16string_view text, bool keep_unmatched,
                             std::u16string& out) const {
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  if (chars_.empty()) {
    if (keep_unmatched) out.append(text);
    return;
  }
  while (p < end) {
    // Each step reads at most kChunk characters and writes at most one item for each, plus
    // the block copy's overhang.
    const char16_t* const chunk_end = p + std::min<std::size_t>(end - p, kChunk);
    const std::size_t base = out.size();
    out.resize(base + static_cast<std::size_t>(chunk_end - p) * max_item_len_ + kItemPad);
    char16_t* w = out.data() + base;
    while (p < chunk_end) {
      const char16_t c = *p;
      const CharInfo& info = chars_[c];
      std::uint32_t item = info.single;
      std::size_t key_len = 1;
      const LongKey* long_key = nullptr;
      if (starts_long_[c] != 0 &&
          (long_key = FindLong(p, static_cast<std::size_t>(end - p))) != nullptr) {
        item = long_key->item;
        key_len = long_key->key_len;
      } else if (end - p > 1) {
        // Looked up for every character: cheaper than guessing which ones start a pair.
        const std::uint32_t pair =
            pair_items_[std::size_t{info.pair_row} * pair_columns_ + chars_[p[1]].pair_column];
        const bool found = pair != kNoItem;
        item = found ? pair : item;
        key_len += found;
      }
      p += key_len;
      if (item == kNoItem) {
        if (keep_unmatched) *w++ = c;
        continue;
      }
      const ItemRef ref = item_refs_[item];
      if (ref.len <= kItemPad) {
        std::memcpy(w, items_.data() + ref.offset, kItemPad * sizeof(char16_t));
      } else {
        std::memcpy(w, items_.data() + ref.offset, ref.len * sizeof(char16_t));
      }
      w += ref.len;
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
  }
}

}  // namespace zk::convsort
