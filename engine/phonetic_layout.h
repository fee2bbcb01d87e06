// The system's own phonetic layout, for layouts 4 and 5 (TildeMode on).  A consonant key
// types its syllable at once (first order, sixth with Shift); a vowel after it replaces the
// syllable.  Layout 5 adds the backquote prefix for alternate consonants and types Ethiopic
// punctuation on ; and ,.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/layout.h"
#include "engine/table_rows.h"

namespace zk::engine {

class PhoneticLayout : public Layout {
 public:
  explicit PhoneticLayout(LayoutContext& ctx) : ctx_(ctx) {}
  // The layout entry (mPhoneticU).
  void ProcessKeyPhonetic(TypingCode& typingCode, TypingCode& prevkey);

  struct Base {
    char16_t base;
    bool labialised;
  };
  // The base a previous code selects for a vowel, if any.
  std::optional<Base> BaseOf(int32_t prevkey) const;

 private:
  void SendBaseOrSixth(int32_t code, char16_t base);
  // A consonant key: its alternate after the backquote in layout 5 (a Ctrl tap first; true),
  // else its base syllable (false).
  bool SendConsonantOrAlternate(int32_t code, int32_t prevkey, const PhoneticConsonant& consonant);
  void ApplyPhoneticVowel(int32_t code, Base base);
  LayoutContext& ctx_;
};

}  // namespace zk::engine
