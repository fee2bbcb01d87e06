// Word's Selection: the one range of a document that the user sees selected.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "office/word_range.h"
#include "office/word_table.h"

namespace zk::office {

inline constexpr int32_t wdSelectionIP = 1, wdSelectionNormal = 2;

class ZK_HOST_API Selection {
 public:
  explicit Selection(Document& doc);
  int32_t Start() const { return range_.Start(); }
  int32_t End() const { return range_.End(); }
  void SetRange(int32_t start, int32_t end) { range_.SetRange(start, end); }
  int32_t Type() const { return Start() == End() ? wdSelectionIP : wdSelectionNormal; }
  std::u16string Text() const { return range_.Text(); }
  // Replaces the selected text; the new text is selected.
  void Text(std::u16string_view text) { range_.Text(text); }
  // A new range object over the selection's extent.
  WordRange Range() const;
  FontRef Font() const { return range_.Font(); }
  office::Find& Find() { return range_.Find(); }
  std::vector<WordRange> Words() const { return range_.Words(); }
  WordRange Word(int32_t index) const { return range_.Word(index); }
  std::vector<WordRange> Paragraphs() const { return range_.Paragraphs(); }
  std::vector<Table> Tables() const { return range_.Tables(); }

 private:
  WordRange range_;
};

}  // namespace zk::office
