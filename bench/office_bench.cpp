// The office host's speed on large files: open, a whole-document Replace All and save of a
// 100,000-word document; Range.Sort of 10,000 Word paragraphs and of 100,000 Excel rows; and a
// start and close of zkoffice with the three add-ins registered (ZKOFFICE and ZK_ADDINS, the
// libraries separated by ':', in the environment name other builds to measure instead).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "office/excel.h"
#include "office/word.h"
#include "base/text.h"

namespace {

using namespace zk::office;

// 10,000 paragraphs of ten words; every tenth word is "ሰላም".
std::u16string Text(int paragraphs) {
  // Each paragraph is ten words joined by spaces and closed by '\r'; word 3 is the phrase and the
  // rest are "word" plus (p*7 + w*13) % 997, so paragraph 1, word 2 gives "word33".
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
  // The static is built once, on the first call, and every benchmark reuses the same bytes; each
  // calls this before its timed loop, so building the document is never measured.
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
    // Parsing afresh each iteration means every Replace All starts from the unreplaced text.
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
    // Only the Replace All is timed; opening the file is paused out.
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
  // The replacement runs once before the loop, so the loop times ToBytes alone, on an edited
  // document.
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
      // Keys come out of row order, e.g. row 1 gets "key7919" and row 2 "key15838", so the sort
      // has rows to move.
      ws.Set(r, 1, {CellType::Text, 0, zk::FromUtf8("key" + std::to_string((r * 7919) % 100003))});
      ws.Set(r, 2, {CellType::Number, static_cast<double>(r), {}});
    }
    ExcelRange all(&ws, 1, 1, 100000, 2);
    state.ResumeTiming();
    // With xlNo, row 1 is sorted as data rather than kept as a header.
    all.Sort(ws.Columns(1), xlAscending, xlNo);
  }
}
BENCHMARK(BM_ExcelSort100kRows)->Unit(benchmark::kMillisecond);

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string Setting(const char* name, const char* builtIn) {
  // An unset or empty variable both fall back to the built-in value.
  const char* v = std::getenv(name);
  return v && *v ? v : builtIn;
}

void BM_ZkofficeStartAndClose(benchmark::State& state) {
  // ZK_BENCH_ZKOFFICE and ZK_BENCH_ADDINS are macros the build supplies as defaults.
  const std::string zkoffice = Setting("ZKOFFICE", ZK_BENCH_ZKOFFICE);
  // The process id in the name keeps separate runs from sharing one registry.
  const auto dir = std::filesystem::temp_directory_path() / ("zk_office_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string registry = Quoted((dir / "registry.reg").string());
  const std::string run = Quoted(zkoffice) + " word --registry " + registry + " >/dev/null 2>&1";
  std::istringstream libraries(Setting("ZK_ADDINS", ZK_BENCH_ADDINS));
  // Empty pieces, as in "a::b", are skipped; a failed install marks the benchmark as errored but
  // the remaining libraries are still tried.
  for (std::string lib; std::getline(libraries, lib, ':');) {
    if (!lib.empty() && std::system((Quoted(zkoffice) + " word --registry " + registry + " --install " + Quoted(lib) + " >/dev/null 2>&1").c_str()) != 0) {
      state.SkipWithError("cannot install the add-ins");
    }
  }
  // Each iteration starts a whole zkoffice process against the registry filled above, with its
  // output discarded; a nonzero exit status marks the run as errored.
  for (auto _ : state) {
    if (std::system(run.c_str()) != 0) state.SkipWithError("zkoffice failed");
  }
  // Removing the directory also deletes the registry file.
  std::filesystem::remove_all(dir);
}
// The iteration count is fixed at ten because each iteration launches a full process.
BENCHMARK(BM_ZkofficeStartAndClose)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
