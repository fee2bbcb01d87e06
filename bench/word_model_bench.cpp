// What a Word document's model costs: the heap a paragraph of ten words takes in the model
// (its text, its formats and their runs, the format index) and in a document opened from a
// .docx file (the model and what the file keeps: the package and the parsed document part),
// with the time of each.  The counters give the bytes per paragraph.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "office/word.h"

namespace {

using namespace zk::office;

constexpr int kParagraphs = 100000;

// Paragraphs of ten Ethiopic words of two to five syllables.
std::u16string Text(int paragraphs) {
  std::u16string t;
  uint32_t state = 2009;
  auto next = [&] { return state = (state * 1103515245u + 12345u) & 0x7FFFFFFFu; };
  for (int p = 0; p < paragraphs; ++p) {
    for (int w = 0; w < 10; ++w) {
      if (w) t.push_back(u' ');
      for (uint32_t s = 0, n = 2 + next() % 4; s < n; ++s) t.push_back(static_cast<char16_t>(0x1200 + (next() >> 8) % 0x158));
    }
    t.push_back(kParagraphMark);
  }
  return t;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// The model as a reader makes it: each paragraph one run and its mark, each with a format of
// its own (their places in the file differ).
void BM_WordModelPerParagraph(benchmark::State& state) {
  const std::u16string text = Text(kParagraphs);
  double bytes = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    auto d = std::make_unique<Document>();
    std::vector<FormatRun> runs;
    CharFormat f;
    f.font = f.base = FontProps{u"Nyala", 12, false, false, 0, wdColorAutomatic};
    int32_t source = 0, start = 0;
    for (int32_t p = 0; p < static_cast<int32_t>(text.size()); ++p) {
      if (text[static_cast<size_t>(p)] != kParagraphMark) continue;
      f.source = source++;
      f.mark = Mark::None;
      runs.push_back({start, d->Intern(f)});
      f.source = source++;
      f.mark = Mark::BodyPara;
      runs.push_back({p, d->Intern(f)});
      start = p + 1;
    }
    d->Load(zk::office::Story(text), std::move(runs), nullptr, "model.docx");
    bytes = static_cast<double>(HeapInUse() - before);
    benchmark::DoNotOptimize(d->Length());
  }
  state.counters["B per paragraph"] = bytes / kParagraphs;
}
BENCHMARK(BM_WordModelPerParagraph)->Unit(benchmark::kMillisecond)->Iterations(3);

// A document of the same paragraphs opened from a .docx file.
void BM_WordOpenPerParagraph(benchmark::State& state) {
  const std::string file = [] {
    Document d;
    d.MakeRange(0, 0).Text(Text(kParagraphs));
    return d.ToBytes();
  }();
  double bytes = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    auto d = Document::FromBytes(file, "open.docx");
    bytes = static_cast<double>(HeapInUse() - before);
    benchmark::DoNotOptimize(d->Length());
  }
  state.counters["B per paragraph"] = bytes / kParagraphs;
}
BENCHMARK(BM_WordOpenPerParagraph)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
