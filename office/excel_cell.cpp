/*
 * Converts between column letters and column numbers in bijective base 26, where A is 1, Z is 26
 * and AA is 27.
 */
#include "office/excel_cell.h"

namespace zk::office {

int32_t ColumnNumber(std::u16string_view letters) {
  if (letters.empty() || letters.size() > 3) return 0;
  int32_t n = 0;
  for (char16_t c : letters) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (c < u'A' || c > u'Z') return 0;
    n = n * 26 + (c - u'A' + 1);
  }
  // Three letters reach 18278, so this check turns "XFE" (16385) into 0 while "XFD" (16384)
  // passes.
  return n <= kMaxColumns ? n : 0;
}

std::u16string ColumnLetters(int32_t col) {
  std::u16string s;
  while (col > 0) {
    const int32_t r = (col - 1) % 26;
    s.insert(s.begin(), static_cast<char16_t>(u'A' + r));
    col = (col - 1) / 26;
  }
  return s;
}

}  // namespace zk::office
