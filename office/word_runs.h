// The runs of formats of a Word document's story, kept in chunks of up to a few hundred runs
// whose starts count from their chunk's, the chunks' starts a list of their own. An edit inside
// one chunk is made in it (the runs after it move); one that spreads over chunks, or fills or
// empties one, rebuilds the chunks it touches. The other chunks stay where they are, only
// their starts move (a Replace All of a rare word in a long document touches a few chunks).
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "office/word_format.h"

namespace zk::office {

// A run as found: the characters [start, end) of the text, in the format `id`.
struct RunSpan {
  int32_t start = 0, end = 0;
  uint32_t id = 0;
};

class FormatRuns {
 public:
  // Characters of one format in an edit's new text.
  struct Piece {
    int32_t count;
    uint32_t id;
  };
  // The characters [start, end) of the text as it is become pieces[firstPiece, lastPiece).
  struct Edit {
    int32_t start, end;
    size_t firstPiece, lastPiece;
  };

  // Runs of a text of length n: in order, the first at 0, each starting inside the text.
  void Assign(const std::vector<FormatRun>& runs, int32_t n);
  int32_t Length() const { return length_; }
  // The run holding position pos (clamped into the text; the text is not empty).
  RunSpan At(int32_t pos) const;
  // The runs of [from, to), each cut to it, to `out` (which takes a RunSpan), in order.
  template <class F>
  void ForEach(int32_t from, int32_t to, F out) const {
    if (from >= to) return;
    Place at = PlaceOf(from);
    for (int32_t p = from;;) {
      RunSpan r = SpanOf(at);
      if (r.end <= p) return;
      r.start = p;
      r.end = std::min(r.end, to);
      out(r);
      p = r.end;
      if (p >= to || !Next(at)) return;
    }
  }
  // Makes the edits (in order, not overlapping, inside the text).
  void Apply(const std::vector<Edit>& edits, const std::vector<Piece>& pieces);

 private:
  static constexpr size_t kChunk = 256;  // runs a chunk is made with at most
  using Chunk = std::vector<FormatRun>;  // the runs, their starts from the chunk's; never empty
  // A run: its chunk and its place in the chunk.
  struct Place {
    size_t chunk, run;
  };
  // The run holding position pos (clamped into the text; the text is not empty).
  Place PlaceOf(int32_t pos) const;
  RunSpan SpanOf(Place at) const;
  // Goes to the next run; false at the last.
  bool Next(Place& at) const {
    if (at.run + 1 < chunks_[at.chunk].size()) {
      ++at.run;
    } else if (at.chunk + 1 < chunks_.size()) {
      ++at.chunk;
      at.run = 0;
    } else {
      return false;
    }
    return true;
  }
  size_t ChunkAt(int32_t pos) const;
  int32_t ChunkEnd(size_t c) const { return c + 1 < starts_.size() ? starts_[c + 1] : length_; }
  // The chunk an edit of [start, end) touches first and last.
  std::pair<size_t, size_t> Touched(const Edit& e) const;
  std::vector<Chunk> chunks_;
  std::vector<int32_t> starts_;  // where each chunk starts in the text
  int32_t length_ = 0;
};

}  // namespace zk::office
