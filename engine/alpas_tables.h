// Generated from the engine's key tables; edit the tables, not the code that reads them.
#pragma once

#include "engine/syllables.h"

namespace zk::engine::tables {

// Alpas consonants by the code that pends: first order, labialised family, labialised base
// and form, wa form (Shift+A).
inline constexpr Consonant kAlpasConsonants[] = {
    {16, 0x1240, kByRule, true, 0x1240, kByRule, 0x124B, kByRule},  // Q
    {17, 0x12C8, kByRule, false, kByRule, kByRule, kNoForm, kByRule},  // W
    {19, 0x1228, kByRule, false, kByRule, kByRule, 0x122F, kByRule},  // R
    {20, 0x1270, kByRule, false, kByRule, kByRule, 0x1277, kByRule},  // T
    {21, 0x12E8, kByRule, false, kByRule, kByRule, kNoForm, kByRule},  // Y
    {25, 0x1350, kByRule, false, kByRule, kByRule, 0x1357, kByRule},  // P
    {31, 0x1230, kByRule, false, kByRule, kByRule, 0x1237, kByRule},  // S
    {32, 0x12F0, kByRule, false, kByRule, kByRule, 0x12F7, kByRule},  // D
    {33, 0x1348, kByRule, false, kByRule, kByRule, 0x134F, kByRule},  // F
    {34, 0x1308, kByRule, true, 0x1308, kByRule, 0x1313, kByRule},  // G
    {35, 0x1200, kByRule, true, 0x1280, kByRule, 0x128B, kByRule},  // H
    {36, 0x1300, kByRule, false, kByRule, kByRule, 0x1307, kByRule},  // J
    {37, 0x12A8, kByRule, true, 0x12A8, kByRule, 0x12B3, kByRule},  // K
    {38, 0x1208, kByRule, false, kByRule, kByRule, 0x120F, kByRule},  // L
    {44, 0x12D8, kByRule, false, kByRule, kByRule, 0x12DF, kByRule},  // Z
    {45, 0x12A0, kByRule, false, kByRule, kByRule, kNoForm, kByRule},  // X
    {46, 0x1278, kByRule, false, kByRule, kByRule, 0x127F, kByRule},  // C
    {48, 0x1260, kByRule, false, kByRule, kByRule, 0x1267, kByRule},  // B
    {49, 0x1290, kByRule, false, kByRule, kByRule, 0x1297, kByRule},  // N
    {50, 0x1218, kByRule, false, kByRule, kByRule, 0x121F, kByRule},  // M
    {5316, 0x1250, kByRule, true, 0x1250, kByRule, 0x125B, kByRule},  // Shift+Q
    {5320, 0x1320, kByRule, false, kByRule, kByRule, 0x1327, kByRule},  // Shift+T
    {5325, 0x1330, kByRule, false, kByRule, kByRule, kNoForm, kByRule},  // Shift+P
    {5331, 0x1238, kByRule, false, kByRule, kByRule, 0x123F, kByRule},  // Shift+S
    {5332, 0x12F8, kByRule, false, kByRule, kByRule, kNoForm, kByRule},  // Shift+D: sixth order whatever vowel follows
    {5335, 0x1210, kByRule, false, kByRule, kByRule, 0x1217, kByRule},  // Shift+H
    {5337, 0x12B8, kByRule, true, 0x12B8, kByRule, 0x12C3, kByRule},  // Shift+K
    {5344, 0x12E0, kByRule, false, kByRule, kByRule, 0x12E7, kByRule},  // Shift+Z
    {5345, 0x12D0, kByRule, false, kByRule, kByRule, kNoForm, kByRule},  // Shift+X
    {5346, 0x1328, kByRule, false, kByRule, kByRule, 0x132F, kByRule},  // Shift+C
    {5347, 0x1268, kByRule, false, kByRule, kByRule, 0x126F, kByRule},  // Shift+V
    {5349, 0x1298, kByRule, true, kByRule, 0x129F, 0x129F, kByRule},  // Shift+N
    {9991, 0x1220, kByRule, false, kByRule, kByRule, 0x1227, kByRule},  // backslash then S
    {9992, 0x1280, kByRule, true, 0x1280, kByRule, 0x128B, kByRule},  // backslash then H
    {9993, 0x12B8, kByRule, true, 0x12B8, kByRule, 0x12C3, kByRule},  // backslash then Shift+H
    {9994, 0x1338, kByRule, false, kByRule, kByRule, 0x133F, kByRule},  // backslash then Shift+S
    {9995, 0x1340, kByRule, false, kByRule, kByRule, kNoForm, kByRule},  // backslash then T
};

// Consonants that type their sixth order for any vowel that follows (Shift+O excepted).
inline constexpr int32_t kAlpasSixthOnVowel[] = {5332};

// Vowel keys, by the current code: what they make of the pending consonant.
inline constexpr VowelRule kAlpasVowels[] = {
    {47, Vowel::Plain, 0, 0},  // V
    {22, Vowel::Plain, 1, 1},  // U
    {23, Vowel::Plain, 2, 2},  // I
    {30, Vowel::Plain, 3, 3},  // A
    {18, Vowel::Plain, 4, 4},  // E
    {24, Vowel::Plain, 6, 6},  // O
    {5330, Vowel::Wa, kNoOffset, kNoOffset},  // Shift+A: the wa form each row names
    {5324, Vowel::Labial, 8, 8},  // Shift+O
    {1472, Vowel::Labial, 12, 12},
    {1475, Vowel::Labial, 13, 13},
    {1476, Vowel::Labial, 10, 10},
};

// The vowel code that also ends a pending Power Geez labialisation.
inline constexpr int32_t kAlpasClearsPendingLabial = 1476;

// Punctuation and Alt and Ctrl combinations, typed after the pending consonant.
inline constexpr KeyActions kAlpasKeys[] = {
    {39, {{Act::Char, 0x1362}}},
    {51, {{Act::Char, 0x1363}}},
    {5339, {{Act::Char, 0x1361}}},
    {5351, {{Act::Char, 0x1364}}},
    {463, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1362}}},
    {460, {{Act::Release, 18}, {Act::Char, 0x137C}}},
    {461, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1365}}},
    {462, {{Act::Script, 0}, {Act::Release, 18}, {Act::Char, 0x1366}}},
};

}  // namespace zk::engine::tables
