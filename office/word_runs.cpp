#include "office/word_runs.h"

#include <algorithm>
#include <cstddef>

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

// The run of a chunk holding the position rel (from the chunk's start).
size_t RunAt(const std::vector<FormatRun>& k, int32_t rel) {
  const auto it = std::upper_bound(k.begin(), k.end(), rel, [](int32_t p, const FormatRun& r) { return p < r.start; });
  return it == k.begin() ? 0 : static_cast<size_t>(it - k.begin()) - 1;
}

}  // namespace

void FormatRuns::Assign(const std::vector<FormatRun>& runs, int32_t n) {
  std::vector<Chunk> chunks;
  std::vector<int32_t> starts;
  for (size_t i = 0; i < runs.size(); ++i) {
    const FormatRun& r = runs[i];
    const bool inOrder = i == 0 ? r.start == 0 : r.start > runs[i - 1].start;
    if (!inOrder || r.start >= n) ThrowWordError(kWordErrBadArgument, "The runs do not cover the story.");
    if (chunks.empty() || chunks.back().size() >= kChunk) {
      chunks.emplace_back();
      starts.push_back(r.start);
    }
    Chunk& c = chunks.back();
    if (!c.empty() && c.back().id == r.id) continue;  // neighbours alike are one run
    c.push_back({r.start - starts.back(), r.id});
  }
  chunks_ = std::move(chunks);
  starts_ = std::move(starts);
  length_ = n;
}

size_t FormatRuns::ChunkAt(int32_t pos) const {
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
  return it == starts_.begin() ? 0 : static_cast<size_t>(it - starts_.begin()) - 1;
}

FormatRuns::Place FormatRuns::PlaceOf(int32_t pos) const {
  if (chunks_.empty()) ThrowWordError(kWordErrBadArgument, "The document is empty.");
  pos = std::clamp(pos, 0, length_ - 1);
  const size_t c = ChunkAt(pos);
  return {c, RunAt(chunks_[c], pos - starts_[c])};
}

RunSpan FormatRuns::SpanOf(Place at) const {
  const Chunk& k = chunks_[at.chunk];
  const int32_t start = starts_[at.chunk];
  const int32_t end = at.run + 1 < k.size() ? start + k[at.run + 1].start : ChunkEnd(at.chunk);
  return RunSpan{start + k[at.run].start, end, k[at.run].id};
}

RunSpan FormatRuns::At(int32_t pos) const { return SpanOf(PlaceOf(pos)); }

