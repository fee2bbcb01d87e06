// The legacy-font engine: the four keyboard hook controls of the legacy toolbar (frmZK) and
// their key events, which type the 8-bit glyph codes of the font "ZK2000 Main" into the
// focused application.
//
// - HookKbd1 and HookKbd2: the phonetic layout.  A consonant letter passes (the font shows
//   the ASCII letter as the bare consonant); a vowel is swallowed and the previous
//   consonant's vowel rule replaces the consonant or appends a vowel mark.
// - HookKbd5: the typewriter layout.  Every reported key is swallowed, coded as a
//   LegacyKeyCode and typed by the glyph rule of that key after the dead key before it.
// - WinHook1: the hotkeys Alt+9 (Geez/Latin) and Alt+7 (typewriter/phonetic), which the
//   engine hands to its toolbar, and the Shift state that the typewriter reads.
//
// An output whose glyph keystrokes would come back to a control as user keys withholds those
// keys from every control that traps them (WinHook::ReleaseKey) and ends with the KeySentinel
// stroke Ctrl+F9, which comes back through the hooks and puts the withheld keys back; so
// after the queue drains each control traps exactly its starting keys.
//
// The toolbar form owns the engine, shows the modes and sets the hooks' states through
// ApplyModes after every change of typing mode or layout.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/state.h"
#include "platform/desktop.h"
#include "platform/keyboard.h"

namespace zk::engine {

// The typewriter's code of one key: the virtual-key code of a letter (+5300 with Shift), the
// negative codes of the dead keys and of Shift with a digit, the codes of the punctuation keys.
using LegacyKeyCode = int16_t;

// What the engine needs of the legacy toolbar form.
class ILegacyToolbar {
 public:
  virtual ~ILegacyToolbar() = default;
  // Alt+9: Latin -> Geez, Geez -> Latin (frmZK.ToggleTypingMode).  Called from the event of
  // WinHook1, which swallows the key.
  virtual void ToggleTypingMode() = 0;
  // Alt+7: the typewriter <-> the phonetic layout, always into Geez typing
  // (frmZK.ToggleLayout).  Called from the event of WinHook1, which swallows the key.
  virtual void ToggleLayout() = 0;
};

class LegacyEngine {
 public:
  // Creates the four hook controls with their starting key lists: WinHook1 on (HookState
  // 2), the three engine controls off until ApplyModes.
  LegacyEngine(EngineState& state, platform::Desktop& desktop, ILegacyToolbar& toolbar);
  ~LegacyEngine();
  LegacyEngine(const LegacyEngine&) = delete;
  LegacyEngine& operator=(const LegacyEngine&) = delete;

  platform::WinHook& HookKbd1();
  platform::WinHook& HookKbd2();
  platform::WinHook& HookKbd5();
  platform::WinHook& WinHook1();

  // The hook states for a typing mode and layout (frmZK.DoFrmZK): Latin all three engine
  // controls off; Geez phonetic HookKbd1 and HookKbd2 on; Geez typewriter HookKbd5 on.
  // Also forgets a held Shift (bShiftDown) and the pending phonetic consonant, as every change
  // of mode or layout must.
  void ApplyModes(TypingModeId mode, bool typewriter);
  // Forgets a held Shift: an unshifted typewriter key is typed again.
  void ResetShiftDown();

  // The controls' KeyEvent handlers (key code by reference, shift state 1 Shift, 2 Ctrl,
  // 3 Shift+Ctrl, 4 Alt, discard by reference).  Wired to the controls by the constructor;
  // public for tests and benchmarks.
  void HookKbd1_KeyEvent(int32_t& keyCode, int16_t shiftstate, bool& discard);
  void HookKbd2_KeyEvent(int32_t& keyCode, int16_t shiftstate, bool& discard);
  void HookKbd5_KeyEvent(int32_t& keyCode, int16_t shiftstate, bool& discard);
  void WinHook1_KeyEvent(int32_t& keyCode, int16_t shiftstate, bool& discard);

  // The typewriter's previous LegacyKeyCode, and the phonetic previous and current keys.
  LegacyKeyCode Prevkey() const;
  int16_t PhoneticPrevkey() const;
  int16_t PhoneticCurrentkey() const;
  // Shift held at the last report of WinHook1 or HookKbd1.
  bool bShiftDown() const;
  // The handler that an event of HookKbd2 or HookKbd5 ran last: the previous key's vowel
  // handler (mod_phonetic.VowelAfterB, ...) or the key's glyph handler (frmZK.tB, frmZK.shC,
  // ..., frmZK.processkeys for the keys it types itself); empty until one has run.
  std::string_view LastRoutine() const;
  // The HookKeys the typewriter's last outputs withheld: the first of an output (mkey) and the
  // second, or Alt+;'s (mkey1); 0 until one is withheld.  They are trapped again at the next
  // event.
  int32_t mkey() const;
  int32_t mkey1() const;

  // Whether a key code is a consonant's: any but A, E, I, O, U and Backspace.  The second
  // phonetic control asks it at every report and does not use the answer.
  static bool IsConsonantKey(int32_t keyCode);
  // The vowel handler of the backquote key, which never becomes the previous key: nothing
  // calls it, and with no vowel cells for that key it types nothing.
  static constexpr int16_t kBackquoteKey = 192;
  void VowelAfterBackquote(int16_t& current);

  // The starting key lists of the four controls, as the form stores them.
  static std::span<const int32_t> StartingKeysHookKbd1();
  static std::span<const int32_t> StartingKeysHookKbd2();
  static std::span<const int32_t> StartingKeysHookKbd5();
  static std::span<const int32_t> StartingKeysWinHook1();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zk::engine
