#include "engine/legacy_engine.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/keyboard_classes.h"
#include "engine/legacy_tables.h"
#include "platform/key_script.h"
#include "platform/keys.h"
#include "base/text.h"

namespace zk::engine {

using platform::HookAltFlag;
using platform::HookCtrlFlag;
using platform::HookShiftFlag;
using platform::WinHook;

namespace {
constexpr std::u16string_view KeySentinel = u"^({F9})";
}  // namespace

struct LegacyEngine::Impl {
  Impl(EngineState& s, platform::Desktop& d, ILegacyToolbar& t)
      : state(s),
        keyboard(d.keyboard),
        loop(d.loop),
        toolbar(t),
        hookKbd1(d.keyboard, EmbeddedLegacyTables().keysHookKbd1),
        hookKbd2(d.keyboard, EmbeddedLegacyTables().keysHookKbd2),
        hookKbd5(d.keyboard, EmbeddedLegacyTables().keysHookKbd5),
        winHook1(d.keyboard, EmbeddedLegacyTables().keysWinHook1) {}

  EngineState& state;
  platform::KeyboardBus& keyboard;
  platform::MessageLoop& loop;
  ILegacyToolbar& toolbar;
  WinHook hookKbd1, hookKbd2, hookKbd5, winHook1;
  LegacyKeyCode prevkey = 0;
  int16_t phoneticPrevkey = 0;
  int16_t phoneticCurrentkey = 0;
  bool shiftDown = false;
  // The keys the typewriter's last outputs withheld (frmZK's mkey and mkey1).
  int32_t mkey = 0, mkey1 = 0;
  // The handler an event of HookKbd2 or HookKbd5 ran last (names live in the static tables).
  std::string_view lastRoutine;
  // Modifiers this event released (queued key-ups not yet delivered).
  platform::Modifiers released;
  uint64_t serial = 0;
  bool endedWithSentinel = false;  // the last output ended with the KeySentinel
  // Keys an output took from a control, given back at the next event of any control.
  std::vector<std::pair<WinHook*, int32_t>> withheld;

  std::array<WinHook*, 4> Controls() { return {&hookKbd1, &hookKbd2, &hookKbd5, &winHook1}; }

  // The first step of every event: the keys the last outputs withheld go back.  The
  // controls that report the same key share its event: what one of them withheld stays
  // withheld from the others while they handle that key.
  void StartEvent() {
    if (keyboard.KeyDownSerial() == serial) return;
    serial = keyboard.KeyDownSerial();
    GiveBack();
  }
  void GiveBack() {
    released = {};
    for (auto& [hook, key] : withheld) hook->TrapKey(key);
    withheld.clear();
  }

  // Takes a key from the controls that trap it: first those `hookSel` names (1 HookKbd1, 2
  // HookKbd2, 3 HookKbd2 then HookKbd1), then the others, through any of which the key would
  // come back while the output passes.
  void Withhold(int32_t hookKey, int32_t hookSel = 0) {
    std::array<WinHook*, 4> order = Controls();
    if (hookSel == 1) order = {&hookKbd1, &hookKbd2, &hookKbd5, &winHook1};
    if (hookSel == 2 || hookSel == 3) order = {&hookKbd2, &hookKbd1, &hookKbd5, &winHook1};
    for (WinHook* h : order) {
      if (!h->Traps(hookKey)) continue;
      h->ReleaseKey(hookKey);
      withheld.emplace_back(h, hookKey);
    }
  }

  // The typewriter's control traps its punctuation keys again (frmZK.TrapPunctuationSet).
  void TrapPunctuationSet() {
    for (int32_t key : EmbeddedLegacyTables().punctuationSet) hookKbd5.TrapKey(key);
  }

  bool Traps(int32_t hookKey) {
    for (WinHook* h : Controls()) {
      if (h->Traps(hookKey)) return true;
    }
    return false;
  }

