// The dictionaries of the converter and the sort-key builder, and the matcher that cuts a text
// into their keys: at each position the longest key that stands there wins, so a cell of two
// glyphs (a full stop written as two word spaces) is read as that cell, and a base glyph with a
// mark that together are no cell is read as the base glyph, then the mark on its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zk {

// The text without leading and trailing spaces (only U+0020 counts).
inline std::u16string_view TrimSpaces(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

using GlyphDictionary = std::unordered_map<std::u16string, std::u16string>;

// Adds key -> item unless the key is present (the first row that supplies a key decides).  The
// no-glyph marker ".." is never added as a key: it stands for a missing glyph, not for text.
void AddTableRow(GlyphDictionary& dictionary, const std::u16string& key,
                 const std::u16string& item);
// Adds the identity pairs space, LF, TAB, CR and CRLF where the key is absent.
void AddIdentityPairs(GlyphDictionary& dictionary);

// A read-only index over a dictionary for cutting long texts quickly: keys grouped by their
// first character, longest first.
class GlyphMatcher {
 public:
  // Indexes the dictionary as it is now (later changes to it need another Build).
  void Build(const GlyphDictionary& dictionary);

  // Walks text from the start: where a key stands, calls hit(item) and moves past the key;
  // elsewhere calls miss(character) and moves one character on.
  template <class Hit, class Miss>
  void Walk(std::u16string_view text, Hit&& hit, Miss&& miss) const {
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    if (first_.empty()) {
      for (; p < end; ++p) miss(*p);
      return;
    }
    while (p < end) {
      const std::size_t left = static_cast<std::size_t>(end - p);
      const std::uint32_t last = first_[static_cast<std::size_t>(*p) + 1];
      std::uint32_t i = first_[*p];
      for (; i < last; ++i) {
        const Entry& e = entries_[i];
        if (e.key_len <= left &&
            std::equal(p + 1, p + e.key_len, rest_of_keys_.data() + e.rest_offset)) {
          break;
        }
      }
      if (i < last) {
        const Entry& e = entries_[i];
        hit(std::u16string_view(items_.data() + e.item_offset, e.item_len));
        p += e.key_len;
      } else {
        miss(*p);
        ++p;
      }
    }
  }

 private:
  struct Entry {
    std::uint32_t key_len;      // at least 1
    std::uint32_t rest_offset;  // the key's characters after the first, in rest_of_keys_
    std::uint32_t item_offset;  // the item, in items_
    std::uint32_t item_len;
  };
  std::vector<std::uint32_t> first_;  // 65537 bounds into entries_ by first character
  std::vector<Entry> entries_;
  std::u16string rest_of_keys_;
  std::u16string items_;
};

}  // namespace zk
