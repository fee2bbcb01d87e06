// The Word stand-in's object model: a document's story (the text of its paragraphs and
// tables), character formatting, the selection, live ranges, find and replace, and sort.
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
//   found text; any other "^x" is taken literally.  With Format on and a Font.Name, every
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
//   with their formatting.
// Selection after Selection.Text := t: the new text is selected.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/characters.h"
#include "office/host.h"

namespace zk::office {
class Package;
}

namespace zk::office::word {

inline constexpr char16_t kParagraphMark = u'\r';
inline constexpr char16_t kCellMark = u'\a';
inline constexpr char16_t kObjectChar = u'\x01';

inline constexpr int32_t wdColorAutomatic = -16777216;
inline constexpr int32_t wdUndefined = 9999999;
inline constexpr int32_t wdFindStop = 0, wdFindContinue = 1, wdFindAsk = 2;
inline constexpr int32_t wdReplaceNone = 0, wdReplaceOne = 1, wdReplaceAll = 2;
inline constexpr int32_t wdSelectionIP = 1, wdSelectionNormal = 2;
inline constexpr int32_t wdSortFieldAlphanumeric = 0;
inline constexpr int32_t wdSortOrderAscending = 0, wdSortOrderDescending = 1;

// Word's error numbers that the model raises.
inline constexpr int32_t kErrNoSuchMember = 5941;  // "The requested member of the collection does not exist."
inline constexpr int32_t kErrNotAvailable = 4605;  // "This method or property is not available ..."
inline constexpr int32_t kErrBadArgument = 5;

struct FontProps {
  std::u16string name;
  double size = 10;
  bool bold = false, italic = false;
  int32_t underline = 0;  // wdUnderline: 0 none, 1 single, 2 words, 3 double, 4 dotted, 6 thick ...
  int32_t color = wdColorAutomatic;  // red + green*256 + blue*65536
  bool operator==(const FontProps&) const = default;
};

// Structure characters: paragraph marks in the body or in a cell, cell and row marks, and the
// character that stands for an unmodelled block (a paragraph of its own).
enum class Mark : uint8_t { None, BodyPara, CellPara, CellEnd, RowEnd, Block };

// The formatting of one character, with where it came from in the file.  Interned: equal
// formats share one id.
struct CharFormat {
  FontProps font;       // as it is now
  FontProps base;       // as the file gave it (only differences are written back)
  int32_t source = -1;  // the run (paragraph, cell, row for marks) of the file
  int32_t object = -1;  // the unmodelled object this U+0001 stands for
  int32_t anchors = -1; // unmodelled zero-width elements before this character
  int32_t wrapper = -1; // the hyperlink (or similar) the run is in
  int32_t table = -1;   // row marks: the table
  Mark mark = Mark::None;
  bool operator==(const CharFormat&) const = default;
};

class Document;
class Range;
struct FormatIndex;

// The formatting a find must match or a replacement gets.
struct FindFont {
  std::optional<std::u16string> Name;
};

struct ExecuteArgs {
  std::optional<std::u16string> FindText = {};
  std::optional<bool> MatchCase = {}, MatchWholeWord = {}, MatchAllWordForms = {}, Forward = {}, Format = {};
  std::optional<int32_t> Wrap = {};
  std::optional<std::u16string> ReplaceWith = {};
  std::optional<int32_t> Replace = {};
};

class Find {
 public:
  std::u16string Text;
  bool MatchCase = false, MatchWholeWord = false, MatchAllWordForms = false;
  bool Forward = true;
  int32_t Wrap = wdFindStop;
  bool Format = false;
  bool Found = false;
  struct ReplacementT {
    std::u16string Text;
    FindFont font;
    void FontName(std::u16string name);
    void ClearFormatting();
    Find* owner = nullptr;
  } Replacement;
  const FindFont& Font() const { return font_; }
  void FontName(std::u16string name);
  void ClearFormatting();
  bool Execute(const ExecuteArgs& args = {});

