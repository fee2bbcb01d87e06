// A Word document: its story (one text, its characters' formatting attached in runs), the
// edits that change it, the live ranges and the selection that follow the edits, its layout
// of paragraphs and tables, and undo.
//
// The model does not know the .docx format: the reader (office/docx.h) builds a document with
// Intern and Load, and the writer reads it back through Text, Runs and File; the file
// members (Open, FromBytes, ToBytes) are the format's.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/export.h"
#include "office/word_format.h"
#include "office/word_layout.h"
#include "office/word_range.h"
#include "office/word_runs.h"
#include "office/word_selection.h"
#include "office/word_story.h"
#include "office/word_table.h"

namespace zk::office {

// What a document keeps of the file it was read from, to write it back: the reader makes it
// and the writer reads it; the document holds it without looking inside.
class DocumentFile {
 public:
  virtual ~DocumentFile() = default;
  // A handle to the zero-width elements of handle a followed by those of handle b (both
  // CharFormat::anchors handles of this file, neither -1).
  virtual int32_t JoinAnchors(int32_t a, int32_t b) = 0;
};

class SearchIndex;
struct FormatIndex;

class ZK_HOST_API Document {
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
  const std::filesystem::path& FullName() const { return fullName_; }
  bool Saved() const { return edits_ == savedEdits_; }
  // Whether the document was edited since it was made or read.
  bool Edited() const { return edits_ != 0; }

  // Makes this the document read from a file: the story's text and its runs of formats (ids
  // given by Intern), what the file keeps beside them, and the file's name.  The text ends
  // with a body paragraph mark.  The document is then unedited, its selection at the start.
  void Load(Story text, std::vector<FormatRun> runs, std::unique_ptr<DocumentFile> file,
            std::filesystem::path fullName);
  // What the file gave beside the story (nullptr for a new document).
  const DocumentFile* File() const { return file_.get(); }

  const Story& Text() const { return text_; }
  int32_t Length() const { return static_cast<int32_t>(text_.size()); }
  // The text's runs of one format.
  const FormatRuns& Runs() const { return runs_; }
  // The run holding position pos (clamped into the text).
  RunSpan RunAt(int32_t pos) const { return runs_.At(pos); }
  FormatView FormatAt(int32_t pos) const;
  FormatView Format(uint32_t id) const;
  // The font of format `id`: its id among the document's fonts, and the font of such an id.
  uint32_t FontIdOf(uint32_t id) const { return formats_.at(id).font; }
  const FontProps& Font(uint32_t fontId) const { return fonts_.at(fontId); }
  uint32_t FormatIdAt(int32_t pos) const;

  WordRange Content();
  WordRange MakeRange(int32_t start, int32_t end);
  office::Selection& Selection() { return *selection_; }
  std::vector<WordRange> Paragraphs() { return Content().Paragraphs(); }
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
  // The format that text replacing [start, end) takes (ReplaceText's when it is given none):
  // that of the text it replaces, else of the text before.
  uint32_t ReplacingFormat(int32_t start, int32_t end) const;
  struct Replacement {
    int32_t start, end;
    std::u16string text;
    uint32_t format;
  };
  // Non-overlapping replacements in position order, as one edit.
  void ReplaceMany(const std::vector<Replacement>& reps);
  // The same with the replacements made when needed, the i-th by make(i) (a Replace All of a
  // frequent word never holds them all; make may be asked for one more than once, and reads
  // the document only where its replacement lies).
  void ReplaceEach(size_t count, const std::function<Replacement(size_t)>& make);
  // Applies a change to the formats of [start, end).
  void Reformat(int32_t start, int32_t end, const std::function<void(CharFormat&)>& change);
  // Moves the pieces [blocks[i].first, blocks[i].second) into the order given (a permutation of
  // adjacent blocks covering one span).
  void Rearrange(int32_t spanStart, const std::vector<std::pair<int32_t, int32_t>>& blocksInNewOrder);
  uint32_t Intern(const CharFormat& f);
  // The format `id` with its font named `name`, the rest as it is; `renamed` remembers, by font,
  // the font renamed (one map for one name), so that a Replace All renames each font once.
  uint32_t WithFontName(uint32_t id, const std::u16string& name, std::unordered_map<uint32_t, uint32_t>& renamed);
  // Whether the character may be removed by an edit.
  bool Protected(int32_t pos) const;
  // The zero-width elements of handle a followed by those of handle b, as one handle (-1: none).
  int32_t JoinAnchors(int32_t a, int32_t b);

  std::shared_ptr<RangeState> NewState(int32_t start, int32_t end);
  // Keeps a range inside the story.
  void Clamp(RangeState& s) const;

  // What lets a find skip the parts of the text that cannot hold a match; built on the first
  // find and kept up to date by replacements.
  const SearchIndex& Search() const;

 private:
  // Moves the ranges with the replacements of one edit.
  void Adjust(std::span<const Replacement> reps);
  // Makes replacements checked already, as one edit.
  void ReplaceSlice(std::span<const Replacement> reps);
  // The replacements [begin, end) of an edit (in `buffer` when they are made for the asking).
  using Slices = std::function<std::span<const Replacement>(size_t begin, size_t end, std::vector<Replacement>& buffer)>;
  void ReplaceInSlices(size_t count, const Slices& slice);
  void Touch();
  FormatIndex& Index();

  Story text_;
  FormatRuns runs_;
  // By id; deques, so that a long document grows them without copying.
  std::deque<FormatRecord> formats_;
  std::deque<FontProps> fonts_;
  std::vector<std::weak_ptr<RangeState>> ranges_;
  size_t rangesPurgeAt_ = 64;
  std::unique_ptr<office::Selection> selection_;
  std::filesystem::path fullName_;
  uint64_t edits_ = 0, savedEdits_ = 0;
  mutable Layout layout_;
  mutable bool layoutValid_ = false;
  std::unique_ptr<FormatIndex> index_;
  bool anchored_ = false;  // whether a format has zero-width elements
  // What WithFontName gave for each format (UINT32_MAX: not asked yet), for the name it was
  // asked for last: Convert Text renames the formats of a paragraph once for each word in it.
  std::u16string renamedTo_;
  std::vector<uint32_t> renamedFormats_;
  mutable std::unique_ptr<SearchIndex> search_;
  std::unique_ptr<DocumentFile> file_;
  struct UndoEntry;
  std::unique_ptr<UndoEntry> undo_;
  int undoDepth_ = 0;
};

}  // namespace zk::office
