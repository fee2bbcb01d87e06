// The engine's globals that the shell and the forms read as well, shared by the keystroke
// engines and the shell.  One object per running program, passed by reference.  What only the
// engine reads and writes stays in its own objects (KeyOutput, KeyCoder).
#pragma once

#include <cstdint>
#include <memory>

namespace zk::platform {
class IKeyboard;
class MessageLoop;
}  // namespace zk::platform

namespace zk::engine {

class clsKeyboard;

// The Unicode engine's keyboard layouts (the "KBType" setting of the Unicode toolbar).  A
// stored number outside 0 to 5 is kept as it is and types nothing.
enum LayoutId : int32_t {
  LayoutAgafari = 0,
  LayoutAlpas = 1,
  LayoutPowerGeez = 2,
  LayoutTypewriter = 3,
  LayoutPhonetic = 4,
  LayoutUnicodePhonetic = 5,
};

// The legacy-font engine's two layouts (`KBLayout`, the legacy meaning of the "KBType"
// setting).  While that engine runs, `CurrentKBType` is LayoutTypewriter or LayoutPhonetic.
enum LegacyLayoutId : int32_t { LegacyPhonetic = 0, LegacyTypewriter = 1 };

enum TypingModeId : int32_t { TypingGeez = 0, TypingLatin = 1 };
enum EncodingModeId : int32_t { EncodingUnicode = 0, EncodingNonUnicode = 1 };

// A stored typing mode as it takes effect: 1 is Latin, every other number Geez.
constexpr TypingModeId TypingModeFromNumber(int32_t n) { return n == TypingLatin ? TypingLatin : TypingGeez; }
// A stored legacy layout: 1 is the typewriter, every other number the phonetic layout.
constexpr LegacyLayoutId LegacyLayoutFromNumber(int32_t n) { return n == LegacyTypewriter ? LegacyTypewriter : LegacyPhonetic; }
// The Unicode layout id the legacy engine runs under for its layout.
constexpr LayoutId LayoutOfLegacy(LegacyLayoutId l) { return l == LegacyTypewriter ? LayoutTypewriter : LayoutPhonetic; }

struct EngineState {
  LayoutId CurrentKBType = LayoutPhonetic;
  TypingModeId CurrentTypingMode = TypingGeez;
  EncodingModeId EncodingMode = EncodingUnicode;
  LegacyLayoutId KBLayout = LegacyPhonetic;  // the legacy toolbar's choice
  LayoutId SavedKBType = LayoutAgafari;  // the layout to return to from the Typewriter

  // Layout 5, the phonetic layout with the backquote prefix, is current.
  bool TildeMode() const { return CurrentKBType == LayoutUnicodePhonetic; }

  // The program's one clsKeyboard, made when it is first used, on the keyboard and message
  // loop given then (a program has one of each).
  clsKeyboard& Keyboard(platform::IKeyboard& keyboard, platform::MessageLoop& loop);

 private:
  std::shared_ptr<clsKeyboard> keyboard_;
};

}  // namespace zk::engine
