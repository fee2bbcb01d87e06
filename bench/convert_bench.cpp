// Convert Text keeping the formatting on a document in the legacy font Zanvik 2000: every
// distinct word replaced through Find and Replace restricted to the source fonts.  The words
// (as many as the second argument) follow a Zipf law over a vocabulary of the size given (the
// first argument), 20 to a paragraph, every seventh word bold.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "addins/word/convert_selection.h"
#include "convsort/convsort.h"
#include "office/word.h"
#include "platform/forms.h"
#include "platform/registry.h"

namespace {

using namespace zk;

std::vector<std::u16string> Vocabulary(int size, std::mt19937& rng) {
  // Syllables of the first seven orders of the series from U+1200 to U+1357.
  std::uniform_int_distribution<int> series(0, 0x157 / 8), order(0, 6), length(2, 5);
  std::vector<std::u16string> words;
  while (static_cast<int>(words.size()) < size) {
    std::u16string word;
    for (int n = length(rng); n > 0; --n) word.push_back(static_cast<char16_t>(0x1200 + series(rng) * 8 + order(rng)));
    words.push_back(word);
  }
  return words;
}

// The document as a file, made once for each vocabulary size.
std::filesystem::path LegacyDocx(int vocabulary, int count) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("zk_convert_bench_" + std::to_string(::getpid()) + "_" + std::to_string(vocabulary) + "_" +
                     std::to_string(count) + ".docx");
  if (std::filesystem::exists(file)) return file;
  std::mt19937 rng(42);
  const auto words = Vocabulary(vocabulary, rng);
  std::vector<double> weights(words.size());
  for (size_t i = 0; i < weights.size(); ++i) weights[i] = 1.0 / static_cast<double>(i + 1);
  std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
  convsort::clsConvert conv;
  conv.FillDic(convsort::eZKUnicode, convsort::eZK2000);
  std::vector<std::u16string> legacy;
  for (const auto& u : words) {
    std::u16string l = conv.ConvertValue(u, convsort::eZKUnicode);
    l.pop_back();
    legacy.push_back(l);
  }
  std::u16string text;
  std::vector<std::pair<int32_t, int32_t>> bold;
  for (int i = 0; i < count; ++i) {
    const std::u16string& l = legacy[pick(rng)];
    if (i % 7 == 3) bold.push_back({static_cast<int32_t>(text.size()), static_cast<int32_t>(text.size() + l.size())});
    text += l;
    text.push_back(i % 20 == 19 ? u'\r' : u' ');
  }
  office::Document d;
  d.MakeRange(0, 0).Text(text);
  d.Content().Font().Name(u"ZK2000 Main");
  for (const auto& [a, b] : bold) d.MakeRange(a, b).Font().Bold(true);
  d.SaveAs(file);
  return file;
}

void BM_ConvertKeepingFormatting(benchmark::State& state) {
  const auto file = LegacyDocx(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    platform::WindowManager windows;
    platform::MessageBoxes boxes;
    platform::App app;
    platform::Forms forms(windows, boxes, app);
    platform::Registry registry;
    office::WordApplication word(forms);
    word.Settings(&registry);
    forms.modalUser = [](platform::Form& f) {
      auto* from = dynamic_cast<platform::ComboBox*>(f.FindControl(u"cboFrom"));
      auto* to = dynamic_cast<platform::ComboBox*>(f.FindControl(u"cboTO"));
      from->Text(u"Zanvik 2000/2002");
      to->Text(u"Unicode");
      f.FindControl(u"cmdOK")->UserClick();
    };
    office::Document& d = word.Open(file);
    d.Selection().SetRange(0, d.Length());
    state.ResumeTiming();
    word_addin::ConvertSelection(word);
    state.PauseTiming();
    if (boxes.shown.empty() || boxes.shown.back().prompt != word_addin::kConversionComplete) {
      state.SkipWithError("the conversion did not complete");
    }
    state.ResumeTiming();
  }
  state.counters["words"] = static_cast<double>(state.range(1));
  std::filesystem::remove(file);
}
BENCHMARK(BM_ConvertKeepingFormatting)
    ->Args({2000, 100000})
    ->Args({20000, 100000})
    ->Args({20000, 1000000})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
