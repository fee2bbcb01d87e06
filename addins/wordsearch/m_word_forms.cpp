/*
 * Loads per-language homophone rules once from an embedded TSV, then expands a phrase into every
 * spelling made by swapping its letters for their alternatives. Rules are indexed by a letter's
 * offset in the Ethiopic block: listed keeps the file's alternatives, and classes puts the letter
 * itself first. WordForms treats each replaceable position as one digit of a mixed-radix number,
 * the first position least significant, so each index k maps to one spelling and IndexOf maps it
 * back. The count is the product of the class sizes and is flagged when it overflows 64 bits.
 */
#include "addins/wordsearch/m_word_forms.h"

#include <array>
#include <stdexcept>

#include "addins/wordsearch/data.h"
#include "base/text.h"
#include "convsort/data.h"

namespace zk::wordsearch {

namespace {

constexpr std::string_view kLettersFile = "homophone-letters.tsv";
// Letters with alternatives, and their alternatives, lie in the Ethiopic block.
constexpr char16_t kBlockFirst = 0x1200;
constexpr char16_t kBlockEnd = 0x1380;
// 384 slots, from U+1200 up to U+137F.
constexpr std::size_t kBlockSize = kBlockEnd - kBlockFirst;

struct Rules {
  std::array<std::u16string, kBlockSize> listed;   // the alternatives as the rules list them
  std::array<std::u16string, kBlockSize> classes;  // the letter, then the others in that order
};

struct Homophones {
  Rules amharic;
  Rules tigrigna;
};

[[noreturn]] void DataError(int line, const std::string& what) {
  throw std::logic_error(std::string(kLettersFile) + " line " + std::to_string(line) + ": " +
                         what);
}

// A letter written as itself or as U+XXXX (for a code point that holds no letter).
char16_t ParseLetter(std::string_view token, int line) {
  std::u16string text;
  if (token.starts_with("U+")) {
    try {
      // A U+ token that ParseCell rejects becomes empty, so it fails the one-letter check below
      // with the same message.
      text = convsort::ParseCell(token);
    } catch (const std::logic_error&) {
      text.clear();
    }
  } else {
    text = FromUtf8(token);
  }
  if (text.size() != 1 || text[0] < kBlockFirst || text[0] >= kBlockEnd) {
    DataError(line, std::string("\"").append(token) + "\" is not one letter of the Ethiopic block");
  }
  return text[0];
}

Homophones LoadHomophones() {
  Homophones homophones;
  for (const TsvRecord& r : ParseTsv(WordSearchDataFile(kLettersFile))) {
    // Every line must have exactly three fields.
    if (r.fields.size() != 3) DataError(r.line, "a line has three fields");
    Rules* rules = r.Field(0) == "amharic"    ? &homophones.amharic
                   : r.Field(0) == "tigrigna" ? &homophones.tigrigna
                                              : nullptr;
    if (rules == nullptr) DataError(r.line, "the rules are amharic or tigrigna");
    const char16_t letter = ParseLetter(r.Field(1), r.line);
    const std::size_t slot = static_cast<std::size_t>(letter - kBlockFirst);
    std::u16string& listed = rules->listed[slot];
    // A second line for the same letter in the same language is rejected; the other language has
    // its own arrays.
    if (!listed.empty()) DataError(r.line, "the letter has a line of these rules already");
    std::string_view rest = r.Field(2);
    // Splits on single spaces and skips the empty tokens that doubled spaces leave. "A  B" gives
    // A, then an empty token that is skipped, then B.
    while (!rest.empty()) {
      const std::size_t blank = rest.find(' ');
      const std::string_view token = rest.substr(0, blank);
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
      if (token.empty()) continue;
      const char16_t alternative = ParseLetter(token, r.line);
      if (listed.find(alternative) != std::u16string::npos) {
        DataError(r.line, "an alternative is named twice");
      }
      listed.push_back(alternative);
    }
    std::u16string& letters = rules->classes[slot];
    letters.push_back(letter);
    // The letter may list itself as an alternative; it is dropped here, so classes holds it
    // exactly once, first.
    for (char16_t alternative : listed) {
      if (alternative != letter) letters.push_back(alternative);
    }
    // Fails a line with no alternatives, or one whose only alternative is the letter itself.
    if (letters.size() < 2) DataError(r.line, "the letter has no other letter");
  }
  return homophones;
}

const Rules& RulesFor(bool bAmharic) {
  static const Homophones homophones = LoadHomophones();
  return bAmharic ? homophones.amharic : homophones.tigrigna;
}

// The slot of a letter code in the rules' arrays, or nullopt outside the block.
std::optional<std::size_t> Slot(int32_t lCode) {
  if (lCode < kBlockFirst || lCode >= kBlockEnd) return std::nullopt;
  return static_cast<std::size_t>(lCode - kBlockFirst);
}

}  // namespace

bool HasVariants(int32_t lCode, bool bAmharic) {
  const auto slot = Slot(lCode);
  return slot && !RulesFor(bAmharic).listed[*slot].empty();
}

std::u16string LetterVariants(int32_t lCode, bool bAmharic) {
  const auto slot = Slot(lCode);
  std::u16string joined;
  if (!slot) return joined;
  for (char16_t letter : RulesFor(bAmharic).listed[*slot]) {
    if (!joined.empty()) joined.push_back(u'/');
    joined.push_back(letter);
  }
  return joined;
}

WordForms::WordForms(std::u16string_view phrase, bool bAmharic) : phrase_(phrase) {
  const Rules& rules = RulesFor(bAmharic);
  for (std::size_t i = 0; i < phrase_.size(); ++i) {
    const auto slot = Slot(phrase_[i]);
    // Only letters that have rules become places; every other character stays fixed.
    if (!slot || rules.classes[*slot].empty()) continue;
    const std::u16string& letters = rules.classes[*slot];
    places_.push_back({i, letters});
    // Once overflowed, the flag stays set and count_ is no longer multiplied. Two places with
    // classes of 3 and 2 letters multiply the count by 6.
    if (!count_overflows_ && __builtin_mul_overflow(count_, letters.size(), &count_)) {
      count_overflows_ = true;
    }
  }
}

std::optional<std::uint64_t> WordForms::Count() const {
  if (count_overflows_) return std::nullopt;
  return count_;
}

bool WordForms::WithinLimit(std::uint64_t limit) const {
  return !count_overflows_ && count_ <= limit;
}

std::u16string WordForms::Spelling(std::uint64_t k) const {
  std::u16string out;
  Spelling(k, out);
  return out;
}

void WordForms::Spelling(std::uint64_t k, std::u16string& out) const {
  // Without overflow k must be below the count; after an overflow any k is accepted.
  if (!count_overflows_ && k >= count_) throw std::out_of_range("no such spelling");
  out.assign(phrase_);
  for (const Place& place : places_) {
    // Once k is 0 every remaining digit is 0, which is the phrase's own letter, so nothing is left
    // to change.
    if (k == 0) break;
    const std::uint64_t radix = place.letters.size();
    // With classes of 3 and 2 letters and k = 4, the first place takes letters[1] (4 % 3) and k
    // becomes 1. The second place then takes letters[1].
    out[place.position] = place.letters[static_cast<std::size_t>(k % radix)];
    k /= radix;
  }
}

std::optional<std::uint64_t> WordForms::IndexOf(std::u16string_view text) const {
  if (text.size() != phrase_.size()) return std::nullopt;
  std::size_t next = 0;  // the next place
  // Characters outside the places must equal the phrase. The places are in ascending position
  // order, so one cursor walks them.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (next < places_.size() && places_[next].position == i) {
      ++next;
    } else if (text[i] != phrase_[i]) {
      return std::nullopt;
    }
  }
  std::uint64_t index = 0;
  // Rebuilt from the last place down, the reverse of Spelling, with overflow checks. A letter
  // outside its place's class gives nullopt.
  for (auto place = places_.rbegin(); place != places_.rend(); ++place) {
    const std::size_t digit = place->letters.find(text[place->position]);
    if (digit == std::u16string_view::npos) return std::nullopt;
    if (__builtin_mul_overflow(index, place->letters.size(), &index) ||
        __builtin_add_overflow(index, digit, &index)) {
      return std::nullopt;
    }
  }
  return index;
}

std::optional<std::vector<std::u16string>> BuildWordForms(std::u16string_view sPhrase,
                                                          bool bAmharic, std::uint64_t limit) {
  const WordForms forms(sPhrase, bAmharic);
  // A count over the limit or one that overflowed returns nullopt before anything is built.
  if (!forms.WithinLimit(limit)) return std::nullopt;
  std::vector<std::u16string> oSpellings;
  const std::uint64_t count = *forms.Count();
  oSpellings.reserve(static_cast<std::size_t>(count));
  // Spellings come in index order, so the first one, k = 0, is the phrase itself.
  for (std::uint64_t k = 0; k < count; ++k) oSpellings.push_back(forms.Spelling(k));
  return oSpellings;
}

}  // namespace zk::wordsearch
