// The office host's speed on large files: open, a whole-document Replace All and save of a
// 100,000-word document; Range.Sort of 10,000 Word paragraphs and of 100,000 Excel rows.
#include <benchmark/benchmark.h>

#include <string>

#include "office/excel.h"
#include "office/word.h"
#include "base/text.h"

namespace {

using namespace zk::office;

// 10,000 paragraphs of ten words; every tenth word is "ሰላም".
std::u16string Text(int paragraphs) {
  std::u16string t;
  for (int p = 0; p < paragraphs; ++p) {
    for (int w = 0; w < 10; ++w) {
      if (w) t.push_back(u' ');
      t += w == 3 ? u"ሰላም" : zk::FromUtf8("word" + std::to_string((p * 7 + w * 13) % 997));
    }
    t.push_back(u'\r');
  }
  return t;
}

const std::string& LargeDocx() {
  static const std::string bytes = [] {
    Document d;
    d.MakeRange(0, 0).Text(Text(10000));
    return d.ToBytes();
  }();
  return bytes;
}

void BM_DocxOpenReplaceAllSave(benchmark::State& state) {
  const std::string& bytes = LargeDocx();
  for (auto _ : state) {
    auto d = Document::FromBytes(bytes, "large.docx");
    WordRange all = d->Content();
    all.Find().Execute({.FindText = u"ሰላም", .MatchCase = true, .MatchWholeWord = true, .ReplaceWith = u"ሰላማዊ",
                        .Replace = wdReplaceAll});
    benchmark::DoNotOptimize(d->ToBytes());
  }
}
BENCHMARK(BM_DocxOpenReplaceAllSave)->Unit(benchmark::kMillisecond);

void BM_DocxOpen(benchmark::State& state) {
  const std::string& bytes = LargeDocx();
  for (auto _ : state) benchmark::DoNotOptimize(Document::FromBytes(bytes, "large.docx"));
}
BENCHMARK(BM_DocxOpen)->Unit(benchmark::kMillisecond);

void BM_WordReplaceAll(benchmark::State& state) {
  const std::string& bytes = LargeDocx();
  for (auto _ : state) {
    state.PauseTiming();
    auto d = Document::FromBytes(bytes, "large.docx");
    WordRange all = d->Content();
    state.ResumeTiming();
    all.Find().Execute({.FindText = u"ሰላም", .MatchCase = true, .MatchWholeWord = true, .ReplaceWith = u"ሰላማዊ",
                        .Replace = wdReplaceAll});
  }
}
BENCHMARK(BM_WordReplaceAll)->Unit(benchmark::kMillisecond);

void BM_DocxSave(benchmark::State& state) {
  auto d = Document::FromBytes(LargeDocx(), "large.docx");
  d->Content().Find().Execute({.FindText = u"ሰላም", .ReplaceWith = u"x", .Replace = wdReplaceAll});
  for (auto _ : state) benchmark::DoNotOptimize(d->ToBytes());
}
BENCHMARK(BM_DocxSave)->Unit(benchmark::kMillisecond);

void BM_WordSortParagraphs(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Document d;
    d.MakeRange(0, 0).Text(Text(10000));
    WordRange r = d.MakeRange(0, d.Length() - 1);
    state.ResumeTiming();
    r.Sort(SortArgs{});
  }
}
BENCHMARK(BM_WordSortParagraphs)->Unit(benchmark::kMillisecond);

void BM_ExcelSort100kRows(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Workbook b;
    Worksheet& ws = b.Sheet(1);
    for (int r = 1; r <= 100000; ++r) {
      ws.Set(r, 1, {CellType::Text, 0, zk::FromUtf8("key" + std::to_string((r * 7919) % 100003))});
      ws.Set(r, 2, {CellType::Number, static_cast<double>(r), {}});
    }
    ExcelRange all(&ws, 1, 1, 100000, 2);
    state.ResumeTiming();
    all.Sort(ws.Columns(1), xlAscending, xlNo);
  }
}
BENCHMARK(BM_ExcelSort100kRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
