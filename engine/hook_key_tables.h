// Generated from the engine's key tables; edit the tables, not the code that reads them.
#pragma once

#include <cstdint>

namespace zk::engine::tables {

enum class KeyOp { Trap, Release, TrapPunctuation, ReleasePunctuation };
struct KeyStep {
  KeyOp op;
  int32_t key;
};

// Keys the Unicode toolbar's hook control traps when it is created.
inline constexpr int32_t kStartingKeys[] = {
    16, 17, 18, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 120, 145, 186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 28448, 65584, 65585, 65586, 65587, 65588, 65589, 65590, 65591, 65592, 65593, 65601, 65602, 65603, 65604, 65605, 65606, 65607, 65608, 65609, 65610, 65611, 65612, 65613, 65614, 65615, 65616, 65617, 65618, 65619, 65620, 65621, 65622, 65623, 65624, 65625, 65626, 65722, 65723, 65724, 65725, 65726, 65727, 65728, 65755, 65756, 65757, 131090, 131120, 131121, 131122, 131123, 131124, 131125, 131126, 131127, 131128, 131129, 131140, 131143, 131147, 131152, 131153, 131162, 131192, 131259, 131261, 131262, 131263, 131291, 131293, 131294, 196676, 196679, 196683, 196688, 196689, 196698, 196795, 196798, 262193, 262197, 262199, 262201, 262330, 262331, 262332, 262333, 262334, 262335, 262363, 262365, 262366, 327902};

// Literal codes: the character typed past the hook and the keys released while typing it
// (an empty script: the numeric keypad's + by keybd_event).
struct LiteralKey {
  int32_t code;
  int32_t released[2];
  int releasedCount;
  const char16_t* script;
};
inline constexpr LiteralKey kLiteralKeys[] = {
    {40, {192, 222}, 2, u"'"},
    {447, {190, 0}, 1, u"."},
    {5340, {192, 222}, 2, u"\""},
    {44464, {191, 0}, 1, u"/"},
    {44465, {65727, 0}, 1, u"?"},
    {44466, {189, 0}, 1, u"-"},
    {44467, {65725, 0}, 1, u"_"},
    {44468, {65723, 0}, 1, u""},
    {44469, {187, 0}, 1, u"="},
    {44470, {221, 0}, 1, u"]"},
    {44471, {219, 0}, 1, u"["}};

inline constexpr KeyStep kReleasePunctuation[] = {
    {KeyOp::Release, 191},
    {KeyOp::Release, 65727},
    {KeyOp::Release, 190},
    {KeyOp::Release, 65726},
    {KeyOp::Release, 189},
    {KeyOp::Release, 65725},
    {KeyOp::Release, 187},
    {KeyOp::Release, 65723}};

inline constexpr KeyStep kTrapPunctuation[] = {
    {KeyOp::Trap, 65758},
    {KeyOp::Trap, 191},
    {KeyOp::Trap, 65727},
    {KeyOp::Trap, 190},
    {KeyOp::Trap, 65726},
    {KeyOp::Trap, 189},
    {KeyOp::Trap, 65725},
    {KeyOp::Trap, 187},
    {KeyOp::Trap, 65723}};

inline constexpr KeyStep kKeySetAgafari[] = {
    {KeyOp::Release, 65584},
    {KeyOp::Release, 65585},
    {KeyOp::Release, 65586},
    {KeyOp::Release, 65587},
    {KeyOp::Release, 65588},
    {KeyOp::Release, 65589},
    {KeyOp::Release, 65590},
    {KeyOp::Release, 65591},
    {KeyOp::Release, 65592},
    {KeyOp::Release, 65593},
    {KeyOp::Trap, 219},
    {KeyOp::Trap, 221},
    {KeyOp::Trap, 222},
    {KeyOp::Trap, 65724},
    {KeyOp::Trap, 220},
    {KeyOp::Trap, 65756},
    {KeyOp::Release, 131147},
    {KeyOp::Release, 131144},
    {KeyOp::Release, 131152},
    {KeyOp::Release, 131153},
    {KeyOp::Release, 131162},
    {KeyOp::Release, 131140},
    {KeyOp::Release, 131143},
    {KeyOp::TrapPunctuation, 0}};

inline constexpr KeyStep kKeySetAlpas[] = {
    {KeyOp::Release, 65584},
    {KeyOp::Release, 65585},
    {KeyOp::Release, 65586},
    {KeyOp::Release, 65587},
    {KeyOp::Release, 65588},
    {KeyOp::Release, 65589},
    {KeyOp::Release, 65590},
    {KeyOp::Release, 65591},
    {KeyOp::Release, 65592},
    {KeyOp::Release, 65593},
    {KeyOp::Release, 222},
    {KeyOp::Release, 65758},
    {KeyOp::Release, 65726},
    {KeyOp::Release, 190},
    {KeyOp::Release, 221},
    {KeyOp::Release, 65757},
    {KeyOp::Release, 219},
    {KeyOp::Release, 65755},
    {KeyOp::Release, 131147},
    {KeyOp::Release, 131144},
    {KeyOp::Release, 131152},
    {KeyOp::Release, 131153},
    {KeyOp::Release, 131162},
    {KeyOp::Release, 131140},
    {KeyOp::Release, 131143},
    {KeyOp::Trap, 222},
    {KeyOp::Trap, 220},
    {KeyOp::ReleasePunctuation, 0}};

inline constexpr KeyStep kKeySetPowerGeez[] = {
    {KeyOp::Release, 65584},
    {KeyOp::Release, 65585},
    {KeyOp::Release, 65586},
    {KeyOp::Release, 65587},
    {KeyOp::Release, 65588},
    {KeyOp::Release, 65589},
    {KeyOp::Release, 65590},
    {KeyOp::Release, 65591},
    {KeyOp::Release, 65592},
    {KeyOp::Release, 65593},
    {KeyOp::Release, 222},
    {KeyOp::Release, 65758},
    {KeyOp::Release, 65726},
    {KeyOp::Release, 190},
    {KeyOp::Release, 220},
    {KeyOp::Release, 65756},
    {KeyOp::Release, 221},
    {KeyOp::Release, 65757},
    {KeyOp::Release, 219},
    {KeyOp::Release, 65755},
    {KeyOp::Release, 131147},
    {KeyOp::Release, 131144},
    {KeyOp::Release, 131152},
    {KeyOp::Release, 131153},
    {KeyOp::Release, 131162},
    {KeyOp::Release, 131140},
    {KeyOp::Release, 131143},
    {KeyOp::ReleasePunctuation, 0}};

inline constexpr KeyStep kKeySetTypewriter[] = {
    {KeyOp::Trap, 65584},
    {KeyOp::Trap, 65585},
    {KeyOp::Trap, 65586},
    {KeyOp::Trap, 65587},
    {KeyOp::Trap, 65588},
    {KeyOp::Trap, 65589},
    {KeyOp::Trap, 65590},
    {KeyOp::Trap, 65591},
    {KeyOp::Trap, 65592},
    {KeyOp::Trap, 65593},
    {KeyOp::Trap, 219},
    {KeyOp::Trap, 65755},
    {KeyOp::Trap, 222},
    {KeyOp::Trap, 221},
    {KeyOp::Trap, 65757},
    {KeyOp::TrapPunctuation, 0}};

inline constexpr KeyStep kKeySetPhonetic[] = {
    {KeyOp::Release, 65584},
    {KeyOp::Release, 65585},
    {KeyOp::Release, 65586},
    {KeyOp::Release, 65587},
    {KeyOp::Release, 65588},
    {KeyOp::Release, 65589},
    {KeyOp::Release, 65590},
    {KeyOp::Release, 65591},
    {KeyOp::Release, 65592},
    {KeyOp::Release, 65593},
    {KeyOp::Trap, 65724},
    {KeyOp::Trap, 131147},
    {KeyOp::Trap, 131144},
    {KeyOp::Trap, 131152},
    {KeyOp::Trap, 131153},
    {KeyOp::Trap, 131162},
    {KeyOp::Trap, 131140},
    {KeyOp::Trap, 131143},
    {KeyOp::Trap, 220},
    {KeyOp::Trap, 65756},
    {KeyOp::Trap, 219},
    {KeyOp::Trap, 65755},
    {KeyOp::Trap, 221},
    {KeyOp::Trap, 65757}};

inline constexpr KeyStep kKeySetPhonetic4[] = {
    {KeyOp::Trap, 223},
    {KeyOp::TrapPunctuation, 0}};

inline constexpr KeyStep kKeySetPhonetic5[] = {
    {KeyOp::Release, 65726},
    {KeyOp::Release, 190},
    {KeyOp::Release, 131147},
    {KeyOp::Release, 131144},
    {KeyOp::Release, 131152},
    {KeyOp::Release, 131153},
    {KeyOp::Release, 131162},
    {KeyOp::Release, 131140},
    {KeyOp::Release, 131143},
    {KeyOp::Trap, 65758},
    {KeyOp::ReleasePunctuation, 0}};

}  // namespace zk::engine::tables
