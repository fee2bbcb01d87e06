/*
 * Turns one Agafari key code into output. A plain consonant code types the syllable chosen by the
 * dead key held in prevkey. A consonant code plus ShiftKeyOffset types the ^ sequence and then the
 * sixth order. Any other code goes to the layout's table of key actions.
 */
#include "engine/agafari_layout.h"

#include "engine/agafari_tables.h"
#include "engine/syllables.h"
#include "engine/typing_codes.h"
#include "platform/keys.h"

namespace zk::engine {

namespace {

// The A key reads Caps Lock afresh only on NT-family systems; elsewhere it takes the state
// last read.  The ; key lets go of Shift before typing.
constexpr int32_t kKeyA = 30;
constexpr int32_t kKeySemicolon = 39;

}  // namespace

void AgafariLayout::ProcessKeyAgafari(int32_t& code, int32_t& prevkey) {
  const std::span<const Consonant> consonants = kAgafariConsonants;
  KeyOutput& out = ctx_.Out();

  if (const Consonant* c = FindCode(consonants, code)) {
    bool caps = false;
    // Caps Lock is read only when the row names its own Caps Lock form; a form made by rule leaves
    // caps false.
    if (c->capsBase != kByRule) {
      caps = (code == kKeyA && os_.IsWin9x()) ? out.CapsLockLastRead() : out.RefreshCapsLock();
    }
    if (code == kKeySemicolon) out.ReleaseModifier(platform::vk::Shift);
    ApplyAgafariVowel(prevkey, *c, caps);
    return;
  }
  // Shifted codes are the scan code plus ShiftKeyOffset, so subtracting the offset finds the plain
  // consonant's row.
  if (code > ShiftKeyOffset) {
    if (const Consonant* c = FindCode(consonants, code - ShiftKeyOffset)) {
      bool caps = false;
      if (c->capsBase != kByRule) {
        out.ReleaseModifier(platform::vk::Shift);
        caps = out.RefreshCapsLock();
      }
      SendSixthOrder(*c, caps);
      return;
    }
  }
  RunKeyActions(ctx_, kAgafariKeys, code, prevkey);
}

void AgafariLayout::ApplyAgafariVowel(int32_t prevkey, const Consonant& consonant, bool caps) {
  const VowelRule* dead = FindCode(std::span<const VowelRule>(kAgafariDeadKeys), prevkey);
  // A previous key that matches no dead-key row types nothing.
  if (!dead) return;
  // Syllable can yield no character for this consonant and vowel, and then nothing is typed
  // either.
  if (const auto syllable = Syllable(consonant, *dead, caps)) ctx_.Out().SendCharW(*syllable);
}

void AgafariLayout::SendSixthOrder(const Consonant& consonant, bool caps) {
  ctx_.Out().Send(u"^");
  ctx_.Out().SendCharW(SixthOrder(consonant, caps));
}

}  // namespace zk::engine
