// One legacy-font keystroke through the four hook controls of the legacy toolbar, the engine's
// handler and the focused application.
#include <benchmark/benchmark.h>

#include "engine/legacy_engine.h"
#include "platform/desktop.h"

namespace {

struct NoToolbar : zk::engine::ILegacyToolbar {
  void ToggleTypingMode() override {}
  void ToggleLayout() override {}
};

struct Setup {
  explicit Setup(bool typewriter) {
    engine.ApplyModes(zk::engine::TypingGeez, typewriter);
  }
  zk::platform::Desktop desktop;
  zk::engine::EngineState state;
  NoToolbar toolbar;
  zk::engine::LegacyEngine engine{state, desktop, toolbar};
};

// The typewriter: a dead key, then a letter (two glyph bytes, a withheld key, KeySentinel).
void BM_LegacyTypewriterKeystroke(benchmark::State& st) {
  Setup s(true);
  int n = 0;
  for (auto _ : st) {
    s.desktop.keyboard.UserPress((n & 1) ? 'A' : 191);
    if (++n % 4096 == 0) s.desktop.app.SetText(u"");
  }
  benchmark::DoNotOptimize(s.desktop.app.Text().size());
}
BENCHMARK(BM_LegacyTypewriterKeystroke)->Repetitions(5);  // reports the median too

// The phonetic layout: a consonant (passes), then a vowel (Backspace and the syllable glyph).
void BM_LegacyPhoneticKeystroke(benchmark::State& st) {
  Setup s(false);
  int n = 0;
  for (auto _ : st) {
    s.desktop.keyboard.UserPress((n & 1) ? 'A' : 'B');
    if (++n % 4096 == 0) s.desktop.app.SetText(u"");
  }
  benchmark::DoNotOptimize(s.desktop.app.Text().size());
}
BENCHMARK(BM_LegacyPhoneticKeystroke)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
