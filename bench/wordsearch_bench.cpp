// Spellings of a search phrase: spelling k of a phrase with about 10^12 spellings, computed
// without building the set, and the position of a found text among them.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "addins/wordsearch/m_word_forms.h"

namespace {

// Fifteen ሀ letters (6 spellings each) and a ሰ (2): 6^15 * 2 = 940,369,969,152 spellings.
std::u16string LargePhrase() { return std::u16string(15, u'\u1200') + u"\u1230"; }

void BM_SpellingAtPosition(benchmark::State& state) {
  const zk::wordsearch::WordForms forms(LargePhrase(), true);
  const std::uint64_t count = forms.Count().value_or(0);
  std::mt19937_64 random(12);
  std::u16string spelling;
  for (auto _ : state) {
    forms.Spelling(random() % count, spelling);
    benchmark::DoNotOptimize(spelling.data());
  }
  state.counters["spellings"] = static_cast<double>(count);
}
BENCHMARK(BM_SpellingAtPosition);

void BM_IndexOfSpelling(benchmark::State& state) {
  const zk::wordsearch::WordForms forms(LargePhrase(), true);
  const std::u16string spelling = forms.Spelling(forms.Count().value_or(1) - 1);
  for (auto _ : state) benchmark::DoNotOptimize(forms.IndexOf(spelling));
}
BENCHMARK(BM_IndexOfSpelling);

void BM_SpellingsOfPhrase(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zk::wordsearch::WordForms(LargePhrase(), true).Count());
}
BENCHMARK(BM_SpellingsOfPhrase);

}  // namespace

BENCHMARK_MAIN();
