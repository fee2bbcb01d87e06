/*
 * Implements clsConvert and one shared eZK2000-to-Unicode converter. FillDic merges two table
 * columns into the dictionary and marks the matcher stale. ConvertValue rebuilds the matcher only
 * when it is stale, then translates the trimmed text followed by one space. LegacyFontToUnicode
 * builds its converter on its first call and puts back the spaces that ConvertValue trims.
 */
#include "convsort/convsort.h"

namespace zk::convsort {

// Touching row 1 builds the tables, so bad data throws at construction rather than at the first
// FillDic.
clsConvert::clsConvert() { (void)ConvTable(1); }

const ConvDictionary& clsConvert::FillDic(eConvertType i, eConvertType j) {
  if (i >= 0 && i < kConvColumns && j >= 0 && j < kConvColumns) {
    for (int row = 1; row <= kConvTableRows; ++row) {
      const ConvRow& cells = ConvTable(row);
      AddTableRow(conv_dictionary_, cells[static_cast<std::size_t>(i)],
                  cells[static_cast<std::size_t>(j)]);
    }
  }
  // Identity pairs come after the table rows and use try_emplace, so a row that already maps a
  // space keeps its item. They are added even when i or j is out of range.
  AddIdentityPairs(conv_dictionary_);
  // The next ConvertValue rebuilds the matcher from the whole dictionary.
  matcher_stale_ = true;
  return conv_dictionary_;
}

std::u16string clsConvert::ConvertValue(std::u16string_view UnsortedText, eConvertType nType) {
  (void)nType;  // the dictionary's cells alone decide where a glyph ends
  if (matcher_stale_) {
    matcher_.Build(conv_dictionary_);
    matcher_stale_ = false;
  }
  const std::u16string_view text = TrimSpaces(UnsortedText);
  std::u16string out;
  // Room for half again the text plus 8; Translate grows the output further when items are longer.
  out.reserve(text.size() + text.size() / 2 + 8);
  matcher_.Translate(text, true, out);
  // The appended space is read on its own: no cell holds a space after its first character.
  matcher_.Translate(u" ", true, out);
  return out;
}

const WordDictionary* clsConvert::FillTextDic(std::u16string_view SourceText) {
  if (SourceText.empty()) return nullptr;
  // NUL is an explicit sixth element and counts as a delimiter.
  static constexpr char16_t kDelimiters[] = {u' ', u'.', u'\r', u'\n', u'\t', u'\0'};
  const std::vector<std::u16string> words =
      SplitWords(SourceText, std::u16string_view(kDelimiters, std::size(kDelimiters)), -1);
  for (std::size_t index = 0; index < words.size(); ++index) {
    if (index > static_cast<std::size_t>(INT32_MAX)) break;
    // try_emplace keeps earlier entries, so a shorter text on a second call leaves the first
    // call's higher indexes in place.
    word_dictionary_.try_emplace(static_cast<int32_t>(index), TrimSpaces(words[index]));
  }
  return &word_dictionary_;
}

std::u16string LegacyFontToUnicode(std::u16string_view legacy) {
  // Built once, thread-safely as a function-local static, and never freed.
  static clsConvert* const converter = [] {
    auto* c = new clsConvert();
    c->ConvertFrom(eZK2000);
    c->ConvertTo(eZKUnicode);
    c->FillDic(eZK2000, eZKUnicode);
    return c;
  }();
  const std::size_t first = legacy.find_first_not_of(u' ');
  // An empty or all-space text comes back unchanged.
  if (first == std::u16string_view::npos) return std::u16string(legacy);
  const std::size_t last = legacy.find_last_not_of(u' ');
  // ConvertValue reads the text without its blanks and ends it with one space.
  std::u16string out = converter->ConvertValue(legacy, eZK2000);
  if (!out.empty() && out.back() == u' ') out.pop_back();
  // For "  ab " first is 2 and last is 3, so two leading spaces and 5-1-3 = 1 trailing space are
  // restored.
  return std::u16string(first, u' ') + out + std::u16string(legacy.size() - 1 - last, u' ');
}

}  // namespace zk::convsort
