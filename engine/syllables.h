// The small routines the dead-key and vowel layouts share over their consonant rows, vowel
// rules and per-key action lists (the rows are in engine/table_rows.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/layout.h"
#include "engine/table_rows.h"

namespace zk::engine {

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
