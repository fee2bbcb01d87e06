// The Unicode engine: the hook control of the Unicode toolbar, the dispatcher that codes
// each reported key and hands it to the current layout, the literal step that types Latin
// punctuation past the hook with its 10 ms re-arm timer, the per-layout sets of trapped
// keys, and the mode commands that the toolbar, its tray menu and the hotkeys run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/agafari_layout.h"
#include "engine/alpas_layout.h"
#include "engine/key_coding.h"
#include "engine/key_output.h"
#include "engine/layout.h"
#include "engine/mode_commands.h"
#include "engine/os_facts.h"
#include "engine/phonetic_layout.h"
#include "engine/power_geez_layout.h"
#include "engine/state.h"
#include "engine/typewriter_layout.h"
#include "platform/desktop.h"
#include "platform/keyboard.h"
#include "platform/message_loop.h"

namespace zk::engine {

class UnicodeEngine : private LayoutContext, private IUnicodeLayouts {
 public:
  // `os` answers the layouts' questions about the Windows version (the shell's COS).
  UnicodeEngine(EngineState& state, platform::Desktop& desktop, const IOsFacts& os = NtFamilySystem());
  ~UnicodeEngine() override;
  UnicodeEngine(const UnicodeEngine&) = delete;
  UnicodeEngine& operator=(const UnicodeEngine&) = delete;

  // The toolbar's hook control HookKbd5, created with its starting key list, state 0.
  platform::WinHook& HookKbd5() { return hook_; }

  // The KeyDownHookLL event of HookKbd5.
  void HookKbd5_KeyDownHookLL(platform::KeyDownHookArgs& args);
  // The toolbar's one-shot 10 ms timer Timer2, started by a literal key; its Timer event
  // re-arms the hook.
  platform::Timer& Timer2() { return timer2_; }
  void Timer2_Timer();

  // Geez/Latin and the layout: what the toolbar's buttons and tray menu run, and Alt+9 and
  // Alt+7 here.
  UnicodeModes& Modes() { return modes_; }

  // mGeneral.ApplyLayoutHookKeys: applies the key set of a layout (other ids: nothing).
  void ApplyLayoutHookKeys(int32_t layoutId);
  // The key sets of the layouts (key-sets.tsv), each changing only the keys it names.  The
  // phonetic set is the same for layouts 4 and 5 but for its last steps, chosen by the id.
  void HookKeysAgafari();
  void HookKeysAlpas();
  void HookKeysPowerGeez();
  void HookKeysTypewriter();
  void HookKeysPhonetic(int32_t layoutId);
  void ReleasePunctuationKeys();
  void TrapPunctuationKeys();
  // mGeneral.HandleLiteralKey: true when the keystroke is finished.
  bool HandleLiteralKey(int32_t code);

  bool CapsLockIsOn() const { return output_.CapsLockIsOn(); }

  // The toolbar's activation: hook on with the toolbar's own keys, the toolbar's window as
  // the clipboard owner, Caps Lock read, Num Lock released in the phonetic layouts, and the
  // key set of the current layout.
  void Activate(intptr_t toolbarHwnd);

  // The current layout types what it holds pending and forgets the previous key.  Called
  // before a typing-mode change and whenever a key passes to the application uncoded.
  void ForgetPreviousKey() override;
  // Makes a layout current: forgets the previous key, sets CurrentKBType, drops a pending
  // labialisation and applies the layout's key set.  The toolbar goes through Modes().
  void SelectLayout(LayoutId layoutId) override;

  int32_t Prevkey() const { return prevkey_; }
  // The Alt flags of the last event: Alt with the keys 9, 7 and 1, and with [ ] ' (by scan
  // code).  The hotkeys read the first two; the coding's fixed codes stand for the others.
  struct AltFlags {
    bool alt9 = false, alt7 = false, alt1 = false, altOpenBracket = false, altCloseBracket = false, altQuote = false;
  };
  const AltFlags& Alt() const { return altFlags_; }
  // Whether the key of the last event was Ctrl with the digit (0 to 9) alone; nothing reads
  // these flags.
  bool CtrlDigitFlag(int digit) const { return digit >= 0 && digit <= 9 && ctrlDigit_[static_cast<size_t>(digit)]; }
  KeyOutput& Output() { return output_; }
  KeyCoder& Coder() { return coder_; }
  EngineState& State() override { return state_; }

 private:
  KeyOutput& Out() override { return output_; }
  void Literal(int32_t code) override;
  void ForgetPendingLabial() override { coder_.PendingLabialKey(0); }
  void SendLiteralKey(int32_t hookKey, std::u16string_view script);
  // The ten Ctrl+digit flags of the event: a digit key's flag is Ctrl alone, the rest false.
  void SetCtrlDigitFlags(bool ctrlAlone, int32_t KeyCode);
  void ReleaseForLiteral(int32_t hookKey);
  Layout* CurrentLayout();

  EngineState& state_;
  KeyOutput output_;
  KeyCoder coder_;
  platform::WinHook hook_;
  platform::Timer timer2_;
  UnicodeModes modes_;
  int32_t prevkey_ = 0;
  std::array<bool, 10> ctrlDigit_{};
  AltFlags altFlags_;
  // Keys a literal step released that were trapped, put back by the timer.
  std::vector<int32_t> literalReleased_;
  // Layouts 4 and 5 share the phonetic layout, which tells them apart by TildeMode.
  AgafariLayout agafari_;
  AlpasLayout alpas_;
  PowerGeezLayout powerGeez_;
  TypewriterLayout typewriter_;
  PhoneticLayout phonetic_;
};

}  // namespace zk::engine
