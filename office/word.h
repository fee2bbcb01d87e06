// The Word stand-in: the application and its documents.  The object model is in the word_*
// headers (document and edits, ranges, tables, selection, find, layout, character formats);
// the .docx format in docx.h.
//
// How this host behaves where the add-ins rely on it (decided here, tested in
// tests/office/word_test.cpp):
//
// Story.  The document is one text.  Every paragraph ends with its paragraph mark U+000D.
//   A table cell ends with its last paragraph's mark followed by the cell mark U+0007 ("\r\a"),
//   and every row ends with a row mark, again "\r\a" (so Range.Text of a table reads as it does
//   in Word).  Pictures and other objects the host does not model stand as U+0001; a tab is
//   U+0009, a line break U+000B, a page break U+000C.  The story always ends with a paragraph
//   that is not in a table.  Positions count UTF-16 code units from 0.
// Zero-width elements.  Bookmarks, comment ranges, field characters, tracked deletions and
//   proofing marks stand before the character after them (CharFormat::anchors).  An edit that
//   removes characters keeps their elements at its edge, before the new text (before the
//   character after the edit when there is none), in their order, as Word does.
// Structure.  Edits never remove or add cell and row marks, nor the mark before them, nor the
//   story's last paragraph mark: such an edit, or text holding U+0007, is refused with an
//   error and changes nothing.  A text setter over a range that ends with the story's last
//   mark replaces the text before it and keeps the mark (as Word does).
// Live ranges.  Ranges (and the selection) follow edits made through any range: a position
//   after the edited text moves by the change of length; one inside it moves to the edit's
//   start (a range start) or to the end of the new text (a range end); text inserted at a
//   range's start goes before the range, at its end after it, and a collapsed range at the
//   insertion point ends up after the new text.  The edited range itself covers the new text.
// Words.  A word is a run of word characters (letters, marks and digits, Unicode classes)
//   with the spaces after it; any other character is a word of its own with the spaces after
//   it; "\r\a" is one word.
// Find.  Matching is by UTF-16 code units; without MatchCase both sides are case-folded
//   (simple folding).  A whole word is a match with no word character directly before and
//   after it.  A match never includes a cell or row mark.  In the find text "^^" is "^",
//   "^p" a paragraph mark, "^t" a tab, "^l" a line break; in the replacement also "^&" is the
//   found text; any other "^x" is taken literally.  A match never covers an object.  With Format on and a Font.Name, every
//   character of a match must be in that font.  Setting Find.Font or Replacement.Font turns
//   Format on; ClearFormatting clears both fonts and turns it off.  Arguments given to
//   Execute are kept in the find object, as Word does.
//   Scope: a search without replace (and Replace one) starts behind the selection or range
//   (Forward) or before it (backward) and runs to the end of the story; Wrap 1 (continue)
//   then goes on from the other end up to the start point, Wrap 0 and 2 stop.  A found
//   match is selected (Selection.Find) or becomes the range (Range.Find); not found leaves
//   them where they were.  Replace one replaces the match, which then covers the replacement.
//   Replace all works inside the range or selection when it is not collapsed, else from the
//   insertion point to the end in the search direction (and around with Wrap 1); the range
//   or selection keeps its place (following the edits).  Found reports whether anything was
//   found.  The replacement text takes the formatting of the match's first character, with
//   Replacement.Font.Name applied when Format is on.
// Sort.  Range.Sort sorts the paragraphs the range touches, or, when the range starts in a
//   table, the rows of that table that it touches (all rows when it lies in one cell).
//   The key is the paragraph's text (FieldNumber "Paragraphs") or the text of cell N of the
//   row ("Column N"), without marks.  Only text sort (SortFieldType 0) exists.  CaseSensitive
//   compares code units; otherwise case-folded code units; the comparison is chosen once for
//   the sort.  Descending reverses the order; equal keys keep their order in both directions
//   (stable).  ExcludeHeader keeps the first row in place.  Paragraphs and rows move whole,
//   with their formatting.  A row mark belongs to its row (a range starting there is in the
//   table).  A table with vertically merged cells is not sorted (an error, nothing changes),
//   and its rows cannot be reached one by one (Table.Row raises 5991), as in Word.
// Selection after Selection.Text := t: the new text is selected.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/export.h"
#include "office/characters.h"
#include "office/errors.h"
#include "office/files.h"
#include "office/host.h"
#include "office/word_document.h"
#include "office/word_find.h"
#include "office/word_format.h"
#include "office/word_layout.h"
#include "office/word_range.h"
#include "office/word_selection.h"
#include "office/word_table.h"

namespace zk::office {

class ZK_HOST_API WordApplication : public Host {
 public:
  explicit WordApplication(platform::Forms& forms);
  ~WordApplication() override;
  std::u16string RegistryName() const override { return u"Word"; }
  WordApplication* Word() override { return this; }

  Document& Open(const std::filesystem::path& file);
  Document& Add();
  // The active document; an error when none is open.
  Document& ActiveDocument();
  bool HasDocument() const { return !documents_.empty(); }
  office::Selection& Selection() { return ActiveDocument().Selection(); }

 private:
  std::vector<std::unique_ptr<Document>> documents_;
};

}  // namespace zk::office
