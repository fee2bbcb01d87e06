// The calendar's date arithmetic: one date converted each way, and one Ethiopian month laid
// out in the calendar's grid.
#include <benchmark/benchmark.h>

#include "accessories/c_date_class.h"
#include "accessories/date_fields.h"

namespace {

using zk::accessories::CDateClass;

// Gregorian to Ethiopian, over the days of a century.
void BM_GregorianToEthiopian(benchmark::State& st) {
  int32_t day = 1, month = 1, year = 1950;
  for (auto _ : st) {
    CDateClass dates;
    int32_t d, m, y;
    dates.ConvToEthDate(day, month, year, d, m, y);
    benchmark::DoNotOptimize(d + m + y);
    if (++day > 28) {
      day = 1;
      if (++month > 12) month = 1, year = year >= 2050 ? 1950 : year + 1;
    }
  }
}
BENCHMARK(BM_GregorianToEthiopian)->Repetitions(5);

// Ethiopian to Gregorian (with the date value), over the days of a century.
void BM_EthiopianToGregorian(benchmark::State& st) {
  int32_t day = 1, month = 1, year = 1950;
  for (auto _ : st) {
    CDateClass dates;
    benchmark::DoNotOptimize(dates.GetGrgDate(day, month, year));
    if (++day > 5) {
      day = 1;
      if (++month > 13) month = 1, year = year >= 2050 ? 1950 : year + 1;
    }
  }
}
BENCHMARK(BM_EthiopianToGregorian)->Repetitions(5);

// One month grid: the weekday of day 1 and the 42 elements.
void BM_FillMonthGrid(benchmark::State& st) {
  int32_t month = 1, year = 2000;
  for (auto _ : st) {
    benchmark::DoNotOptimize(zk::accessories::FillMonthGrid(month, year));
    if (++month > 13) month = 1, ++year;
  }
}
BENCHMARK(BM_FillMonthGrid)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
