// Generated from the engine's key tables; edit the tables, not the code that reads them.
#pragma once

#include <cstdint>

#include "engine/actions.h"

namespace zk::engine::tables {

// Alt and Ctrl combinations with fixed typing codes, tested in this order.
enum class Mod { ShiftCtrl, Ctrl, Alt };
enum class On { Scan, KeyCode };
struct FixedCode {
  Mod mod;
  On on;
  int32_t value;
  int32_t code;
};
inline constexpr FixedCode kFixedCodes[] = {
    {Mod::ShiftCtrl, On::Scan, 44, 744},
    {Mod::ShiftCtrl, On::Scan, 25, 725},
    {Mod::ShiftCtrl, On::Scan, 16, 716},
    {Mod::ShiftCtrl, On::Scan, 37, 737},
    {Mod::ShiftCtrl, On::Scan, 32, 732},
    {Mod::ShiftCtrl, On::Scan, 34, 734},
    {Mod::Ctrl, On::KeyCode, 49, 449},
    {Mod::Ctrl, On::KeyCode, 50, 450},
    {Mod::Ctrl, On::KeyCode, 51, 451},
    {Mod::Ctrl, On::KeyCode, 52, 452},
    {Mod::Ctrl, On::KeyCode, 53, 454},
    {Mod::Ctrl, On::KeyCode, 54, 455},
    {Mod::Ctrl, On::KeyCode, 55, 456},
    {Mod::Ctrl, On::KeyCode, 56, 457},
    {Mod::Ctrl, On::KeyCode, 57, 458},
    {Mod::Ctrl, On::KeyCode, 48, 459},
    {Mod::Alt, On::KeyCode, 49, 460},
    {Mod::Alt, On::Scan, 52, 441},
    {Mod::Alt, On::Scan, 51, 442},
    {Mod::Alt, On::Scan, 39, 443},
    {Mod::Alt, On::Scan, 26, 461},
    {Mod::Alt, On::Scan, 27, 462},
    {Mod::Alt, On::Scan, 40, 463},
    {Mod::Ctrl, On::Scan, 52, 447},
    {Mod::Ctrl, On::Scan, 53, 44464},
    {Mod::Alt, On::Scan, 53, 44465},
    {Mod::Ctrl, On::Scan, 12, 44466},
    {Mod::Alt, On::Scan, 12, 44467},
    {Mod::Ctrl, On::Scan, 13, 44469},
    {Mod::Alt, On::Scan, 13, 44468},
    {Mod::Ctrl, On::Scan, 27, 44470},
    {Mod::Ctrl, On::Scan, 26, 44471}};

// The phonetic layout's consonant keys: scan code, first-order base, labialised family,
// typed in layout 4 only, the alternate after a backquote in layout 5 (0: none) and the
// code that then stands for the key.
struct PhoneticConsonant {
  int32_t scan;
  char16_t base;
  bool labialised;
  bool layout4Only;
  char16_t alternate;
  bool alternateLabialised;
  int32_t storedCode;
};
inline constexpr PhoneticConsonant kPhoneticConsonants[] = {
    {16, 0x1240, true, false, 0x1250, true, 516},
    {17, 0x12C8, false, false, 0x0000, false, 0},
    {19, 0x1228, false, false, 0x0000, false, 0},
    {20, 0x1270, false, false, 0x1320, false, 12},
    {21, 0x12E8, false, false, 0x0000, false, 0},
    {25, 0x1350, false, false, 0x1330, false, 525},
    {26, 0x1338, false, false, 0x0000, false, 0},
    {27, 0x1340, false, false, 0x0000, false, 0},
    {31, 0x1230, false, false, 0x1238, false, 52},
    {32, 0x12F0, false, false, 0x12F8, false, 532},
    {33, 0x1348, false, false, 0x0000, false, 0},
    {34, 0x1308, true, false, 0x1318, false, 534},
    {35, 0x1200, false, false, 0x1210, false, 53},
    {36, 0x1300, false, false, 0x0000, false, 0},
    {37, 0x12A8, true, false, 0x12B8, true, 537},
    {38, 0x1208, false, false, 0x0000, false, 0},
    {39, 0x12D0, false, true, 0x0000, false, 0},
    {43, 0x1220, false, false, 0x0000, false, 0},
    {44, 0x12D8, false, false, 0x12E0, false, 544},
    {45, 0x12A0, false, false, 0x12D0, false, 939},
    {46, 0x1278, false, false, 0x1328, false, 13},
    {47, 0x1268, false, false, 0x0000, false, 0},
    {48, 0x1260, false, false, 0x0000, false, 0},
    {49, 0x1290, false, false, 0x1298, false, 951},
    {50, 0x1218, false, false, 0x0000, false, 0},
    {51, 0x1298, false, true, 0x0000, false, 0},
    {52, 0x1238, false, false, 0x0000, false, 0},
    {53, 0x1210, false, false, 0x0000, false, 0},
    {12, 0x1320, false, false, 0x0000, false, 0},
    {13, 0x1328, false, false, 0x0000, false, 0},
    {41, 0x1280, true, true, 0x0000, false, 0}};

// Previous codes other than the consonant keys that select a base for a vowel.
struct ExtraBase {
  int32_t code;
  char16_t base;
  bool labialised;
  bool layout5Only;
};
inline constexpr ExtraBase kPhoneticExtraBases[] = {
    {516, 0x1250, true, false},
    {525, 0x1330, false, false},
    {532, 0x12F8, false, false},
    {534, 0x1318, false, false},
    {537, 0x12B8, true, false},
    {544, 0x12E0, false, false},
    {939, 0x12D0, false, true},
    {951, 0x1298, false, true}};

// Vowel keys: offset from the base, offset in labialised families, labialised families only.
struct PhoneticVowel {
  int32_t code;
  int32_t offset;
  int32_t labialisedOffset;
  bool labialisedOnly;
};
inline constexpr PhoneticVowel kPhoneticVowels[] = {
    {30, 3, 3, false},
    {22, 1, 1, false},
    {23, 2, 2, false},
    {18, 4, 4, false},
    {24, 6, 6, false},
    {5330, 7, 11, false},
    {5324, 8, 8, true},
    {5323, 10, 10, true},
    {5318, 12, 12, true},
    {5322, 13, 13, true}};

// Vowels that type another character after a given base (0: nothing).
struct VowelException {
  int32_t code;
  char16_t base;
  char16_t result;
};
inline constexpr VowelException kPhoneticVowelExceptions[] = {
    {5330, 0x1200, 0x128B},
    {5330, 0x12D0, 0}};

// Alt, Ctrl and literal combinations of the phonetic layout: what each types (the
// Ctrl+digit numerals are the shared kNumeralKeys).
// Script: the Alt+Ctrl tap "%(^)"; Release: a modifier's key-up; Literal: the nested
// literal entry with the code; Char: one character; Paste: a numeral through the
// clipboard; Tens: the tens numeral after Ctrl+0.
struct Combination {
  int32_t code;
  bool layout4Only;
  Action actions[4];
};
inline constexpr Combination kPhoneticCombinations[] = {
    {40, false, {{Act::Script, 0}, {Act::Literal, 40}}},
    {5340, false, {{Act::Release, 16}, {Act::Script, 0}, {Act::Literal, 5340}}},
    {447, true, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 447}}},
    {44464, true, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44464}}},
    {44466, true, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44466}}},
    {44469, true, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44469}}},
    {44465, true, {{Act::Release, 18}, {Act::Script, 0}, {Act::Literal, 44465}}},
    {44467, true, {{Act::Release, 18}, {Act::Script, 0}, {Act::Literal, 44467}}},
    {44468, true, {{Act::Script, 0}, {Act::Release, 18}, {Act::Literal, 44468}}},
    {44470, false, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44470}}},
    {44471, false, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44471}}},
    {441, false, {{Act::Release, 18}, {Act::Script, 0}, {Act::Char, 0x1361}}},
    {442, false, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1363}}},
    {443, false, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1364}}},
    {461, false, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1365}}},
    {462, false, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1366}}},
    {463, true, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1362}}},
    {460, false, {{Act::Release, 18}, {Act::Char, 0x137C}}},
    {516, false, {{Act::Script, 0}, {Act::Release, 17}, {Act::Char, 0x1250}}},
    {525, false, {{Act::Script, 0}, {Act::Release, 17}, {Act::Char, 0x1330}}},
    {532, false, {{Act::Script, 0}, {Act::Release, 17}, {Act::Char, 0x12F8}}},
    {534, false, {{Act::Script, 0}, {Act::Release, 17}, {Act::Char, 0x1318}}},
    {537, false, {{Act::Script, 0}, {Act::Release, 17}, {Act::Char, 0x12B8}}},
    {544, false, {{Act::Script, 0}, {Act::Release, 17}, {Act::Char, 0x12E0}}},
    {716, false, {{Act::Script, 0}, {Act::Char, 0x1255}}},
    {725, false, {{Act::Script, 0}, {Act::Char, 0x1335}}},
    {732, false, {{Act::Script, 0}, {Act::Char, 0x12FD}}},
    {734, false, {{Act::Script, 0}, {Act::Char, 0x131D}}},
    {737, false, {{Act::Script, 0}, {Act::Char, 0x12BD}}},
    {744, false, {{Act::Script, 0}, {Act::Char, 0x12E5}}}};

// The tens numeral pasted after Ctrl+0, by the previous typing code; any other code pastes
// ten without erasing.
struct TensRow {
  int32_t prevkey;
  char16_t numeral;
};
inline constexpr TensRow kTens[] = {
    {449, 0x137B},
    {450, 0x1373},
    {451, 0x1374},
    {452, 0x1375},
    {454, 0x1376},
    {455, 0x1377},
    {456, 0x1378},
    {457, 0x1379},
    {458, 0x137A}};

inline constexpr char16_t kTen = 0x1372;

}  // namespace zk::engine::tables
