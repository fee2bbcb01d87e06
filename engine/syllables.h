// The syllable data the dead-key and vowel layouts share: consonant rows, vowel rules and
// per-key action lists, with the small routines that read them.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "engine/actions.h"
#include "engine/layout.h"

namespace zk::engine {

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

// The first row whose code is `code`, or null.
template <class Row>
const Row* FindCode(std::span<const Row> rows, int32_t code) {
  for (const Row& r : rows) {
    if (r.code == code || r.code == kAnyKey) return &r;
  }
  return nullptr;
}

// The first order, by the Caps Lock state.
char16_t FirstOrder(const Consonant& c, bool capsLock);

// The sixth order (the consonant without a vowel), by the Caps Lock state.
char16_t SixthOrder(const Consonant& c, bool capsLock);

// The syllable a vowel rule makes of a consonant; none when the consonant has no such form.
std::optional<char16_t> Syllable(const Consonant& c, const VowelRule& v, bool capsLock);

// Runs the actions of `code` from the layout's table, else from the numeral keys shared by
// every layout; false when neither has a row for it.
bool RunKeyActions(LayoutContext& ctx, std::span<const KeyActions> table, int32_t code, int32_t prevkey);

}  // namespace zk::engine
