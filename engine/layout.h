// The contract between the dispatcher and a Unicode layout.  A layout's key entry
// (ProcessKeyAgafari, ProcessKeyAlpas, ...) receives the typing code of one keystroke and the
// previous key's code, and types its output through the context; it may replace the typing
// code (which then becomes the previous key).
#pragma once

#include <cstdint>
#include <span>

#include "engine/actions.h"
#include "engine/key_output.h"
#include "engine/state.h"
#include "engine/typing_codes.h"

namespace zk::engine {

class LayoutContext {
 public:
  virtual ~LayoutContext() = default;
  virtual EngineState& State() = 0;
  virtual KeyOutput& Out() = 0;
  // The dispatcher's nested literal entry: types a Latin punctuation character past the hook.
  virtual void Literal(int32_t code) = 0;
  // Drops the Power Geez labialisation that the key coding holds pending (a context without
  // the key coding holds none).
  virtual void ForgetPendingLabial() {}

  // Runs a list of actions (up to the first Act::None); `prevkey` serves Act::Tens.
  void Run(std::span<const Action> actions, int32_t prevkey);
};

class Layout {
 public:
  virtual ~Layout() = default;
  // A key reaches the application without being coded, or the typing mode or layout is
  // about to change: type whatever is pending, then forget the previous key.
  virtual void Forget(int32_t& prevkey) { prevkey = 0; }
};

}  // namespace zk::engine
