// Key coding: the typing code of one keystroke, from its key code, scan code, modifiers,
// the previous code and the current layout.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/state.h"

namespace zk::engine {

// The modifier state of a keystroke, from the hook's shift state (1 Shift, 2 Ctrl,
// 3 Shift+Ctrl, 4 Alt; any other value sets none of them).
struct KeyModifiers {
  bool shiftAlone = false;
  bool ctrlAlone = false;
  bool shiftCtrl = false;
  bool alt = false;
  static KeyModifiers FromShiftState(int16_t shiftstate);
};

class KeyCoder {
 public:
  // `refreshCapsLock` reads Caps Lock for the keys Power Geez codes by it (and keeps what it
  // read: KeyOutput::RefreshCapsLock).
  KeyCoder(EngineState& state, std::function<bool()> refreshCapsLock)
      : state_(state), refreshCapsLock_(std::move(refreshCapsLock)) {}

  // The whole coding step of the dispatcher: the fixed combinations first, then
  // GetCurrentKeyAlpas (Alpas) or GetCurrentKey.  `kbLayout` is zkKBLayoutNT.
  int32_t Code(int32_t keyCode, int32_t scancode, KeyModifiers mods, int32_t prevkey,
               int32_t kbLayout);

  int32_t GetCurrentKey(int32_t prevkey, bool Shiftdown, bool ctrlDown, int32_t scancode);
  int32_t GetCurrentKeyAlpas(int32_t prevkey, bool Shiftdown, bool ctrlDown, int32_t scancode,
                             int32_t kbLayout);

  // The consonant before a Power Geez Caps Lock W, the labialisation key (0: none).
  int32_t PendingLabialKey() const { return pendingLabialKey_; }
  void PendingLabialKey(int32_t code) { pendingLabialKey_ = code; }

 private:
  EngineState& state_;
  std::function<bool()> refreshCapsLock_;
  int32_t pendingLabialKey_ = 0;
};

}  // namespace zk::engine
