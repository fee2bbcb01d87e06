// What lets a find skip the parts of a document's text that cannot hold a match.  The
// document builds it on the first find and keeps it up to date through replacements.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "office/characters.h"
#include "office/word_document.h"

namespace zk::office {

// The text cut into blocks of about kBlock characters, each with a Bloom filter of the
// (case-folded) characters and pairs of characters that start in it and a mask of the fonts
// of its characters.  A match that starts in a block has its first character (or first pair)
// in that block's filter, each further pair in that block's or the next one's filter, and
// its font in the block's mask; a find looks only into the blocks that pass, testing each
// block's filter in turn from where it starts (a list of the blocks of each bit would cost
// more than the filters themselves, and one find after another moves on from the last).
// Filters and masks only gain bits: after a replacement the
// blocks shift with the text and the new text is added, so they may say yes to what has gone,
// never no to what is there.
//
// A whole-word match starts where a word can start: at the text's start or after a character
// that is not part of a word.  Each such position files its first three (case-folded)
// characters under a key of their own, and the blocks of each key are listed, so that a
// whole-word find of three characters or more looks only into the blocks where its first
// three begin a word, not into every block that holds them somewhere.
class SearchIndex {
 public:
  static constexpr int32_t kBlock = 256;
  static constexpr int32_t kMaxBlock = 4 * kBlock;  // beyond this the index is built anew
  static constexpr uint32_t kBits = 4096;
  using Filter = std::array<uint64_t, kBits / 64>;
  std::vector<int32_t> starts;  // block i covers [starts[i], starts[i + 1]), the last up to the text's end
  std::vector<Filter> filters;
  std::vector<uint64_t> fonts;                // the fonts' bits of each block
  mutable std::vector<uint64_t> fontOfFormat;  // by format id; 0: not known yet
  int startShift = 64;                        // a key is the top 64 - startShift bits of a hash
  std::vector<std::vector<uint32_t>> wordStarts;  // by key, the blocks where the key starts a word

  static uint32_t Bit(uint64_t key) { return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 52); }
  static uint32_t One(char16_t a) { return Bit(0x100000000ull | a); }
  static uint32_t Pair(char16_t a, char16_t b) { return Bit((static_cast<uint64_t>(a) << 16) | b); }
  static bool Has(const Filter& f, uint32_t bit) { return (f[bit >> 6] >> (bit & 63)) & 1; }
  static uint64_t FontBit(std::u16string_view name) { return 1ull << (std::hash<std::u16string_view>()(name) & 63); }

  uint64_t FontOf(const Document& d, uint32_t id) const {
    if (id >= fontOfFormat.size()) fontOfFormat.resize(static_cast<size_t>(id) + 1, 0);
    uint64_t& f = fontOfFormat[id];
    if (!f) f = FontBit(d.Format(id).font.name);
    return f;
  }

