// mWordForms: the spellings of a search phrase under the homophone rules.
//
// In Amharic several letters stand for one sound (the a letters አ and ዐ, the h letters ሀ ሐ ኀ,
// the s letters ሰ ሠ, the ts letters ጸ ፀ), so one word is written in several ways; the Tigrigna
// rules keep the a letters and ሐ apart.  Each letter of a phrase has its class: the letter
// itself, then the letters that may stand for it (data/wordsearch/homophone-letters.tsv).  The
// spellings are every combination of the letters' classes, in a fixed order: the phrase first,
// then the first letter with alternatives runs through its class fastest, the next one slower,
// and so on (a mixed-radix number whose lowest digit is the leftmost letter).
//
// The set grows as a product (ten ሀ letters: 60,466,176 spellings), so it is never built whole:
// WordForms computes spelling k on demand, its count is a product checked for overflow, and a
// search is bounded by a limit past which the caller tells the user that the phrase has too many
// spellings to search.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::wordsearch {

// How many spellings a search tries at most unless the caller sets another limit.
inline constexpr std::uint64_t kDefaultSpellingLimit = 10000;

// True (-1 in the dialog's terms) when the letter has alternatives under the chosen rules:
// bAmharic True for the Amharic rules, False for the Tigrigna rules.  lCode is a UTF-16 code
// unit widened with its sign; anything outside the Ethiopic block has none.
bool HasVariants(int32_t lCode, bool bAmharic);

// The letter's alternatives joined by "/", in the rules' order (a class such as ሀ/ሃ/ሐ/ሓ/ኀ/ኃ
// names the letter itself too); empty for a letter without alternatives.
std::u16string LetterVariants(int32_t lCode, bool bAmharic);

// The spellings of one phrase.  The phrase is taken as given (the caller trims it); each code
// unit is one letter, and every spelling has the phrase's length.
class WordForms {
 public:
  WordForms() = default;
  WordForms(std::u16string_view phrase, bool bAmharic);

  const std::u16string& Phrase() const { return phrase_; }

  // The number of spellings (at least 1), or nullopt when it does not fit in 64 bits.
  std::optional<std::uint64_t> Count() const;
  // True when there are at most limit spellings: a search of them all may go ahead.
  bool WithinLimit(std::uint64_t limit = kDefaultSpellingLimit) const;

  // Spelling k, counted from 0 (spelling 0 is the phrase); throws std::out_of_range when k is
  // not below Count().  The second form writes into out, reusing its storage.
  std::u16string Spelling(std::uint64_t k) const;
  void Spelling(std::uint64_t k, std::u16string& out) const;

  // The position of text among the spellings, or nullopt when it is none of them (or its
  // position does not fit in 64 bits).
  std::optional<std::uint64_t> IndexOf(std::u16string_view text) const;

 private:
  // A letter of the phrase that has alternatives, and its class (the letter first).
  struct Place {
    std::size_t position;
    std::u16string_view letters;
  };

  std::u16string phrase_;
  std::vector<Place> places_;
  std::uint64_t count_ = 1;
  bool count_overflows_ = false;
};

// All spellings of the phrase in order, when there are at most limit of them; else nullopt
// (nothing is built).
std::optional<std::vector<std::u16string>> BuildWordForms(
    std::u16string_view sPhrase, bool bAmharic, std::uint64_t limit = kDefaultSpellingLimit);

}  // namespace zk::wordsearch
