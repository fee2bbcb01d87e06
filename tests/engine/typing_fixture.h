// A desktop with the Unicode engine as its toolbar runs it (activated, its mode commands
// shown on a toolbar without a window): type keys as the user would and read what the
// focused application received.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/mode_commands.h"
#include "engine/state.h"
#include "engine/unicode_engine.h"
#include "platform/desktop.h"
#include "base/text.h"

namespace zk::engine::testing {

// Virtual milliseconds between two key strokes: more than the 10 ms re-arm timer.
inline constexpr int64_t kStroke = 30;

// What a toolbar shows of the modes, as the engine's mode commands last told it.
struct ShownModes final : IModeView {
  void ShowModes(TypingModeId m, bool t) override {
    mode = m;
    typewriter = t;
    ++times;
  }
  TypingModeId mode = TypingGeez;
  bool typewriter = false;
  int times = 0;
};

// The toolbar's window, the owner of the clipboard pastes.
inline constexpr intptr_t kToolbarWindow = 0x1001;

class Typist {
 public:
  explicit Typist(LayoutId layout, TypingModeId mode = TypingGeez, bool caps = false) {
    state.CurrentKBType = layout;
    state.CurrentTypingMode = mode;
    desktop.keyboard.SetToggled(platform::vk::Capital, caps);
    engine = std::make_unique<UnicodeEngine>(state, desktop);
    engine->Modes().View(&shown);
    engine->Activate(kToolbarWindow);
  }

  // Types a key script (physical keys through the hooks) and returns the application's text.
  std::u16string Type(std::u16string_view keys, int64_t msBetweenStrokes = kStroke) {
    desktop.keyboard.UserType(keys, msBetweenStrokes);
    desktop.loop.Advance(msBetweenStrokes);
    return desktop.app.Text();
  }

  UnicodeEngine& Engine() { return *engine; }
  UnicodeModes& Modes() { return engine->Modes(); }
  platform::WinHook& Hook() { return Engine().HookKbd5(); }

  platform::Desktop desktop;
  EngineState state;
  ShownModes shown;
  std::unique_ptr<UnicodeEngine> engine;
};

// One row of an end-to-end table: keys typed, text expected.
struct TypedCase {
  std::u16string keys;
  std::u16string text;
};

inline void ExpectTyped(LayoutId layout, const std::vector<TypedCase>& cases, TypingModeId mode = TypingGeez,
                        bool caps = false) {
  for (const auto& c : cases) {
    Typist t(layout, mode, caps);
    EXPECT_EQ(HexUnits(t.Type(c.keys)), HexUnits(c.text))
        << "layout " << layout << " keys \"" << ToUtf8(c.keys) << "\" typed \"" << ToUtf8(t.desktop.app.Text())
        << "\", expected \"" << ToUtf8(c.text) << "\"";
  }
}

}  // namespace zk::engine::testing
