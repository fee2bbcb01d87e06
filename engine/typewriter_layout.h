// The Typewriter layout (layout 3): most keys type one fixed syllable, and dead keys typed
// before a consonant key choose its vowel order or its alternate consonant.  A dead key
// types nothing; its choice travels to the next key only as the previous typing code.
// Every key types at most one character and nothing is ever erased, Ctrl+0 after a
// Ctrl+digit numeral aside.  (Once two modules: mTypeU, the key table, vowel rules and
// punctuation; mToggle, the alternate consonants after the "=" dead key.)
#pragma once

#include <cstdint>

#include "engine/layout.h"

namespace zk::engine {

class TypewriterLayout : public Layout {
 public:
  explicit TypewriterLayout(LayoutContext& ctx) : ctx_(ctx) {}
  // The layout entry (mTypeU).
  void ProcessKeyTypewriter(TypingCode& Currentkey, TypingCode& Prevkey);

  // The character a key of the key table types after the previous code; 0 when it types
  // nothing there or the code is no key of the table.
  static char16_t CharFor(int32_t code, int32_t prevkey);

  // Rule C (mTypeU): the form of a consonant row's base after the dead key before it.
  void ApplyTypewriterVowel(int32_t Prevkey, char16_t base, bool labialised);
  // Rule S (mToggle): the sixth order, or after "=" the base's sixth-order alternate
  // (nothing when it has none).  Rule S0 passes 0 as the previous code.
  void SendToggledSixth(char16_t base, int32_t prevCode);

 private:
  void Type(char16_t ch);
  LayoutContext& ctx_;
};

}  // namespace zk::engine
