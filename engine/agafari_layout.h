// The Agafari layout: vowels are dead keys typed before the consonant.  A vowel key types
// nothing and is only remembered as the previous key; the consonant key that follows types
// the syllable of that vowel at once: the first order without a dead key, the sixth with
// Shift.  Caps Lock selects the second consonant of several keys.
#pragma once

#include <cstdint>

#include "engine/layout.h"
#include "engine/os_facts.h"
#include "engine/syllables.h"

namespace zk::engine {

class AgafariLayout : public Layout {
 public:
  explicit AgafariLayout(LayoutContext& ctx, const IOsFacts& os = NtFamilySystem()) : ctx_(ctx), os_(os) {}
  // The layout entry (mZKUAg).
  void ProcessKeyAgafari(TypingCode& typingCode, TypingCode& prevkey);

 private:
  // The syllable that the key before the consonant (`prevkey`) selects by the dead-key
  // table, without a Ctrl tap.
  void ApplyAgafariVowel(int32_t prevkey, const Consonant& consonant, bool caps);
  // A Ctrl tap, then the consonant's sixth order.
  void SendSixthOrder(const Consonant& consonant, bool caps);
  LayoutContext& ctx_;
  const IOsFacts& os_;
};

}  // namespace zk::engine
