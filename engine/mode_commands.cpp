/*
 * Switches the typing mode and the keyboard layout and keeps the view in step. SetTypingMode runs
 * the TypingModeChanging hook, stores the mode, runs TypingModeChanged, then Reflect. UnicodeModes
 * clears the engine's previous key before a change, and LegacyModes re-applies the modes to its
 * engine afterwards.
 */
#include "engine/mode_commands.h"

#include "engine/legacy_engine.h"

namespace zk::engine {

void ModeCommands::SetTypingMode(TypingModeId mode) {
  TypingModeChanging();
  state_.CurrentTypingMode = mode;
  TypingModeChanged();
  Reflect();
}

void ModeCommands::DoGeez() { SetTypingMode(TypingGeez); }
void ModeCommands::DoLatin() { SetTypingMode(TypingLatin); }

void ModeCommands::ToggleTypingMode() {
  if (TypingMode() == TypingGeez) {
    DoLatin();
  } else {
    DoGeez();
  }
}

void ModeCommands::ToggleLayout() {
  if (OnTypewriter()) {
    FromTypewriter();
  } else {
    ToTypewriter();
  }
}

void ModeCommands::Reflect() {
  // Without a view, Reflect does nothing.
  if (view_) view_->ShowModes(TypingMode(), OnTypewriter());
}

void UnicodeModes::ToTypewriter() {
  // The layout to return to is saved only when leaving a layout other than the typewriter, so a
  // repeated ToTypewriter keeps it.
  if (!OnTypewriter()) state_.SavedKBType = state_.CurrentKBType;
  SelectLayout(LayoutTypewriter);
}

void UnicodeModes::SelectLayout(LayoutId layoutId) {
  if (layoutId != LayoutTypewriter) state_.SavedKBType = layoutId;
  engine_.SelectLayout(layoutId);
  Reflect();
}

void UnicodeModes::TypingModeChanging() { engine_.ForgetPreviousKey(); }

void LegacyModes::SelectLayout(LegacyLayoutId layout) {
  state_.KBLayout = layout;
  state_.CurrentKBType = LayoutOfLegacy(layout);
  state_.CurrentTypingMode = TypingGeez;
  Apply();
}

void LegacyModes::Apply() {
  state_.CurrentKBType = LayoutOfLegacy(state_.KBLayout);
  engine_.ApplyModes(TypingMode(), OnTypewriter());
  Reflect();
}

void LegacyModes::TypingModeChanged() { engine_.ApplyModes(TypingMode(), OnTypewriter()); }

}  // namespace zk::engine
