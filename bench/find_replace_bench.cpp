// The find add-in's Replace All: a phrase with 4 or 8 spellings replaced throughout a document
// of 100,000 words (and of a million), in paragraphs, as the dialog does it (every spelling searched, whole words,
// then one edit); and the conversion's replacement of every word of a document, word by word.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "addins/wordsearch/add_in_designer.h"
#include "addins/wordsearch/uf_find.h"
#include "office/addins.h"
#include "office/word.h"
#include "platform/forms.h"
#include "platform/windows.h"

namespace {

using namespace zk;

// `words` words of ten to a paragraph; about one word in fifty is a spelling of the phrase.
std::u16string Text(const std::u16string& phrase, bool amharic, int64_t words) {
  const zk::wordsearch::WordForms forms(phrase, amharic);
  const std::u16string others[] = {u"ቤት", u"ትምህርት", u"ልጅ", u"መጽሐፍ", u"ከተማ", u"ገበያ", u"ውሃ", u"ሰማይ"};
  std::mt19937 random(5);
  const std::uint64_t count = forms.Count().value_or(1);
  std::u16string text;
  for (int64_t i = 0; i < words; ++i) {
    if (random() % 50 == 0) text += forms.Spelling(random() % count);
    else text += others[random() % std::size(others)];
    text.push_back((i + 1) % 10 == 0 ? u'\r' : u' ');
  }
  return text;
}

void BM_ReplaceAll(benchmark::State& state) {
  // 4 spellings: ዓለም (the a letters); 8: ሰዓት (the s and the a letters).
  const std::u16string phrase = state.range(0) == 4 ? u"ዓለም" : u"ሰዓት";
  const std::u16string text = Text(phrase, true, state.range(1));
  platform::WindowManager windows;
  platform::MessageBoxes boxes;
  platform::App app;
  platform::Forms forms{windows, boxes, app};
  office::WordApplication w{forms};
  zk::addins_shared::basSharedCode shared;
  office::AddInInstance instance{std::u16string(wordsearch::kProgId), u"", true};
  wordsearch::AddInDesigner1 addin{shared};
  w.Add();
  addin.AddInInstance_OnConnection(w, office::ext_cm_Startup, instance);
  std::size_t replaced = 0;
  for (auto _ : state) {
    state.PauseTiming();
    office::Document& d = w.ActiveDocument();
    d.Content().Text(text);
    d.Selection().SetRange(0, 0);
    addin.ShowDialog();
    wordsearch::ufFind& f = *addin.uf();
    f.txtFind.Text(phrase);
    f.txtReplace.Text(u"ዓለማት");
    const std::size_t before = d.Text().size();
    state.ResumeTiming();
    f.ReplaceAll();
    state.PauseTiming();
    replaced = d.Text().size() - before;  // each replacement is one letter longer
    f.Close();
    state.ResumeTiming();
  }
  state.counters["spellings"] = static_cast<double>(zk::wordsearch::WordForms(phrase, true).Count().value_or(0));
  state.counters["replaced"] = static_cast<double>(replaced);
  addin.AddInInstance_OnDisconnection(office::ext_dm_HostShutdown);
}
// Each spelling's matches are found one after another (Find Next): a million words show what
// each find costs beyond its own match.
BENCHMARK(BM_ReplaceAll)->Args({4, 100000})->Args({8, 100000})->Args({4, 1000000})->Unit(benchmark::kMillisecond);

// The conversion's word-by-word replacement: every distinct word of a document of words drawn
// by Zipf's law from a vocabulary of 20,000 in a legacy font (letters, digits and signs of
// Windows-1252), longest first, found in that font, whole words, case matched, and replaced
// throughout by shorter text in another font, one Replace All a word.  The document's own
// edits are in the figure too.
void BM_WordByWord(benchmark::State& state) {
  const auto words = static_cast<std::size_t>(state.range(0));
  std::mt19937 random(7);
  std::vector<std::u16string> vocabulary(20000);
  for (auto& w : vocabulary) {
    for (std::size_t n = 2 + random() % 7; n > 0; --n) {
      const auto c = random() % 190;
      w.push_back(static_cast<char16_t>(c < 94 ? 0x21 + c : 0xA1 + (c - 94)));
    }
  }
  std::vector<double> weights(vocabulary.size());
  for (std::size_t k = 0; k < weights.size(); ++k) weights[k] = 1.0 / static_cast<double>(k + 1);
  std::discrete_distribution<std::size_t> zipf(weights.begin(), weights.end());
  std::u16string text;
  std::vector<bool> used(vocabulary.size());
  for (std::size_t i = 0; i < words; ++i) {
    const std::size_t k = zipf(random);
    used[k] = true;
    text += vocabulary[k];
    text.push_back((i + 1) % 12 == 0 ? u'\r' : u' ');
  }
  std::vector<std::u16string> order;
  for (std::size_t k = 0; k < vocabulary.size(); ++k) {
    if (used[k]) order.push_back(vocabulary[k]);
  }
  std::sort(order.begin(), order.end(), [](const std::u16string& a, const std::u16string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a > b;
  });
  auto converted = [](const std::u16string& w) {
    std::u16string out;
    for (std::size_t i = 0; i < w.size(); i += 2) out.push_back(static_cast<char16_t>(0x1200 + w[i] % 0x150));
    return out;
  };
  for (auto _ : state) {
    state.PauseTiming();
    office::Document d;
    d.MakeRange(0, 0).Text(text);
    d.Content().Font().Name(u"Legacy");
    state.ResumeTiming();
    for (const auto& w : order) {
      office::WordRange all = d.Content();
      office::Find& f = all.Find();
      f.FontName(u"Legacy");
      f.Replacement.FontName(u"Unicode");
      f.Execute({.FindText = w, .MatchCase = true, .MatchWholeWord = true, .Wrap = office::wdFindStop,
                 .ReplaceWith = converted(w), .Replace = office::wdReplaceAll});
    }
  }
  state.counters["distinct"] = static_cast<double>(order.size());
}
BENCHMARK(BM_WordByWord)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
