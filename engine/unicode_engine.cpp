/*
 * Runs every key the hook reports through one path: the literal-key step first, then the Alt+7 and
 * Alt+9 hotkeys, then the typing-mode check, and then the coder, whose code goes with the previous
 * code to the current layout's entry. That code is then kept as the next previous code. A literal
 * key releases its hook keys, types its script past the hook and starts the one-shot timer. The
 * timer traps the keys again, along with those recorded in literalReleased_. Selecting a layout
 * and passing a key both go through ForgetPreviousKey.
 */
#include "engine/unicode_engine.h"

#include <algorithm>

#include "engine/agafari_layout.h"
#include "engine/alpas_layout.h"
#include "engine/hook_key_tables.h"
#include "engine/phonetic_layout.h"
#include "engine/power_geez_layout.h"
#include "engine/typewriter_layout.h"
#include "platform/keys.h"

namespace zk::engine {

namespace {

// Runs the steps in order; the two punctuation ops go through the engine, so a key set can include
// the shared punctuation steps.
void ApplySteps(platform::WinHook& hook, std::span<const KeyStep> steps, UnicodeEngine& engine) {
  for (const auto& s : steps) {
    switch (s.op) {
      case KeyOp::Trap: hook.TrapKey(s.key); break;
      case KeyOp::Release: hook.ReleaseKey(s.key); break;
      case KeyOp::TrapPunctuation: engine.TrapPunctuationKeys(); break;
      case KeyOp::ReleasePunctuation: engine.ReleasePunctuationKeys(); break;
    }
  }
}

// The keys the timer traps again after a literal key, outside Alpas, Power Geez and layout 5.
constexpr int32_t kRearmPunctuation[] = {189, 191, 65727, 65725, 190, 187, 65723, 221, 219};
// These two literal codes are handled apart from the others in HandleLiteralKey.
constexpr int32_t kNumpadPlusLiteral = 44468;
constexpr int32_t kCloseBracketLiteral = 44470;

}  // namespace

UnicodeEngine::UnicodeEngine(EngineState& state, platform::Desktop& desktop, const IOsFacts& os)
    : state_(state),
      output_(desktop.keyboard, desktop.clipboard),
      coder_(state, [this] { return output_.RefreshCapsLock(); }),
      hook_(desktop.keyboard, kStartingKeys),
      timer2_(desktop.loop, 10, false),
      modes_(state, *this),
      agafari_(*this, os),
      alpas_(*this),
      powerGeez_(*this),
      typewriter_(*this),
      phonetic_(*this) {
  hook_.KeyDownHookLL = [this](platform::KeyDownHookArgs& a) { HookKbd5_KeyDownHookLL(a); };
  hook_.KeyPassed = [this](const platform::PassedKey&) { ForgetPreviousKey(); };
  timer2_.OnTimer = [this] { Timer2_Timer(); };
}

UnicodeEngine::~UnicodeEngine() = default;

Layout* UnicodeEngine::CurrentLayout() {
  switch (state_.CurrentKBType) {
    case LayoutAgafari: return &agafari_;
    case LayoutAlpas: return &alpas_;
    case LayoutPowerGeez: return &powerGeez_;
    case LayoutTypewriter: return &typewriter_;
    case LayoutPhonetic:
    case LayoutUnicodePhonetic: return &phonetic_;
    default: return nullptr;
  }
}

void UnicodeEngine::HookKbd5_KeyDownHookLL(platform::KeyDownHookArgs& a) {
  const KeyModifiers mods = KeyModifiers::FromShiftState(a.shiftstate);
  // A literal key that finishes the keystroke returns here, before the Alt and Ctrl+digit flags
  // are set, so they keep the previous event's values.
  if (HandleLiteralKey(a.KeyCode)) return;

  // 9, 7 and 1 are matched by key code; the bracket and quote flags are matched by scan codes 26,
  // 27 and 40.
  altFlags_ = {mods.alt && a.KeyCode == 57, mods.alt && a.KeyCode == 55, mods.alt && a.KeyCode == 49,
               mods.alt && a.Scancode == 26, mods.alt && a.Scancode == 27, mods.alt && a.Scancode == 40};
  const bool alt9 = altFlags_.alt9;
  const bool alt7 = altFlags_.alt7;
  SetCtrlDigitFlags(mods.ctrlAlone, a.KeyCode);
  // Alt+7 switches the layout even in Latin mode, where the key still goes to the application; in
  // Geez mode it is discarded at 180 before any coding.
  if (alt7) {
    output_.Send(u"^");
    modes_.ToggleLayout();
  }
  if (alt9) {
    output_.Send(u"^");
    modes_.ToggleTypingMode();
    a.discard = true;
    return;
  }
  // In Latin mode nothing is discarded or coded, and prevkey_ stays as it was.
  if (state_.CurrentTypingMode == TypingLatin) return;
  a.discard = true;
  if (alt7) return;

  // The coder reads prevkey_ before it is overwritten at 193.
  TypingCode typingCode = coder_.Code(a.KeyCode, a.Scancode, mods, prevkey_, state_.KBLayout);
  // One layout entry per layout; any other CurrentKBType only codes the key.
  switch (state_.CurrentKBType) {
    case LayoutAgafari: agafari_.ProcessKeyAgafari(typingCode, prevkey_); break;
    case LayoutAlpas: alpas_.ProcessKeyAlpas(typingCode, prevkey_); break;
    case LayoutPowerGeez: powerGeez_.ProcessKeyPowerGeez(typingCode, prevkey_); break;
    case LayoutTypewriter: typewriter_.ProcessKeyTypewriter(typingCode, prevkey_); break;
    case LayoutPhonetic:
    case LayoutUnicodePhonetic: phonetic_.ProcessKeyPhonetic(typingCode, prevkey_); break;
    default: break;
  }
  // Stored even when no layout entry ran, so a later layout sees this code as the previous one.
  prevkey_ = typingCode;
}

void UnicodeEngine::SetCtrlDigitFlags(bool ctrlAlone, int32_t KeyCode) {
  for (size_t digit = 0; digit < ctrlDigit_.size(); ++digit) {
    // Example: Ctrl alone with key code 51 sets only ctrlDigit_[3]; every other event clears all
    // ten flags.
    ctrlDigit_[digit] = ctrlAlone && KeyCode == 48 + static_cast<int32_t>(digit);
  }
}

void UnicodeEngine::Literal(int32_t code) {
  platform::KeyDownHookArgs nested;
  nested.KeyCode = code;
  // The nested event has its own discard flag, so whether the key is discarded has no effect on
  // the caller's event.
  HookKbd5_KeyDownHookLL(nested);
}

void UnicodeEngine::ReleaseForLiteral(int32_t hookKey) {
  // A key is recorded only if it was trapped, and only once, so the timer traps again just what
  // this step took away.
  if (hook_.Traps(hookKey) &&
      std::find(literalReleased_.begin(), literalReleased_.end(), hookKey) == literalReleased_.end()) {
    literalReleased_.push_back(hookKey);
  }
  hook_.ReleaseKey(hookKey);
}

void UnicodeEngine::SendLiteralKey(int32_t hookKey, std::u16string_view script) {
  ReleaseForLiteral(hookKey);
  // Hook state 0 covers the literal output; Timer2_Timer sets it back to 2.
  hook_.HookState(0);
  output_.Send(script);
  timer2_.Enabled(true);
}

bool UnicodeEngine::HandleLiteralKey(int32_t code) {
  for (const auto& lit : kLiteralKeys) {
    if (lit.code != code) continue;
    // Numpad plus is sent as an extended Add press and release, and false lets the handler go on
    // to code the key.
    if (code == kNumpadPlusLiteral) {
      ReleaseForLiteral(lit.released[0]);
      hook_.HookState(0);
      auto& kb = output_.Keyboard();
      kb.KeybdEvent(platform::vk::Add, 0, platform::KEYEVENTF_EXTENDEDKEY);
      kb.KeybdEvent(platform::vk::Add, 0, platform::KEYEVENTF_EXTENDEDKEY | platform::KEYEVENTF_KEYUP);
      timer2_.Enabled(true);
      return false;
    }
    // Every key after the first is released here; the first is the one SendLiteralKey types past.
    for (int i = 1; i < lit.releasedCount; ++i) ReleaseForLiteral(lit.released[i]);
    SendLiteralKey(lit.released[0], lit.script);
    // Only the first matching entry acts, and only the close-bracket literal ends the keystroke.
    return code == kCloseBracketLiteral;
  }
  return false;
}

void UnicodeEngine::Timer2_Timer() {
  hook_.HookState(2);
  // Layout 4 leaves 192 and 222 untrapped.
  if (state_.CurrentKBType != LayoutPhonetic) {
    hook_.TrapKey(192);
    hook_.TrapKey(222);
  }
  if (!state_.TildeMode() && state_.CurrentKBType != LayoutAlpas && state_.CurrentKBType != LayoutPowerGeez) {
    for (int32_t k : kRearmPunctuation) hook_.TrapKey(k);
  }
  // Whatever the literal steps released from the layout's own set goes back too.
  for (int32_t k : literalReleased_) hook_.TrapKey(k);
  // Cleared before the timer stops, so the next literal starts with an empty list.
  literalReleased_.clear();
  timer2_.Enabled(false);
}

void UnicodeEngine::ReleasePunctuationKeys() { ApplySteps(hook_, kReleasePunctuation, *this); }
void UnicodeEngine::TrapPunctuationKeys() { ApplySteps(hook_, kTrapPunctuation, *this); }

void UnicodeEngine::HookKeysAgafari() { ApplySteps(hook_, kKeySetAgafari, *this); }
void UnicodeEngine::HookKeysAlpas() { ApplySteps(hook_, kKeySetAlpas, *this); }
void UnicodeEngine::HookKeysPowerGeez() { ApplySteps(hook_, kKeySetPowerGeez, *this); }
void UnicodeEngine::HookKeysTypewriter() { ApplySteps(hook_, kKeySetTypewriter, *this); }

void UnicodeEngine::HookKeysPhonetic(int32_t layoutId) {
  // The shared phonetic steps come first, so the layout-specific steps at 268 or 270 can change
  // what they set.
  ApplySteps(hook_, kKeySetPhonetic, *this);
  if (layoutId == LayoutUnicodePhonetic) {
    ApplySteps(hook_, kKeySetPhonetic5, *this);
  } else if (layoutId == LayoutPhonetic) {
    ApplySteps(hook_, kKeySetPhonetic4, *this);
  }
}

void UnicodeEngine::ApplyLayoutHookKeys(int32_t layoutId) {
  switch (layoutId) {
    case LayoutAgafari: HookKeysAgafari(); break;
    case LayoutAlpas: HookKeysAlpas(); break;
    case LayoutPowerGeez: HookKeysPowerGeez(); break;
    case LayoutTypewriter: HookKeysTypewriter(); break;
    case LayoutPhonetic:
    case LayoutUnicodePhonetic: HookKeysPhonetic(layoutId); break;
    default: break;
  }
}

void UnicodeEngine::Activate(intptr_t toolbarHwnd) {
  hook_.HookState(2);
  hook_.TrapKey(223);
  hook_.TrapKey(192);
  output_.ToolbarHwnd(toolbarHwnd);
  output_.RefreshCapsLock();
  if (state_.CurrentKBType == LayoutPhonetic || state_.CurrentKBType == LayoutUnicodePhonetic) {
    hook_.ReleaseKey(platform::vk::NumLock);
  }
  ApplyLayoutHookKeys(state_.CurrentKBType);
}

void UnicodeEngine::ForgetPreviousKey() {
  if (Layout* layout = CurrentLayout()) {
    // Runs before CurrentKBType changes in SelectLayout, so the outgoing layout is the one that
    // forgets.
    layout->Forget(prevkey_);
  } else {
    prevkey_ = 0;
  }
}

void UnicodeEngine::SelectLayout(LayoutId layoutId) {
  ForgetPreviousKey();
  ForgetPendingLabial();
  state_.CurrentKBType = layoutId;
  ApplyLayoutHookKeys(layoutId);
}

}  // namespace zk::engine
