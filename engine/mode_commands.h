// The mode commands: Geez/Latin typing and the layout, as the toolbars' buttons, their tray
// menus and the hotkeys Alt+9 and Alt+7 change them.  The engine runs them; the toolbar that
// shows the modes is told afterwards and reflects the result.  Each engine supplies its own
// layout rules and its own steps around a change of typing mode: the Unicode engine types
// what its layout holds pending first; the legacy engine keeps its layout in `KBLayout`,
// switches to Geez typing with every choice of layout and sets its hooks' states after each
// change (LegacyEngine::ApplyModes), and its toolbar's ToggleTypingMode and ToggleLayout are
// the ones here.
#pragma once

#include "engine/state.h"

namespace zk::engine {

class LegacyEngine;

// What the Unicode modes ask of the engine that owns them.
class IUnicodeLayouts {
 public:
  virtual ~IUnicodeLayouts() = default;
  // The current layout types what it holds pending and forgets the previous key.
  virtual void ForgetPreviousKey() = 0;
  // Makes a layout current.
  virtual void SelectLayout(LayoutId layoutId) = 0;
};

// What a toolbar shows of the modes.
class IModeView {
 public:
  virtual ~IModeView() = default;
  // The typing mode, and whether the Typewriter layout is current: buttons, tray checks,
  // tray icon.
  virtual void ShowModes(TypingModeId mode, bool typewriter) = 0;
};

class ModeCommands {
 public:
  explicit ModeCommands(EngineState& state) : state_(state) {}
  virtual ~ModeCommands() = default;
  ModeCommands(const ModeCommands&) = delete;
  ModeCommands& operator=(const ModeCommands&) = delete;

  // The toolbar that shows the modes (none: nothing is shown).
  void View(IModeView* view) { view_ = view; }

  TypingModeId TypingMode() const { return state_.CurrentTypingMode; }
  void DoGeez();            // the Latin button, the tray's Geez item
  void DoLatin();           // the Geez button, the tray's Latin item
  void ToggleTypingMode();  // Alt+9, a left click on the tray icon

  virtual bool OnTypewriter() const = 0;
  virtual void ToTypewriter() = 0;    // the phonetic button, the tray's Typewriter item
  virtual void FromTypewriter() = 0;  // the Typewriter button, the tray's phonetic item
  void ToggleLayout();            // Alt+7

  // Shows the modes as they are now.
  void Reflect();

 protected:
  // The engine's own steps before and after the typing mode changes.
  virtual void TypingModeChanging() {}
  virtual void TypingModeChanged() {}

  EngineState& state_;

 private:
  void SetTypingMode(TypingModeId mode);

  IModeView* view_ = nullptr;
};

// The Unicode engine's modes: six layouts; the Typewriter and back to the layout used before it.
class UnicodeModes final : public ModeCommands {
 public:
  UnicodeModes(EngineState& state, IUnicodeLayouts& engine) : ModeCommands(state), engine_(engine) {}

  bool OnTypewriter() const override { return state_.CurrentKBType == LayoutTypewriter; }
  // `SavedKBType` keeps the last layout other than the Typewriter that was chosen or left
  // for the Typewriter, so that choosing the Typewriter twice still returns to it.
  void ToTypewriter() override;
  void FromTypewriter() override { SelectLayout(state_.SavedKBType); }
  // Makes a layout current (the stored layout at load; later the options dialog's choice).
  void SelectLayout(LayoutId layoutId);

 private:
  void TypingModeChanging() override;

  IUnicodeLayouts& engine_;
};

// The legacy engine's modes: the phonetic layout and the typewriter (`KBLayout`, mirrored in
// `CurrentKBType` as LayoutPhonetic or LayoutTypewriter).  Choosing a layout always switches
// to Geez typing; after every change the hooks' states follow (and a held Shift is forgotten).
class LegacyModes final : public ModeCommands {
 public:
  LegacyModes(EngineState& state, LegacyEngine& engine) : ModeCommands(state), engine_(engine) {}

  bool OnTypewriter() const override { return state_.KBLayout == LegacyTypewriter; }
  void ToTypewriter() override { SelectLayout(LegacyTypewriter); }
  void FromTypewriter() override { SelectLayout(LegacyPhonetic); }
  // Makes a layout current, in Geez typing (the buttons, the tray, Alt+7, the options dialog).
  void SelectLayout(LegacyLayoutId layout);
  // Puts the hooks, buttons and tray in line with the modes as they are (the first activation).
  void Apply();

 private:
  void TypingModeChanged() override;

  LegacyEngine& engine_;
};

}  // namespace zk::engine