  // Withholds every key the output's own keystrokes would bring back to a control: the
  // keys of its scripts and glyph bytes under the modifiers held while they pass.
  void WithholdOwnKeys(const Steps& steps) {
    platform::Modifiers mods = keyboard.CurrentModifiers();
    mods.shift = mods.shift && !released.shift;
    mods.ctrl = mods.ctrl && !released.ctrl;
    mods.alt = mods.alt && !released.alt;
    auto press = [&](uint16_t vk) {
      if (platform::IsModifierKey(vk)) return;
      const int32_t key = platform::MakeHookKey(vk, mods);
      if (Traps(key)) Withhold(key);
    };
    for (const Step& s : steps) {
      switch (s.op) {
        case Op::Release:
          if (s.value == 16) mods.shift = false;
          if (s.value == 17) mods.ctrl = false;
          if (s.value == 18) mods.alt = false;
          break;
        case Op::Tap: mods.ctrl = false; break;
        case Op::Keypad: press(static_cast<uint16_t>(s.value)); break;
        case Op::Press:
          if (const auto key = s.text.empty() ? std::nullopt : KeyScan(s.text[0])) {
            const platform::Modifiers held = mods;
            mods.shift = mods.shift || key->mods.shift;
            mods.ctrl = mods.ctrl || key->mods.ctrl;
            mods.alt = mods.alt || key->mods.alt;
            press(key->vk);
            mods = held;
          }
          break;
        case Op::Script:
          for (const auto& e : platform::ParseKeyScript(s.text)) {
            const uint16_t g = platform::GenericKey(e.vk);
            const bool down = e.kind == platform::ScriptEvent::Kind::KeyDown;
            if (e.kind == platform::ScriptEvent::Kind::Char) {
              const int byte = zk::UnicodeToCp1252(e.ch);
              if (byte >= 0x80) press(static_cast<uint16_t>(byte));
            } else if (g == platform::vk::Shift) {
              mods.shift = down;
            } else if (g == platform::vk::Control) {
              mods.ctrl = down;
            } else if (g == platform::vk::Menu) {
              mods.alt = down;
            } else if (down) {
              press(e.vk);
            }
          }
          break;
        default: break;
      }
    }
  }

  // Types an output.  Whatever it withholds comes back with the KeySentinel that ends it.  A
  // typewriter output records the keys it withholds in mkey (the first) and mkey1.
  void Run(const Steps& steps, int32_t& keyCode, bool typewriter = false) {
    const std::size_t before = withheld.size();
    bool first = true;
    for (const Step& s : steps) {
      if (s.op != Op::Withhold) continue;
      Withhold(s.value, s.hookSel);
      if (!typewriter) continue;
      if (first && s.text.empty()) {
        mkey = s.value;
        first = false;
      } else {
        mkey1 = s.value;
      }
    }
    WithholdOwnKeys(steps);
    bool endsWithSentinel = false;
    for (const Step& s : steps) {
      endsWithSentinel = false;
      switch (s.op) {
        case Op::Tap: keyboard.SendKeys(u"^"); break;
        case Op::Script: keyboard.SendKeys(s.text); break;
        case Op::Press: state.Keyboard(keyboard, loop).PressKey(s.text); break;
        case Op::Release: ReleaseModifier(static_cast<uint16_t>(s.value)); break;
        case Op::Keypad:
          keyboard.KeybdEvent(static_cast<uint16_t>(s.value), 0, platform::KEYEVENTF_EXTENDEDKEY);
          keyboard.KeybdEvent(static_cast<uint16_t>(s.value), 0,
                              platform::KEYEVENTF_KEYUP | platform::KEYEVENTF_EXTENDEDKEY);
          break;
        case Op::Sentinel:
          keyboard.SendKeys(KeySentinel);
          endsWithSentinel = true;
          break;
        case Op::DropKey: keyCode = 0; break;
        case Op::Withhold: break;
      }
    }
    if (withheld.size() > before && !endsWithSentinel) {
      keyboard.SendKeys(KeySentinel);
      endsWithSentinel = true;
    }
    endedWithSentinel = endsWithSentinel;
  }

  void ReleaseModifier(uint16_t vk) {
    if (vk == platform::vk::Shift) released.shift = true;
    if (vk == platform::vk::Control) released.ctrl = true;
    if (vk == platform::vk::Menu) released.alt = true;
    keyboard.KeybdEvent(vk, 0, platform::KEYEVENTF_KEYUP | platform::KEYEVENTF_EXTENDEDKEY);
  }

  // --- Typewriter

  int16_t ReleaseIfDown(int16_t key) {
    if (shiftDown || !keyboard.IsDown(static_cast<uint16_t>(key))) return 0;
    ReleaseModifier(static_cast<uint16_t>(key));
    return key;
  }

  void HookKbd5(int32_t& keyCode, int16_t shiftstate, bool& discard) {
    const auto key = static_cast<int16_t>(keyCode & 0xFF);
    discard = true;
    StartEvent();
    TrapPunctuationSet();
    const auto& t = EmbeddedLegacyTables();
    if (shiftstate == 2 || shiftstate == 4) {
      const int32_t combination = key + (shiftstate == 2 ? HookCtrlFlag : HookAltFlag);
      for (const auto& [hookKey, steps] : t.typewriterEscapes) {
        if (hookKey == combination) {
          Run(steps, keyCode, true);
          return;
        }
      }
    }
    const int16_t u = ReleaseIfDown(key);
    LegacyKeyCode code = u;
    if (const auto it = t.plainCoding.find(u); it != t.plainCoding.end()) {
      code = prevkey == -21 ? it->second.afterEquals : it->second.code;
      if (it->second.releasesShift) ReleaseModifier(platform::vk::Shift);
    }
    if (shiftstate == 1) {
      if (const auto it = t.shiftCoding.find(key); it != t.shiftCoding.end()) {
        code = prevkey == -21 ? it->second.afterEquals : it->second.code;
        ReleaseModifier(platform::vk::Shift);
      }
    }
    ProcessKeys(code, keyCode);
    prevkey = code;
  }