 private:
  friend class Range;
  friend class Selection;
  FindFont font_;
  // The range or selection it searches from.
  std::weak_ptr<struct RangeState> scope_;
  bool ofSelection_ = false;
};

// The live extent of a range; the document moves it with every edit.
struct RangeState {
  Document* doc = nullptr;
  int32_t start = 0, end = 0;
  bool spellingChecked = false;
  std::unique_ptr<word::Find> find;
};

// The font of a range: reads give the common value (empty name, wdUndefined when mixed).
class FontRef {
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

class Table;

struct SortArgs {
  bool ExcludeHeader = false;
  std::u16string FieldNumber = u"Paragraphs";  // or "Column N"
  int32_t SortFieldType = wdSortFieldAlphanumeric;
  int32_t SortOrder = wdSortOrderAscending;
  bool CaseSensitive = false;
};

// A range object.  Copies share one live extent, as object references do.
class Range {
 public:
  Range() = default;
  explicit Range(std::shared_ptr<RangeState> s) : s_(std::move(s)) {}
  int32_t Start() const;
  int32_t End() const;
  void SetRange(int32_t start, int32_t end);
  std::u16string Text() const;
  // Replaces the text; the range then covers the new text.
  void Text(std::u16string_view text);
  FontRef Font() const { return FontRef(s_); }
  word::Find& Find();
  // The words, paragraphs and tables the range touches (1-based Word(i)).
  std::vector<Range> Words() const;
  Range Word(int32_t index) const;
  int32_t WordsCount() const;
  std::vector<Range> Paragraphs() const;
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

struct CellInfo {
  int32_t start = 0, end = 0;  // end after the cell's "\r\a"
};
struct RowInfo {
  int32_t start = 0, end = 0;  // end after the row mark
  std::vector<CellInfo> cells;
};
struct TableInfo {
  int32_t start = 0, end = 0;
  std::vector<RowInfo> rows;
};
struct ParaInfo {
  int32_t start = 0, end = 0;  // end after the mark (and the cell mark of a cell's last paragraph)
  int32_t table = -1;          // index in Layout::tables
};
struct Layout {
  std::vector<ParaInfo> paras;
  std::vector<TableInfo> tables;
};

class Cell {
 public:
  explicit Cell(word::Range r) : r_(std::move(r)) {}
  word::Range Range() const { return r_; }

 private:
  word::Range r_;
};

// A table, found again from its first position at every call.
class Table {
 public:
  explicit Table(word::Range anchor) : anchor_(std::move(anchor)) {}
  int32_t RowsCount() const;
  int32_t ColumnsCount() const;  // the most cells in a row
  // Cell (row, column), 1-based; an error when there is none.
  Cell CellAt(int32_t row, int32_t column) const;
  // The row's range (with its row mark) and the cells of column j in row order.
  word::Range Row(int32_t row) const;
  std::vector<Cell> Column(int32_t column) const;
  word::Range Range() const;

 private:
  TableInfo Info() const;
  word::Range anchor_;
};

class Selection {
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
  word::Range Range() const;
  FontRef Font() const { return range_.Font(); }
  word::Find& Find();
  std::vector<word::Range> Words() const { return range_.Words(); }
  word::Range Word(int32_t index) const { return range_.Word(index); }
  std::vector<word::Range> Paragraphs() const { return range_.Paragraphs(); }
  std::vector<Table> Tables() const { return range_.Tables(); }

 private:
  word::Range range_;
};

class Document {
 public:
  // A new document: one empty paragraph in the default font.
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Opens a .docx file; FileFormatError when it is not one or is damaged.
  static std::unique_ptr<Document> Open(const std::filesystem::path& file);
  static std::unique_ptr<Document> FromBytes(std::string_view bytes, const std::filesystem::path& file);
  // Saves to the file it was opened from, or to another (atomically; the target is left as it
  // was when saving fails).
  void Save();
  void SaveAs(const std::filesystem::path& file);
  std::string ToBytes() const;
  const std::filesystem::path& FullName() const { return file_; }
  bool Saved() const { return edits_ == savedEdits_; }

  const std::u16string& Text() const { return text_; }
  int32_t Length() const { return static_cast<int32_t>(text_.size()); }
  const CharFormat& FormatAt(int32_t pos) const;
  const CharFormat& Format(uint32_t id) const { return formats_.at(id); }
  uint32_t FormatIdAt(int32_t pos) const;

