// Word's Range: a live extent of a document's story that follows every edit, with its text,
// font, words, paragraphs, tables, find and sort.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "office/word_find.h"
#include "office/word_format.h"

namespace zk::office {

inline constexpr int32_t wdUndefined = 9999999;
inline constexpr int32_t wdSortFieldAlphanumeric = 0;
inline constexpr int32_t wdSortOrderAscending = 0, wdSortOrderDescending = 1;

class Document;
class Table;

// The live extent of a range; the document moves it with every edit.
struct RangeState {
  Document* doc = nullptr;
  int32_t start = 0, end = 0;
  bool spellingChecked = false;
  std::unique_ptr<Find> find;
};

// The font of a range: reads give the common value (empty name, wdUndefined when mixed).
class ZK_HOST_API FontRef {
 public:
  explicit FontRef(std::shared_ptr<RangeState> r) : r_(std::move(r)) {}
  std::u16string Name() const;
  void Name(std::u16string_view name);
  double Size() const;
  void Size(double points);
  int32_t Bold() const;  // -1 true, 0 false, wdUndefined mixed
  void Bold(bool on);
  int32_t Italic() const;
  void Italic(bool on);
  int32_t Underline() const;
  void Underline(int32_t kind);
  int32_t Color() const;
  void Color(int32_t color);

 private:
  std::shared_ptr<RangeState> r_;
};

struct SortArgs {
  bool ExcludeHeader = false;
  std::u16string FieldNumber = u"Paragraphs";  // or "Column N"
  int32_t SortFieldType = wdSortFieldAlphanumeric;
  int32_t SortOrder = wdSortOrderAscending;
  bool CaseSensitive = false;
};

// A range object.  Copies share one live extent, as object references do.
class ZK_HOST_API WordRange {
 public:
  WordRange() = default;
  explicit WordRange(std::shared_ptr<RangeState> s) : s_(std::move(s)) {}
  int32_t Start() const;
  int32_t End() const;
  void SetRange(int32_t start, int32_t end);
  std::u16string Text() const;
  // Replaces the text; the range then covers the new text.
  void Text(std::u16string_view text);
  FontRef Font() const { return FontRef(s_); }
  office::Find& Find();
  // The words, paragraphs and tables the range touches (1-based Word(i)).
  std::vector<WordRange> Words() const;
  WordRange Word(int32_t index) const;
  int32_t WordsCount() const;
  std::vector<WordRange> Paragraphs() const;
  std::vector<Table> Tables() const;
  bool Information_WithInTable() const;
  void Select() const;
  void Sort(const SortArgs& args);
  bool SpellingChecked() const;
  void SpellingChecked(bool on);
  Document& Doc() const;
  bool Valid() const { return s_ != nullptr; }
  const std::shared_ptr<RangeState>& State() const { return s_; }

 private:
  std::shared_ptr<RangeState> s_;
};

}  // namespace zk::office
