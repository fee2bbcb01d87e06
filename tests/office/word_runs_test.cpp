// The runs of formats of a long story, kept in chunks: after any sequence of edits, each
// position has the format a plain list of one format a character gives it, and the run found
// there ends where that format ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "base/error.h"
#include "office/errors.h"
#include "office/word_runs.h"

namespace zk::office {
namespace {

// The plain model: one format id a character.
using Plain = std::vector<uint32_t>;

std::vector<FormatRun> RunsOf(const Plain& p) {
  std::vector<FormatRun> runs;
  for (size_t i = 0; i < p.size(); ++i) {
    if (runs.empty() || runs.back().id != p[i]) runs.push_back({static_cast<int32_t>(i), p[i]});
  }
  return runs;
}

void ExpectSame(const FormatRuns& runs, const Plain& p, int round) {
  ASSERT_EQ(runs.Length(), static_cast<int32_t>(p.size())) << "round " << round;
  for (int32_t i = 0; i < runs.Length(); ++i) {
    const RunSpan r = runs.At(i);
    ASSERT_EQ(r.id, p[static_cast<size_t>(i)]) << "round " << round << " position " << i;
    ASSERT_TRUE(r.start <= i && i < r.end) << "round " << round << " position " << i;
    for (int32_t k = r.start; k < r.end; ++k) ASSERT_EQ(p[static_cast<size_t>(k)], r.id) << "round " << round;
  }
  // The runs of a stretch come one after another, each the run there cut to the stretch.
  const int32_t n = runs.Length();
  for (const auto& [from, to] : std::vector<std::pair<int32_t, int32_t>>{{0, n}, {n / 3, n - n / 3}, {n / 2, n + 5}, {n - 1, n}}) {
    int32_t at = from;
    runs.ForEach(from, to, [&](const RunSpan& r) {
      const RunSpan whole = runs.At(r.start);
      ASSERT_EQ(r.start, at) << "round " << round << " stretch " << from;
      ASSERT_EQ(r.id, whole.id) << "round " << round << " stretch " << from;
      ASSERT_EQ(r.end, std::min(whole.end, to)) << "round " << round << " stretch " << from;
      at = r.end;
    });
    ASSERT_EQ(at, std::min(to, n)) << "round " << round << " stretch " << from;
  }
}

TEST(FormatRuns, EditsAnywhereKeepEveryCharactersFormat) {
  std::mt19937 rng(2009);
  // Thousands of short runs, so that the edits cross many chunks and their edges.
  Plain plain;
  for (int i = 0; i < 6000; ++i) plain.insert(plain.end(), 1 + rng() % 4, rng() % 7);
  FormatRuns runs;
  runs.Assign(RunsOf(plain), static_cast<int32_t>(plain.size()));
  ExpectSame(runs, plain, -1);
  for (int round = 0; round < 60; ++round) {
    // A few edits (as one Replace All) or one long one, some empty, some insertions.
    std::vector<FormatRuns::Edit> edits;
    std::vector<FormatRuns::Piece> pieces;
    Plain next;
    const auto n = static_cast<int32_t>(plain.size());
    const int count = round % 5 == 0 ? 1 : 1 + static_cast<int>(rng() % 40);
    int32_t at = 0;
    for (int e = 0; e < count && at < n; ++e) {
      const int32_t start = at + static_cast<int32_t>(rng() % static_cast<uint32_t>(std::max(1, (n - at) / (count - e))));
      const int32_t longest = round % 5 == 0 ? n : 30;
      const int32_t end = std::min(n, start + static_cast<int32_t>(rng() % static_cast<uint32_t>(longest + 1)));
      next.insert(next.end(), plain.begin() + at, plain.begin() + start);
      const size_t first = pieces.size();
      for (uint32_t k = (e == 0 ? 1 : 0) + rng() % 4; k > 0; --k) {  // the story never empties
        const FormatRuns::Piece p{static_cast<int32_t>(1 + rng() % 5), static_cast<uint32_t>(rng() % 7)};
        pieces.push_back(p);
        next.insert(next.end(), static_cast<size_t>(p.count), p.id);
      }
      edits.push_back({start, end, first, pieces.size()});
      at = end;
    }
    next.insert(next.end(), plain.begin() + at, plain.end());
    runs.Apply(edits, pieces);
    plain = std::move(next);
    ExpectSame(runs, plain, round);
  }
}

// The model after edits of the text as it is.
Plain Edited(const Plain& p, const std::vector<FormatRuns::Edit>& edits, const std::vector<FormatRuns::Piece>& pieces) {
  Plain next;
  size_t at = 0;
  for (const FormatRuns::Edit& e : edits) {
    next.insert(next.end(), p.begin() + static_cast<ptrdiff_t>(at), p.begin() + e.start);
    for (size_t k = e.firstPiece; k < e.lastPiece; ++k) next.insert(next.end(), static_cast<size_t>(pieces[k].count), pieces[k].id);
    at = static_cast<size_t>(e.end);
  }
  next.insert(next.end(), p.begin() + static_cast<ptrdiff_t>(at), p.end());
  return next;
}

// Edits that make the chunks they touch grow into many, shrink to nothing or join, at the
// very start and end of the text and in every chunk at once, one after another on one text.
TEST(FormatRuns, EditsThatSplitAndEmptyChunks) {
  struct Step {
    const char* name;
    std::vector<FormatRuns::Edit> (*edits)(int32_t n, size_t pieces);
    std::vector<FormatRuns::Piece> pieces;
  };
  // Many runs of one character, alternating formats 7 and 8.
  auto many = [](int count) {
    std::vector<FormatRuns::Piece> pieces;
    for (int i = 0; i < count; ++i) pieces.push_back({1, 7u + static_cast<uint32_t>(i % 2)});
    return pieces;
  };
  const std::vector<Step> steps = {
      {"many runs inserted at the very end", [](int32_t n, size_t p) { return std::vector<FormatRuns::Edit>{{n, n, 0, p}}; }, many(1500)},
      {"many runs inserted at the start", [](int32_t, size_t p) { return std::vector<FormatRuns::Edit>{{0, 0, 0, p}}; }, many(1500)},
      {"a run inserted every 7 characters",
       [](int32_t n, size_t p) {
         std::vector<FormatRuns::Edit> edits;
         for (int32_t at = 3; at < n; at += 7) edits.push_back({at, at, 0, p});
         return edits;
       },
       {{1, 9}}},
      {"chunks taken away in the middle and runs inserted at the end",
       [](int32_t n, size_t p) { return std::vector<FormatRuns::Edit>{{n / 8, n / 2, 0, 0}, {n, n, 0, p}}; }, many(900)},
      {"runs inserted at the start and chunks taken away in the middle",
       [](int32_t n, size_t p) { return std::vector<FormatRuns::Edit>{{0, 0, 0, p}, {n / 3, n / 2, 0, 0}}; }, many(900)},
      {"one character changed", [](int32_t, size_t p) { return std::vector<FormatRuns::Edit>{{10, 11, 0, p}}; }, {{1, 9}}},
      {"a character taken away every 400",
       [](int32_t n, size_t) {
         std::vector<FormatRuns::Edit> edits;
         for (int32_t at = 25; at < n; at += 400) edits.push_back({at, at + 1, 0, 0});
         return edits;
       },
       {}},
      {"a stretch replaced by two runs", [](int32_t n, size_t p) { return std::vector<FormatRuns::Edit>{{n / 3, n / 3 + 40, 0, p}}; }, {{2, 7}, {3, 8}}},
      {"the middle taken away", [](int32_t n, size_t) { return std::vector<FormatRuns::Edit>{{n / 4, n - n / 4, 0, 0}}; }, {}},
      {"every other run taken away",
       [](int32_t n, size_t) {
         std::vector<FormatRuns::Edit> edits;
         for (int32_t at = 1; at + 1 < n; at += 4) edits.push_back({at, at + 2, 0, 0});
         return edits;
       },
       {}},
      {"the end taken away", [](int32_t n, size_t) { return std::vector<FormatRuns::Edit>{{n / 2, n, 0, 0}}; }, {}},
      {"the last character replaced", [](int32_t n, size_t p) { return std::vector<FormatRuns::Edit>{{n - 1, n, 0, p}}; }, {{3, 9}}},
      {"everything one run", [](int32_t n, size_t p) { return std::vector<FormatRuns::Edit>{{0, n, 0, p}}; }, {{5, 3}}},
      {"many runs inserted inside the one", [](int32_t, size_t p) { return std::vector<FormatRuns::Edit>{{2, 2, 0, p}}; }, many(2000)},
  };
  Plain plain;
  for (uint32_t i = 0; i < 3000; ++i) plain.insert(plain.end(), 1 + i % 3, i % 5);
  FormatRuns runs;
  runs.Assign(RunsOf(plain), static_cast<int32_t>(plain.size()));
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i].name);
    const auto edits = steps[i].edits(static_cast<int32_t>(plain.size()), steps[i].pieces.size());
    runs.Apply(edits, steps[i].pieces);
    plain = Edited(plain, edits, steps[i].pieces);
    ExpectSame(runs, plain, static_cast<int>(i));
  }
}

