#include "office/xlsx_escapes.h"

namespace zk::office {

namespace {

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The number of "_xHHHH" at `at`, or -1 when none starts there.
int HexAfterUnderscore(std::u16string_view text, size_t at) {
  if (at + 6 > text.size() || text[at] != u'_' || text[at + 1] != u'x') return -1;
  int value = 0;
  for (size_t k = at + 2; k < at + 6; ++k) {
    const int h = HexValue(text[k]);
    if (h < 0) return -1;
    value = value * 16 + h;
  }
  return value;
}

// The character of an "_xHHHH_" at `at`, or -1 when none starts there.
int EscapeAt(std::u16string_view text, size_t at) {
  if (at + 7 > text.size() || text[at + 6] != u'_') return -1;
  return HexAfterUnderscore(text, at);
}

void AppendEscape(std::u16string& out, char16_t c) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  out += u"_x";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 0xF]);
  out.push_back(u'_');
}

}  // namespace

std::u16string EscapeCellText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out.push_back(c);
      out.push_back(text[++i]);
    } else if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF || high || low ||
               (c == u'_' && HexAfterUnderscore(text, i) >= 0)) {
      // An underscore that starts "_xHHHH" is escaped even without the closing underscore:
      // the escape of the character after it could supply one.
      AppendEscape(out, c);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::u16string UnescapeCellText(std::u16string_view text) {
  if (text.find(u"_x") == std::u16string_view::npos) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const int c = EscapeAt(text, i);
    if (c >= 0) {
      out.push_back(static_cast<char16_t>(c));
      i += 7;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

}  // namespace zk::office
