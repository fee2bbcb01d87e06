// Virtual-key codes, set-1 scan codes and the US keyboard layout, as the platform's
// VkKeyScan, MapVirtualKey and ToUnicode would give them.
#pragma once

#include <cstdint>
#include <optional>

namespace zk::platform {

namespace vk {
inline constexpr uint16_t Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18,
                          Capital = 20, Escape = 27, Space = 32, PageUp = 33, PageDown = 34,
                          End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
                          Insert = 45, Delete = 46, Numpad0 = 96, Multiply = 106,
                          Add = 107, Subtract = 109, Decimal = 110, Divide = 111, F1 = 112, F9 = 120, NumLock = 144,
                          Scroll = 145, LShift = 160, RShift = 161, LControl = 162,
                          RControl = 163, LMenu = 164, RMenu = 165, Packet = 231;
}  // namespace vk

// HookKey flags of the keyboard hook control.
inline constexpr int32_t HookShiftFlag = 0x10000;
inline constexpr int32_t HookCtrlFlag = 0x20000;
inline constexpr int32_t HookAltFlag = 0x40000;

// keybd_event flags.
inline constexpr uint32_t KEYEVENTF_EXTENDEDKEY = 1;
inline constexpr uint32_t KEYEVENTF_KEYUP = 2;

// A modifier key by itself (Shift, Ctrl, Alt, or their left and right keys).
bool IsModifierKey(uint16_t vk);
// The generic modifier a left/right modifier key stands for (160 -> 16 ...); others unchanged.
uint16_t GenericKey(uint16_t vk);

// The Shift, Ctrl and Alt state that goes with a key.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

struct KeyChord {
  uint16_t vk = 0;
  bool shift = false;
};

// The key that types a character on the US layout (VkKeyScan); none for characters that no
// key types (Ethiopic, bytes 0x80-0xFF of legacy text).  Backspace, Tab and CR are keys.
std::optional<KeyChord> KeyForChar(char16_t ch);

// The character a key types on the US layout with Shift and Caps Lock as given (ToUnicode),
// none for keys without a character.
std::optional<char16_t> CharForKey(uint16_t vk, bool shift, bool capsLock);

// The set-1 scan code of a key on the US layout (MapVirtualKey); 0 when the key has none.
uint16_t ScanCodeOf(uint16_t vk);

// Whether a key is one of the extended keys (arrows, Insert/Delete/Home/End/Page keys).
bool IsExtendedKey(uint16_t vk);

}  // namespace zk::platform
