// The desktop's keyboard: one bus that carries every key-down and key-up, typed by the user
// or synthesised by a program, past the keyboard hook controls to the window that has the
// focus.
//
// - The bus keeps the logical key state: a synthesised key-up of Shift, Ctrl or Alt releases
//   the modifier even while the user still holds the key.  Caps Lock, Num Lock and Scroll
//   Lock toggle on their key-downs.
// - A key-down is offered to every hook control that is on (HookState 2) and traps its
//   HookKey (virtual-key code plus the Shift/Ctrl/Alt flags of the logical state); it reaches
//   the focused window unless one of them discarded it (or set the key code to 0).  Every
//   control whose set holds the key is raised, even after another one discarded it; the key
//   is down (IsDown) while they are.  Modifier keys by themselves are never offered.
// - A character is one key press that carries it, offered to the hook controls and announced
//   like any other key: a character that no key types (Unicode input, é or an Ethiopic
//   letter typed by the user or sent as Unicode) travels as the packet key (231); a byte of
//   legacy-font text that the send-keys facility types (a character whose Windows-1252 byte
//   is 0x80 to 0xFF) travels as the key whose virtual-key code is that byte (0xDF as 223).
//   Characters never change the key state: a byte whose key is a modifier or a lock key
//   (0x90, 0x91, 0xA0 to 0xA5) neither presses the modifier nor toggles the lock, and is
//   not offered to the hook controls as modifier keys are not.
// - A user's key that reaches the focused window is first announced to the hook controls'
//   owners (KeyPassed), and whatever they type in answer is delivered before the key.
// - Synthesised input (keybd_event, key scripts, Unicode characters) is queued and delivered
//   after the current handler returns, key by key through the same road, so a synthesised key
//   that a control traps while it is on comes back as an event.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/focus.h"
#include "platform/keys.h"
#include "platform/message_loop.h"

namespace zk::platform {

// The keyboard services the system's code uses (keybd_event, the send-keys facility,
// GetKeyState / GetAsyncKeyState, the keyboard's facts).
class IKeyboard {
 public:
  virtual ~IKeyboard() = default;
  virtual void KeybdEvent(uint16_t vk, uint16_t scan, uint32_t flags) = 0;
  virtual void SendKeys(std::u16string_view script) = 0;
  // Types one character as Unicode input (the packet key, whatever the character).
  virtual void SendUnicode(char16_t ch) = 0;
  // Runs `work` once the input queued so far has been delivered.
  virtual void AfterQueuedInput(std::function<void()> work) = 0;
  // GetKeyState: bit 15 set while down, bit 0 the toggle state.
  virtual int16_t GetKeyState(uint16_t vk) const = 0;
  // GetAsyncKeyState: negative while the key is down.
  virtual int16_t GetAsyncKeyState(uint16_t vk) const = 0;
  virtual int32_t KeyboardType() const = 0;      // 4: enhanced 101/102-key keyboard
  virtual int32_t FunctionKeyCount() const = 0;  // 12
  virtual std::u16string LayoutName() const = 0;  // "00000409"
  virtual int32_t RepeatSpeed() const = 0;         // 0..31
  virtual int32_t RepeatDelay() const = 0;         // 0..3
  // Set the repeat speed and delay; a value outside the range is refused (false).
  virtual bool SetRepeatSpeed(int32_t speed) = 0;
  virtual bool SetRepeatDelay(int32_t delay) = 0;
};

// Arguments of the hook control's KeyDownHookLL event.
struct KeyDownHookArgs {
  int32_t Keymessage = 0;
  int32_t KeyCode = 0;
  int32_t Scancode = 0;
  int32_t flags = 0;
  int32_t time = 0;
  int16_t shiftstate = 0;
  int32_t ProcessID = 0;
  int32_t extrainfo = 0;
  bool discard = false;
};

// A user's key-down that passes to the focused window unchanged (vk 231 for a character
// typed as Unicode input).
struct PassedKey {
  uint16_t vk = 0;
  int32_t hookKey = 0;
};

class KeyboardBus;

// The keyboard hook control placed on a form.
class WinHook {
 public:
  WinHook(KeyboardBus& bus, std::span<const int32_t> startingList);
  ~WinHook();
  WinHook(const WinHook&) = delete;
  WinHook& operator=(const WinHook&) = delete;

  int32_t HookState() const { return state_; }
  void HookState(int32_t state) { state_ = state; }
  void TrapKey(int32_t hookKey) { trapped_.insert(hookKey); }
  void ReleaseKey(int32_t hookKey) { trapped_.erase(hookKey); }
  bool Traps(int32_t hookKey) const { return trapped_.count(hookKey) != 0; }
  const std::set<int32_t>& Trapped() const { return trapped_; }
  bool Enabled() const { return enabled_; }
  void Enabled(bool on) { enabled_ = on; }

