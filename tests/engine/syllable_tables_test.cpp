// Table-wide checks of the Agafari, Alpas and Power Geez data: whatever a consonant row can
// become stays an assigned character of its own family, and every action types an Ethiopic
// character or a known literal key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <span>
#include <string>

#include "engine/agafari_tables.h"
#include "engine/alpas_tables.h"
#include "engine/hook_key_tables.h"
#include "engine/numeral_keys.h"
#include "engine/power_geez_tables.h"
#include "engine/syllables.h"
#include "ethiopic_block.h"

namespace zk::engine {
namespace {

using testing::kEthiopicBlock;

struct LayoutData {
  const char* name;
  std::span<const Consonant> consonants;
  std::span<const VowelRule> vowels;
  std::span<const KeyActions> keys;
};

const LayoutData kLayouts[] = {
    {"Agafari", kAgafariConsonants, kAgafariDeadKeys, kAgafariKeys},
    {"Alpas", kAlpasConsonants, kAlpasVowels, kAlpasKeys},
    {"Power Geez", kPowerGeezConsonants, kPowerGeezVowels, kPowerGeezKeys},
    {"numeral keys", {}, {}, kNumeralKeys},  // read by every layout after its own keys
};

// Families that share forms: the labialised forms of HA are written with those of XA (ኋ).
const std::set<std::pair<std::string, std::string>> kSharedFamilies = {{"H", "X"}};

const testing::EthiopicChar* Assigned(char16_t cp) { return testing::FindEthiopic(cp); }

std::string Hex(char16_t cp) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// Every form of a row (first and sixth order, every vowel's syllable) is an assigned
// character of the first order's family.
void ExpectFormsInFamily(const LayoutData& layout, const Consonant& c, bool caps) {
  const char16_t first = FirstOrder(c, caps);
  const auto* own = Assigned(first);
  ASSERT_TRUE(own && *own->family) << layout.name << " code " << c.code << ": first order " << Hex(first)
                                   << " is not a syllable";
  std::vector<std::pair<std::string, char16_t>> forms = {{"sixth order", SixthOrder(c, caps)}};
  for (const auto& v : layout.vowels) {
    if (const auto s = Syllable(c, v, caps)) forms.emplace_back("vowel " + std::to_string(v.code), *s);
  }
  for (const auto& [what, cp] : forms) {
    const auto* form = Assigned(cp);
    const std::string where = std::string(layout.name) + " code " + std::to_string(c.code) +
                              (caps ? " (Caps Lock)" : "") + ", " + what + ": " + Hex(cp);
    ASSERT_TRUE(form) << where << " is not an assigned character";
    const bool same = std::strcmp(form->family, own->family) == 0 ||
                      kSharedFamilies.count({own->family, form->family}) != 0;
    EXPECT_TRUE(same) << where << " is of family " << form->family << ", not " << own->family;
  }
}

TEST(SyllableTables, EveryConsonantFormIsAnAssignedCharacterOfItsFamily) {
  for (const auto& layout : kLayouts) {
    for (const auto& c : layout.consonants) {
      ExpectFormsInFamily(layout, c, false);
      if (c.capsBase != kByRule) ExpectFormsInFamily(layout, c, true);
    }
  }
}

TEST(SyllableTables, EveryActionTypesAnEthiopicCharacterOrAKnownLiteral) {
  for (const auto& layout : kLayouts) {
    for (const auto& row : layout.keys) {
      for (const auto& a : row.actions) {
        const std::string where = std::string(layout.name) + " code " + std::to_string(row.code);
        switch (a.act) {
          case Act::Char:
          case Act::Paste:
          case Act::Clip: {
            const auto* e = Assigned(static_cast<char16_t>(a.value));
            ASSERT_TRUE(e) << where << ": " << Hex(static_cast<char16_t>(a.value)) << " is not assigned";
            EXPECT_STREQ(e->family, "") << where << ": a syllable where punctuation or a numeral belongs";
            break;
          }
          case Act::Literal:
            EXPECT_TRUE(std::ranges::any_of(kLiteralKeys, [&](const auto& l) { return l.code == a.value; }))
                << where << ": " << a.value << " is no literal key";
            break;
          case Act::Release:
            EXPECT_TRUE(a.value == 16 || a.value == 17 || a.value == 18) << where;
            break;
          default:
            break;
        }
      }
    }
  }
}

// The codes a layout reads are unique: a second row with the same code would never count,
// nor would a numeral key that a layout's own keys list.
TEST(SyllableTables, NoCodeIsListedTwice) {
  for (const auto& layout : kLayouts) {
    std::set<int32_t> consonants, vowels, keys;
    if (layout.keys.data() != kNumeralKeys) {
      for (const auto& k : kNumeralKeys) keys.insert(k.code);
    }
    for (const auto& c : layout.consonants) EXPECT_TRUE(consonants.insert(c.code).second) << layout.name << " " << c.code;
    for (const auto& v : layout.vowels) EXPECT_TRUE(vowels.insert(v.code).second) << layout.name << " " << v.code;
    for (const auto& k : layout.keys) EXPECT_TRUE(keys.insert(k.code).second) << layout.name << " " << k.code;
  }
}

}  // namespace
}  // namespace zk::engine