  void ProcessKeys(LegacyKeyCode code, int32_t& keyCode) {
    keyboard.SendKeys(u"^%");
    const auto& t = EmbeddedLegacyTables();
    const auto rule = t.glyphDefaults.find(code);
    if (rule == t.glyphDefaults.end()) return;
    if (const auto it = t.glyphRoutines.find(code); it != t.glyphRoutines.end()) lastRoutine = it->second;
    const auto cell = t.glyphs.find(CellKey(code, prevkey));
    Run(cell != t.glyphs.end() ? cell->second : rule->second, keyCode, true);
    // Every glyph output ends with the KeySentinel (Run adds none after one that withheld).
    if (!endedWithSentinel) keyboard.SendKeys(KeySentinel);
  }

  // --- Phonetic

  static const KeyRow* Match(const std::vector<KeyRow>& rows, int32_t key, int16_t shiftstate) {
    for (const auto& r : rows) {
      if (key >= r.vkLo && key <= r.vkHi && r.shift.Matches(shiftstate)) return &r;
    }
    return nullptr;
  }

  void HookKbd1(int32_t& keyCode, int16_t shiftstate, bool& discard) {
    discard = true;
    shiftDown = shiftstate == 1;
    StartEvent();
    const auto* row = Match(EmbeddedLegacyTables().first, keyCode, shiftstate);
    if (row && !row->steps.empty()) {
      Run(row->steps, keyCode);
      keyboard.SendKeys(KeySentinel);
      keyboard.SendKeys(KeySentinel);
    }
  }

  void HookKbd2(int32_t& keyCode, int16_t shiftstate, bool& /*discard*/) {
    hookKbd1.HookState(2);
    StartEvent();
    const int32_t key = keyCode;
    (void)LegacyEngine::IsConsonantKey(key);  // asked, and not used
    if (const auto* row = Match(EmbeddedLegacyTables().second, key, shiftstate)) {
      Run(row->steps, keyCode);
      switch (row->memory) {
        case Memory::Key: phoneticCurrentkey = static_cast<int16_t>(key); break;
        case Memory::Code: phoneticCurrentkey = row->code; break;
        case Memory::Unchanged: break;
        case Memory::Ends: return;
        case Memory::Forget: phoneticPrevkey = phoneticCurrentkey = 0; return;
      }
    }
    const auto& t = EmbeddedLegacyTables();
    // The previous key's vowel handler runs; a current key without a cell types nothing.
    if (const auto it = t.vowelRoutines.find(phoneticPrevkey); it != t.vowelRoutines.end()) lastRoutine = it->second;
    const auto& vowels = t.vowels;
    if (const auto it = vowels.find(CellKey(phoneticPrevkey, phoneticCurrentkey)); it != vowels.end()) {
      int32_t ignored = keyCode;
      Run(it->second, ignored);
    }
    phoneticPrevkey = phoneticCurrentkey;
  }

  // A user's key that reaches the application: one that no control of this engine reported
  // (Space, Backspace, Tab, the digits, the arrows ...) or Enter ends the syllable, so a
  // vowel after it starts afresh instead of rewriting the text before it.
  void KeyPassed(const platform::PassedKey& key) {
    const bool reported = serial == keyboard.KeyDownSerial();
    if (!reported || key.vk == platform::vk::Return) phoneticPrevkey = phoneticCurrentkey = 0;
  }

  // --- Hotkeys

