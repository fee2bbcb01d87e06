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

// Lists of blocks, one for each key, each in ascending order without repeats, kept small: a
// list holds the difference between each block and the one before it (the first: the block
// itself), seven bits a byte, the first byte of each number with its top bit set.
class BlockLists {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  void Reset(size_t keys) {
    lists_.assign(keys, {});
    last_.assign(keys, kNone);
    shownKey_ = kNone;
  }

  // Adds block b to list k; false (and nothing added) when the list holds a later block.
  bool Append(uint32_t k, uint32_t b) {
    if (k == shownKey_) shownKey_ = kNone;
    const uint32_t last = last_[k];
    if (last == b) return true;
    if (last != kNone && last > b) return false;
    Put(lists_[k], last == kNone ? b : b - last);
    last_[k] = b;
    return true;
  }

  // Adds the blocks of `adds` (key, block) to their lists, in any order, repeats allowed.
  void Merge(std::vector<std::pair<uint32_t, uint32_t>>& adds) {
    shownKey_ = kNone;
    std::sort(adds.begin(), adds.end());
    adds.erase(std::unique(adds.begin(), adds.end()), adds.end());
    std::vector<uint32_t> old, merged;
    for (size_t i = 0; i < adds.size();) {
      const uint32_t k = adds[i].first;
      size_t j = i;
      while (j < adds.size() && adds[j].first == k) ++j;
      old = Blocks(k, 0, kNone);
      merged.clear();
      size_t o = 0;
      for (size_t a = i; a < j; ++a) {
        while (o < old.size() && old[o] < adds[a].second) merged.push_back(old[o++]);
        if (o < old.size() && old[o] == adds[a].second) ++o;
        merged.push_back(adds[a].second);
      }
      merged.insert(merged.end(), old.begin() + static_cast<std::ptrdiff_t>(o), old.end());
      std::string& list = lists_[k];
      list.clear();
      last_[k] = kNone;
      for (uint32_t b : merged) Append(k, b);
      i = j;
    }
    adds.clear();
  }

  // The blocks of list k from lo to hi, in order.
  std::vector<uint32_t> Blocks(uint32_t k, uint32_t lo, uint32_t hi) const {
    std::vector<uint32_t> out;
    const std::string& list = lists_[k];
    uint32_t b = 0;
    for (size_t i = 0; i < list.size();) {
      uint32_t d = static_cast<uint8_t>(list[i++]) & 0x7F;
      while (i < list.size() && !(static_cast<uint8_t>(list[i]) & 0x80)) d = (d << 7) | static_cast<uint8_t>(list[i++]);
      b += d;
      if (b > hi) break;
      if (b >= lo) out.push_back(b);
    }
    return out;
  }

  // All the blocks of list k, decoded once and kept until a list changes: a find that goes
  // from one match to the next asks for the same list again and again, and decoding it each
  // time would cost the whole list for every match.
  const std::vector<uint32_t>& All(uint32_t k) const {
    if (k != shownKey_) {
      shown_ = Blocks(k, 0, kNone);
      shownKey_ = k;
    }
    return shown_;
  }

 private:
  static void Put(std::string& list, uint32_t d) {
    int shift = 28;
    while (shift > 0 && !(d >> shift)) shift -= 7;
    list.push_back(static_cast<char>(0x80 | ((d >> shift) & 0x7F)));
    for (shift -= 7; shift >= 0; shift -= 7) list.push_back(static_cast<char>((d >> shift) & 0x7F));
  }

  std::vector<std::string> lists_;  // a short list stays inside its string
  std::vector<uint32_t> last_;      // by key, the list's last block (kNone: empty)
  mutable uint32_t shownKey_ = kNone;  // the list decoded last, and its blocks
  mutable std::vector<uint32_t> shown_;
};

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
// that is not part of a word.  Each such position whose first three characters hold no space
// or control character files them (case-folded) under a key of their own, and the blocks of
// each key are listed, so that a whole-word find of three such characters or more looks only
// into the blocks where its first three begin a word, not into every block that holds them
// somewhere.  (Three characters that run into the next word would be filed again with every
// edit of that word, under keys that the edits of other words share.)  A filter costs two
// bits a character and the lists a byte or two a block: a long document's index is a small
// part of its model.
class SearchIndex {
 public:
  static constexpr int32_t kBlock = 256;
  static constexpr int32_t kMaxBlock = 4 * kBlock;  // beyond this the index is built anew
  static constexpr int kBitsLog = 11;
  static constexpr uint32_t kBits = 1u << kBitsLog;
  using Filter = std::array<uint64_t, kBits / 64>;
  std::vector<int32_t> starts;  // block i covers [starts[i], starts[i + 1]), the last up to the text's end
  std::vector<Filter> filters;
  std::vector<uint64_t> fonts;                // the fonts' bits of each block
  uint64_t allFonts = 0;                      // those of all blocks
  mutable std::vector<uint8_t> fontBits;     // by font id, the font's bit + 1; 0: not known yet
  int startShift = 64;                       // a key is the top 64 - startShift bits of a hash
  BlockLists wordStarts;                     // by key, the blocks where the key starts a word
  std::vector<std::pair<uint32_t, uint32_t>> laterStarts;  // (key, block) to merge into the lists

