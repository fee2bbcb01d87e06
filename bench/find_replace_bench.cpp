// The find add-in's Replace All: a phrase with 4 or 8 spellings replaced throughout a document
// of 100,000 words, in paragraphs, as the dialog does it (every spelling searched, whole words,
// then one edit).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "addins/wordsearch/add_in_designer.h"
#include "addins/wordsearch/uf_find.h"
#include "office/addins.h"
#include "office/word.h"
#include "platform/forms.h"
#include "platform/windows.h"

namespace {

using namespace zk;

constexpr int kWords = 100000;

// 100,000 words of ten to a paragraph; about one word in fifty is a spelling of the phrase.
std::u16string Text(const std::u16string& phrase, bool amharic) {
  const zk::wordsearch::WordForms forms(phrase, amharic);
  const std::u16string others[] = {u"ቤት", u"ትምህርት", u"ልጅ", u"መጽሐፍ", u"ከተማ", u"ገበያ", u"ውሃ", u"ሰማይ"};
  std::mt19937 random(5);
  const std::uint64_t count = forms.Count().value_or(1);
  std::u16string text;
  for (int i = 0; i < kWords; ++i) {
    if (random() % 50 == 0) text += forms.Spelling(random() % count);
    else text += others[random() % std::size(others)];
    text.push_back((i + 1) % 10 == 0 ? u'\r' : u' ');
  }
  return text;
}

void BM_ReplaceAll(benchmark::State& state) {
  // 4 spellings: ዓለም (the a letters); 8: ሰዓት (the s and the a letters).
  const std::u16string phrase = state.range(0) == 4 ? u"ዓለም" : u"ሰዓት";
  const std::u16string text = Text(phrase, true);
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
BENCHMARK(BM_ReplaceAll)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
