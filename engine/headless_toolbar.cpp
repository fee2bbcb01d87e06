/*
 * Wires a window-less toolbar to one Unicode engine. The constructor hands the engine this toolbar
 * and routes the 10 ms timer to the engine's Timer2_Timer. The button handlers change the shared
 * EngineState or ask the engine to select a layout.
 */
#include "engine/headless_toolbar.h"

namespace zk::engine {

namespace {
constexpr int32_t kWindowHandle = 0x1001;
}

HeadlessToolbar::HeadlessToolbar(EngineState& state, platform::Desktop& desktop)
    : state_(state), timer2_(desktop.loop, 10, false), engine_(state, desktop, *this) {
  timer2_.OnTimer = [this] { engine_.Timer2_Timer(); };
}

void HeadlessToolbar::Activate() {
  engine_.Activate(kWindowHandle);
  state_.TildeMode = state_.CurrentKBType == LayoutUnicodePhonetic;
}

void HeadlessToolbar::cbGeez_Click() {
  engine_.ForgetPreviousKey();
  state_.CurrentTypingMode = TypingLatin;
}

void HeadlessToolbar::cbLatin_Click() {
  engine_.ForgetPreviousKey();
  state_.CurrentTypingMode = TypingGeez;
}

// The current layout is saved before SelectLayout, so that cbType_Click can return to it.
void HeadlessToolbar::cbPhonetic_Click() {
  state_.SavedKBType = state_.CurrentKBType;
  engine_.SelectLayout(LayoutTypewriter);
}

void HeadlessToolbar::cbType_Click() { engine_.SelectLayout(state_.SavedKBType); }

}  // namespace zk::engine
