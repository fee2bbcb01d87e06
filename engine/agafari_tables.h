// Generated from the engine's key tables; edit the tables, not the code that reads them.
#pragma once

#include "engine/syllables.h"

namespace zk::engine::tables {

// Agafari consonant keys by scan code (the shifted key is the code plus 5300): first order
// with Caps Lock off and on, labialised family, labialised base and form, wa forms.
inline constexpr Consonant kAgafariConsonants[] = {
    {30, 0x12A0, 0x12D0, false, kByRule, kByRule, kByRule, kNoForm},  // A
    {48, 0x1260, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // B
    {46, 0x1328, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // C
    {32, 0x12F0, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // D
    {18, 0x1340, 0x1338, false, kByRule, kByRule, kByRule, kByRule},  // E
    {33, 0x1348, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // F
    {34, 0x1308, kByRule, true, kByRule, kByRule, kByRule, kByRule},  // G
    {35, 0x1200, 0x1210, true, kByRule, kByRule, 0x128B, 0x1217},  // H
    {23, 0x1278, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // I
    {36, 0x1300, 0x12E0, false, kByRule, kByRule, kByRule, kByRule},  // J
    {37, 0x12A8, kByRule, true, kByRule, kByRule, kByRule, kByRule},  // K
    {38, 0x1208, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // L
    {50, 0x1218, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // M
    {49, 0x1290, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // N
    {24, 0x1330, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // O
    {25, 0x1350, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // P
    {16, 0x1240, 0x1250, true, kByRule, kByRule, kByRule, kByRule},  // Q
    {19, 0x1228, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // R
    {31, 0x1230, 0x1220, false, kByRule, kByRule, kByRule, kByRule},  // S
    {20, 0x1270, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // T
    {22, 0x1238, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // U
    {47, 0x1268, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // V
    {17, 0x12C8, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // W
    {45, 0x1320, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // X
    {21, 0x12E8, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Y
    {44, 0x12D8, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // Z
    {51, 0x1298, kByRule, false, kByRule, kByRule, kByRule, kByRule},  // ,
    {39, 0x12B8, 0x1280, true, kByRule, kByRule, kByRule, kByRule},  // ;
};

// Dead keys, by the previous key: what they make of the consonant that follows.  The first
// rule that matches counts.
inline constexpr VowelRule kAgafariDeadKeys[] = {
    {52, Vowel::Plain, 1, 1},  // .
    {53, Vowel::Plain, 2, 2},  // /
    {40, Vowel::Plain, 3, 3},  // '
    {26, Vowel::Plain, 4, 4},  // [
    {27, Vowel::Plain, 6, 6},  // ]
    {43, Vowel::Wa, 7, 11},  // backslash
    {kAnyKey, Vowel::Plain, 0, 0},  // anything else: the first order
};

// Punctuation, Alt and Ctrl combinations and literal keys.
inline constexpr KeyActions kAgafariKeys[] = {
    {13, {{Act::Char, 0x1362}}},
    {5313, {{Act::Char, 0x1361}}},
    {12, {{Act::Char, 0x1363}}},
    {5312, {{Act::Char, 0x1364}}},
    {441, {{Act::Release, 18}, {Act::Char, 0x1361}}},
    {442, {{Act::Release, 18}, {Act::Char, 0x1363}}},
    {443, {{Act::Release, 18}, {Act::Char, 0x1364}}},
    {461, {{Act::Release, 18}, {Act::Char, 0x1365}}},
    {462, {{Act::Release, 18}, {Act::Char, 0x1366}}},
    {463, {{Act::Release, 18}, {Act::Clip, 0x1362}}},
    {460, {{Act::Release, 18}, {Act::Char, 0x137C}}},
    {447, {{Act::Script, 0}, {Act::Literal, 447}}},
    {44464, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44464}}},
    {44466, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44466}}},
    {44469, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44469}}},
    {44470, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44470}}},
    {44471, {{Act::Release, 17}, {Act::Script, 0}, {Act::Literal, 44471}}},
    {44465, {{Act::Release, 18}, {Act::Script, 0}, {Act::Literal, 44465}}},
    {44467, {{Act::Release, 18}, {Act::Script, 0}, {Act::Literal, 44467}}},
    {44468, {{Act::Release, 18}, {Act::Script, 0}, {Act::Literal, 44468}}},
};

}  // namespace zk::engine::tables
