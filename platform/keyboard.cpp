/*
 * Simulates the desktop keyboard. User key events are delivered at once and then the message loop
 * runs. Synthesised events wait in queue_ until Pump, which is registered as a message-loop
 * source, delivers them in order. Deliver keeps the logical down and toggle state and sends
 * key-downs and characters through Route: the live WinHook controls first, then KeyPassed
 * announcements for user keys (with a nested Pump), then the focused window. Each WinHook adds
 * itself to hooks_ for its lifetime, so it must not outlive its bus.
 */
#include "platform/keyboard.h"

#include <algorithm>
#include <stdexcept>

#include "platform/key_script.h"
#include "base/text.h"

namespace zk::platform {

namespace {
// More queued events than this in one pump means the handlers feed each other forever.
constexpr int kPumpGuard = 100'000;
// Windows message and low-level hook flag values reported in KeyDownHookArgs.
constexpr int32_t kWmKeyDown = 0x100;
constexpr int32_t kWmSysKeyDown = 0x104;
constexpr int32_t kLlkhfExtended = 0x01;
constexpr int32_t kLlkhfInjected = 0x10;
}  // namespace

int32_t MakeHookKey(uint16_t vk, Modifiers mods) {
  // The flags sit above bit 15, so they never overlap a vk: 'A' (65) with Shift and Ctrl is 65 +
  // 0x10000 + 0x20000 = 196673.
  return vk + (mods.shift ? HookShiftFlag : 0) + (mods.ctrl ? HookCtrlFlag : 0) +
         (mods.alt ? HookAltFlag : 0);
}

WinHook::WinHook(KeyboardBus& bus, std::span<const int32_t> startingList)
    : bus_(bus), trapped_(startingList.begin(), startingList.end()) {
  bus_.hooks_.push_back(this);
}

WinHook::~WinHook() { std::erase(bus_.hooks_, this); }

KeyboardBus::KeyboardBus(MessageLoop& loop, InputFocus& focus) : loop_(loop), focus_(focus) {
  sourceId_ = loop_.AddSource([this] { return Pump(); });
}

KeyboardBus::~KeyboardBus() { loop_.RemoveSource(sourceId_); }

// Left and right modifiers share the generic slot, so IsDown(161) reads Shift (16); the mask keeps
// every index inside the 256-entry arrays.
bool KeyboardBus::IsDown(uint16_t vk) const { return down_[GenericKey(vk) & 0xFF]; }
bool KeyboardBus::IsToggled(uint16_t vk) const { return toggled_[vk & 0xFF]; }
void KeyboardBus::SetToggled(uint16_t vk, bool on) { toggled_[vk & 0xFF] = on; }

Modifiers KeyboardBus::CurrentModifiers() const {
  return {IsDown(vk::Shift), IsDown(vk::Control), IsDown(vk::Menu)};
}

int16_t KeyboardBus::GetKeyState(uint16_t vk) const {
  // Caps Lock held and toggled on gives 0x8001, a negative int16_t.
  return static_cast<int16_t>((IsDown(vk) ? 0x8000 : 0) | (IsToggled(vk) ? 1 : 0));
}

int16_t KeyboardBus::GetAsyncKeyState(uint16_t vk) const {
  return static_cast<int16_t>(IsDown(vk) ? 0x8000 : 0);
}

bool KeyboardBus::SetRepeatSpeed(int32_t speed) {
  // A value outside the range leaves the stored value unchanged.
  if (speed < 0 || speed > kMaxRepeatSpeed) return false;
  repeatSpeed_ = speed;
  return true;
}

bool KeyboardBus::SetRepeatDelay(int32_t delay) {
  if (delay < 0 || delay > kMaxRepeatDelay) return false;
  repeatDelay_ = delay;
  return true;
}

void KeyboardBus::UserKeyDown(uint16_t vk) {
  // A user key is not queued and not marked injected; DoEvents then runs whatever the handlers
  // queued.
  Deliver({Event::Kind::KeyDown, vk, ScanCodeOf(vk), IsExtendedKey(vk), false, 0, {}});
  loop_.DoEvents();
}

void KeyboardBus::UserKeyUp(uint16_t vk) {
  Deliver({Event::Kind::KeyUp, vk, ScanCodeOf(vk), IsExtendedKey(vk), false, 0, {}});
  loop_.DoEvents();
}

void KeyboardBus::UserPress(uint16_t vk) {
  UserKeyDown(vk);
  UserKeyUp(vk);
}

void KeyboardBus::UserType(std::u16string_view script, int64_t msBetweenStrokes) {
  for (const auto& e : ParseKeyScript(script)) {
    switch (e.kind) {
      case ScriptEvent::Kind::KeyDown: UserKeyDown(e.vk); break;
      case ScriptEvent::Kind::KeyUp:
        UserKeyUp(e.vk);
        // Virtual time passes after key-ups and characters but not key-downs: "+a" at 10 ms gives
        // Shift down, A down, A up (+10), Shift up (+10).
        if (msBetweenStrokes > 0) loop_.Advance(msBetweenStrokes);
        break;
      case ScriptEvent::Kind::Char:
        // A character without a key: Unicode input, the packet key through the same road.
        Deliver({Event::Kind::Char, vk::Packet, 0, false, false, e.ch, {}});
        loop_.DoEvents();
        if (msBetweenStrokes > 0) loop_.Advance(msBetweenStrokes);
        break;
    }
  }
}

void KeyboardBus::KeybdEvent(uint16_t vk, uint16_t scan, uint32_t flags) {
  // The scan code is taken as given, not looked up, and the event is marked injected.
  const bool up = (flags & KEYEVENTF_KEYUP) != 0;
  Enqueue({up ? Event::Kind::KeyUp : Event::Kind::KeyDown, vk, scan,
           (flags & KEYEVENTF_EXTENDEDKEY) != 0, true, 0, {}});
}

void KeyboardBus::SendKeys(std::u16string_view script) {
  // The whole script is parsed before anything is queued, so a script with an error queues
  // nothing.
  for (const auto& e : ParseKeyScript(script)) {
    switch (e.kind) {
      case ScriptEvent::Kind::KeyDown:
        Enqueue({Event::Kind::KeyDown, e.vk, ScanCodeOf(e.vk), IsExtendedKey(e.vk), true, 0, {}});
        break;
      case ScriptEvent::Kind::KeyUp:
        Enqueue({Event::Kind::KeyUp, e.vk, ScanCodeOf(e.vk), IsExtendedKey(e.vk), true, 0, {}});
        break;
      case ScriptEvent::Kind::Char: EnqueueScriptChar(e.ch); break;
    }
  }
}

void KeyboardBus::EnqueueScriptChar(char16_t ch) {
  // A byte of legacy-font text travels as the key of that code; anything else as Unicode.
  const int byte = UnicodeToCp1252(ch);
  // A character whose Windows-1252 byte is 0x80 or higher travels as the key with that code (0xDF
  // as 223); any other result goes as Unicode input.
  if (byte >= 0x80) {
    Enqueue({Event::Kind::Char, static_cast<uint16_t>(byte), 0, false, true, ch, {}, true});
  } else {
    SendUnicode(ch);
  }
}

void KeyboardBus::SendUnicode(char16_t ch) {
  Enqueue({Event::Kind::Char, vk::Packet, 0, false, true, ch, {}});
}

void KeyboardBus::AfterQueuedInput(std::function<void()> work) {
  // A Work event sits in the queue behind all input queued before it, so it runs after that input
  // has been delivered.
  Enqueue({Event::Kind::Work, 0, 0, false, true, 0, std::move(work)});
}

bool KeyboardBus::Pump() {
  bool any = false;
  // The guard counts every delivery in this call, including events that handlers queue meanwhile;
  // past 100000 the queue is emptied and the pump throws.
  for (int guard = 0; !queue_.empty(); ++guard) {
    if (guard > kPumpGuard) {
      queue_.clear();
      throw std::runtime_error("synthesised input does not settle (a handler feeds itself)");
    }
    Event e = std::move(queue_.front());
    queue_.pop_front();
    Deliver(e);
    any = true;
  }
  return any;
}

void KeyboardBus::Deliver(const Event& e) {
  if (traceEnabled) {
    static constexpr const char* kKind[] = {"down", "up", "char", "work"};
    const bool isChar = e.kind == Event::Kind::Char;
    trace.push_back(std::string(kKind[static_cast<int>(e.kind)]) + " " + std::to_string(isChar ? e.ch : e.vk) +
                    (isChar && e.legacyByte ? " key " + std::to_string(e.vk) : "") +
                    (e.injected ? " injected" : ""));
  }
  switch (e.kind) {
    case Event::Kind::KeyDown: DeliverKeyDown(e); break;
    // Key-ups only clear the state and are never routed. Through GenericKey, releasing RShift
    // clears Shift even while LShift is still down.
    case Event::Kind::KeyUp: down_[GenericKey(e.vk) & 0xFF] = false; break;
    case Event::Kind::Char: Route(e); break;  // no key state changes
    case Event::Kind::Work:
      if (e.work) e.work();
      break;
  }
}

void KeyboardBus::DeliverKeyDown(const Event& e) {
  const uint16_t key = GenericKey(e.vk);
  if (key == vk::Capital || key == vk::NumLock || key == vk::Scroll) {
    // A lock toggles only when it was up, so a repeated key-down while held does not toggle it
    // again.
    if (!down_[key]) toggled_[key] = !toggled_[key];
  }
  down_[key & 0xFF] = true;
  if (IsModifierKey(e.vk)) return;  // never reported, and nothing for the focused window
  Route(e);
}

bool KeyboardBus::OfferToHooks(const Event& e, Modifiers mods, const std::vector<WinHook*>& hooks) {
  // A character's key counts too, so a legacy byte 0xA0 to 0xA5 is not offered.
  if (IsModifierKey(e.vk)) return false;  // modifier keys are never offered
  const int32_t hookKey = MakeHookKey(e.vk, mods);
  const auto shift = static_cast<int16_t>((mods.shift ? 1 : 0) | (mods.ctrl ? 2 : 0) | (mods.alt ? 4 : 0));
  // The serial rises for every key offered, whether or not any control traps it.
  ++keyDownSerial_;
  bool discard = false;
  for (WinHook* h : hooks) {
    // Skips controls destroyed since the caller copied the list.
    if (std::find(hooks_.begin(), hooks_.end(), h) == hooks_.end()) continue;
    // Every matching control is raised; discards are OR-ed, so an earlier discard never stops
    // later controls.
    if (!h->Enabled() || h->HookState() != 2 || !h->Traps(hookKey)) continue;
    if (h->KeyDownHookLL) {
      KeyDownHookArgs args;
      args.Keymessage = mods.alt ? kWmSysKeyDown : kWmKeyDown;
      args.KeyCode = e.vk;
      args.Scancode = e.scan;
      args.flags = (e.extended ? kLlkhfExtended : 0) | (e.injected ? kLlkhfInjected : 0);
      // The loop time is truncated to 32 bits.
      args.time = static_cast<int32_t>(loop_.Now());
      args.shiftstate = shift;
      h->KeyDownHookLL(args);
      discard = discard || args.discard;
    }
    if (h->KeyEvent) {
      int32_t code = e.vk;
      bool d = false;
      // shift is a bitmask, 1 Shift, 2 Ctrl, 4 Alt: Ctrl+Alt is 6.
      h->KeyEvent(code, shift, d);
      // A handler that sets the key code to 0 discards the key as well.
      discard = discard || d || code == 0;
    }
  }
  return discard;
}

void KeyboardBus::Route(const Event& e) {
  // Read once, before any handler runs, so the window gets the modifiers held when the key
  // arrived.
  const Modifiers mods = CurrentModifiers();
  // Copy: a handler may create or remove controls.
  const std::vector<WinHook*> hooks = hooks_;
  // A discarded key is neither announced nor given to the window.
  if (OfferToHooks(e, mods, hooks)) return;
  if (!e.injected) {
    bool told = false;
    for (WinHook* h : hooks) {
      if (std::find(hooks_.begin(), hooks_.end(), h) == hooks_.end() || !h->Enabled() || !h->KeyPassed) continue;
      h->KeyPassed({e.vk, MakeHookKey(e.vk, mods)});
      told = true;
    }
    // What the owners typed in answer arrives before the key itself.
    if (told) Pump();
  }
  IFocusWindow& window = focus_.Focused();
  if (e.kind == Event::Kind::Char) {
    window.Char(e.ch);
  } else {
    // The key keeps the modifiers that were down when it was pressed, even when what the
    // owners typed in answer released one of them meanwhile.
    window.KeyDown(e.vk, mods, IsToggled(vk::Capital));
  }
}

}  // namespace zk::platform
