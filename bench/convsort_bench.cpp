// Conversion of eZK2000 text to Unicode and back, and sort keys for many words.
// Bytes processed count the source text as a document holds it: one byte per character of
// eZK2000 text, and for Unicode text the same byte per character (so both directions compare).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "convsort/convsort.h"

namespace {

using zk::convsort::ConvTable;

// Words of 2 to 6 syllables drawn from the table's letters, in eZK2000 and in Unicode, separated
// by spaces, with a full stop now and then.
struct Corpus {
  std::u16string zk2000;
  std::u16string unicode;
  std::vector<std::u16string> words;
};

Corpus MakeCorpus(std::size_t zk2000_chars) {
  std::vector<int> rows;
  for (int row = 1; row <= 284; ++row) {
    if (ConvTable(row)[zk::convsort::eZK2000] != u"..") rows.push_back(row);
  }
  std::mt19937 random(2009);
  std::uniform_int_distribution<std::size_t> pick(0, rows.size() - 1);
  std::uniform_int_distribution<int> length(2, 6);
  Corpus corpus;
  int word_count = 0;
  while (corpus.zk2000.size() < zk2000_chars) {
    std::u16string word;
    for (int k = length(random); k > 0; --k) {
      const zk::convsort::ConvRow& cells = ConvTable(rows[pick(random)]);
      corpus.zk2000 += cells[zk::convsort::eZK2000];
      corpus.unicode += cells[zk::convsort::eZKUnicode];
      word += cells[zk::convsort::eZKUnicode];
    }
    corpus.words.push_back(word);
    const bool full_stop = ++word_count % 12 == 0;
    corpus.zk2000 += full_stop ? zk::convsort::ConvTable(313)[zk::convsort::eZK2000] + u" " : u" ";
    corpus.unicode += full_stop ? u"\u1362 " : u" ";
  }
  return corpus;
}

// Converts the corpus (of state.range(0) eZK2000 characters) from one encoding to the other.
void Convert(benchmark::State& state, zk::convsort::eConvertType from, zk::convsort::eConvertType to) {
  const Corpus corpus = MakeCorpus(static_cast<std::size_t>(state.range(0)));
  const std::u16string& text = from == zk::convsort::eZK2000 ? corpus.zk2000 : corpus.unicode;
  zk::convsort::clsConvert converter;
  converter.FillDic(from, to);
  for (auto _ : state) benchmark::DoNotOptimize(converter.ConvertValue(text, from));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetComplexityN(static_cast<int64_t>(text.size()));
}

void BM_ZK2000ToUnicode(benchmark::State& state) { Convert(state, zk::convsort::eZK2000, zk::convsort::eZKUnicode); }
void BM_UnicodeToZK2000(benchmark::State& state) { Convert(state, zk::convsort::eZKUnicode, zk::convsort::eZK2000); }
BENCHMARK(BM_ZK2000ToUnicode)->RangeMultiplier(2)->Range(1 << 20, 1 << 23)->Complexity(
    benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnicodeToZK2000)->RangeMultiplier(2)->Range(1 << 20, 1 << 23)->Complexity(
    benchmark::oN)->Unit(benchmark::kMillisecond);

// Sort keys for 100,000 words, as a sort run builds them (one builder for the run).
void BM_SortKeys100000Words(benchmark::State& state) {
  Corpus corpus = MakeCorpus(1 << 20);
  corpus.words.resize(100000, u"\u1230\u120B\u121D");
  const bool tigrigna = state.range(0) != 0;
  for (auto _ : state) {
    zk::convsort::CZanvikSort sorter;
    for (const std::u16string& word : corpus.words) {
      benchmark::DoNotOptimize(sorter.GetSortValue(word, zk::convsort::kSortSourceUnicode, tigrigna));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(corpus.words.size()));
}
BENCHMARK(BM_SortKeys100000Words)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