TEST(FormatRuns, RefusesEditsOutOfOrderOrOutsideTheText) {
  FormatRuns runs;
  runs.Assign({{0, 1}, {5, 2}}, 10);
  const std::vector<FormatRuns::Piece> pieces{{2, 3}};
  const std::vector<std::vector<FormatRuns::Edit>> bad = {
      {{4, 6, 0, 1}, {5, 7, 0, 1}},  // overlapping
      {{6, 7, 0, 1}, {2, 3, 0, 1}},  // out of order
      {{8, 11, 0, 1}},               // beyond the text
      {{3, 2, 0, 1}},                // ends before it starts
      {{1, 2, 0, 2}},                // pieces that are not there
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    EXPECT_THROW(runs.Apply(bad[i], pieces), ZkError) << "case " << i;
    EXPECT_EQ(runs.At(4).id, 1u) << "case " << i;
    EXPECT_EQ(runs.At(5).id, 2u) << "case " << i;
    EXPECT_EQ(runs.Length(), 10) << "case " << i;
  }
  EXPECT_THROW(runs.Assign({{0, 1}, {0, 2}}, 10), ZkError);
  EXPECT_THROW(runs.Assign({{1, 1}}, 10), ZkError);
  EXPECT_THROW(runs.Assign({{0, 1}, {10, 2}}, 10), ZkError);
}

}  // namespace
}  // namespace zk::office
