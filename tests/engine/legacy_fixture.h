// A desktop with the legacy-font engine on a toolbar surface that only reflects: type keys as
// the user would and read the bytes the focused application received.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/legacy_engine.h"
#include "engine/state.h"
#include "platform/desktop.h"
#include "base/text.h"

namespace zk::engine::testing {

// The toolbar's side: Alt+9 and Alt+7 change the state as the toolbar's commands do and hand
// the hook states back to the engine.
class ReflectingToolbar : public ILegacyToolbar {
 public:
  explicit ReflectingToolbar(EngineState& state) : state_(state) {}
  void ToggleTypingMode() override {
    state_.CurrentTypingMode = state_.CurrentTypingMode == TypingLatin ? TypingGeez : TypingLatin;
    Apply();
  }
  void ToggleLayout() override {
    state_.KBLayout = state_.KBLayout == LegacyTypewriter ? LegacyPhonetic : LegacyTypewriter;
    state_.CurrentTypingMode = TypingGeez;
    Apply();
  }
  void Apply() {
    state_.CurrentKBType = state_.KBLayout == 1 ? LayoutTypewriter : LayoutPhonetic;
    if (engine) engine->ApplyModes(static_cast<TypingModeId>(state_.CurrentTypingMode), state_.KBLayout == 1);
  }
  LegacyEngine* engine = nullptr;

 private:
  EngineState& state_;
};

class LegacyTypist {
 public:
  explicit LegacyTypist(bool typewriter, TypingModeId mode = TypingGeez) : toolbar(state) {
    state.EncodingMode = EncodingNonUnicode;
    state.KBLayout = typewriter ? LegacyTypewriter : LegacyPhonetic;
    state.CurrentTypingMode = mode;
    engine = std::make_unique<LegacyEngine>(state, desktop, toolbar);
    toolbar.engine = engine.get();
    toolbar.Apply();
    // Record every event each control raises, then hand it to the engine.
    Record(engine->HookKbd1(), 1);
    Record(engine->HookKbd2(), 2);
    Record(engine->HookKbd5(), 5);
  }

  // Types a key script and returns the application's text as its bytes in hex.
  std::string Type(std::u16string_view keys) {
    desktop.keyboard.UserType(keys, 30);
    desktop.loop.Advance(30);
    return Bytes();
  }
  std::string Bytes() const { return HexBytes(desktop.app.Text()); }

  static std::string HexBytes(const std::u16string& text) {
    std::string out;
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char16_t c : text) {
      const int b = UnicodeToCp1252(c);
      if (!out.empty()) out += ' ';
      if (b < 0) {
        out += "U+" + std::to_string(c);
      } else {
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
    }
    return out;
  }

  // Each control's trapped set equals the list it started with.
  void ExpectStartingSets() const {
    auto same = [](const platform::WinHook& h, std::span<const int32_t> start, const char* name) {
      EXPECT_EQ(h.Trapped(), std::set<int32_t>(start.begin(), start.end())) << name;
    };
    same(engine->HookKbd1(), LegacyEngine::StartingKeysHookKbd1(), "HookKbd1");
    same(engine->HookKbd2(), LegacyEngine::StartingKeysHookKbd2(), "HookKbd2");
    same(engine->HookKbd5(), LegacyEngine::StartingKeysHookKbd5(), "HookKbd5");
    same(engine->WinHook1(), LegacyEngine::StartingKeysWinHook1(), "WinHook1");
  }

  bool SentinelReachedApplication() const {
    for (const auto& c : desktop.app.Commands()) {
      if (c.find("F9") != std::string::npos) return true;
    }
    return false;
  }

  platform::Desktop desktop;
  EngineState state;
  ReflectingToolbar toolbar;
  std::unique_ptr<LegacyEngine> engine;
  // Events by control: (control, key code, shift state, injected by the engine's own output).
  std::vector<std::pair<int, int32_t>> events;

 private:
  void Record(platform::WinHook& h, int id) {
    auto inner = h.KeyEvent;
    h.KeyEvent = [this, id, inner](int32_t& k, int16_t s, bool& d) {
      events.emplace_back(id, k + (s << 16));
      inner(k, s, d);
    };
  }
};

// A case of typing on the legacy engine: the keys, and the bytes the application receives (in
// hex).
struct LegacyCase {
  std::u16string keys;
  std::string bytes;
};

// Types each case afresh with the layout: the bytes, each control's trapped set as it started,
// and the sentinel key kept from the application.
inline void ExpectTyped(LegacyLayoutId layout, const std::vector<LegacyCase>& cases) {
  for (const auto& c : cases) {
    LegacyTypist t(layout == LegacyTypewriter);
    EXPECT_EQ(t.Type(c.keys), c.bytes) << "keys \"" << ToUtf8(c.keys) << "\"";
    t.ExpectStartingSets();
    EXPECT_FALSE(t.SentinelReachedApplication()) << ToUtf8(c.keys);
  }
}

}  // namespace zk::engine::testing
