// A Unicode toolbar without a window: the mode buttons' handlers, the typing-mode
// property, the 10 ms timer and the activation steps, around one Unicode engine.  The
// engine's tests run on it; the program uses the real toolbar form.
#pragma once

#include <cstdint>

#include "engine/state.h"
#include "engine/unicode_engine.h"
#include "platform/desktop.h"
#include "platform/message_loop.h"

namespace zk::engine {

class HeadlessToolbar : public IUnicodeToolbar {
 public:
  HeadlessToolbar(EngineState& state, platform::Desktop& desktop);

  // The activation steps: hook on, the toolbar's extra keys, the key set of the layout.
  void Activate();

  void cbGeez_Click() override;
  void cbLatin_Click() override;
  void cbPhonetic_Click() override;
  void cbType_Click() override;
  int32_t zkTypingMode() const override { return state_.CurrentTypingMode; }
  int32_t zkKBLayoutNT() const override { return state_.KBLayout; }
  platform::Timer& Timer2() override { return timer2_; }

  UnicodeEngine& Engine() { return engine_; }

 private:
  EngineState& state_;
  platform::Timer timer2_;
  UnicodeEngine engine_;
};

}  // namespace zk::engine
