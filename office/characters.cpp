/*
 * Classifies and case-folds single UTF-16 code units: ASCII is handled inline, each surrogate half
 * gets a fixed answer, and all other units go to ICU properties.
 */
#include "office/characters.h"

#include <unicode/uchar.h>

namespace zk::office {

bool IsWordChar(char16_t c) {
  if (c < 0x80) return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  if (c >= 0xD800 && c <= 0xDFFF) return true;  // characters beyond the first plane count as letters
  const UChar32 ch = c;
  return u_isalnum(ch) || u_hasBinaryProperty(ch, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(ch) & U_GC_M_MASK) != 0;
}

char16_t FoldCase(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const UChar32 f = u_foldCase(c, U_FOLD_CASE_DEFAULT);
  // A fold outside the first plane cannot fit in one unit, so the unit stays unchanged.
  return f <= 0xFFFF ? static_cast<char16_t>(f) : c;
}

}  // namespace zk::office
