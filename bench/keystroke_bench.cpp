// One keystroke through the hook control, the dispatcher, the phonetic layout and the
// focused application.
#include <benchmark/benchmark.h>

#include "engine/unicode_engine.h"
#include "platform/desktop.h"

namespace {

struct Setup {
  zk::platform::Desktop desktop;
  zk::engine::EngineState state;
  zk::engine::UnicodeEngine engine{state, desktop};
  Setup() { engine.Activate(0x1001); }
};

// Alternates a consonant (types its syllable) and a vowel (Backspace and the new syllable).
void BM_KeystrokeConsonantVowel(benchmark::State& st) {
  Setup s;
  int n = 0;
  for (auto _ : st) {
    s.desktop.keyboard.UserPress((n & 1) ? 'A' : 'S');
    if (++n % 4096 == 0) s.desktop.app.SetText(u"");
  }
  benchmark::DoNotOptimize(s.desktop.app.Text().size());
}
BENCHMARK(BM_KeystrokeConsonantVowel)->Repetitions(5);  // reports the median too

// A numeral: Ctrl+3, pasted through the clipboard, which is restored afterwards.
void BM_KeystrokeNumeral(benchmark::State& st) {
  Setup s;
  int n = 0;
  for (auto _ : st) {
    s.desktop.keyboard.UserKeyDown(17);
    s.desktop.keyboard.UserPress('3');
    s.desktop.keyboard.UserKeyUp(17);
    if (++n % 4096 == 0) s.desktop.app.SetText(u"");
  }
}
BENCHMARK(BM_KeystrokeNumeral);

}  // namespace

BENCHMARK_MAIN();
