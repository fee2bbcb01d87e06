/*
 * Turns one keystroke into a typing code. Code first scans the fixed modifier combinations, and
 * the first match wins. Otherwise it hands Shift-alone or plain keys to GetCurrentKeyAlpas for
 * Alpas, or to GetCurrentKey for every other layout. Both of those return scan code plus
 * CtrlKeyOffset for Ctrl without Shift, and otherwise take the first rule whose range holds the
 * scan code. pendingLabialKey_ carries the consonant before a Power Geez Caps Lock W from one
 * keystroke to the next.
 */
#include "engine/key_coding.h"

#include <span>

#include "engine/key_coding_tables.h"
#include "engine/phonetic_tables.h"
#include "engine/typing_codes.h"

namespace zk::engine {

namespace {

// PowerGeezCaps and PowerGeezLabial share one test, and ApplyRules treats the labial case apart.
// GetCurrentKey passes 0 as kbLayout, so there TypewriterChoice compares 0 with LegacyPhonetic.
bool Holds(Cond cond, int32_t kbType, int32_t kbLayout, bool caps) {
  switch (cond) {
    case Cond::Always: return true;
    case Cond::Typewriter: return kbType == LayoutTypewriter;
    case Cond::NotPhoneticFamily:
      return kbType != LayoutAgafari && kbType != LayoutPhonetic && kbType != LayoutUnicodePhonetic;
    case Cond::TypewriterChoice: return kbLayout != LegacyPhonetic;
    case Cond::PowerGeezCaps:
    case Cond::PowerGeezLabial: return kbType == LayoutPowerGeez && caps;
  }
  return false;
}

}  // namespace

KeyModifiers KeyModifiers::FromShiftState(int16_t s) {
  KeyModifiers m;
  m.shiftAlone = s == 1;
  m.ctrlAlone = s == 2;
  m.shiftCtrl = s == 3;
  m.alt = s == 4;
  return m;
}

int32_t KeyCoder::Code(int32_t keyCode, int32_t scancode, KeyModifiers mods, int32_t prevkey,
                       int32_t kbLayout) {
  // A fixed code needs its exact modifier (Shift+Ctrl, Ctrl alone or Alt), tested on the scan code
  // or the key code as the row says. Shift alone or no modifier never matches here.
  for (const auto& f : kFixedCodes) {
    const bool mod = (f.mod == Mod::ShiftCtrl && mods.shiftCtrl) ||
                     (f.mod == Mod::Ctrl && mods.ctrlAlone) ||
                     (f.mod == Mod::Alt && mods.alt);
    const int32_t tested = f.on == On::Scan ? scancode : keyCode;
    if (mod && tested == f.value) return f.code;
  }
  if (state_.CurrentKBType == LayoutAlpas) {
    return GetCurrentKeyAlpas(prevkey, mods.shiftAlone, mods.ctrlAlone, scancode, kbLayout);
  }
  return GetCurrentKey(prevkey, mods.shiftAlone, mods.ctrlAlone, scancode);
}

namespace {

int32_t ApplyRules(std::span<const CodeRule> rules, int32_t s, int32_t prevkey, int32_t kbType,
                   int32_t kbLayout, bool caps, int32_t& pendingLabialKey) {
  for (const auto& r : rules) {
    // Rules are tried in order, and the first whose lo..hi range holds the scan code decides; 0
    // comes back when none does.
    if (s < r.lo || s > r.hi) continue;
    int32_t code;
    if (Holds(r.cond, kbType, kbLayout, caps)) {
      if (r.cond == Cond::PowerGeezLabial) {
        // Caps Lock W after a consonant: the labialisation key, remembering the consonant.
        if (IsVowelCodeAlpas(prevkey) || prevkey == pendingLabialKey) return r.otherwise;
        pendingLabialKey = prevkey;
        return r.orElse;
      }
      // then applies only when the rule names a previous code that equals prevkey. plusScan adds
      // the scan code, so code 100 with scan 30 gives 130.
      code = (r.whenPrev != kNoPrev && prevkey == r.whenPrev) ? r.then : r.orElse;
    } else {
      code = r.otherwise;
    }
    return r.plusScan ? code + s : code;
  }
  return 0;
}

}  // namespace

int32_t KeyCoder::GetCurrentKey(int32_t prevkey, bool Shiftdown, bool ctrlDown, int32_t s) {
  if (!Shiftdown && ctrlDown) return s + CtrlKeyOffset;
  const int32_t k = state_.CurrentKBType;
  // Power Geez reads Caps Lock afresh for the keys it codes by it.
  bool caps = false;
  // Caps Lock is read only when the first rule holding this scan code is a Caps Lock rule, so
  // other keys leave the kept Caps Lock state as it was.
  if (k == LayoutPowerGeez) {
    const auto& rules = Shiftdown ? std::span<const CodeRule>(kShiftRules)
                                  : std::span<const CodeRule>(kPlainRules);
    for (const auto& r : rules) {
      if (s >= r.lo && s <= r.hi) {
        if (r.cond == Cond::PowerGeezCaps || r.cond == Cond::PowerGeezLabial) caps = refreshCapsLock_();
        break;
      }
    }
  }
  if (Shiftdown) return ApplyRules(kShiftRules, s, prevkey, k, 0, caps, pendingLabialKey_);
  return ApplyRules(kPlainRules, s, prevkey, k, 0, caps, pendingLabialKey_);
}

int32_t KeyCoder::GetCurrentKeyAlpas(int32_t prevkey, bool Shiftdown, bool ctrlDown, int32_t s,
                                     int32_t kbLayout) {
  if (!Shiftdown && ctrlDown) return s + CtrlKeyOffset;
  const int32_t k = state_.CurrentKBType;
  // caps is false here, so the Power Geez conditions never hold and their rules give their
  // otherwise codes.
  if (Shiftdown) return ApplyRules(kAlpasShiftRules, s, prevkey, k, kbLayout, false, pendingLabialKey_);
  return ApplyRules(kAlpasPlainRules, s, prevkey, k, kbLayout, false, pendingLabialKey_);
}

}  // namespace zk::engine
