// The Excel add-in's sort on a selection far larger than its cells: a few rows of Ethiopic
// words from row 1001 and one cell at XFD1048576, the whole sheet (A:XFD) selected.  The cost must follow the
// stored cells, not the selection's 17 billion places.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "addins/excel/sort_command.h"
#include "office/excel.h"
#include "platform/forms.h"
#include "platform/windows.h"

namespace {

using namespace zk;
namespace xl = zk::office;

void BM_SortWholeSheetWithAFarCell(benchmark::State& state) {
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
    xl::ExcelApplication excel(forms);
    xl::Worksheet& ws = excel.Add().Sheet(1);
    for (int32_t r = 1; r <= rows; ++r) {
      ws.Set(r + 1000, 1, xl::Value{xl::CellType::Text, 0, std::u16string(1, static_cast<char16_t>(0x1300 - r))});
    }
    ws.Set(xl::kMaxRows, xl::kMaxColumns, xl::Value{xl::CellType::Number, 1, {}});
    const xl::ExcelRange all = ws.ParseRange(u"A:XFD");
    state.ResumeTiming();
    excel_addin::SortSelectedRange(excel, all, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_SortWholeSheetWithAFarCell)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
