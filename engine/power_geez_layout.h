// The Power Geez layout: a consonant key types its first order at once, after a Ctrl tap; a
// vowel key that follows replaces it with the syllable of that vowel.  Shift selects a second
// consonant on several keys, and with Caps Lock on T, Shift+T, S, H and Shift+H give further
// consonants.
#pragma once

#include <cstdint>

#include "engine/layout.h"
#include "engine/syllables.h"

namespace zk::engine {

class PowerGeezLayout : public Layout {
 public:
  explicit PowerGeezLayout(LayoutContext& ctx) : ctx_(ctx) {}
  // The layout entry (mPowerGeez).
  void ProcessKeyPowerGeez(TypingCode& typingCode, TypingCode& prevkey);

  // Two routines of the layout that no key reaches (the labialisation codes of a Caps Lock W
  // are never given to this layout).  The first replaces the two characters before the caret
  // with the wa form of the consonant of `consonantCode` (a consonant without a wa form
  // erases nothing); the second types the consonant's first order plus `offset` (0 to 15,
  // within its row) and then a Backspace.  A code that names no consonant types nothing.
  void SendWaPowerGeez(int32_t consonantCode);
  void SendLabialPowerGeez(int32_t consonantCode, int32_t offset);

 private:
  // A consonant's first order, after a Ctrl tap.
  void SendBasePowerGeez(char16_t base);
  // A vowel key after a consonant: Backspace and the syllable of that vowel (after a Ctrl
  // tap); a code that is no vowel of the layout types nothing.
  void ReplaceVowelPowerGeez(int32_t vowelCode, const Consonant& consonant);
  LayoutContext& ctx_;
};

}  // namespace zk::engine