  // Events: KeyDownHookLL (the Unicode toolbar's), KeyEvent (the legacy toolbar's: key code,
  // shift state, discard).
  std::function<void(KeyDownHookArgs&)> KeyDownHookLL;
  std::function<void(int32_t& keyCode, int16_t shift, bool& discard)> KeyEvent;
  // Told about each user key that passes to the application, before it gets there (while the
  // control is enabled).
  std::function<void(const PassedKey&)> KeyPassed;

 private:
  KeyboardBus& bus_;
  std::set<int32_t> trapped_;
  int32_t state_ = 0;
  bool enabled_ = true;
};

inline constexpr int32_t kMaxRepeatSpeed = 31;
inline constexpr int32_t kMaxRepeatDelay = 3;

class KeyboardBus : public IKeyboard {
 public:
  KeyboardBus(MessageLoop& loop, InputFocus& focus);
  ~KeyboardBus() override;
  KeyboardBus(const KeyboardBus&) = delete;
  KeyboardBus& operator=(const KeyboardBus&) = delete;

  // The user at the keyboard.  Each event is delivered at once, then pending events run.
  void UserKeyDown(uint16_t vk);
  void UserKeyUp(uint16_t vk);
  void UserPress(uint16_t vk);
  // Types a key script as the user would, key by key, letting `msBetweenStrokes` of virtual
  // time pass after each key-up.
  void UserType(std::u16string_view script, int64_t msBetweenStrokes = 0);

  // Delivers the queued synthesised input; returns true when there was any.
  bool Pump();

  // IKeyboard
  void KeybdEvent(uint16_t vk, uint16_t scan, uint32_t flags) override;
  void SendKeys(std::u16string_view script) override;
  void SendUnicode(char16_t ch) override;
  void AfterQueuedInput(std::function<void()> work) override;
  int16_t GetKeyState(uint16_t vk) const override;
  int16_t GetAsyncKeyState(uint16_t vk) const override;
  int32_t KeyboardType() const override { return 4; }
  int32_t FunctionKeyCount() const override { return 12; }
  std::u16string LayoutName() const override { return u"00000409"; }
  int32_t RepeatSpeed() const override { return repeatSpeed_; }
  int32_t RepeatDelay() const override { return repeatDelay_; }
  bool SetRepeatSpeed(int32_t speed) override;
  bool SetRepeatDelay(int32_t delay) override;

  bool IsDown(uint16_t vk) const;
  // Counts the key-downs offered to the hook controls: the controls that report one key see
  // the same number.
  uint64_t KeyDownSerial() const { return keyDownSerial_; }
  bool IsToggled(uint16_t vk) const;
  // Sets a lock key's toggle state directly (the state the session starts with).
  void SetToggled(uint16_t vk, bool on);
  Modifiers CurrentModifiers() const;

  // Every event the bus carried, for tests: "down 65", "up 16 injected", "char 1230" (a
  // character as Unicode input), "char 223 key 223" (a byte of legacy-font text).
  std::vector<std::string> trace;
  bool traceEnabled = false;

 private:
  friend class WinHook;
  struct Event {
    enum class Kind { KeyDown, KeyUp, Char, Work } kind = Kind::KeyDown;
    uint16_t vk = 0;
    uint16_t scan = 0;
    bool extended = false;
    bool injected = false;
    char16_t ch = 0;
    std::function<void()> work;
    bool legacyByte = false;  // a character: a byte of legacy-font text (else Unicode input)
  };
  void Deliver(const Event& e);
  void DeliverKeyDown(const Event& e);
  // Offers a key-down (or a character's key) to the hook controls, announces a user's key
  // that passes and delivers it to the focused window.
  void Route(const Event& e);
  bool OfferToHooks(const Event& e, Modifiers mods, const std::vector<WinHook*>& hooks);
  // A character as the send-keys facility types it.
  void EnqueueScriptChar(char16_t ch);
  void Enqueue(Event e) { queue_.push_back(std::move(e)); }

  MessageLoop& loop_;
  InputFocus& focus_;
  std::vector<WinHook*> hooks_;
  int sourceId_ = 0;
  std::deque<Event> queue_;
  bool down_[256] = {};
  bool toggled_[256] = {};
  int32_t repeatSpeed_ = kMaxRepeatSpeed;
  int32_t repeatDelay_ = 1;
  uint64_t keyDownSerial_ = 0;
};

// The HookKey of a key with the given modifiers.
int32_t MakeHookKey(uint16_t vk, Modifiers mods);

}  // namespace zk::platform