  Range Content();
  Range MakeRange(int32_t start, int32_t end);
  word::Selection& Selection() { return *selection_; }
  std::vector<Range> Paragraphs() { return Content().Paragraphs(); }
  std::vector<Table> Tables() { return Content().Tables(); }
  bool ShowSpellingErrors = true;

  // The story's paragraphs and tables as they are now.
  const Layout& GetLayout() const;

  // Undo (Word's Application.UndoRecord and Document.Undo): the edits made between
  // StartCustomRecord and the matching EndCustomRecord (records nest; the outermost counts)
  // form one entry, and Undo takes the last entry back: the text, its formatting, and where
  // the ranges and the selection were when it started.  Only such entries are kept; Undo ends
  // a record still open and returns false when there is nothing to undo.
  void StartCustomRecord(std::u16string name);
  void EndCustomRecord();
  bool IsRecordingCustomRecord() const { return undoDepth_ > 0; }
  bool Undo();

  // Edits (the ranges' operations come here).
  void ReplaceText(int32_t start, int32_t end, std::u16string_view text, std::optional<uint32_t> formatId = {});
  struct Replacement {
    int32_t start, end;
    std::u16string text;
    uint32_t format;
  };
  // Non-overlapping replacements in position order, as one edit.
  void ReplaceMany(const std::vector<Replacement>& reps);
  // Applies a change to the formats of [start, end).
  void Reformat(int32_t start, int32_t end, const std::function<void(CharFormat&)>& change);
  // Moves the pieces [blocks[i].first, blocks[i].second) into the order given (a permutation of
  // adjacent blocks covering one span).
  void Rearrange(int32_t spanStart, const std::vector<std::pair<int32_t, int32_t>>& blocksInNewOrder);
  uint32_t Intern(const CharFormat& f);
  // Whether the character may be removed by an edit.
  bool Protected(int32_t pos) const;

  std::shared_ptr<RangeState> NewState(int32_t start, int32_t end);
  // Keeps a range inside the story.
  void Clamp(RangeState& s) const;

  // The docx parts this document came from (nullptr for a new document).
  struct FileData;

  // What lets a find skip the parts of the text that cannot hold a match (word.cpp); built on
  // the first find and kept up to date by replacements.
  struct SearchIndex;
  const SearchIndex& Search() const;

 private:
  friend class DocxReader;
  friend class DocxWriter;
  friend std::unique_ptr<Document> ReadDocx(office::Package package, const std::filesystem::path& file);
  friend std::string WriteDocx(const Document& doc);
  void Adjust(int32_t start, int32_t end, int32_t newLength);
  void Touch();

  std::u16string text_;
  std::vector<uint32_t> fmt_;
  std::vector<CharFormat> formats_;
  std::vector<std::weak_ptr<RangeState>> ranges_;
  size_t rangesPurgeAt_ = 64;
  std::unique_ptr<word::Selection> selection_;
  std::filesystem::path file_;
  uint64_t edits_ = 0, savedEdits_ = 0;
  mutable Layout layout_;
  mutable bool layoutValid_ = false;
  std::unique_ptr<FormatIndex> index_;
  mutable std::unique_ptr<SearchIndex> search_;
  std::unique_ptr<FileData> data_;
  struct UndoEntry;
  std::unique_ptr<UndoEntry> undo_;
  int undoDepth_ = 0;
};

class Application : public Host {
 public:
  explicit Application(platform::Forms& forms);
  ~Application() override;
  std::u16string RegistryName() const override { return u"Word"; }
  Application* Word() override { return this; }

  Document& Open(const std::filesystem::path& file);
  Document& Add();
  // The active document; an error when none is open.
  Document& ActiveDocument();
  bool HasDocument() const { return !documents_.empty(); }
  word::Selection& Selection() { return ActiveDocument().Selection(); }

 private:
  std::vector<std::unique_ptr<Document>> documents_;
};

using office::FoldCase;
using office::IsWordChar;

}  // namespace zk::office::word
