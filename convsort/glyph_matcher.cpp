#include "convsort/glyph_matcher.h"

#include <limits>
#include <stdexcept>

namespace zk {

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
  std::vector<std::uint32_t> first(kChars + 1, 0);
  std::vector<const GlyphDictionary::value_type*> pairs;
  pairs.reserve(dictionary.size());
  std::size_t pooled = 0;
  for (const auto& pair : dictionary) {
    if (pair.first.empty()) continue;
    pairs.push_back(&pair);
    pooled += pair.first.size() + pair.second.size();
  }
  if (pooled > std::numeric_limits<std::uint32_t>::max() ||
      pairs.size() >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("glyph dictionary too large");
  }
  // Group by first character; within a group the longest key comes first.
  std::sort(pairs.begin(), pairs.end(), [](const auto* a, const auto* b) {
    if (a->first[0] != b->first[0]) return a->first[0] < b->first[0];
    return a->first.size() > b->first.size();
  });
  std::vector<Entry> entries;
  entries.reserve(pairs.size());
  std::u16string rest;
  std::u16string items;
  for (const auto* pair : pairs) {
    const std::u16string& key = pair->first;
    entries.push_back(Entry{static_cast<std::uint32_t>(key.size()),
                            static_cast<std::uint32_t>(rest.size()),
                            static_cast<std::uint32_t>(items.size()),
                            static_cast<std::uint32_t>(pair->second.size())});
    rest.append(key, 1, std::u16string::npos);
    items += pair->second;
    ++first[static_cast<std::size_t>(key[0]) + 1];
  }
  for (std::size_t c = 0; c < kChars; ++c) first[c + 1] += first[c];
  first_ = std::move(first);
  entries_ = std::move(entries);
  rest_of_keys_ = std::move(rest);
  items_ = std::move(items);
}

}  // namespace zk