  static uint32_t Bit(uint64_t key) { return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kBitsLog)); }
  static uint32_t One(char16_t a) { return Bit(0x100000000ull | a); }
  static uint32_t Pair(char16_t a, char16_t b) { return Bit((static_cast<uint64_t>(a) << 16) | b); }
  static bool Has(const Filter& f, uint32_t bit) { return (f[bit >> 6] >> (bit & 63)) & 1; }
  static uint32_t FontBitIndex(std::u16string_view name) { return std::hash<std::u16string_view>()(name) & 63; }
  static uint64_t FontBit(std::u16string_view name) { return 1ull << FontBitIndex(name); }

  uint64_t FontOf(const Document& d, uint32_t id) const {
    const uint32_t font = d.FontIdOf(id);
    if (font >= fontBits.size()) fontBits.resize(static_cast<size_t>(font) + 1, 0);
    uint8_t& f = fontBits[font];
    if (!f) f = static_cast<uint8_t>(FontBitIndex(d.Font(font).name) + 1);
    return 1ull << (f - 1);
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
  static const std::vector<uint8_t>& WordChars() {
    static const std::vector<uint8_t> table = TableOf<uint8_t>([](char16_t x) { return IsWordChar(x) ? 1 : 0; });
    return table;
  }
  static const std::vector<char16_t>& Folds() {
    static const std::vector<char16_t> table = TableOf<char16_t>([](char16_t x) { return FoldCase(x); });
    return table;
  }
  static bool WordChar(char16_t c) { return WordChars()[c] != 0; }
  static char16_t Fold(char16_t c) { return Folds()[c]; }
  const uint8_t* wordChars_ = WordChars().data();  // the tables, for reading many characters
  const char16_t* folds_ = Folds().data();

  // Whether a character is a space or a control character (a paragraph or cell mark, a tab ...).
  static bool Separates(char16_t c) { return c == u' ' || c < 0x20; }

  // A stretch of a text of n characters read at once, from position `from`.
  struct Window {
    std::u16string chars;
    size_t from = 0, n = 0;
    char16_t operator[](size_t p) const { return chars[p - from]; }
    // Reads [a, b) of the text.
    void Read(const Story& t, size_t a, size_t b) {
      from = a;
      n = t.size();
      chars.clear();
      t.ForEachPiece(a, b, [&](std::u16string_view piece, size_t) {
        chars.append(piece);
        return true;
      });
    }
  };

  // Files position p of the text under block b when a word can start there (in laterStarts
  // when its list holds a later block); t holds p - 1 to p + 2 of those in the text.
  void AddStart(const Window& t, uint32_t b, size_t p) {
    if ((p > 0 && wordChars_[t[p - 1]]) || p + 2 >= t.n) return;
    const char16_t c0 = t[p], c1 = t[p + 1], c2 = t[p + 2];
    if (Separates(c0) || Separates(c1) || Separates(c2)) return;
    const uint32_t key = StartKey(folds_[c0], folds_[c1], folds_[c2]);
    if (!wordStarts.Append(key, b)) laterStarts.push_back({key, b});
  }

  void Set(uint32_t b, uint32_t bit) { filters[b][bit >> 6] |= 1ull << (bit & 63); }

  // Adds what starts at position p of the text to block b, and the word that may start there
  // unless it is filed already (`filed`); t holds p - 1 to p + 2 of those in the text.
  void Add(const Window& t, uint32_t b, size_t p, bool filed = false) {
    const char16_t a = folds_[t[p]];
    Set(b, One(a));
    if (p + 1 < t.n) Set(b, Pair(a, folds_[t[p + 1]]));
    if (!filed) AddStart(t, b, p);
  }

  // Adds the fonts of [start, end) to the blocks holding them.
  void AddFonts(const Document& d, int32_t start, int32_t end) {
    if (start >= end || starts.empty()) return;
    d.Runs().ForEach(start, end, [&](const RunSpan& r) {
      const uint64_t font = FontOf(d, r.id);
      for (size_t b = BlockOf(r.start), last = BlockOf(r.end - 1); b <= last; ++b) fonts[b] |= font;
      allFonts |= font;
    });
  }

  explicit SearchIndex(const Document& d) {
    const Story& t = d.Text();
    const size_t n = t.size();
    // About one key for every four characters, between 2^10 and 2^16 of them.
    int keyBits = 10;
    while (keyBits < 16 && (size_t{1} << keyBits) < n / 4) ++keyBits;
    startShift = 64 - keyBits;
    wordStarts.Reset(size_t{1} << keyBits);
    const size_t blocks = (n + kBlock - 1) / kBlock;
    starts.reserve(blocks);
    filters.assign(blocks, Filter{});
    fonts.assign(blocks, 0);
    Window w;
    for (size_t at = 0; at < n; at += kBlock) {
      starts.push_back(static_cast<int32_t>(at));
      const auto b = static_cast<uint32_t>(starts.size() - 1);
      const size_t end = std::min(n, at + kBlock);
      w.Read(t, at > 0 ? at - 1 : 0, end + 2);
      for (size_t p = at; p < end; ++p) {
        Add(w, b, p);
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

  // The first block from i on whose start is not `before` (those from i on are in order):
  // looked for in steps that double, as the next replacement's blocks are mostly near.
  template <class Before>
  size_t Gallop(size_t i, Before before) const {
    size_t probe = i;
    for (size_t step = 1; probe < starts.size() && before(starts[probe]); step *= 2) {
      i = probe + 1;
      probe += step;
    }
    const auto end = starts.begin() + static_cast<ptrdiff_t>(std::min(probe, starts.size()));
    return static_cast<size_t>(std::partition_point(starts.begin() + static_cast<ptrdiff_t>(i), end, before) - starts.begin());
  }

  // A replacement of an edit: [oldStart, oldEnd) of the text as it was became the newLength
  // characters at newStart, in the fonts `fonts` (their bits); `startAfter`: whether a word
  // could start at the character after the replaced text before (it then has its place in the
  // lists already, unless its block changed).
  struct Change {
    int32_t oldStart, oldEnd, newStart, newLength;
    uint64_t fonts;
    bool startAfter;
  };

  // Follows a replacement: `edits` are the replacements of one edit in order.  Returns false
  // when the blocks have grown too unequal and the index should be built anew.
  bool Follow(const Document& d, const std::vector<Change>& edits) {
    const auto n = static_cast<int32_t>(d.Text().size());
    if (edits.empty() || starts.empty()) return true;
    // The blocks that start up to the first replacement stay as they are.
    const auto first = std::upper_bound(starts.begin(), starts.end(), edits.front().oldStart);
    const auto i0 = static_cast<size_t>(std::max<ptrdiff_t>(1, first - starts.begin()));
    size_t i = i0;
    int32_t delta = 0;  // how far the text after the replacements so far has moved
    // The blocks from each replacement's block on whose starts change: only their sizes change.
    std::vector<std::pair<size_t, size_t>> changed;
    changed.reserve(edits.size());
    const auto shift = [&](size_t from, size_t to) {
      for (size_t k = from; k < to; ++k) starts[k] += delta;
    };
    for (const Change& e : edits) {
      // The blocks that start before the replaced text (up to its start when it is not empty)
      // move with the text before it; a block that started inside it starts after its new text.
      const int32_t stays = e.oldEnd > e.oldStart ? e.oldStart : e.oldStart - 1;
      const size_t inside = Gallop(i, [&](int32_t start) { return start <= stays; });
      const size_t beyond = Gallop(inside, [&](int32_t start) { return start < e.oldEnd; });
      shift(i, inside);
      std::fill(starts.begin() + static_cast<ptrdiff_t>(inside), starts.begin() + static_cast<ptrdiff_t>(beyond), e.newStart + e.newLength);
      changed.push_back({inside, beyond});
      i = beyond;
      delta = e.newStart + e.newLength - e.oldEnd;
    }
    shift(i, starts.size());
    for (const auto& [from, to] : changed) {
      for (i = std::max<size_t>(from, 1); i <= to && i < starts.size(); ++i) {
        starts[i] = std::max(starts[i], starts[i - 1]);
        if (starts[i] - starts[i - 1] > kMaxBlock) return false;
      }
    }
    if (n - starts.back() > kMaxBlock) return false;
    size_t b = 0;
    Window w;
    for (const Change& e : edits) {
      // What starts up to two characters before the new text reads into it; whether a word
      // can start at the character after it depends on the new text's last character (the
      // next replacement files it again when it reads into that one).
      const int32_t after = e.newStart + e.newLength;
      const int32_t from = std::max(0, e.newStart - 2), to = std::min(n, after + 1);
      if (from < starts[b] || (b + 1 < starts.size() && starts[b + 1] <= from)) b = BlockOf(from);
      w.Read(d.Text(), static_cast<size_t>(std::max(0, from - 1)), static_cast<size_t>(to) + 2);
      for (int32_t p = from; p < to; ++p) {
        while (b + 1 < starts.size() && starts[b + 1] <= p) ++b;
        Add(w, static_cast<uint32_t>(b), static_cast<size_t>(p), p == after && e.startAfter && starts[b] != p);
        if (p >= e.newStart && p < after) fonts[b] |= e.fonts;
      }
      allFonts |= e.fonts;
    }
    wordStarts.Merge(laterStarts);
    return true;
  }
};

}  // namespace zk::office
