#include "convsort/convsort.h"

#include <new>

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
  // Whatever fails here reaches the caller under this routine's (historical) source name.
  // A key that fails leaves none of itself in the block.
  constexpr const char* kSource = "GetSourceValue";
  const std::size_t before = keys.size();
  try {
    if (!loaded_) LoadKeyTable(eSourceFont, bTigrigna ? 4 : 1);
    matcher_.Translate(TrimSpaces(txtUnsorted), false, keys);
  } catch (const ZkError& e) {
    keys.resize(before);
    throw ZkError(e.Number(), kSource, e.Description());
  } catch (const std::bad_alloc&) {
    keys.resize(before);
    throw ZkError(7, kSource, "Out of memory");
  } catch (const std::exception& e) {
    keys.resize(before);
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
  matcher_.Build(KeyDictionary);
  loaded_ = true;
}

}  // namespace zk::convsort
