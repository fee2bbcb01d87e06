// The legacy-font engine's tables (data/engine/legacy-*.tsv, embedded with the engine's other
// tables), parsed and checked once on first use.  A slip in a file throws a zk::DataFileError
// naming the file and the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/data_file.h"

namespace zk::engine {

// One step of an output.
enum class Op {
  Tap,       // a bare Ctrl tap ("^")
  Script,    // a key script
  Press,     // clsKeyboard.PressKey of the text's first character (with the modifiers it needs)
  Release,   // a synthesised key-up of a modifier held by the user (value: 16, 17 or 18)
  Withhold,  // take a key from the controls that trap it until the next event (value: HookKey)
  Keypad,    // a keypad key down and up (value: virtual-key code)
  Sentinel,  // the KeySentinel stroke Ctrl+F9
  DropKey,   // set the reported key code to 0: the key is discarded
};
struct Step {
  Step(Op o, int32_t v = 0, std::u16string t = {}, int32_t sel = 0)
      : op(o), value(v), text(std::move(t)), hookSel(sel) {}
  Op op;
  int32_t value = 0;
  std::u16string text;  // Script: the key script (glyph bytes already written as characters);
                        // Press: the character;
                        // Withhold: "mkey1" when the typewriter records it as its second key
  // Withhold: the phonetic controls the key is taken from first: 1 HookKbd1, 2 HookKbd2, 3
  // HookKbd2 then HookKbd1 (0: none first).  Every other control that traps the key follows,
  // since the key typed while it is withheld would come back through any of them.
  int32_t hookSel = 0;
};
using Steps = std::vector<Step>;

// How the phonetic second control keeps the key for the next vowel.
enum class Memory { Key, Code, Unchanged, Ends, Forget };

// Which shift states a row matches: one exactly, any, or any but Shift alone.
struct ShiftMatch {
  enum class Kind { Exact, Any, NotShift } kind = Kind::Exact;
  int16_t state = 0;
  bool Matches(int16_t s) const {
    return kind == Kind::Any || (kind == Kind::NotShift ? s != 1 : s == state);
  }
};

struct KeyRow {
  int32_t vkLo = 0, vkHi = 0;  // a key, or a range of keys (A..Z)
  ShiftMatch shift;
  Steps steps;
  Memory memory = Memory::Unchanged;
  int16_t code = 0;  // Memory::Code
};

struct TypewriterCoding {
  int16_t code = 0;
  int16_t afterEquals = 0;
  bool releasesShift = false;
};

struct LegacyTables {
  std::vector<int32_t> keysHookKbd1, keysHookKbd2, keysHookKbd5, keysWinHook1;
  // The punctuation keys the typewriter's control traps again at every report.
  std::vector<int32_t> punctuationSet;
  // Typewriter.
  std::unordered_map<int32_t, TypewriterCoding> plainCoding;  // by virtual-key code
  std::unordered_map<int32_t, TypewriterCoding> shiftCoding;  // by virtual-key code
  std::vector<std::pair<int32_t, Steps>> typewriterEscapes;   // HookKey of the combination
  // Glyph cells by (code, previous code); `defaults` by code (the keys with a glyph rule).
  std::unordered_map<int64_t, Steps> glyphs;
  std::unordered_map<int32_t, Steps> glyphDefaults;
  // The glyph handler each key runs (frmZK.tB, frmZK.shC, ..., frmZK.processkeys), by code.
  std::unordered_map<int32_t, std::string> glyphRoutines;
  // Phonetic.
  std::vector<KeyRow> first, second;
  // Vowel cells by (previous code, current code).
  std::unordered_map<int64_t, Steps> vowels;
  // The vowel handler of each previous key (mod_phonetic.VowelAfterB, ...), by previous code.
  std::unordered_map<int32_t, std::string> vowelRoutines;
};

inline int64_t CellKey(int32_t a, int32_t b) { return (static_cast<int64_t>(a) << 32) ^ static_cast<uint32_t>(b); }

// The phonetic layout's glyph emitter, as the vowel cells call it: the steps of one call.
namespace mod_phonetic {
// Withholds `hookKey` (when `unhook`, from the controls `hookSel` names), a Ctrl tap when
// `ctrlBefore`, then the bytes `keys` (with `replace` after a Backspace, and a Ctrl tap of its
// own first unless a key is withheld or KeySentinel follows), a Ctrl tap, KeySentinel when
// `ctrlF9After`.
Steps EmitGlyphs(const std::u16string& keys, bool replace, bool ctrlBefore, bool ctrlF9After, bool unhook,
                 int32_t hookKey, int32_t hookSel);
// Replaces the consonant shown by the glyph byte `code`, followed by `code2` when it is above
// 0.  A value that is no byte types nothing.
Steps EmitGlyphPair(int32_t code, int32_t code2);
// Append the vowel marks u, i, e (each ending with KeySentinel) and o.
Steps AppendMarkU();
Steps AppendMarkI();
Steps AppendMarkE();
Steps AppendMarkO();
}  // namespace mod_phonetic

// The typewriter's glyph emitter (frmZK.SendGlyph): the first byte, then the second when it
// is above 0; the keys above 0 withheld from the typewriter's control, the first recorded as
// mkey and the second as mkey1.  The keys are withheld before the bytes are typed, so that
// the glyphs' own keystrokes do not come back as keys.
Steps SendGlyph(int32_t firstByte, int32_t secondByte, int32_t firstKey, int32_t secondKey);

// The tables of the embedded files, loaded on first use.
const LegacyTables& EmbeddedLegacyTables();
// The tables of a set of files (the embedded ones, or a test's changed copy).
LegacyTables LoadLegacyTables(std::span<const EmbeddedFile> files);

// A HookKey by its readable name ("Shift+'", "Ctrl+F9", "0xB4"); throws std::logic_error.
int32_t HookKeyByName(std::string_view name);
// The key script that types one glyph byte (a character of its Windows-1252 reading).
std::u16string GlyphScript(unsigned char byte);

}  // namespace zk::engine
