// The Sort command: puts the selected paragraphs, or the rows of the selected table or list, of
// Word's active document into Ethiopic alphabetical order (Amharic or Tigrigna rules), through
// Word's object model.
//
// Word's own sort does the work.  Each text to sort gets, for the time of the sort, a number in
// front of it that stands for its place in Ethiopic order; Word sorts the paragraphs or rows by
// them, and the numbers are taken away again.  The texts themselves are never rewritten, so each
// comes back exactly, with its formatting.
//
// The order is EthiopicOrder's (addins/shared/ethiopic_order.h), the texts without Ethiopic letters
// by their characters.  Legacy-font text is converted to Unicode before its key is taken (ZK2000
// text is keyed directly).
//
// When a step fails, the document is taken back to what it was (one undo record holds the
// command's edits) and a message says what failed; "Sorting was complete." only follows a sort
// that went through.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addins/shared/ethiopic_order.h"
#include "addins/word/frm_sort.h"
#include "office/word.h"

namespace zk::word_addin {

inline constexpr std::u16string_view kSortingComplete = u"Sorting was complete.";

// The command: the dialog, then the sort of the selection.
void SortSelection(office::WordApplication& word);

// The sort with the options chosen: rows of a table or list, or paragraphs.  Returns whether
// the sort went through (its message box shown); false also when there was nothing to sort.
bool SortParagraphs(office::WordApplication& word, const SortOptions& options);
bool SortTableOrList(office::WordApplication& word, const SortOptions& options);

// Replaces every whole-word, case-matching occurrence of find (Word's find syntax: "^^" is a
// caret) in the range by replacement, through the range's find object; a find text whose first
// character (after spaces) is the character 1 replaces nothing.  The replace runs twice, so that
// what the first run left (text it made up by joining) goes too, but the second run is left out
// when the replacement itself holds the find text: it would replace the replacements.  Every
// failing step is skipped.
void ReplaceInRange(office::WordRange& range, std::u16string_view find, std::u16string_view replacement);

// The sort keys of the texts read as the options say, in compact form.
addins_shared::CompactSortKeys SortKeys(const std::vector<std::u16string>& texts, const SortOptions& options);

}  // namespace zk::word_addin
