/*
 * Builds a longest-match translator from a key-to-item dictionary and runs it over UTF-16 text.
 * Build files one-character keys by code unit and two-character keys in a row-by-column table over
 * their distinct first and second characters. It lists longer keys longest first and pools every
 * item in one padded string. When there are no long keys and items are short, BuildSteps flattens
 * singles and pairs into 64-bit entries holding an item's characters and lengths. Translate picks
 * one of four readers from what those two found; each reader grows the output a chunk at a time
 * and trims it afterwards.
 */
#include "convsort/glyph_matcher.h"

#include <algorithm>
#include <bit>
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
  // Empty keys and the no-glyph marker are skipped; try_emplace lets the first row that supplies a
  // key win.
  if (key.empty() || key == u"..") return;
  dictionary.try_emplace(key, item);
}

void AddIdentityPairs(GlyphDictionary& dictionary) {
  for (const char16_t* key : {u" ", u"\n", u"\t", u"\r", u"\r\n"}) {
    dictionary.try_emplace(key, key);
  }
}

// The limits keep item offsets within 32 bits with their padding, and keep the 16-bit row and
// column counters, which start at 1, from wrapping.
void GlyphMatcher::Build(const GlyphDictionary& dictionary) {
  constexpr std::size_t kChars = 0x10000;
  std::size_t pooled = 0;
  for (const auto& [key, item] : dictionary) pooled += key.size() + item.size();
  if (pooled >= std::numeric_limits<std::uint32_t>::max() - kItemPad ||
      dictionary.size() >= std::numeric_limits<std::uint16_t>::max()) {
    throw std::length_error("glyph dictionary too large");
  }
  // One entry for each of the 65536 code units, so a character indexes its info directly.
  std::vector<CharInfo> chars(kChars);
  std::vector<std::uint8_t> starts_long(kChars, 0);
  std::vector<ItemRef> item_refs;
  std::u16string items;
  std::size_t max_item_len = 1;
  std::vector<std::pair<const std::u16string*, std::uint32_t>> pairs;
  std::vector<LongKey> long_index;
  std::u16string long_keys;
  // Row and column numbers start at 1, so 0 means the character starts or ends no pair and row 0
  // and column 0 of the pair table stay empty.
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
      // With keys "ab", "ac" and "db": a gets row 1, d row 2, b column 1 and c column 2, and "ac"
      // lands at 1*3+2 = 5.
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
  // The padding keeps the four-character block copy of a short item near the pool's end inside the
  // string.
  items.append(kItemPad, u'\0');
  // Longest first, so FindLong's first hit is the longest match; keys of equal length differ, so
  // at most one of them matches.
  std::stable_sort(long_index.begin(), long_index.end(),
                   [](const LongKey& a, const LongKey& b) { return a.key_len > b.key_len; });
  std::vector<std::uint32_t> pair_items(std::size_t{rows} * columns, kNoItem);
  for (const auto& [key, index] : pairs) {
    pair_items[std::size_t{chars[(*key)[0]].pair_row} * columns + chars[(*key)[1]].pair_column] =
        index;
  }
  // Whether every pair's item is what its two characters give on their own: then no reading
  // of a text differs from reading it a character at a time.
  for (const bool keep : {false, true}) {
    auto alone = [&](char16_t c) {
      if (chars[c].single == kNoItem) return keep ? std::u16string(1, c) : std::u16string();
      const ItemRef ref = item_refs[chars[c].single];
      return items.substr(ref.offset, ref.len);
    };
    pairs_compose_[keep] = std::all_of(pairs.begin(), pairs.end(), [&](const auto& pair) {
      const ItemRef ref = item_refs[pair.second];
      return alone((*pair.first)[0]) + alone((*pair.first)[1]) == items.substr(ref.offset, ref.len);
    });
  }
  // Members change only after everything above succeeds, so the length_error leaves the previous
  // matcher in place.
  chars_ = std::move(chars);
  starts_long_ = std::move(starts_long);
  pair_items_ = std::move(pair_items);
  pair_columns_ = columns;
  long_keys_index_ = std::move(long_index);
  long_keys_ = std::move(long_keys);
  item_refs_ = std::move(item_refs);
  items_ = std::move(items);
  max_item_len_ = max_item_len;
  BuildSteps();
}

