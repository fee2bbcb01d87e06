// The Excel add-in's sort through the host: 100,000 rows sorted by a column of Ethiopic words
// (with a number column moving along, and a formula column computing from it), from the
// command's dialog to the restored texts; and a selection far larger than its cells (the whole
// sheet, A:XFD, with one cell at XFD1048576), whose cost must follow the stored cells, not the
// selection's 17 billion places.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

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

// The add-in's sort of `range` on a new sheet that `fill` fills (the filling is not timed).
template <class Fill>
void SortSheet(benchmark::State& state, std::u16string_view range, Fill fill) {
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
    fill(ws);
    const office::ExcelRange selected = ws.ParseRange(range);
    state.ResumeTiming();
    excel_addin::SortSelectedRange(excel, selected, nullptr);
  }
}

// Rows of an Ethiopic word and its number; with `formulas`, a third column computing from the
// row's number (=B7*2), which moves with its row as Excel moves it.
void SortRows(benchmark::State& state, bool formulas) {
  const int32_t rows = static_cast<int32_t>(state.range(0));
  SortSheet(state, formulas ? u"A:C" : u"A:B", [&](office::Worksheet& ws) {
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
  });
  state.SetItemsProcessed(state.iterations() * rows);
}

// A few rows of Ethiopic letters from row 1001 and one cell at XFD1048576, the whole sheet
// selected.
void BM_SortWholeSheetWithAFarCell(benchmark::State& state) {
  const int32_t rows = static_cast<int32_t>(state.range(0));
  SortSheet(state, u"A:XFD", [&](office::Worksheet& ws) {
    for (int32_t r = 1; r <= rows; ++r) {
      ws.Set(r + 1000, 1, office::Value{office::CellType::Text, 0, std::u16string(1, static_cast<char16_t>(0x1300 - r))});
    }
    ws.Set(office::kMaxRows, office::kMaxColumns, office::Value{office::CellType::Number, 1, {}});
  });
  state.SetItemsProcessed(state.iterations() * rows);
}

void BM_SortHundredThousandRowsByEthiopicText(benchmark::State& state) { SortRows(state, false); }
void BM_SortHundredThousandRowsWithAFormulaColumn(benchmark::State& state) { SortRows(state, true); }
BENCHMARK(BM_SortHundredThousandRowsByEthiopicText)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortHundredThousandRowsWithAFormulaColumn)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortWholeSheetWithAFarCell)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
