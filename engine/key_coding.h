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
  // `capsLockIsOn` reads the keyboard (Power Geez refreshes LockStates element 0 with it).
  KeyCoder(EngineState& state, std::function<bool()> capsLockIsOn)
      : state_(state), capsLockIsOn_(std::move(capsLockIsOn)) {}

  // The whole coding step of the dispatcher: the fixed combinations first, then
  // GetCurrentKeyAlpas (Alpas) or GetCurrentKey.  `kbLayout` is zkKBLayoutNT.
  int32_t Code(int32_t keyCode, int32_t scancode, KeyModifiers mods, int32_t prevkey,
               int32_t kbLayout);

  int32_t GetCurrentKey(int32_t prevkey, bool shiftDown, bool ctrlDown, int32_t scancode);
  int32_t GetCurrentKeyAlpas(int32_t prevkey, bool shiftDown, bool ctrlDown, int32_t scancode,
                             int32_t kbLayout);

 private:
  bool RefreshCaps();
  EngineState& state_;
  std::function<bool()> capsLockIsOn_;
};

}  // namespace zk::engine