void GlyphMatcher::BuildSteps() {
  step_row_column_.clear();
  steps_.clear();
  singles_.clear();
  step_columns_ = 0;
  few_pair_starts_ = false;
  // Step entries hold an item's characters inline, so long keys or long items leave the tables
  // empty and ReadingOf falls back to key by key.
  if (!long_keys_index_.empty() || max_item_len_ > kStepItemChars) return;
  std::size_t rows = 1;
  // One step row for each character that starts a single or a pair, plus row 0 for the rest; rows
  // times columns must fit kMaxSteps.
  for (const CharInfo& info : chars_) rows += info.single != kNoItem || info.pair_row != 0;
  if (rows > kMaxSteps / pair_columns_) return;
  auto entry = [&](std::uint32_t item, std::uint64_t flags) {
    const ItemRef ref = item_refs_[item];
    // Low bits carry the item's characters at 16 bits each; the same length goes in both the keep
    // and drop fields, since a matched item writes alike either way.
    std::uint64_t e = flags | std::uint64_t{ref.len} << kKeepLengthShift | std::uint64_t{ref.len} << kDropLengthShift;
    for (std::uint32_t k = 0; k < ref.len; ++k) e |= std::uint64_t{items_[ref.offset + k]} << (16 * k);
    return e;
  };
  // A character that starts no key: itself when kept, nothing when dropped.
  constexpr std::uint64_t kUnmatched = std::uint64_t{1} << kKeepLengthShift;
  std::vector<std::uint64_t> row_column(chars_.size(), 0);
  std::size_t pair_starts = 0;
  std::vector<std::uint64_t> singles(chars_.size());
  std::vector<std::uint64_t> steps(pair_columns_, kUnmatched);  // row 0: characters that start no key
  steps.reserve(rows * pair_columns_);
  for (std::size_t c = 0; c < chars_.size(); ++c) {
    const CharInfo& info = chars_[c];
    std::uint64_t row_start = 0;
    if (info.single != kNoItem || info.pair_row != 0) {
      row_start = steps.size();
      for (std::size_t column = 0; column < pair_columns_; ++column) {
        // Column 0 stands for a following character that ends no pair, so it never holds a pair; a
        // missing pair falls back to the single, then to the character itself.
        const std::uint32_t pair =
            info.pair_row != 0 && column != 0 ? pair_items_[info.pair_row * pair_columns_ + column] : kNoItem;
        steps.push_back(pair != kNoItem          ? entry(pair, kStepPair)
                        : info.single != kNoItem ? entry(info.single, 0)
                                                 : kUnmatched | c);
      }
    }
    // Low 32 bits hold the row's offset into steps, bits 32 to 47 the character's pair column, and
    // a character without a row carries itself at kStepSelfShift for the kept reading.
    row_column[c] = row_start | std::uint64_t{info.pair_column} << 32 |
                    (row_start == 0 ? std::uint64_t{c} << kStepSelfShift : 0);
    pair_starts += info.pair_row != 0;
    // The pair flag marks characters that begin some pair; TranslateBySingles goes to the step
    // table only for those.
    singles[c] = (info.single != kNoItem ? entry(info.single, 0) : kUnmatched | c) |
                 (info.pair_row != 0 ? kStepPair : 0);
  }
  few_pair_starts_ = pair_starts <= kFewPairStarts;
  singles_ = std::move(singles);
  step_row_column_ = std::move(row_column);
  steps_ = std::move(steps);
  step_columns_ = pair_columns_;
}

// Linear over all long keys, longest first; a key longer than the text's remainder is passed over.
const GlyphMatcher::LongKey* GlyphMatcher::FindLong(const char16_t* p, std::size_t left) const {
  for (const LongKey& k : long_keys_index_) {
    if (k.key_len <= left && std::equal(p, p + k.key_len, long_keys_.data() + k.offset)) {
      return &k;
    }
  }
  return nullptr;
}

// No step tables means key by key. Pairs that compose can be read one character at a time, and few
// pair starts favour single lookups over a step per position.
GlyphMatcher::Reading GlyphMatcher::ReadingOf(bool keep_unmatched) const {
  if (steps_.empty()) return Reading::kKeyByKey;
  if (pairs_compose_[keep_unmatched]) return Reading::kByCharacter;
  return few_pair_starts_ ? Reading::kByFewPairs : Reading::kBySteps;
}

void GlyphMatcher::Translate(std::u16string_view text, bool keep_unmatched,
                             std::u16string& out) const {
  switch (ReadingOf(keep_unmatched)) {
    case Reading::kKeyByKey:
      return TranslateKeyByKey(text, keep_unmatched, out);
    case Reading::kByCharacter:
      return keep_unmatched ? TranslateByChars<true>(text, out) : TranslateByChars<false>(text, out);
    case Reading::kByFewPairs:
      return keep_unmatched ? TranslateBySingles<true>(text, out) : TranslateBySingles<false>(text, out);
    case Reading::kBySteps:
      return keep_unmatched ? TranslateBySteps<true>(text, out) : TranslateBySteps<false>(text, out);
  }
}

char16_t* GlyphMatcher::GrowForSteps(std::u16string& out, std::size_t positions) const {
  const std::size_t base = out.size();
  // Room for max_item_len characters per position, plus the overhang of the last four-character
  // block write.
  out.resize(base + positions * max_item_len_ + kItemPad);
  return out.data() + base;
}

