// The Alpas layout: a consonant key types nothing at first and stays pending as the previous
// key.  A vowel key then types the syllable of the pending consonant; Shift+A types its wa
// form, Shift+O its labialised form.  Any other key first types the pending consonant as its
// sixth order and then does its own work; so does a key that passes to the application, and
// a change of typing mode or layout.  Nothing is ever erased.
#pragma once

#include <cstdint>

#include "engine/layout.h"
#include "engine/syllables.h"

namespace zk::engine {

class AlpasLayout : public Layout {
 public:
  explicit AlpasLayout(LayoutContext& ctx) : ctx_(ctx) {}
  // The layout entry (mAlpas).
  void ProcessKeyAlpas(TypingCode& typingCode, TypingCode& prevkey);
  void Forget(int32_t& prevkey) override;

 private:
  // Types the pending consonant as its sixth order and clears it; a second press of the
  // same consonant is then spent (its code becomes 0).
  void FlushSixthAlpas(int32_t& prevkey, int32_t& code);
  // A vowel key: the pending consonant's first order + offset.  A consonant that takes no
  // vowel (Shift+D) is flushed instead.  Nothing for a code that is no pending consonant.
  void SendSyllableAlpas(int32_t& pending, int16_t offset);
  // Shift+A: the pending consonant's wa form (nothing without one); Shift+D is flushed.
  void SendWaAlpas(int32_t& pending);
  // Shift+O and the Caps Lock W vowels: the labialised base + offset of a labialised family;
  // nothing for the others.
  void SendLabialAlpas(int32_t pending, int32_t offset);
  // The consonant that takes no vowel: its sixth order, and nothing pends.
  void FlushSixthOnVowel(const Consonant& c, int32_t& pending);
  LayoutContext& ctx_;
};

}  // namespace zk::engine
