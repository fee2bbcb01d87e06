// The Excel add-in's sort through the host: 100,000 rows sorted by a column of Ethiopic words
// (with a number column moving along, and a formula column computing from it), from the
// command's dialog to the restored texts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "addins/excel/sort_command.h"
#include "base/text.h"
#include "office/excel.h"
#include "platform/forms.h"
#include "platform/windows.h"

namespace {

using namespace zk;

// A word of two to six syllables from the Ethiopic block, the same for the same seed.
std::u16string Word(uint32_t& seed) {
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  std::u16string w;
  const uint32_t letters = 2 + next() % 5;
  for (uint32_t i = 0; i < letters; ++i) w.push_back(static_cast<char16_t>(0x1200 + next() % 0x158));
  return w;
}

// Rows of an Ethiopic word and its number; with `formulas`, a third column computing from the
// row's number (=B7*2), which moves with its row as Excel moves it.
void SortRows(benchmark::State& state, bool formulas) {
  const int32_t rows = static_cast<int32_t>(state.range(0));
  platform::WindowManager windows;
  platform::MessageBoxes boxes;
  platform::App app;
  platform::Forms forms(windows, boxes, app);
  forms.modalUser = [](platform::Form& f) {
    if (auto* ok = f.FindControl(u"cmdOK")) ok->UserClick();
  };
  for (auto _ : state) {
    state.PauseTiming();
    office::ExcelApplication excel(forms);
    office::Worksheet& ws = excel.Add().Sheet(1);
    uint32_t seed = 7;
    for (int32_t r = 1; r <= rows; ++r) {
      office::Value text{office::CellType::Text, 0, Word(seed)};
      ws.Set(r, 1, text);
      ws.Set(r, 2, office::Value{office::CellType::Number, static_cast<double>(r), {}});
      if (formulas) {
        ws.Set(r, 3, office::Value{office::CellType::Number, 2.0 * r, {}});
        ws.Cells(r, 3).Formula(u"=B" + FromUtf8(std::to_string(r)) + u"*2");
      }
    }
    const office::ExcelRange all = ws.ParseRange(formulas ? u"A:C" : u"A:B");
    state.ResumeTiming();
    excel_addin::SortSelectedRange(excel, all, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

void BM_SortHundredThousandRowsByEthiopicText(benchmark::State& state) { SortRows(state, false); }
void BM_SortHundredThousandRowsWithAFormulaColumn(benchmark::State& state) { SortRows(state, true); }
BENCHMARK(BM_SortHundredThousandRowsByEthiopicText)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortHundredThousandRowsWithAFormulaColumn)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
