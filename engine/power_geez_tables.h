// Generated from the engine's key tables; edit the tables, not the code that reads them.
#pragma once

#include "engine/syllables.h"

namespace zk::engine::tables {

// Power Geez consonants by typing code: first order, labialised family, labialised base and
// form, wa form.
inline constexpr Consonant kPowerGeezConsonants[] = {
    {16, 0x1240, kByRule, true, kByRule, kByRule, kByRule, kByRule},  // Q
    {17, 0x12C8, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // W
    {19, 0x1228, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // R
    {20, 0x1270, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // T
    {25, 0x1350, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // P
    {31, 0x1230, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // S
    {32, 0x12F0, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // D
    {33, 0x1348, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // F
    {34, 0x1308, kByRule, true, kByRule, kByRule, kByRule, kByRule},  // G
    {35, 0x1200, kByRule, false, kByRule, kByRule, 0x128B, kByRule},  // H
    {36, 0x1300, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // J
    {37, 0x12A8, kByRule, true, kByRule, kByRule, kByRule, kByRule},  // K
    {38, 0x1208, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // L
    {44, 0x12D8, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Z
    {45, 0x12A0, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // X
    {46, 0x1278, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // C
    {47, 0x1268, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // V
    {48, 0x1260, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // B
    {49, 0x1290, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // N
    {50, 0x1218, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // M
    {5316, 0x1250, kByRule, true, kByRule, kByRule, kByRule, kByRule},  // Shift+Q
    {5320, 0x1320, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Shift+T
    {5321, 0x12E8, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Shift+Y
    {5325, 0x1330, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Shift+P
    {5331, 0x1220, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Shift+S
    {5332, 0x12F8, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Shift+D
    {5334, 0x1318, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Shift+G
    {5335, 0x1210, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Shift+H
    {5337, 0x12B8, kByRule, true, kByRule, kByRule, kByRule, kByRule},  // Shift+K
    {5344, 0x12E0, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Shift+Z
    {5345, 0x12D0, kByRule, false, kByRule, kByRule, kNoForm, kByRule},  // Shift+X
    {5346, 0x1328, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Shift+C
    {5349, 0x1298, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Shift+N
    {9020, 0x1338, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Caps Lock, T
    {9021, 0x1340, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Caps Lock, Shift+T
    {9031, 0x1238, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Caps Lock, S
    {9035, 0x1280, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Caps Lock, H
    {9036, 0x12B8, kByRule, false, kByRule, kByRule, kNoForm, kByRule},  // Caps Lock, Shift+H: no wa form
};

// Vowel keys, by the current code: what they make of the consonant typed before.
inline constexpr VowelRule kPowerGeezVowels[] = {
    {22, Vowel::Plain, 1, 1},  // U
    {23, Vowel::Plain, 2, 2},  // I
    {30, Vowel::Plain, 3, 3},  // A
    {21, Vowel::Plain, 4, 4},  // Y
    {18, Vowel::Plain, 5, 5},  // E
    {24, Vowel::Plain, 6, 6},  // O
    {5330, Vowel::Wa, 7, 11},  // Shift+A
    {5324, Vowel::Labial, 8, 8},  // Shift+O
    {5323, Vowel::Labial, 10, 10},  // Shift+I
    {5318, Vowel::Labial, 12, 12},  // Shift+E
    {5322, Vowel::Labial, 13, 13},  // Shift+U
};

// Punctuation and Alt and Ctrl combinations.
inline constexpr KeyActions kPowerGeezKeys[] = {
    {39, {{Act::Char, 0x1362}}},
    {51, {{Act::Char, 0x1363}}},
    {5339, {{Act::Char, 0x1361}}},
    {5351, {{Act::Char, 0x1364}}},
    {460, {{Act::Release, 18}, {Act::Char, 0x137C}}},
    {461, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1365}}},
    {462, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1366}}},
    {463, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1362}}},
};

}  // namespace zk::engine::tables
