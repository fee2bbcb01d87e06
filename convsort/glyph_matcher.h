// The dictionaries of the converter and the sort-key builder, and the matcher that cuts a text
// into their keys: at each position the longest key that stands there wins, so a cell of two
// glyphs (a full stop written as two word spaces) is read as that cell, and a base glyph with a
// mark that together are no cell is read as the base glyph, then the mark on its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/text.h"

namespace zk::convsort {

using GlyphDictionary = std::unordered_map<std::u16string, std::u16string>;

// Adds key -> item unless the key is present (the first row that supplies a key decides).  The
// no-glyph marker ".." is never added as a key: it stands for a missing glyph, not for text.
void AddTableRow(GlyphDictionary& dictionary, const std::u16string& key,
                 const std::u16string& item);
// Adds the identity pairs space, LF, TAB, CR and CRLF where the key is absent.
void AddIdentityPairs(GlyphDictionary& dictionary);

// A read-only index over a dictionary for cutting long texts quickly: one-character keys by
// character, two-character keys in a grid by first and second character, longer keys in a short
// list.
class GlyphMatcher {
 public:
  // Indexes the dictionary as it is now (later changes to it need another Build).
  void Build(const GlyphDictionary& dictionary);

  // Appends to out the items of the keys that stand in text, read from the start, the longest
  // key at each position.  A character that starts no key is appended as it is when
  // keep_unmatched, else left out.
  void Translate(std::u16string_view text, bool keep_unmatched, std::u16string& out) const;
  // The same, key by key: the way for dictionaries with keys of three characters or more, or
  // items of more than kStepItemChars, and the measure that Translate's steps are checked by.
  void TranslateKeyByKey(std::u16string_view text, bool keep_unmatched, std::u16string& out) const;

  // Whether Translate reads the text by the step table (else key by key).
  bool UsesStepTable() const { return !steps_.empty(); }
  // How Translate reads a text: key by key; a character at a time (no pair reads otherwise
  // than its two characters); by character with the step table where a pair may start (few
  // characters start one); or by the step table at every position.
  enum class Reading { kKeyByKey, kByCharacter, kByFewPairs, kBySteps };
  Reading ReadingOf(bool keep_unmatched) const;

  // Items up to this length are held in the step table.
  static constexpr std::size_t kStepItemChars = 3;

 private:
  static constexpr std::uint32_t kNoItem = 0xFFFFFFFFu;
  struct LongKey {
    std::uint32_t key_len;  // at least 3
    std::uint32_t offset;   // its characters, in long_keys_
    std::uint32_t item;
  };
  struct ItemRef {
    std::uint32_t offset;  // in items_
    std::uint32_t len;
  };

  const LongKey* FindLong(const char16_t* p, std::size_t left) const;

  // What a character starts or ends.  Two-character keys: the item of (first, second) is
  // pair_items_[first's pair_row * pair_columns_ + second's pair_column]; row and column 0
  // belong to characters that start or end no such key and hold no item.
  struct CharInfo {
    std::uint32_t single = kNoItem;  // the item of the character as a key of its own
    std::uint16_t pair_row = 0;
    std::uint16_t pair_column = 0;
  };
  // The step table: when no key is longer than two characters and no item longer than
  // kStepItemChars, what to write at a position is one entry, found by the step row of its
  // character and the step column of the next; whether the position was already read (the
  // second character of a pair) is carried from the step before.  Entry bits: the item's
  // characters from bit 0, 16 bits each (a character that starts no key stands for itself: its
  // row's entries hold it, and row 0's, shared by the characters that start no key, take it from
  // kStepSelfShift of the character's row and column); its length from bit kKeepLengthShift,
  // and again from bit kDropLengthShift where a character that starts no key counts 0;
  // kStepPair when the two characters are a key.
  static constexpr unsigned kKeepLengthShift = 56;
  static constexpr unsigned kDropLengthShift = 60;
  static constexpr std::uint64_t kStepPair = std::uint64_t{1} << 63;
  static constexpr unsigned kStepSelfShift = 48;
  // Steps up to this many entries (rows times columns); a larger grid is read key by key.
  static constexpr std::size_t kMaxSteps = std::size_t{1} << 22;
  void BuildSteps();
  // Room in out for the items of that many positions, each written as a block of kItemPad
  // characters of which it keeps its item's; where the first goes.
  char16_t* GrowForSteps(std::u16string& out, std::size_t positions) const;
  // Writes the characters of an entry (with the rest of its block) at w; returns its length.
  template <bool keep>
  [[gnu::always_inline]] static std::uint64_t WriteStep(char16_t* w, std::uint64_t chars, std::uint64_t e);
  template <bool keep>
  void TranslateBySteps(std::u16string_view text, std::u16string& out) const;
  // When each two-character key's item is what its characters give one by one (Unicode text,
  // where only CR LF is a pair), every reading of a text gives the same, and the text is read a
  // character at a time: one entry by character, the unmatched ones holding the character.
  template <bool keep>
  void TranslateByChars(std::u16string_view text, std::u16string& out) const;
  // When few characters start a pair, the entry of a character alone, by character, and
  // kStepPair where it starts one: one lookup a position, and the step table only at those.
  static constexpr std::size_t kFewPairStarts = 8;
  template <bool keep>
  void TranslateBySingles(std::u16string_view text, std::u16string& out) const;
  std::vector<std::uint64_t> singles_;       // by character
  bool pairs_compose_[2] = {false, false};   // by keep_unmatched: every pair reads as its characters
  bool few_pair_starts_ = false;
  // By character: row * columns in bits 0-31, column in bits 32-47, and the character itself
  // from kStepSelfShift when it starts no key.
  std::vector<std::uint64_t> step_row_column_;
  std::vector<std::uint64_t> steps_;            // by row * step_columns_ + column
  std::size_t step_columns_ = 0;

  std::vector<CharInfo> chars_;            // by character
  std::vector<std::uint8_t> starts_long_;  // by character: a key of three or more starts with it
  std::vector<std::uint32_t> pair_items_;
  std::size_t pair_columns_ = 1;
  std::vector<LongKey> long_keys_index_;  // the longest first
  std::u16string long_keys_;
  std::vector<ItemRef> item_refs_;
  std::u16string items_;  // followed by kItemPad characters, so that any item reads as a block
  std::size_t max_item_len_ = 1;
};

}  // namespace zk::convsort
