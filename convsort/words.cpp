/*
 * Splits UTF-16 text into tokens at any of a set of delimiter characters. NextToken keeps a copy
 * of the text and a resume position in a TokenizerState that the caller owns, and each call takes
 * up where the last one stopped. SplitWords drives NextToken until the tokens run out or a count
 * is reached. A run of delimiters counts as one separator, so leading, trailing or doubled
 * delimiters never yield empty tokens.
 */
#include "convsort/convsort.h"

namespace zk::convsort {

namespace {

bool IsDelimiter(char16_t ch, std::u16string_view delimiters) {
  return delimiters.find(ch) != std::u16string_view::npos;
}

// From start on, the first position whose character is not a delimiter, or npos.
std::size_t SkipDelimiters(std::u16string_view text, std::u16string_view delimiters,
                           std::size_t start) {
  for (std::size_t p = start; p < text.size(); ++p) {
    if (!IsDelimiter(text[p], delimiters)) return p;
  }
  return std::u16string_view::npos;
}

// From start on, the first position whose character is a delimiter, or the text's length.
std::size_t FindDelimiter(std::u16string_view text, std::u16string_view delimiters,
                          std::size_t start) {
  std::size_t p = start;
  while (p < text.size() && !IsDelimiter(text[p], delimiters)) ++p;
  return p;
}

}  // namespace

std::u16string NextToken(TokenizerState& state, std::u16string_view text,
                         std::u16string_view delimiters) {
  // A non-empty text restarts the state on a copy of it. An empty text continues the stored one,
  // and yields empty at once when nothing is stored.
  if (!text.empty()) {
    state.text.assign(text);
    state.position = 0;
  } else if (state.text.empty()) {
    return {};
  }
  const std::size_t start = SkipDelimiters(state.text, delimiters, state.position);
  if (start == std::u16string_view::npos) {
    // Clearing the stored text makes later continuing calls return empty without scanning.
    state.text.clear();
    state.position = 0;
    return {};
  }
  const std::size_t end = FindDelimiter(state.text, delimiters, start);
  // The next call resumes at the delimiter that ended this token and skips it: "ab,,c" with ","
  // gives "ab" (position 2), then "c", then empty.
  state.position = end;
  return state.text.substr(start, end - start);
}

std::vector<std::u16string> SplitWords(std::u16string_view text, std::u16string_view delimiters,
                                       int32_t maxCount) {
  std::vector<std::u16string> tokens;
  if (text.empty()) return tokens;
  TokenizerState state;
  std::u16string token = NextToken(state, text, delimiters);
  // A maxCount of -1 means no limit and 0 yields no tokens. An empty token marks the end, so every
  // stored token is non-empty.
  while (!token.empty() && (maxCount == -1 || static_cast<int64_t>(tokens.size()) < maxCount)) {
    tokens.push_back(std::move(token));
    token = NextToken(state, {}, delimiters);
  }
  return tokens;
}

}  // namespace zk::convsort