  void WinHook1(int32_t& keyCode, int16_t /*shiftstate*/, bool& discard) {
    discard = !(keyCode == 8 || keyCode == 13 || keyCode == 32 || (keyCode >= 48 && keyCode <= 57));
    const bool alt = keyboard.IsDown(platform::vk::Menu);
    shiftDown = keyboard.IsDown(platform::vk::Shift);
    if (keyCode == 57 && alt) {
      discard = true;
      toolbar.ToggleTypingMode();
    } else if (keyCode == 55 && alt) {
      discard = true;
      toolbar.ToggleLayout();
    }
  }
};

LegacyEngine::LegacyEngine(EngineState& state, platform::Desktop& desktop, ILegacyToolbar& toolbar)
    : impl_(std::make_unique<Impl>(state, desktop, toolbar)) {
  Impl& i = *impl_;
  i.winHook1.HookState(2);
  i.hookKbd1.KeyEvent = [this](int32_t& k, int16_t s, bool& d) { HookKbd1_KeyEvent(k, s, d); };
  i.hookKbd2.KeyEvent = [this](int32_t& k, int16_t s, bool& d) { HookKbd2_KeyEvent(k, s, d); };
  i.hookKbd5.KeyEvent = [this](int32_t& k, int16_t s, bool& d) { HookKbd5_KeyEvent(k, s, d); };
  i.winHook1.KeyEvent = [this](int32_t& k, int16_t s, bool& d) { WinHook1_KeyEvent(k, s, d); };
  i.hookKbd2.KeyPassed = [this](const platform::PassedKey& k) { impl_->KeyPassed(k); };
}

LegacyEngine::~LegacyEngine() = default;

bool LegacyEngine::IsConsonantKey(int32_t keyCode) {
  switch (keyCode) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
    case platform::vk::Back: return false;
    default: return true;
  }
}

void LegacyEngine::VowelAfterBackquote(int16_t& current) {
  // The backquote key never becomes the previous key, so nothing calls this; its vowel cells
  // are those of the vowel table under the backquote's code (there are none).
  const auto& vowels = EmbeddedLegacyTables().vowels;
  if (const auto it = vowels.find(CellKey(kBackquoteKey, current)); it != vowels.end()) {
    int32_t ignored = 0;
    impl_->Run(it->second, ignored);
  }
}

int32_t LegacyEngine::mkey() const { return impl_->mkey; }
int32_t LegacyEngine::mkey1() const { return impl_->mkey1; }

WinHook& LegacyEngine::HookKbd1() { return impl_->hookKbd1; }
WinHook& LegacyEngine::HookKbd2() { return impl_->hookKbd2; }
WinHook& LegacyEngine::HookKbd5() { return impl_->hookKbd5; }
WinHook& LegacyEngine::WinHook1() { return impl_->winHook1; }

void LegacyEngine::ApplyModes(TypingModeId mode, bool typewriter) {
  Impl& i = *impl_;
  i.GiveBack();
  i.shiftDown = false;
  i.phoneticPrevkey = i.phoneticCurrentkey = 0;
  if (mode == TypingLatin) {
    i.hookKbd1.HookState(0);
    i.hookKbd2.HookState(0);
    i.hookKbd5.HookState(0);
  } else if (!typewriter) {
    i.hookKbd1.HookState(2);
    i.hookKbd2.HookState(2);
    i.hookKbd5.HookState(0);
  } else {
    i.hookKbd5.HookState(2);
    i.hookKbd1.HookState(0);
    i.hookKbd2.HookState(0);
  }
}

void LegacyEngine::ResetShiftDown() { impl_->shiftDown = false; }

void LegacyEngine::HookKbd1_KeyEvent(int32_t& k, int16_t s, bool& d) { impl_->HookKbd1(k, s, d); }
void LegacyEngine::HookKbd2_KeyEvent(int32_t& k, int16_t s, bool& d) { impl_->HookKbd2(k, s, d); }
void LegacyEngine::HookKbd5_KeyEvent(int32_t& k, int16_t s, bool& d) { impl_->HookKbd5(k, s, d); }
void LegacyEngine::WinHook1_KeyEvent(int32_t& k, int16_t s, bool& d) { impl_->WinHook1(k, s, d); }

LegacyKeyCode LegacyEngine::Prevkey() const { return impl_->prevkey; }
int16_t LegacyEngine::PhoneticPrevkey() const { return impl_->phoneticPrevkey; }
int16_t LegacyEngine::PhoneticCurrentkey() const { return impl_->phoneticCurrentkey; }
bool LegacyEngine::bShiftDown() const { return impl_->shiftDown; }
std::string_view LegacyEngine::LastRoutine() const { return impl_->lastRoutine; }

std::span<const int32_t> LegacyEngine::StartingKeysHookKbd1() { return EmbeddedLegacyTables().keysHookKbd1; }
std::span<const int32_t> LegacyEngine::StartingKeysHookKbd2() { return EmbeddedLegacyTables().keysHookKbd2; }
std::span<const int32_t> LegacyEngine::StartingKeysHookKbd5() { return EmbeddedLegacyTables().keysHookKbd5; }
std::span<const int32_t> LegacyEngine::StartingKeysWinHook1() { return EmbeddedLegacyTables().keysWinHook1; }

}  // namespace zk::engine
