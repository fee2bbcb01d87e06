#include "office/word_runs.h"

#include <algorithm>

#include "office/errors.h"

namespace zk::office {

namespace {

// Runs made from left to right: characters added in the format of the last run join it.
struct RunsBuilder {
  std::vector<FormatRun> runs;
  int32_t length = 0;

  void Add(int32_t count, uint32_t id) {
    if (count <= 0) return;
    if (runs.empty() || runs.back().id != id) runs.push_back({length, id});
    length += count;
  }
};

}  // namespace

void FormatRuns::Assign(const std::vector<FormatRun>& runs, int32_t n) {
  std::vector<Chunk> chunks;
  for (size_t i = 0; i < runs.size(); ++i) {
    const FormatRun& r = runs[i];
    const bool inOrder = i == 0 ? r.start == 0 : r.start > runs[i - 1].start;
    if (!inOrder || r.start >= n) ThrowWordError(kWordErrBadArgument, "The runs do not cover the story.");
    if (chunks.empty() || chunks.back().runs.size() >= kChunk) chunks.push_back(Chunk{r.start, 0, {}});
    Chunk& c = chunks.back();
    if (!c.runs.empty() && c.runs.back().id == r.id) continue;  // neighbours alike are one run
    c.runs.push_back({r.start - c.start, r.id});
  }
  for (size_t i = 0; i < chunks.size(); ++i) {
    chunks[i].length = (i + 1 < chunks.size() ? chunks[i + 1].start : n) - chunks[i].start;
  }
  chunks_ = std::move(chunks);
  length_ = n;
}

size_t FormatRuns::ChunkAt(int32_t pos) const {
  const auto it = std::upper_bound(chunks_.begin(), chunks_.end(), pos, [](int32_t p, const Chunk& c) { return p < c.start; });
  return it == chunks_.begin() ? 0 : static_cast<size_t>(it - chunks_.begin()) - 1;
}

RunSpan FormatRuns::At(int32_t pos) const {
  if (chunks_.empty()) ThrowWordError(kWordErrBadArgument, "The document is empty.");
  pos = std::clamp(pos, 0, length_ - 1);
  const Chunk& c = chunks_[ChunkAt(pos)];
  const int32_t rel = pos - c.start;
  const auto it = std::upper_bound(c.runs.begin(), c.runs.end(), rel, [](int32_t p, const FormatRun& r) { return p < r.start; });
  const auto run = it == c.runs.begin() ? it : it - 1;
  const int32_t end = it == c.runs.end() ? c.length : it->start;
  return RunSpan{c.start + run->start, c.start + end, run->id};
}

std::pair<size_t, size_t> FormatRuns::Touched(const Edit& e) const {
  // An insertion touches the chunk holding the character after it (the last at the end).
  return {ChunkAt(e.start), ChunkAt(std::max(e.start, e.end - 1))};
}

void FormatRuns::Apply(const std::vector<Edit>& edits, const std::vector<Piece>& pieces) {
  if (edits.empty() || chunks_.empty()) return;
  int32_t prevEnd = 0;
  for (const Edit& e : edits) {
    if (e.start < prevEnd || e.end < e.start || e.end > length_ || e.firstPiece > e.lastPiece || e.lastPiece > pieces.size()) {
      ThrowWordError(kWordErrBadArgument, "Overlapping or invalid edits.");
    }
    prevEnd = e.end;
  }
  std::vector<Chunk> out;
  out.reserve(chunks_.size() + 2);
  RunsBuilder b;
  // Copies the characters [from, to) as they are.
  auto copy = [&](int32_t from, int32_t to) {
    for (size_t c = from < to ? ChunkAt(from) : chunks_.size(); c < chunks_.size() && chunks_[c].start < to; ++c) {
      const Chunk& k = chunks_[c];
      const auto it = std::upper_bound(k.runs.begin(), k.runs.end(), from - k.start,
                                       [](int32_t p, const FormatRun& r) { return p < r.start; });
      for (size_t i = it == k.runs.begin() ? 0 : static_cast<size_t>(it - k.runs.begin()) - 1; i < k.runs.size(); ++i) {
        const int32_t s = k.start + k.runs[i].start;
        const int32_t end = k.start + (i + 1 < k.runs.size() ? k.runs[i + 1].start : k.length);
        if (s >= to) break;
        b.Add(std::min(end, to) - std::max(s, from), k.runs[i].id);
      }
    }
  };
  size_t e = 0;
  for (size_t c = 0; c < chunks_.size();) {
    // The chunks before the next edit's stay as they are.
    const size_t next = e < edits.size() ? Touched(edits[e]).first : chunks_.size();
    for (; c < next && c < chunks_.size(); ++c) out.push_back(std::move(chunks_[c]));
    if (c >= chunks_.size()) break;
    // The chunks the edits from e on touch, together, made anew.
    size_t last = c;
    int32_t at = chunks_[c].start;
    b.runs.clear();
    b.length = 0;
    while (e < edits.size()) {
      const auto [from, to] = Touched(edits[e]);
      if (from > last) break;
      last = std::max(last, to);
      copy(at, edits[e].start);
      for (size_t p = edits[e].firstPiece; p < edits[e].lastPiece; ++p) b.Add(pieces[p].count, pieces[p].id);
      at = edits[e].end;
      ++e;
    }
    copy(at, chunks_[last].start + chunks_[last].length);
    // In chunks of equal size, so that a full chunk that gains a run does not leave one of a
    // run beside it.
    const size_t parts = (b.runs.size() + kChunk - 1) / kChunk;
    for (size_t part = 0, i = 0; part < parts; ++part) {
      const size_t j = i + b.runs.size() / parts + (part < b.runs.size() % parts ? 1 : 0);
      Chunk k;
      k.start = b.runs[i].start;
      k.length = (j < b.runs.size() ? b.runs[j].start : b.length) - k.start;
      k.runs.reserve(j - i);
      for (size_t r = i; r < j; ++r) k.runs.push_back({b.runs[r].start - k.start, b.runs[r].id});
      out.push_back(std::move(k));
      i = j;
    }
    c = last + 1;
  }
  int32_t start = 0;
  for (Chunk& k : out) {
    k.start = start;
    start += k.length;
  }
  chunks_ = std::move(out);
  length_ = start;
}

}  // namespace zk::office
