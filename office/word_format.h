// What a Word document attaches to each character of its text: the character's formatting,
// and handles to the elements of its file that the model keeps without looking into them
// (the run and paragraph it came from, an object it stands for, zero-width elements before
// it, the hyperlink it is in).  Equal attachments are interned: a run of characters holds an id.
#pragma once

#include <cstdint>
#include <string>

namespace zk::office {

// Characters of the story with a meaning of their own.
inline constexpr char16_t kParagraphMark = u'\r';
inline constexpr char16_t kCellMark = u'\a';
inline constexpr char16_t kObjectChar = u'\x01';

inline constexpr int32_t wdColorAutomatic = -16777216;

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

// The formatting of one character, with where it came from in the file.  The handles are
// numbers the file's reader gives out (-1: none); the model moves them with their characters.
struct CharFormat {
  FontProps font;       // as it is now
  FontProps base;       // as the file gave it (only differences are written back)
  int32_t source = -1;  // the run (paragraph, cell, row for marks) of the file
  int32_t object = -1;  // the unmodelled object this U+0001 stands for
  int32_t anchors = -1; // unmodelled zero-width elements before this character
  int32_t wrapper = -1; // the hyperlink (or similar) the run is in
  int32_t table = -1;   // row marks: the table
  Mark mark = Mark::None;
  bool mergedDown = false;  // cell marks: the cell takes part in a vertical merge
  bool operator==(const CharFormat&) const = default;
};

// A format as a document keeps it: the fonts by their ids among the document's fonts (few,
// interned apart), the handles beside them.
struct FormatRecord {
  uint32_t font = 0, base = 0;
  int32_t source = -1, object = -1, anchors = -1, wrapper = -1, table = -1;
  Mark mark = Mark::None;
  bool mergedDown = false;
  bool operator==(const FormatRecord&) const = default;
};

// A format as a document gives it out: its fonts where the document keeps them (valid while
// the document lives), its handles copied.  Converts to a CharFormat to change.
struct FormatView {
  const FontProps& font;
  const FontProps& base;
  int32_t source, object, anchors, wrapper, table;
  Mark mark;
  bool mergedDown;
  operator CharFormat() const {
    return CharFormat{font, base, source, object, anchors, wrapper, table, mark, mergedDown};
  }
};

// Characters of one format: from `start` to the next run's start (the last run to the end of
// the text).
struct FormatRun {
  int32_t start = 0;
  uint32_t id = 0;
  bool operator==(const FormatRun&) const = default;
};

}  // namespace zk::office