// The block's fourth character is written too (the entry's length and flags): the next item
// or the final length of the output covers it.
template <bool keep>
inline std::uint64_t GlyphMatcher::WriteStep(char16_t* w, std::uint64_t chars, std::uint64_t e) {
  // On little-endian hosts the memcpy puts character k at w[k], matching its packing at bit 16*k.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(w, &chars, sizeof chars);
  } else {
    for (std::size_t k = 0; k < kItemPad; ++k) w[k] = static_cast<char16_t>(chars >> (16 * k));
  }
  return (e >> (keep ? kKeepLengthShift : kDropLengthShift)) & 7;
}

// One entry a position and no branch on what it holds: only the carry (the position is the
// second character of a pair) and the write position pass from one step to the next.
template <bool keep>
void GlyphMatcher::TranslateBySteps(std::u16string_view text, std::u16string& out) const {
  const char16_t* const p = text.data();
  const std::size_t n = text.size();
  if (n == 0) return;
  // Locals, so that the writes through w are not taken to change them.
  const std::uint64_t* const row_column = step_row_column_.data();
  const std::uint64_t* const steps = steps_.data();
  std::uint64_t skip = 0;  // all ones at the second character of a pair
  std::uint64_t next = row_column[p[0]];
  // Reads position i, the next character's row and column being `following` (0 at the end).
  auto step = [&](char16_t*& w, std::uint64_t following) {
    const std::uint64_t e = steps[(next & 0xFFFFFFFFu) + ((following >> 32) & 0xFFFFu)];
    // A mask rather than a choice: the carry is as good as random, a branch on it would miss.
    w += WriteStep<keep>(w, keep ? e | next >> kStepSelfShift : e, e) & ~skip;
    // The entry's top bit sets skip for the next position, and & ~skip stops the second character
    // of a pair from starting another pair.
    skip = static_cast<std::uint64_t>(static_cast<std::int64_t>(e) >> 63) & ~skip;
    next = following;
  };
  for (std::size_t i = 0; i < n;) {
    const std::size_t chunk_end = i + std::min(n - i, kChunk);
    char16_t* w = GrowForSteps(out, chunk_end - i);
    // Every position but the last looks at its following character; the last gets 0, column 0, so
    // no pair can start there.
    for (const std::size_t body_end = std::min(chunk_end, n - 1); i < body_end; ++i) step(w, row_column[p[i + 1]]);
    if (i == n - 1) {
      step(w, 0);
      ++i;
    }
    // Trims the output to what was written; skip carries across chunks, so a pair split at a chunk
    // boundary still skips.
    out.resize(static_cast<std::size_t>(w - out.data()));
  }
}

// Valid only because pairs compose: each character's single entry alone gives the right output.
template <bool keep>
void GlyphMatcher::TranslateByChars(std::u16string_view text, std::u16string& out) const {
  const char16_t* const p = text.data();
  const std::size_t n = text.size();
  const std::uint64_t* const singles = singles_.data();
  for (std::size_t i = 0; i < n;) {
    const std::size_t chunk_end = i + std::min(n - i, kChunk);
    char16_t* w = GrowForSteps(out, chunk_end - i);
    for (; i < chunk_end; ++i) {
      const std::uint64_t e = singles[p[i]];
      w += WriteStep<keep>(w, e, e);
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
  }
}

template <bool keep>
void GlyphMatcher::TranslateBySingles(std::u16string_view text, std::u16string& out) const {
  const char16_t* const p = text.data();
  const std::size_t n = text.size();
  const std::uint64_t* const singles = singles_.data();
  for (std::size_t i = 0; i < n;) {
    const std::size_t chunk_end = i + std::min(n - i, kChunk);
    char16_t* w = GrowForSteps(out, chunk_end - i);
    while (i < chunk_end) {
      std::uint64_t e = singles[p[i]];
      std::size_t read = 1;
      if ((e & kStepPair) != 0) {
        // The character starts a pair, so its row is its own.
        const std::uint64_t following = i + 1 < n ? (step_row_column_[p[i + 1]] >> 32) & 0xFFFFu : 0;
        e = steps_[(step_row_column_[p[i]] & 0xFFFFFFFFu) + following];
        // The entry's top bit is 1 for a matched pair, which consumes the second character as
        // well.
        read += e >> 63;
      }
      w += WriteStep<keep>(w, e, e);
      i += read;
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
  }
}

// Tries a long key first, then a pair, then the single, so the longest key starting at each
// position wins; an unmatched character is written or dropped.
void GlyphMatcher::TranslateKeyByKey(std::u16string_view text, bool keep_unmatched,
                                     std::u16string& out) const {
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  // Before any Build there are no tables: the text is copied when kept, or nothing is written.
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
      // Short items go as one four-character block that the pool's padding keeps in bounds, while
      // w advances only by the item's true length.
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
