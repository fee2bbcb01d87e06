#include "convsort/convsort.h"

#include <algorithm>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <vector>

#include "base/error.h"

namespace zk::convsort {

namespace {

// A letter's key is filled to the width of the longest with '0', which sorts below every
// character after the first of a letter's key (the table checks this at load).  Filled keys keep
// their order and none is the start of another, and the one-character keys (spaces, digits,
// punctuation) start no letter's key; so two texts' keys compare as their letters do, one by one:
// ሆድ "a60r50" comes before ኋላ "a61b10".
std::u16string FixedWidthKey(const std::u16string& key) {
  if (key.size() < 2 || key.size() >= kSortLetterKeyWidth) return key;
  std::u16string filled = key;
  filled.resize(kSortLetterKeyWidth, kSortKeyFill);
  return filled;
}

}  // namespace

CZanvikSort::CZanvikSort() { (void)SortTable(1); }

std::u16string CZanvikSort::GetSortValue(std::u16string_view txtUnsorted, int32_t eSourceFont,
                                         bool bTigrigna) {
  std::u16string key;
  AppendSortValue(txtUnsorted, eSourceFont, bTigrigna, key);
  return key;
}

void CZanvikSort::AppendSortValue(std::u16string_view txtUnsorted, int32_t eSourceFont, bool bTigrigna,
                                  std::u16string& keys) {
  AppendThrough(false, txtUnsorted, eSourceFont, bTigrigna, keys);
}

void CZanvikSort::AppendCompactSortValue(std::u16string_view txtUnsorted, int32_t eSourceFont, bool bTigrigna,
                                         std::u16string& digits) {
  AppendThrough(true, txtUnsorted, eSourceFont, bTigrigna, digits);
}

CZanvikSort::CompactDigits CZanvikSort::CompactSortDigits(int32_t eSourceFont, bool bTigrigna) {
  std::u16string none;
  AppendCompactSortValue(u"", eSourceFont, bTigrigna, none);
  return compact_digits_;
}

void CZanvikSort::AppendThrough(bool compact, std::u16string_view txtUnsorted, int32_t eSourceFont, bool bTigrigna,
                                std::u16string& out) {
  // Whatever fails here reaches the caller under this routine's (historical) source name.
  // A key that fails leaves none of itself in the block.
  constexpr const char* kSource = "GetSourceValue";
  const std::size_t before = out.size();
  try {
    if (!loaded_) LoadKeyTable(eSourceFont, bTigrigna ? 4 : 1);
    GlyphMatcher& matcher = compact ? compact_matcher_ : matcher_;
    bool& built = compact ? compact_built_ : matcher_built_;
    if (!built) {
      if (compact) MakeCompactDictionary();
      matcher.Build(compact ? compact_dictionary_ : KeyDictionary);
      built = true;
    }
    matcher.Translate(TrimSpaces(txtUnsorted), false, out);
  } catch (const ZkError& e) {
    out.resize(before);
    throw ZkError(e.Number(), kSource, e.Description());
  } catch (const std::bad_alloc&) {
    out.resize(before);
    throw ZkError(7, kSource, "Out of memory");
  } catch (const std::exception& e) {
    out.resize(before);
    throw ZkError(51, kSource, e.what());  // "Internal error"
  }
}

bool CZanvikSort::IsSortSecondGlyph(std::u16string_view glyph, int32_t source_column) {
  return source_column == kSortSourceZK2000 && glyph.size() == 1 && IsSecondGlyph(glyph[0], eZK2000);
}

void CZanvikSort::LoadKeyTable(int32_t source_column, int key_column) {
  if (source_column >= 0 && source_column < kSortCells) {
    for (int row = 1; row <= kSortTableRows; ++row) {
      const SortRow& cells = SortTable(row);
      AddTableRow(KeyDictionary, cells[static_cast<std::size_t>(source_column)],
                  FixedWidthKey(cells[static_cast<std::size_t>(key_column)]));
    }
  }
  AddIdentityPairs(KeyDictionary);
  loaded_ = true;
}

// The compact digits stand for the pieces a key is cut into: a letter's key whole, and every
// other character on its own.  No piece begins another (a letter's key begins with a lower-case
// letter, which no other piece is, as the table checks, and all letters' keys have one width), so
// keys compare piece by piece as they do character by character, and the digits follow the
// pieces' order: the letters' digits are those between the other characters below 'a' and above 'z'.
void CZanvikSort::MakeCompactDictionary() {
  const auto is_letter = [](char16_t c) { return c >= u'a' && c <= u'z'; };
  const auto pieces = [&](const std::u16string& item) {
    std::vector<std::u16string> cut;
    if (item.size() == kSortLetterKeyWidth && is_letter(item[0])) {
      cut.push_back(item);
      return cut;
    }
    for (const char16_t c : item) {
      if (is_letter(c)) throw std::logic_error("a sort key that is not a letter's holds a lower-case letter");
      cut.emplace_back(1, c);
    }
    return cut;
  };
  std::set<std::u16string> all;
  for (const auto& [glyph, item] : KeyDictionary) {
    for (std::u16string& piece : pieces(item)) all.insert(std::move(piece));
  }
  if (all.size() > 0xFFFE) throw std::length_error("too many sort-key pieces");
  std::map<std::u16string, char16_t> digit_of;
  CompactDigits digits;
  for (const std::u16string& piece : all) {
    const auto digit = static_cast<char16_t>(digit_of.size() + 1);
    digit_of.emplace(piece, digit);
    if (std::any_of(piece.begin(), piece.end(), is_letter)) {
      if (digits.first_letter > digits.last_letter) digits.first_letter = digit;
      digits.last_letter = digit;
    }
  }
  digits.count = static_cast<char16_t>(digit_of.size());
  compact_dictionary_.clear();
  for (const auto& [glyph, item] : KeyDictionary) {
    std::u16string compact;
    for (const std::u16string& piece : pieces(item)) compact.push_back(digit_of.at(piece));
    compact_dictionary_.emplace(glyph, std::move(compact));
  }
  compact_digits_ = digits;
}

}  // namespace zk::convsort
