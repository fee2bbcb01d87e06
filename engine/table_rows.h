// The rows of the engine's tables, as the loader fills them and the layouts and the dispatcher
// read them.  The rows are loaded from the data files of data/engine (engine/engine_tables.h);
// the routines over the rows the syllable layouts share are in engine/syllables.h.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/actions.h"

namespace zk::engine {

// --- The syllable layouts (agafari-*.tsv, alpas-*.tsv, power-geez-*.tsv)

// A form column: kByRule follows the layout's vowel rule, kNoForm types nothing.
inline constexpr char16_t kByRule = 0;
inline constexpr char16_t kNoForm = 0xFFFF;

// One consonant of a layout, by the typing code that selects it.
struct Consonant {
  int32_t code;
  char16_t base;        // first order
  char16_t capsBase;    // first order with Caps Lock on (kByRule: Caps Lock changes nothing)
  bool labialised;      // the family has labialised forms
  char16_t labialBase;  // where the labialised forms count from (kByRule: the first order)
  char16_t labialForm;  // the one character every labialised vowel types (kByRule: counted)
  char16_t wa;          // the wa form
  char16_t capsWa;      // the wa form with Caps Lock on
};

enum class Vowel {
  Plain,   // first order + offset
  Wa,      // the row's wa form, else first order + offset (labialised: + labialOffset)
  Labial,  // labialised families only: labialised base + offset
};

// A vowel or dead key: its code, the form it makes and the offsets it counts.
inline constexpr int32_t kAnyKey = std::numeric_limits<int32_t>::min();  // matches every code
inline constexpr int32_t kNoOffset = -1;  // no counted form: only the row's own column
struct VowelRule {
  int32_t code;
  Vowel kind;
  int32_t offset;
  int32_t labialOffset;
};

// The action list of one typing code.
struct KeyActions {
  int32_t code;
  Action actions[4];
};

// --- Hook keys (starting-keys.tsv, key-sets.tsv, literal-keys.tsv)

enum class KeyOp { Trap, Release, TrapPunctuation, ReleasePunctuation };
struct KeyStep {
  KeyOp op;
  int32_t key;
};

// Literal codes: the character typed past the hook and the keys released while typing it
// (an empty script: the numeric keypad's + by keybd_event).
struct LiteralKey {
  int32_t code;
  int32_t released[2];
  int releasedCount;
  std::u16string script;
};

// --- Key coding (fixed-codes.tsv, key-coding.tsv)

// Alt and Ctrl combinations with fixed typing codes, tested in order.
enum class Mod { ShiftCtrl, Ctrl, Alt };
enum class On { Scan, KeyCode };
struct FixedCode {
  Mod mod;
  On on;
  int32_t value;
  int32_t code;
};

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

// --- Numerals (tens.tsv)

// The tens numeral pasted after Ctrl+0, by the previous typing code.
struct TensRow {
  int32_t prevkey;
  char16_t numeral;
};

// --- Phonetic layout (phonetic-*.tsv)

// A consonant key: scan code, first-order base, labialised family, typed in layout 4 only,
// the alternate after a backquote in layout 5 (0: none) and the code that then stands for
// the key.
struct PhoneticConsonant {
  int32_t scan;
  char16_t base;
  bool labialised;
  bool layout4Only;
  char16_t alternate;
  bool alternateLabialised;
  int32_t storedCode;
};

// Previous codes other than the consonant keys that select a base for a vowel.
struct ExtraBase {
  int32_t code;
  char16_t base;
  bool labialised;
  bool layout5Only;
};

// Vowel keys: offset from the base, offset in labialised families, labialised families only.
struct PhoneticVowel {
  int32_t code;
  int32_t offset;
  int32_t labialisedOffset;
  bool labialisedOnly;
};

// Vowels that type another character after a given base (0: nothing).
struct VowelException {
  int32_t code;
  char16_t base;
  char16_t result;
};

// Alt, Ctrl and literal combinations: what each types in layouts 4 and 5.
struct Combination {
  int32_t code;
  bool inLayout4;
  bool inLayout5;
  Action actions[4];
};

// --- Typewriter layout (typewriter-*.tsv)

// A step or choice that holds whatever the previous code.
inline constexpr int32_t kTypewriterAnyPrev = std::numeric_limits<int32_t>::min();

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

// Fixed keys: the character after a previous code, tested in order.
struct TypewriterChoice {
  int32_t code;
  int32_t prevkey;
  char16_t ch;
};

// The forms a vowel rule's step types: Offset base+offset; LabialisedOffset
// base+labialisedOffset in a labialised row, else base+offset; Char the character;
// FirstAlternate, SixthAlternate, Backslash: the base's entry in that table; AlternateVowel:
// the AltVowel rule over the base's alternate; Nothing: nothing typed.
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

// A base that types another character under a rule after a previous code (0: nothing).
struct TypewriterException {
  TwRule rule;
  int32_t prevkey;
  char16_t base;
  char16_t ch;
};

struct TypewriterPair {
  char16_t base;
  char16_t ch;
};

}  // namespace zk::engine