  // The key of the first three (folded) characters of a whole-word match.
  uint32_t StartKey(char16_t a, char16_t b, char16_t c) const {
    const uint64_t key = (static_cast<uint64_t>(a) << 32) | (static_cast<uint64_t>(b) << 16) | c;
    return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> startShift);
  }

  // Whether a character is part of a word, and its case folding, from tables made once.
  template <class T, class F>
  static std::vector<T> TableOf(F f) {
    std::vector<T> t(0x10000);
    for (uint32_t i = 0; i < t.size(); ++i) t[i] = f(static_cast<char16_t>(i));
    return t;
  }
  static bool WordChar(char16_t c) {
    static const std::vector<bool> table = TableOf<bool>([](char16_t x) { return IsWordChar(x); });
    return table[c];
  }
  static char16_t Fold(char16_t c) {
    static const std::vector<char16_t> table = TableOf<char16_t>([](char16_t x) { return FoldCase(x); });
    return table[c];
  }

  static void Insert(std::vector<uint32_t>& list, uint32_t b) {
    if (list.empty() || list.back() < b) {
      list.push_back(b);
      return;
    }
    const auto it = std::lower_bound(list.begin(), list.end(), b);
    if (*it != b) list.insert(it, b);
  }

  // Files position p of the text under block b when a word can start there.
  void AddStart(const Story& t, uint32_t b, size_t p) {
    if ((p > 0 && WordChar(t[p - 1])) || p + 2 >= t.size()) return;
    Insert(wordStarts[StartKey(Fold(t[p]), Fold(t[p + 1]), Fold(t[p + 2]))], b);
  }

  void Set(uint32_t b, uint32_t bit) { filters[b][bit >> 6] |= 1ull << (bit & 63); }

  // Adds what starts at position p of the text to block b, and the word that may start there.
  void Add(const Story& t, uint32_t b, size_t p) {
    const char16_t a = Fold(t[p]);
    Set(b, One(a));
    if (p + 1 < t.size()) Set(b, Pair(a, Fold(t[p + 1])));
    AddStart(t, b, p);
  }

  // Adds the fonts of [start, end) to the blocks holding them.
  void AddFonts(const Document& d, int32_t start, int32_t end) {
    if (start >= end || starts.empty()) return;
    d.Runs().ForEach(start, end, [&](const RunSpan& r) {
      const uint64_t font = FontOf(d, r.id);
      for (size_t b = BlockOf(r.start), last = BlockOf(r.end - 1); b <= last; ++b) fonts[b] |= font;
    });
  }

  explicit SearchIndex(const Document& d) {
    const Story& t = d.Text();
    const size_t n = t.size();
    // About one key for every four characters, between 2^10 and 2^16 of them.
    int keyBits = 10;
    while (keyBits < 16 && (size_t{1} << keyBits) < n / 4) ++keyBits;
    startShift = 64 - keyBits;
    wordStarts.resize(size_t{1} << keyBits);
    for (size_t at = 0; at < n; at += kBlock) {
      starts.push_back(static_cast<int32_t>(at));
      filters.emplace_back().fill(0);
      fonts.push_back(0);
      const auto b = static_cast<uint32_t>(starts.size() - 1);
      for (size_t p = at; p < std::min(n, at + kBlock); ++p) {
        Add(t, b, p);
      }
    }
    AddFonts(d, 0, static_cast<int32_t>(n));
  }

  int32_t End(size_t b, int32_t length) const { return b + 1 < starts.size() ? starts[b + 1] : length; }

  // The block holding position p (the last block for the text's end).
  size_t BlockOf(int32_t p) const {
    const auto it = std::upper_bound(starts.begin(), starts.end(), p);
    return it == starts.begin() ? 0 : static_cast<size_t>(it - starts.begin() - 1);
  }

  // Whether a match can start in block b (its first bit is known to be there): each pair of
  // `pairs` (offset in the pattern, bit, by offset) that cannot lie beyond the next block is in
  // b's or the next block's filter, and the font, when one is asked for, in b's mask.
  bool MayStartIn(size_t b, const std::vector<std::pair<int32_t, uint32_t>>& pairs, uint64_t font, int32_t length) const {
    if (font && !(fonts[b] & font)) return false;
    if (b + 1 >= filters.size()) return true;
    const Filter& f = filters[b];
    const Filter& next = filters[b + 1];
    const int32_t reach = End(b + 1, length) - starts[b + 1];  // a pair at an offset up to this starts in b or b + 1
    for (const auto& [offset, bit] : pairs) {
      if (offset > reach) break;
      if (!Has(f, bit) && !Has(next, bit)) return false;
    }
    return true;
  }

  // Follows a replacement: `edits` are the replacements of one edit in order, each as (old
  // start, old end) and (new start, new length).  Returns false when the blocks have grown too
  // unequal and the index should be built anew.
  bool Follow(const Document& d, const std::vector<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>>& edits) {
    const auto n = static_cast<int32_t>(d.Text().size());
    if (edits.empty() || starts.empty()) return true;
    // The blocks that start up to the first replacement stay as they are.
    const auto first = std::upper_bound(starts.begin(), starts.end(), edits.front().first.first);
    const auto i0 = static_cast<size_t>(std::max<ptrdiff_t>(1, first - starts.begin()));
    size_t i = i0;
    int32_t delta = 0;  // how far the text after the replacements so far has moved
    for (const auto& [old, now] : edits) {
      for (; i < starts.size() && starts[i] <= old.first && starts[i] < old.second; ++i) starts[i] += delta;
      // A block that started inside the replaced text starts after its new text.
      for (; i < starts.size() && starts[i] < old.second; ++i) starts[i] = now.first + now.second;
      delta = now.first + now.second - old.second;
    }
    for (; i < starts.size(); ++i) starts[i] += delta;
    for (i = i0; i < starts.size(); ++i) {
      starts[i] = std::max(starts[i], starts[i - 1]);
      if (starts[i] - starts[i - 1] > kMaxBlock) return false;
    }
    if (n - starts.back() > kMaxBlock) return false;
    size_t b = 0;
    for (const auto& [old, now] : edits) {
      // What starts up to two characters before the new text reads into it; whether a word
      // can start at the character after it depends on the new text's last character.
      const int32_t from = std::max(0, now.first - 2), to = std::min(n, now.first + now.second + 1);
      if (from < starts[b] || (b + 1 < starts.size() && starts[b + 1] <= from)) b = BlockOf(from);
      for (int32_t p = from; p < to; ++p) {
        while (b + 1 < starts.size() && starts[b + 1] <= p) ++b;
        Add(d.Text(), static_cast<uint32_t>(b), static_cast<size_t>(p));
      }
      AddFonts(d, std::max(0, now.first - 1), std::min(n, now.first + now.second));
    }
    return true;
  }
};

}  // namespace zk::office
