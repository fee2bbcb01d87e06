// Generated from the engine's key tables; edit the tables, not the code that reads them.
#pragma once

#include <cstdint>
#include <limits>

namespace zk::engine::tables {

// How a key is coded, by scan code.  When the rule's condition holds the code is `then`
// when the previous code equals `whenPrev`, else `orElse`; when it does not hold the code
// is `otherwise`.  With `plusScan` the scan code is added to the code.
enum class Cond {
  Always,
  Typewriter,         // the Typewriter is the current layout
  NotPhoneticFamily,  // neither Agafari nor the two phonetic layouts
  TypewriterChoice,   // the legacy toolbar's typewriter layout is chosen
  PowerGeezCaps,      // Power Geez with Caps Lock on
  PowerGeezLabial,    // Power Geez Caps Lock W: the labialisation key
};
inline constexpr int32_t kNoPrev = std::numeric_limits<int32_t>::min();
struct CodeRule {
  int32_t lo, hi;
  Cond cond;
  int32_t whenPrev;
  int32_t then;
  int32_t orElse;
  int32_t otherwise;
  bool plusScan;
};

// Shift alone. The last row catches every other key.
inline constexpr CodeRule kShiftRules[] = {
    {16, 19, Cond::Always, kNoPrev, 0, 5300, 0, true},
    {21, 25, Cond::Always, kNoPrev, 0, 5300, 0, true},
    {30, 34, Cond::Always, kNoPrev, 0, 5300, 0, true},
    {36, 38, Cond::Always, kNoPrev, 0, 5300, 0, true},
    {44, 50, Cond::Always, kNoPrev, 0, 5300, 0, true},
    {2, 11, Cond::Always, kNoPrev, 0, 0, 0, true},
    {12, 12, Cond::Always, kNoPrev, 0, 5312, 0, false},
    {13, 13, Cond::Typewriter, -21, -2142, -42, 5313, false},
    {20, 20, Cond::PowerGeezCaps, kNoPrev, 0, 9021, 5320, false},
    {26, 26, Cond::Always, kNoPrev, 0, 5326, 0, false},
    {27, 27, Cond::Typewriter, -21, -219, -9, 5327, false},
    {35, 35, Cond::PowerGeezCaps, kNoPrev, 0, 9036, 5335, false},
    {39, 39, Cond::Always, kNoPrev, 0, 5339, 0, false},
    {40, 40, Cond::Typewriter, -21, -215, -5, 5340, false},
    {41, 41, Cond::Always, kNoPrev, 0, 5341, 0, false},
    {43, 43, Cond::NotPhoneticFamily, -21, -218, -8, 5343, false},
    {51, 51, Cond::Always, kNoPrev, 0, 5351, 0, false},
    {52, 52, Cond::Typewriter, -21, -2130, -30, 5352, false},
    {53, 53, Cond::Typewriter, -21, -2133, -3003, 5353, false},
    {0, 255, Cond::Always, kNoPrev, 0, 0, 0, false}};

// No modifier. The last row catches every other key.
inline constexpr CodeRule kPlainRules[] = {
    {13, 13, Cond::Typewriter, kNoPrev, 0, -21, 13, false},
    {17, 17, Cond::PowerGeezLabial, kNoPrev, 0, 1470, 17, false},
    {20, 20, Cond::PowerGeezCaps, kNoPrev, 0, 9020, 20, false},
    {27, 27, Cond::Typewriter, -21, -214, -4, 27, false},
    {31, 31, Cond::PowerGeezCaps, 9020, 1479, 9031, 31, false},
    {35, 35, Cond::PowerGeezCaps, 9035, 1478, 9035, 35, false},
    {40, 40, Cond::Typewriter, -21, -217, -7, 40, false},
    {41, 41, Cond::Always, 41, 192, 41, 0, false},
    {43, 43, Cond::NotPhoneticFamily, -21, -216, -6, 43, false},
    {52, 52, Cond::Typewriter, -21, -2117, -17, 52, false},
    {53, 53, Cond::Typewriter, -21, -212, -2, 53, false},
    {0, 255, Cond::Always, kNoPrev, 0, 0, 0, true}};

// Shift alone, Alpas. The last row catches every other key.
inline constexpr CodeRule kAlpasShiftRules[] = {
    {16, 25, Cond::Always, kNoPrev, 0, 5300, 0, true},
    {30, 30, Cond::Always, kNoPrev, 0, 5300, 0, true},
    {32, 34, Cond::Always, kNoPrev, 0, 5300, 0, true},
    {36, 38, Cond::Always, kNoPrev, 0, 5300, 0, true},
    {44, 50, Cond::Always, kNoPrev, 0, 5300, 0, true},
    {31, 31, Cond::Always, 43, 9994, 5331, 0, false},
    {35, 35, Cond::Always, 43, 9993, 5335, 0, false},
    {12, 12, Cond::Always, kNoPrev, 0, 5312, 0, false},
    {13, 13, Cond::TypewriterChoice, -21, -2142, -42, 5313, false},
    {26, 26, Cond::Always, kNoPrev, 0, 5326, 0, false},
    {27, 27, Cond::TypewriterChoice, -21, -219, -9, 5327, false},
    {39, 39, Cond::Always, kNoPrev, 0, 5339, 0, false},
    {41, 41, Cond::Always, kNoPrev, 0, 5341, 0, false},
    {43, 43, Cond::TypewriterChoice, -21, -218, -8, 5343, false},
    {51, 51, Cond::Always, kNoPrev, 0, 5351, 0, false},
    {52, 52, Cond::TypewriterChoice, -21, -2130, -30, 5352, false},
    {53, 53, Cond::TypewriterChoice, -21, -2133, -3003, 5353, false},
    {0, 255, Cond::Always, kNoPrev, 0, 0, 0, false}};

// No modifier, Alpas. The last row catches every other key.
inline constexpr CodeRule kAlpasPlainRules[] = {
    {13, 13, Cond::TypewriterChoice, kNoPrev, 0, -21, 13, false},
    {18, 18, Cond::Always, 1470, 1472, 18, 0, false},
    {20, 20, Cond::Always, 43, 9995, 20, 0, false},
    {22, 22, Cond::Always, 1470, 1475, 22, 0, false},
    {23, 23, Cond::Always, 1470, 1476, 23, 0, false},
    {24, 24, Cond::Always, 1470, 1474, 24, 0, false},
    {47, 47, Cond::Always, 1470, 1474, 47, 0, false},
    {27, 27, Cond::TypewriterChoice, -21, -214, -4, 27, false},
    {30, 30, Cond::Always, 1470, 1471, 30, 0, false},
    {31, 31, Cond::Always, 43, 9991, 31, 0, false},
    {35, 35, Cond::Always, 43, 9992, 35, 0, false},
    {40, 40, Cond::Always, -21, -217, -7, 0, false},
    {41, 41, Cond::Always, kNoPrev, 0, 192, 0, false},
    {43, 43, Cond::TypewriterChoice, -21, -216, -6, 43, false},
    {52, 52, Cond::TypewriterChoice, -21, -2117, -17, 52, false},
    {53, 53, Cond::TypewriterChoice, -21, -212, -2, 53, false},
    {0, 255, Cond::Always, kNoPrev, 0, 0, 0, true}};

}  // namespace zk::engine::tables
