// The Power Geez layout: a consonant key types its first order at once, after a Ctrl tap; a
// vowel key that follows replaces it with the syllable of that vowel.  Shift selects a second
// consonant on several keys, and with Caps Lock on T, Shift+T, S, H and Shift+H give further
// consonants.
#pragma once

#include <cstdint>

#include "engine/layout.h"

namespace zk::engine {

class PowerGeezLayout : public Layout {
 public:
  explicit PowerGeezLayout(LayoutContext& ctx) : ctx_(ctx) {}
  void ProcessKey(int32_t& typingCode, int32_t& prevkey) override;

 private:
  LayoutContext& ctx_;
};

}  // namespace zk::engine