std::pair<size_t, size_t> FormatRuns::Touched(const Edit& e) const {
  // An insertion touches the chunk holding the character after it (the last at the end).
  const size_t first = ChunkAt(e.start);
  const int32_t last = std::max(e.start, e.end - 1);
  return {first, last < ChunkEnd(first) ? first : ChunkAt(last)};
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
  std::vector<std::pair<size_t, size_t>> touched;  // by edit, the chunks it touches first and last
  touched.reserve(edits.size());
  for (const Edit& e : edits) touched.push_back(Touched(e));
  // The chunks [first, last] the edits touch together become made[madeFrom, madeTo), which
  // start at madeStarts in the text as it becomes; `shift` is what the groups up to this one
  // add to the text's length.
  struct Group {
    size_t first, last, madeFrom, madeTo;
    int32_t shift;
  };
  std::vector<Group> groups;
  std::vector<Chunk> made;
  std::vector<int32_t> madeStarts;
  int32_t shift = 0;  // what the groups so far added to the text's length
  RunsBuilder b;
  // Copies the characters [from, to) as they are.
  auto copy = [&](int32_t from, int32_t to) {
    for (size_t c = from < to ? ChunkAt(from) : chunks_.size(); c < chunks_.size() && starts_[c] < to; ++c) {
      const Chunk& k = chunks_[c];
      const int32_t start = starts_[c];
      for (size_t i = RunAt(k, from - start); i < k.size(); ++i) {
        const int32_t s = start + k[i].start;
        const int32_t end = i + 1 < k.size() ? start + k[i + 1].start : ChunkEnd(c);
        if (s >= to) break;
        b.Add(std::min(end, to) - std::max(s, from), k[i].id);
      }
    }
  };
  // Makes the characters [from, to) of the text as the edits [first, last) leave them.
  auto build = [&](int32_t from, size_t first, size_t last, int32_t to) {
    b.runs.clear();
    b.length = 0;
    for (size_t e = first; e < last; ++e) {
      copy(from, edits[e].start);
      for (size_t p = edits[e].firstPiece; p < edits[e].lastPiece; ++p) b.Add(pieces[p].count, pieces[p].id);
      from = edits[e].end;
    }
    copy(from, to);
  };
  // Makes the edits [first, last) inside chunk c in it when it stays one chunk: only its runs
  // from the one before the first edit's to the one after the last edit's are made anew (the
  // runs beside them, as they stay, are not of their formats), the runs after them move.
  auto editInChunk = [&](size_t c, size_t first, size_t last) {
    Chunk& k = chunks_[c];
    const int32_t start = starts_[c];
    const size_t before = RunAt(k, edits[first].start - start);
    const size_t p = before > 0 ? before - 1 : 0;
    const size_t q = std::min(k.size(), RunAt(k, edits[last - 1].end - start) + 2);
    const int32_t from = start + k[p].start;
    const int32_t to = q < k.size() ? start + k[q].start : ChunkEnd(c);
    build(from, first, last, to);
    const size_t now = b.runs.size();
    const size_t size = k.size() - (q - p) + now;
    if (size == 0 || size > kChunk) return false;
    if (now > q - p) {
      k.insert(k.begin() + static_cast<std::ptrdiff_t>(q), now - (q - p), FormatRun{});
    } else {
      k.erase(k.begin() + static_cast<std::ptrdiff_t>(p + now), k.begin() + static_cast<std::ptrdiff_t>(q));
    }
    for (size_t r = 0; r < now; ++r) k[p + r] = {from - start + b.runs[r].start, b.runs[r].id};
    const int32_t change = b.length - (to - from);
    for (size_t r = p + now; r < k.size(); ++r) k[r].start += change;
    madeStarts.push_back(start + shift);
    made.push_back(std::move(k));
    shift += change;
    return true;
  };
  for (size_t e = 0; e < edits.size();) {
    Group g{touched[e].first, 0, made.size(), 0, 0};
    g.last = g.first;
    size_t next = e;  // the group's edits are [e, next)
    for (; next < edits.size(); ++next) {
      const auto [from, to] = touched[next];
      if (from > g.last) break;
      g.last = std::max(g.last, to);
    }
    if (g.first != g.last || !editInChunk(g.first, e, next)) {
      const int32_t start = starts_[g.first];
      const int32_t end = ChunkEnd(g.last);
      const int32_t newStart = start + shift;
      build(start, e, next, end);
      shift += b.length - (end - start);
      // In chunks of equal size, so that a full chunk that gains a run does not leave one of
      // a run beside it.
      const size_t parts = (b.runs.size() + kChunk - 1) / kChunk;
      for (size_t part = 0, i = 0; part < parts; ++part) {
        const size_t j = i + b.runs.size() / parts + (part < b.runs.size() % parts ? 1 : 0);
        const int32_t first = b.runs[i].start;
        Chunk& k = made.emplace_back();
        k.reserve(j - i);
        for (size_t r = i; r < j; ++r) k.push_back({b.runs[r].start - first, b.runs[r].id});
        madeStarts.push_back(newStart + first);
        i = j;
      }
    }
    g.madeTo = made.size();
    g.shift = shift;
    groups.push_back(g);
    e = next;
  }
  // The chunks after each group, up to the next, stay as they are, their starts moved by the
  // group's shift. When the groups before them change the number of chunks they move to their
  // new places: those moving towards the front in order, those moving towards the end in
  // reverse, so that none lands on one not yet moved.
  struct Stay {
    size_t from, to, at;  // [from, to) go to the places from `at` on
    int32_t shift;
  };
  std::vector<Stay> stays;
  size_t count = groups.front().first;  // the chunks as they become
  for (size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    count += g.madeTo - g.madeFrom;
    const Stay stay{g.last + 1, i + 1 < groups.size() ? groups[i + 1].first : chunks_.size(), count, g.shift};
    stays.push_back(stay);
    count += stay.to - stay.from;
  }
  if (count > chunks_.size()) {
    chunks_.resize(count);
    starts_.resize(count);
  }
  auto move = [&](const Stay& s, size_t c) {
    const size_t to = s.at + (c - s.from);
    chunks_[to] = std::move(chunks_[c]);
    starts_[to] = starts_[c] + s.shift;
  };
  for (const Stay& s : stays) {
    if (s.at == s.from) {
      for (size_t c = s.from; c < s.to; ++c) starts_[c] += s.shift;
    } else if (s.at < s.from) {
      for (size_t c = s.from; c < s.to; ++c) move(s, c);
    }
  }
  for (auto s = stays.rbegin(); s != stays.rend(); ++s) {
    if (s->at > s->from) {
      for (size_t c = s->to; c > s->from; --c) move(*s, c - 1);
    }
  }
  for (size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    const size_t at = stays[i].at - (g.madeTo - g.madeFrom);
    for (size_t m = g.madeFrom; m < g.madeTo; ++m) {
      chunks_[at + (m - g.madeFrom)] = std::move(made[m]);
      starts_[at + (m - g.madeFrom)] = madeStarts[m];
    }
  }
  chunks_.resize(count);
  starts_.resize(count);
  length_ += groups.back().shift;
}

}  // namespace zk::office
