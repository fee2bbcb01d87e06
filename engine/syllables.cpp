/*
 * Derives syllables by counting from a consonant's first order, letting a row's own non-kByRule
 * columns override the count, and runs a code's action list from the layout's table or else from
 * the shared numeral keys.
 */
#include "engine/syllables.h"

#include "engine/numeral_keys.h"

namespace zk::engine {

namespace {

char16_t Plus(char16_t base, int32_t offset) { return static_cast<char16_t>(base + offset); }

}  // namespace

char16_t FirstOrder(const Consonant& c, bool capsLock) {
  return capsLock && c.capsBase != kByRule ? c.capsBase : c.base;
}

char16_t SixthOrder(const Consonant& c, bool capsLock) { return Plus(FirstOrder(c, capsLock), 5); }

std::optional<char16_t> Syllable(const Consonant& c, const VowelRule& v, bool capsLock) {
  const char16_t first = FirstOrder(c, capsLock);
  switch (v.kind) {
    case Vowel::Plain:
      return Plus(first, v.offset);
    case Vowel::Wa: {
      // capsWa applies only when the row has its own capsBase; kNoForm gives none, another nonzero
      // value is the form itself, and kByRule counts from the first order.
      const char16_t wa = capsLock && c.capsBase != kByRule ? c.capsWa : c.wa;
      if (wa == kNoForm) return std::nullopt;
      if (wa != kByRule) return wa;
      const int32_t offset = c.labialised ? v.labialOffset : v.offset;
      if (offset == kNoOffset) return std::nullopt;
      return Plus(first, offset);
    }
    case Vowel::Labial:
      if (!c.labialised || v.offset == kNoOffset) return std::nullopt;
      if (c.labialForm != kByRule) return c.labialForm;
      return Plus(c.labialBase != kByRule ? c.labialBase : first, v.offset);
  }
  return std::nullopt;
}

bool RunKeyActions(LayoutContext& ctx, std::span<const KeyActions> table, int32_t code, int32_t prevkey) {
  const KeyActions* row = FindCode(table, code);
  // The numeral keys are searched only when the layout table has no row for the code.
  if (!row) row = FindCode(std::span<const KeyActions>(kNumeralKeys), code);
  if (!row) return false;
  ctx.Run(row->actions, prevkey);
  return true;
}

}  // namespace zk::engine
