// The text of a Word document's story, kept in blocks of a few hundred characters that copies
// share.  An edit rebuilds only the blocks it touches and moves the blocks' starts, not the
// text after it (Convert Text makes one Replace All for every distinct word of a long
// document); a copy (the text an undo record goes back to) costs the list of blocks, and an
// edit after it copies only the blocks it changes.
//
// Reading looks like reading a std::u16string: size, [], substr, find.  Character by
// character reading is fast in order (the block found last is tried first); a loop over a
// long stretch reads it piece by piece (ForEachPiece).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"

namespace zk::office {

class ZK_HOST_API Story {
 public:
  static constexpr size_t npos = std::u16string::npos;
  static constexpr size_t kBlock = 512;  // a block is made with this many characters at most

  Story() = default;
  explicit Story(std::u16string_view text);

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The character at pos (pos < size()).
  char16_t operator[](size_t pos) const {
    const size_t i = BlockAt(pos);
    return (*blocks_[i])[pos - Start(i)];
  }
  char16_t back() const { return (*this)[size_ - 1]; }
  // [pos, pos + len) cut to the text, as std::u16string::substr (pos <= size()).
  std::u16string substr(size_t pos, size_t len = npos) const;
  std::u16string str() const { return substr(0); }
  // The first place of c in [from, to), or npos.
  size_t find(char16_t c, size_t from = 0, size_t to = npos) const;
  // The first place of s at or after from, or npos.
  size_t find(std::u16string_view s, size_t from = 0) const;
  // Whether the text at `at` is s.
  bool Holds(size_t at, std::u16string_view s) const {
    if (at > size_ || s.size() > size_ - at) return false;
    bool same = true;
    ForEachPiece(at, at + s.size(), [&](std::u16string_view piece, size_t start) { return same = piece == s.substr(start - at, piece.size()); });
    return same;
  }
  friend bool operator==(const Story& a, std::u16string_view b) { return a.size() == b.size() && a.Holds(0, b); }

  // Calls f(piece, start) for the pieces of [from, to) in order, each a std::u16string_view of
  // the text starting at `start`; stops early when f returns false.
  template <class F>
  void ForEachPiece(size_t from, size_t to, F f) const {
    to = std::min(to, size_);
    if (from >= to) return;
    for (size_t i = BlockAt(from); i < blocks_.size() && from < to; ++i) {
      const std::u16string& b = *blocks_[i];
      const size_t start = Start(i), end = std::min(to, start + b.size());
      if (end <= from) continue;
      if (!f(std::u16string_view(b).substr(from - start, end - from), from)) return;
      from = end;
    }
  }

  // One replacement of an edit: [start, end) of the text as it is becomes `text`.
  struct Edit {
    size_t start, end;
    std::u16string_view text;
  };
  // Makes the edits (in order, not overlapping, inside the text) as one.
  void Replace(const std::vector<Edit>& edits);
  // Adds text at the end, in blocks of its own (a reader appends a block at a time).
  void Append(std::u16string_view text);

 private:
  // Never empty; changed in place only while no copy shares it.
  using Block = std::shared_ptr<std::u16string>;
  // The block holding pos (the last block for the text's end; the text is not empty).
  size_t BlockAt(size_t pos) const;
  // Appends text as `pieces` blocks of about equal size.
  static void AppendBlocks(std::vector<Block>& out, std::u16string_view text, size_t pieces);
  // Where block i starts in the text.
  size_t Start(size_t i) const { return spanStarts_[i / kSpan] + starts_[i]; }
  // Sets the starts of the blocks of span s (kSpan blocks from s * kSpan) within it.
  void SetStartsInSpan(size_t s);
  // Sets the starts of the spans from span s on.
  void SetSpanStarts(size_t s);
  // Sets the starts of the blocks from block `from` on.
  void SetStarts(size_t from);

  // The blocks' starts are kept in two steps, each block's from the start of its span of
  // kSpan blocks and each span's in the text: an edit sets the starts in the spans it touches
  // and those of the spans after them, not of every block after it.
  static constexpr size_t kSpan = 64;
  std::vector<Block> blocks_;
  std::vector<uint32_t> starts_;     // by block, from its span's start (under kSpan * kBlock)
  std::vector<size_t> spanStarts_;   // by span, in the text
  size_t size_ = 0;
  mutable size_t hint_ = 0;  // the block found last
};

}  // namespace zk::office
