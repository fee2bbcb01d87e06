// A desktop with the Unicode engine on its headless toolbar: type keys as the user would and
// read what the focused application received.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/headless_toolbar.h"
#include "engine/state.h"
#include "platform/desktop.h"
#include "platform/text.h"

namespace zk::engine::testing {

// Virtual milliseconds between two key strokes: more than the 10 ms re-arm timer.
inline constexpr int64_t kStroke = 30;

class Typist {
 public:
  explicit Typist(int32_t layout, int32_t mode = TypingGeez, bool caps = false) {
    state.CurrentKBType = layout;
    state.CurrentTypingMode = mode;
    desktop.keyboard.SetToggled(platform::vk::Capital, caps);
    toolbar = std::make_unique<HeadlessToolbar>(state, desktop);
    toolbar->Activate();
  }

  // Types a key script (physical keys through the hooks) and returns the application's text.
  std::u16string Type(std::u16string_view keys, int64_t msBetweenStrokes = kStroke) {
    desktop.keyboard.UserType(keys, msBetweenStrokes);
    desktop.loop.Advance(msBetweenStrokes);
    return desktop.app.Text();
  }

  UnicodeEngine& Engine() { return toolbar->Engine(); }
  platform::WinHook& Hook() { return Engine().HookKbd5(); }

  platform::Desktop desktop;
  EngineState state;
  std::unique_ptr<HeadlessToolbar> toolbar;
};

// One row of an end-to-end table: keys typed, text expected.
struct TypedCase {
  std::u16string keys;
  std::u16string text;
};

inline void ExpectTyped(int32_t layout, const std::vector<TypedCase>& cases, int32_t mode = TypingGeez,
                        bool caps = false) {
  for (const auto& c : cases) {
    Typist t(layout, mode, caps);
    EXPECT_EQ(HexUnits(t.Type(c.keys)), HexUnits(c.text))
        << "layout " << layout << " keys \"" << ToUtf8(c.keys) << "\" typed \"" << ToUtf8(t.desktop.app.Text())
        << "\", expected \"" << ToUtf8(c.text) << "\"";
  }
}

}  // namespace zk::engine::testing
