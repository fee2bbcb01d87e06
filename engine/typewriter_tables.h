// Generated from the Typewriter layout's key tables; edit the tables, not the code that reads them.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/syllables.h"

namespace zk::engine::tables {

// A step or choice that holds whatever the previous code.
inline constexpr int32_t kTypewriterAnyPrev = std::numeric_limits<int32_t>::min();

// Dead-key codes that follow "=": the alternate consonant's vowel forms.
inline constexpr int32_t kTypewriterAlternateVowelCodes[] = {
    -212, -214, -215, -216, -217, -218, -219, -2117, -2130, -2133, -2142};

// How a key types: a fixed choice by previous code, or a vowel rule over a base.  S0 is
// rule S with the previous code taken as 0; AltVowel is the alternate consonant's vowel
// routine, reached from rule C.
enum class TwRule { Fixed, C, C3, C2, H, S, S0, AltVowel };
struct TypewriterKey {
  int32_t code;
  TwRule rule;
  char16_t base;
  bool labialised;
};
inline constexpr TypewriterKey kTypewriterKeys[] = {
    {2, TwRule::H, 0x1280, false},
    {3, TwRule::Fixed, 0x0000, false},
    {4, TwRule::Fixed, 0x0000, false},
    {5, TwRule::Fixed, 0x0000, false},
    {6, TwRule::C, 0x1268, false},
    {7, TwRule::C, 0x1330, false},
    {8, TwRule::C, 0x1350, false},
    {9, TwRule::Fixed, 0x0000, false},
    {10, TwRule::Fixed, 0x0000, false},
    {11, TwRule::C3, 0x12D0, false},
    {12, TwRule::H, 0x1200, false},
    {16, TwRule::C, 0x12E0, false},
    {17, TwRule::Fixed, 0x0000, false},
    {18, TwRule::C, 0x1218, false},
    {19, TwRule::C, 0x12A0, false},
    {20, TwRule::C2, 0x1348, false},
    {21, TwRule::C, 0x1338, false},
    {22, TwRule::C, 0x1270, false},
    {23, TwRule::C, 0x1228, false},
    {24, TwRule::C, 0x1308, true},
    {25, TwRule::Fixed, 0x0000, false},
    {26, TwRule::C, 0x1238, false},
    {30, TwRule::C, 0x1210, false},
    {31, TwRule::C, 0x1208, false},
    {32, TwRule::Fixed, 0x0000, false},
    {33, TwRule::C, 0x12F0, false},
    {34, TwRule::Fixed, 0x0000, false},
    {35, TwRule::C, 0x1230, false},
    {36, TwRule::C, 0x1260, false},
    {37, TwRule::Fixed, 0x0000, false},
    {38, TwRule::C, 0x1290, false},
    {39, TwRule::C, 0x1250, true},
    {41, TwRule::Fixed, 0x0000, false},
    {44, TwRule::C, 0x1300, false},
    {45, TwRule::C, 0x1328, false},
    {46, TwRule::C3, 0x1220, false},
    {47, TwRule::C, 0x12E8, false},
    {48, TwRule::C, 0x1320, false},
    {49, TwRule::C, 0x1240, true},
    {50, TwRule::C, 0x12A8, true},
    {51, TwRule::C, 0x12D8, false},
    {5312, TwRule::S0, 0x1200, false},
    {5316, TwRule::C, 0x1278, false},
    {5317, TwRule::Fixed, 0x0000, false},
    {5318, TwRule::S0, 0x1218, false},
    {5319, TwRule::S0, 0x12A0, false},
    {5320, TwRule::S0, 0x1348, false},
    {5321, TwRule::S, 0x1338, false},
    {5322, TwRule::S, 0x1270, false},
    {5323, TwRule::S0, 0x1228, false},
    {5324, TwRule::S, 0x1308, false},
    {5325, TwRule::Fixed, 0x0000, false},
    {5326, TwRule::C, 0x1298, false},
    {5330, TwRule::S, 0x1210, false},
    {5331, TwRule::S0, 0x1208, false},
    {5332, TwRule::Fixed, 0x0000, false},
    {5333, TwRule::Fixed, 0x0000, false},
    {5334, TwRule::Fixed, 0x0000, false},
    {5335, TwRule::S, 0x1230, false},
    {5336, TwRule::S0, 0x1260, false},
    {5337, TwRule::Fixed, 0x0000, false},
    {5338, TwRule::S, 0x1290, false},
    {5339, TwRule::C3, 0x1340, false},
    {5341, TwRule::Fixed, 0x0000, false},
    {5344, TwRule::C, 0x12B8, true},
    {5345, TwRule::S0, 0x1328, false},
    {5346, TwRule::S0, 0x1220, false},
    {5347, TwRule::S, 0x12E8, false},
    {5348, TwRule::S0, 0x1320, false},
    {5349, TwRule::S, 0x1240, false},
    {5350, TwRule::S, 0x12A8, false},
    {5351, TwRule::S, 0x12D8, false}};

// Fixed keys: the character after a previous code, tested in order; kTypewriterAnyPrev closes each
// key's list.
struct TypewriterChoice {
  int32_t code;
  int32_t prevkey;
  char16_t ch;
};
inline constexpr TypewriterChoice kTypewriterChoices[] = {
    {3, kTypewriterAnyPrev, 0x1355},
    {4, -21, 0x1363},
    {4, kTypewriterAnyPrev, 0x1361},
    {5, kTypewriterAnyPrev, 0x1364},
    {9, kTypewriterAnyPrev, 0x1356},
    {10, -3003, 0x12D2},
    {10, -5, 0x12D4},
    {10, kTypewriterAnyPrev, 0x12D3},
    {17, -3003, 0x12C9},
    {17, -2, 0x12CD},
    {17, -6, 0x12CD},
    {17, -4, 0x12CE},
    {17, -7, 0x12CE},
    {17, -9, 0x12CE},
    {17, -42, 0x12CE},
    {17, -5, 0x12CC},
    {17, kTypewriterAnyPrev, 0x12C8},
    {25, -3003, 0x1202},
    {25, -30, 0x1202},
    {25, -8, 0x128B},
    {25, -5, 0x1204},
    {25, kTypewriterAnyPrev, 0x1203},
    {32, -3003, 0x121A},
    {32, -5, 0x121C},
    {32, -8, 0x121F},
    {32, kTypewriterAnyPrev, 0x121B},
    {34, kTypewriterAnyPrev, 0x134A},
    {37, kTypewriterAnyPrev, 0x122A},
    {41, -8, 0x128B},
    {41, kTypewriterAnyPrev, 0x1283},
    {5317, -3003, 0x12CA},
    {5317, -5, 0x12CC},
    {5317, kTypewriterAnyPrev, 0x12CB},
    {5325, -21, 0x129B},
    {5325, -4, 0x1296},
    {5325, -7, 0x1296},
    {5325, -9, 0x1296},
    {5325, -8, 0x1297},
    {5325, -217, 0x129E},
    {5325, -219, 0x129E},
    {5325, -218, 0x129F},
    {5325, kTypewriterAnyPrev, 0x1293},
    {5332, -3003, 0x1222},
    {5332, -5, 0x1224},
    {5332, kTypewriterAnyPrev, 0x1223},
    {5333, -17, 0x12F6},
    {5333, -7, 0x12F6},
    {5333, -9, 0x12F6},
    {5333, -4, 0x12F3},
    {5333, -42, 0x12F3},
    {5333, -3003, 0x12F2},
    {5333, -30, 0x12F2},
    {5333, -2133, 0x12FA},
    {5333, -215, 0x12FC},
    {5333, -21, 0x12FB},
    {5333, -8, 0x12F7},
    {5333, -5, 0x12F4},
    {5333, kTypewriterAnyPrev, 0x12F3},
    {5334, kTypewriterAnyPrev, 0x134B},
    {5337, -21, 0x122F},
    {5337, -8, 0x122F},
    {5337, kTypewriterAnyPrev, 0x122B},
    {5341, kTypewriterAnyPrev, 0x1285}};

// The vowel rules, by previous code, first match wins.  Offset: base+offset;
// LabialisedOffset: base+labialisedOffset in a labialised row, else base+offset; Char: the
// character; FirstAlternate, SixthAlternate, Backslash: the base's entry in that table;
// AlternateVowel: the AltVowel rule over the base's alternate; Nothing: nothing typed.
enum class TwForm {
  Offset,
  LabialisedOffset,
  Char,
  FirstAlternate,
  SixthAlternate,
  Backslash,
  AlternateVowel,
  Nothing,
};
struct TypewriterStep {
  TwRule rule;
  int32_t prevkey;
  TwForm form;
  int32_t offset;
  int32_t labialisedOffset;
  char16_t ch;
};
inline constexpr TypewriterStep kTypewriterSteps[] = {
    {TwRule::C, -3003, TwForm::Offset, 2, 0, 0x0000},
    {TwRule::C, -4, TwForm::Offset, 3, 0, 0x0000},
    {TwRule::C, -42, TwForm::Offset, 3, 0, 0x0000},
    {TwRule::C, -2, TwForm::Offset, 1, 0, 0x0000},
    {TwRule::C, -30, TwForm::LabialisedOffset, 2, 10, 0x0000},
    {TwRule::C, -21, TwForm::FirstAlternate, 0, 0, 0x0000},
    {TwRule::C, -17, TwForm::LabialisedOffset, 6, 8, 0x0000},
    {TwRule::C, -7, TwForm::Offset, 6, 0, 0x0000},
    {TwRule::C, -9, TwForm::Offset, 6, 0, 0x0000},
    {TwRule::C, -8, TwForm::LabialisedOffset, 7, 11, 0x0000},
    {TwRule::C, -6, TwForm::Backslash, 0, 0, 0x0000},
    {TwRule::C, -5, TwForm::Offset, 4, 0, 0x0000},
    {TwRule::C, -212, TwForm::AlternateVowel, 0, 0, 0x0000},
    {TwRule::C, -214, TwForm::AlternateVowel, 0, 0, 0x0000},
    {TwRule::C, -215, TwForm::AlternateVowel, 0, 0, 0x0000},
    {TwRule::C, -216, TwForm::AlternateVowel, 0, 0, 0x0000},
    {TwRule::C, -217, TwForm::AlternateVowel, 0, 0, 0x0000},
    {TwRule::C, -218, TwForm::AlternateVowel, 0, 0, 0x0000},
    {TwRule::C, -219, TwForm::AlternateVowel, 0, 0, 0x0000},
    {TwRule::C, -2117, TwForm::AlternateVowel, 0, 0, 0x0000},
    {TwRule::C, -2130, TwForm::AlternateVowel, 0, 0, 0x0000},
    {TwRule::C, -2133, TwForm::AlternateVowel, 0, 0, 0x0000},
    {TwRule::C, -2142, TwForm::AlternateVowel, 0, 0, 0x0000},
    {TwRule::C, kTypewriterAnyPrev, TwForm::Offset, 0, 0, 0x0000},
    {TwRule::C3, -3003, TwForm::Offset, 2, 0, 0x0000},
    {TwRule::C3, -2, TwForm::Offset, 1, 0, 0x0000},
    {TwRule::C3, -42, TwForm::Offset, 6, 0, 0x0000},
    {TwRule::C3, -7, TwForm::Offset, 6, 0, 0x0000},
    {TwRule::C3, -9, TwForm::Offset, 6, 0, 0x0000},
    {TwRule::C3, -8, TwForm::Offset, 7, 0, 0x0000},
    {TwRule::C3, -6, TwForm::Backslash, 0, 0, 0x0000},
    {TwRule::C3, -5, TwForm::Offset, 4, 0, 0x0000},
    {TwRule::C3, -4, TwForm::Offset, 3, 0, 0x0000},
    {TwRule::C3, kTypewriterAnyPrev, TwForm::Offset, 0, 0, 0x0000},
    {TwRule::C2, -3003, TwForm::Offset, 2, 0, 0x0000},
    {TwRule::C2, -2, TwForm::Offset, 1, 0, 0x0000},
    {TwRule::C2, -42, TwForm::Offset, 1, 0, 0x0000},
    {TwRule::C2, -7, TwForm::Offset, 6, 0, 0x0000},
    {TwRule::C2, -9, TwForm::Offset, 6, 0, 0x0000},
    {TwRule::C2, -8, TwForm::Offset, 7, 0, 0x0000},
    {TwRule::C2, -6, TwForm::Nothing, 0, 0, 0x0000},
    {TwRule::C2, -5, TwForm::Offset, 4, 0, 0x0000},
    {TwRule::C2, -4, TwForm::Offset, 3, 0, 0x0000},
    {TwRule::C2, kTypewriterAnyPrev, TwForm::Offset, 0, 0, 0x0000},
    {TwRule::H, -3003, TwForm::Offset, 2, 0, 0x0000},
    {TwRule::H, -2, TwForm::Offset, 1, 0, 0x0000},
    {TwRule::H, -7, TwForm::Offset, 6, 0, 0x0000},
    {TwRule::H, -9, TwForm::Offset, 6, 0, 0x0000},
    {TwRule::H, -8, TwForm::Char, 0, 0, 0x128B},
    {TwRule::H, -6, TwForm::Nothing, 0, 0, 0x0000},
    {TwRule::H, -5, TwForm::Offset, 4, 0, 0x0000},
    {TwRule::H, -4, TwForm::Offset, 3, 0, 0x0000},
    {TwRule::H, kTypewriterAnyPrev, TwForm::Offset, 0, 0, 0x0000},
    {TwRule::S, -21, TwForm::SixthAlternate, 0, 0, 0x0000},
    {TwRule::S, kTypewriterAnyPrev, TwForm::Offset, 5, 0, 0x0000},
    {TwRule::AltVowel, -212, TwForm::Offset, 1, 0, 0x0000},
    {TwRule::AltVowel, -2133, TwForm::Offset, 2, 0, 0x0000},
    {TwRule::AltVowel, -214, TwForm::Offset, 3, 0, 0x0000},
    {TwRule::AltVowel, -2142, TwForm::Offset, 3, 0, 0x0000},
    {TwRule::AltVowel, -215, TwForm::Offset, 4, 0, 0x0000},
    {TwRule::AltVowel, -216, TwForm::Nothing, 0, 0, 0x0000},
    {TwRule::AltVowel, -217, TwForm::Offset, 6, 0, 0x0000},
    {TwRule::AltVowel, -219, TwForm::Offset, 6, 0, 0x0000},
    {TwRule::AltVowel, -218, TwForm::Offset, 7, 0, 0x0000},
    {TwRule::AltVowel, -2117, TwForm::Nothing, 0, 0, 0x0000},
    {TwRule::AltVowel, -2130, TwForm::Nothing, 0, 0, 0x0000}};

// Bases that type another character under a rule after a previous code (0: nothing).
// They take precedence over the rule's step.
struct TypewriterException {
  TwRule rule;
  int32_t prevkey;
  char16_t base;
  char16_t ch;
};
inline constexpr TypewriterException kTypewriterExceptions[] = {
    {TwRule::C, -4, 0x1228, 0x1229},
    {TwRule::C, -42, 0x1228, 0x1229},
    {TwRule::C, -17, 0x12E8, 0x12EC},
    {TwRule::AltVowel, -216, 0x12F0, 0x12FD},
    {TwRule::AltVowel, -216, 0x1308, 0x131D},
    {TwRule::AltVowel, -216, 0x1338, 0x1335},
    {TwRule::AltVowel, -218, 0x12A8, 0x12C3},
    {TwRule::AltVowel, -218, 0x1308, 0x0000},
    // Forms Unicode leaves unassigned (U+12D7, U+1257): nothing, as for the other missing forms.
    {TwRule::C3, -8, 0x12D0, 0x0000},
    {TwRule::AltVowel, -218, 0x1240, 0x0000}};

struct TypewriterPair {
  char16_t base;
  char16_t ch;
};
// First-order alternate after "=" (rule C).
inline constexpr TypewriterPair kTypewriterFirstAlternates[] = {
    {0x1230, 0x1238}, {0x1240, 0x1250}, {0x1260, 0x1268}, {0x1270, 0x1278}, {0x1290, 0x1298},
    {0x12A0, 0x12A7}, {0x12A8, 0x12B8}, {0x12F0, 0x12F8}, {0x1308, 0x1318}, {0x1338, 0x1330}};
// Sixth-order alternate after "=" (rule S).
inline constexpr TypewriterPair kTypewriterSixthAlternates[] = {
    {0x1230, 0x123D}, {0x1240, 0x1255}, {0x1260, 0x126D}, {0x1270, 0x127D}, {0x1290, 0x129D},
    {0x12A8, 0x12BD}, {0x12D8, 0x12E5}, {0x1308, 0x131D}, {0x1338, 0x1335}};
// The form after the backslash dead key (rules C and C3).
inline constexpr TypewriterPair kTypewriterBackslashForms[] = {
    {0x12D0, 0x12D5}, {0x12E8, 0x12EE}, {0x12F0, 0x12F5}, {0x1300, 0x1305}, {0x1308, 0x130E},
    {0x1330, 0x1335}, {0x1340, 0x1345}};
// The alternate consonant whose vowel forms follow "=" and a second dead key.
inline constexpr TypewriterPair kTypewriterAlternateBases[] = {
    {0x1230, 0x1238}, {0x1240, 0x1250}, {0x1260, 0x1268}, {0x1270, 0x1278}, {0x1290, 0x1298},
    {0x12A8, 0x12B8}, {0x12F0, 0x12F8}, {0x1308, 0x1318}, {0x1338, 0x1330}};

// Alt, Ctrl and literal combinations (the Ctrl+digit numerals are the shared kNumeralKeys).
inline constexpr KeyActions kTypewriterCombinations[] = {
    {441, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1361}}},
    {442, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1363}}},
    {443, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1364}}},
    {461, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1365}}},
    {462, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1366}}},
    {463, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1362}}},
    {460, {{Act::Release, 18}, {Act::Char, 0x137C}}},
    {447, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 447}}},
    {44464, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44464}}},
    {44466, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44466}}},
    {44469, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44469}}},
    {44470, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44470}}},
    {44471, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44471}}},
    {44465, {{Act::Release, 18}, {Act::Script, 0}, {Act::Literal, 44465}}},
    {44467, {{Act::Release, 18}, {Act::Script, 0}, {Act::Literal, 44467}}},
    {44468, {{Act::Release, 18}, {Act::Script, 0}, {Act::Literal, 44468}}}};

}  // namespace zk::engine::tables
