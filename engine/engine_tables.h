// The engine's tables, loaded from the data files of data/engine that the build embeds
// (cmake/embed_data.cmake).  They are parsed and checked once, on first use; a slip in a file
// throws a zk::DataFileError naming the file and the line.  The layouts read them through the
// views of the *_tables.h headers (kAgafariConsonants ...), which behave as the
// constant arrays they stand for.
#pragma once

#include <atomic>
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/table_rows.h"
#include "base/data_file.h"

namespace zk::engine {

struct EngineTables {
  // Hook keys.
  std::vector<int32_t> startingKeys;
  std::vector<LiteralKey> literalKeys;
  std::vector<KeyStep> releasePunctuation, trapPunctuation;
  std::vector<KeyStep> keySetAgafari, keySetAlpas, keySetPowerGeez, keySetTypewriter;
  std::vector<KeyStep> keySetPhonetic, keySetPhonetic4, keySetPhonetic5;
  // Key coding.
  std::vector<FixedCode> fixedCodes;
  std::vector<CodeRule> shiftRules, plainRules, alpasShiftRules, alpasPlainRules;
  // Numerals.
  std::vector<KeyActions> numeralKeys;
  std::vector<TensRow> tens;
  char16_t ten = 0;
  // The phonetic layout.
  std::vector<PhoneticConsonant> phoneticConsonants;
  std::vector<ExtraBase> phoneticExtraBases;
  std::vector<PhoneticVowel> phoneticVowels;
  std::vector<VowelException> phoneticVowelExceptions;
  std::vector<Combination> phoneticCombinations;
  // Agafari, Alpas, Power Geez.
  std::vector<Consonant> agafariConsonants;
  std::vector<VowelRule> agafariDeadKeys;
  std::vector<KeyActions> agafariKeys;
  std::vector<Consonant> alpasConsonants;
  std::vector<int32_t> alpasSixthOnVowel;
  std::vector<VowelRule> alpasVowels;
  int32_t alpasClearsPendingLabial = 0;
  std::vector<KeyActions> alpasKeys;
  std::vector<Consonant> powerGeezConsonants;
  std::vector<VowelRule> powerGeezVowels;
  std::vector<KeyActions> powerGeezKeys;
  // The Typewriter.
  std::vector<int32_t> typewriterAlternateVowelCodes;
  std::vector<TypewriterKey> typewriterKeys;
  std::vector<TypewriterChoice> typewriterChoices;
  std::vector<TypewriterStep> typewriterSteps;
  std::vector<TypewriterException> typewriterExceptions;
  std::vector<TypewriterPair> typewriterFirstAlternates, typewriterSixthAlternates;
  std::vector<TypewriterPair> typewriterBackslashForms, typewriterAlternateBases;
  std::vector<KeyActions> typewriterCombinations;
};

// The data files the build embedded (defined in the source it generates from data/engine).
std::span<const EmbeddedFile> EmbeddedEngineFiles();

// Parses and checks a set of data files (the embedded ones, or a changed copy of them).
EngineTables LoadEngineTables(std::span<const EmbeddedFile> files);

// Tables() below: the set once loaded, and the load.
extern constinit std::atomic<const EngineTables*> loadedEngineTables;
const EngineTables& LoadEmbeddedEngineTables();

// The embedded tables, loaded on first use (the keystroke path reads them through one load).
inline const EngineTables& Tables() {
  if (const EngineTables* t = loadedEngineTables.load(std::memory_order_acquire)) return *t;
  return LoadEmbeddedEngineTables();
}

// One table of the loaded set, read as a constant array: range-for, std::size, a span.
template <auto Member>
class TableView {
  using Rows = std::remove_cvref_t<decltype(std::declval<const EngineTables&>().*Member)>;

 public:
  using value_type = typename Rows::value_type;
  const value_type* data() const { return (Tables().*Member).data(); }
  std::size_t size() const { return (Tables().*Member).size(); }
  const value_type* begin() const { return data(); }
  const value_type* end() const { return data() + size(); }
  operator const value_type*() const { return data(); }
};

// One value of the loaded set.
template <auto Member>
class TableValue {
  using Value = std::remove_cvref_t<decltype(std::declval<const EngineTables&>().*Member)>;

 public:
  operator Value() const { return Tables().*Member; }
};

}  // namespace zk::engine
