// The engine's globals, shared by the keystroke engines and the shell.  One object per
// running program, passed by reference.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zk::engine {

enum LayoutId : int32_t {
  LayoutAgafari = 0,
  LayoutAlpas = 1,
  LayoutPowerGeez = 2,
  LayoutTypewriter = 3,
  LayoutPhonetic = 4,
  LayoutUnicodePhonetic = 5,
};

enum TypingModeId : int32_t { TypingGeez = 0, TypingLatin = 1 };
enum EncodingModeId : int32_t { EncodingUnicode = 0, EncodingNonUnicode = 1 };

struct EngineState {
  int32_t CurrentKBType = LayoutPhonetic;
  int32_t CurrentTypingMode = TypingGeez;
  int32_t EncodingMode = EncodingUnicode;
  int32_t KBLayout = 0;  // the legacy toolbar's choice: 1 typewriter, 0 phonetic
  bool TildeMode = false;  // layout 5 is current
  int32_t SavedKBType = 0;  // the layout to return to from the Typewriter
  std::array<bool, 1> LockStates{};  // element 0: Caps Lock as last read
  intptr_t ToolbarHwnd = 0;
  int32_t PendingLabialKey = 0;  // the consonant before a Power Geez Caps Lock W
  std::u16string SavedClipboardText;
};

}  // namespace zk::engine
