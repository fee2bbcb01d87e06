// The Word add-in's Sort command through the host: 10,000 paragraphs of Ethiopic words (and
// some Latin ones) sorted in Amharic order, with every text restored.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "addins/word/sort_command.h"
#include "office/word.h"
#include "platform/forms.h"
#include "platform/windows.h"

namespace {

using namespace zk;

// Paragraphs of one to four words drawn from Ethiopic syllables, a few in Latin letters.
std::u16string Paragraphs(int count) {
  uint32_t state = 12345;
  auto next = [&](uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    const uint32_t words = 1 + next(4);
    for (uint32_t w = 0; w < words; ++w) {
      if (w) text.push_back(u' ');
      const uint32_t letters = 2 + next(5);
      const bool latin = next(10) == 0;
      for (uint32_t l = 0; l < letters; ++l) {
        text.push_back(latin ? static_cast<char16_t>(u'a' + next(26)) : static_cast<char16_t>(0x1200 + next(0x158)));
      }
    }
    text.push_back(u'\r');
  }
  return text;
}

void BM_SortTenThousandParagraphs(benchmark::State& state) {
  const std::u16string text = Paragraphs(10000);
  for (auto _ : state) {
    state.PauseTiming();
    platform::WindowManager windows;
    platform::MessageBoxes boxes;
    platform::App app;
    platform::Forms forms(windows, boxes, app);
    office::WordApplication word(forms);
    office::Document& d = word.Add();
    d.MakeRange(0, 0).Text(text);
    d.Selection().SetRange(0, d.Length() - 1);
    word_addin::SortOptions options;
    options.tableOrList = false;
    options.words = 100;
    state.ResumeTiming();
    if (!word_addin::SortParagraphs(word, options)) state.SkipWithError("the sort failed");
    benchmark::DoNotOptimize(d.Length());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SortTenThousandParagraphs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
