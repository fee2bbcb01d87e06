// The collection sort library: quicksort of 10,000 texts in a keyed collection, as the sort
// command orders a document's paragraphs, and a binary search in the sorted collection.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "addins/general/m_sort.h"

namespace {

// The fixed seed gives the same collection on every run: each text has 2 to 21 lowercase letters
// (2 + random() % 20), and duplicates may occur.
zk::general::Collection RandomTexts(std::size_t count) {
  std::mt19937 random(2004);
  zk::general::Collection texts;
  for (std::size_t k = 0; k < count; ++k) {
    std::u16string text;
    for (std::size_t n = 2 + random() % 20; n > 0; --n) {
      text.push_back(static_cast<char16_t>(u'a' + random() % 26));
    }
    texts.Add(text);
  }
  return texts;
}

void BM_SortCollection(benchmark::State& state) {
  const zk::general::Collection original = RandomTexts(static_cast<std::size_t>(state.range(0)));
  zk::general::MRandom random;
  // The random source used by SortCollection is seeded with 1 before the first sort.
  random.SeedRandom(1);
  for (auto _ : state) {
    // Copying with the clock paused times only the sort, and each pass sorts an unsorted copy, not
    // the collection the previous pass left sorted.
    state.PauseTiming();
    zk::general::Collection texts = original;
    state.ResumeTiming();
    zk::general::CSortHelper helper;
    zk::general::mSort::SortCollection(texts, helper, random);
    benchmark::DoNotOptimize(texts.Count());
  }
}
// Arg(10000) becomes state.range(0), the number of texts.
BENCHMARK(BM_SortCollection)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BSearchCollection(benchmark::State& state) {
  zk::general::Collection texts = RandomTexts(10000);
  zk::general::MRandom random;
  random.SeedRandom(1);
  zk::general::CSortHelper helper;
  zk::general::mSort::SortCollection(texts, helper, random);
  // Taken from the sorted collection, so every search looks for a text that is present.
  const zk::general::Value wanted = texts.Item(7777);
  int32_t position = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zk::general::mSort::BSearchCollection(texts, wanted, position, helper));
  }
}
BENCHMARK(BM_BSearchCollection);

}  // namespace

BENCHMARK_MAIN();
