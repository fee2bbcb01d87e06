// The runs of formats of a long story under a word-by-word conversion: every word of the
// story, one distinct word after another (as common as words are in a text), replaced in a
// format of its own with all its places at once, each replacement one edit of the runs; and
// the run found at places all over the story, as a find asks for the format of each hit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "office/word_runs.h"

namespace {

using zk::office::FormatRun;
using zk::office::FormatRuns;

constexpr int32_t kWordsPerParagraph = 10;
constexpr uint32_t kConverted = 2;  // the format of a converted word

struct Story {
  std::vector<FormatRun> runs;  // a run to a paragraph, formats 0 and 1 in turn
  int32_t length = 0;
  // The places of each distinct word, in order, and the word's length.
  std::vector<std::vector<int32_t>> places;
  std::vector<int32_t> lengths;
};

// `words` words of two to six characters, each a space after it, drawn from as many distinct
// words as a text of that length has, the n-th most common of them about 1/n as often as the
// first.
Story MakeStory(int32_t words) {
  Story s;
  const auto distinct = static_cast<size_t>(std::max(1.0, 30.0 * std::sqrt(static_cast<double>(words))));
  std::vector<double> weights(distinct);
  for (size_t i = 0; i < distinct; ++i) weights[i] = 1.0 / static_cast<double>(i + 1);
  std::mt19937 random(2009);
  std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
  s.places.resize(distinct);
  s.lengths.resize(distinct);
  for (size_t i = 0; i < distinct; ++i) s.lengths[i] = 2 + static_cast<int32_t>(random() % 5);
  for (int32_t w = 0; w < words; ++w) {
    if (w % kWordsPerParagraph == 0) s.runs.push_back({s.length, static_cast<uint32_t>(w / kWordsPerParagraph % 2)});
    const size_t word = pick(random);
    s.places[word].push_back(s.length);
    s.length += s.lengths[word] + 1;
  }
  return s;
}

void BM_ConvertWordByWord(benchmark::State& state) {
  const Story story = MakeStory(static_cast<int32_t>(state.range(0)));
  size_t edits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FormatRuns runs;
    runs.Assign(story.runs, story.length);
    std::vector<FormatRuns::Edit> replace;
    std::vector<FormatRuns::Piece> pieces;
    state.ResumeTiming();
    for (size_t word = 0; word < story.places.size(); ++word) {
      if (story.places[word].empty()) continue;
      const int32_t n = story.lengths[word];
      replace.clear();
      pieces.assign(1, {n, kConverted});
      for (const int32_t at : story.places[word]) replace.push_back({at, at + n, 0, 1});
      runs.Apply(replace, pieces);
      edits += replace.size();
    }
    benchmark::DoNotOptimize(runs.At(0));
  }
  state.counters["edits"] = static_cast<double>(edits);
}
BENCHMARK(BM_ConvertWordByWord)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The run at a million places over a converted story (a run to a word and one to its space).
void BM_RunAt(benchmark::State& state) {
  const Story story = MakeStory(static_cast<int32_t>(state.range(0)));
  std::vector<FormatRun> converted;
  for (size_t word = 0; word < story.places.size(); ++word) {
    for (const int32_t at : story.places[word]) {
      converted.push_back({at, kConverted});
      converted.push_back({at + story.lengths[word], 0});
    }
  }
  std::sort(converted.begin(), converted.end(), [](const FormatRun& a, const FormatRun& b) { return a.start < b.start; });
  FormatRuns runs;
  runs.Assign(converted, story.length);
  std::mt19937 random(5);
  std::vector<int32_t> places(1000000);
  for (int32_t& p : places) p = static_cast<int32_t>(random() % static_cast<uint32_t>(story.length));
  for (auto _ : state) {
    uint64_t sum = 0;
    for (const int32_t p : places) sum += runs.At(p).id;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RunAt)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
