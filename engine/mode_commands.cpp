#include "engine/mode_commands.h"

#include "engine/unicode_engine.h"

namespace zk::engine {

void ModeCommands::SetTypingMode(TypingModeId mode) {
  TypingModeChanging();
  state_.CurrentTypingMode = mode;
  TypingModeChanged();
  Reflect();
}

void ModeCommands::ToGeez() { SetTypingMode(TypingGeez); }
void ModeCommands::ToLatin() { SetTypingMode(TypingLatin); }

void ModeCommands::ToggleTypingMode() {
  if (TypingMode() == TypingGeez) {
    ToLatin();
  } else {
    ToGeez();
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
  if (view_) view_->ShowModes(TypingMode(), OnTypewriter());
}

void UnicodeModes::ToTypewriter() {
  if (!OnTypewriter()) state_.SavedKBType = state_.CurrentKBType;
  SelectLayout(LayoutTypewriter);
}

void UnicodeModes::SelectLayout(LayoutId layoutId) {
  if (layoutId != LayoutTypewriter) state_.SavedKBType = layoutId;
  engine_.SelectLayout(layoutId);
  Reflect();
}

void UnicodeModes::TypingModeChanging() { engine_.ForgetPreviousKey(); }

}  // namespace zk::engine
