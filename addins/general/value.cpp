/*
 * Converts values to text and orders them by the platform's rules: numbers compare by value, with
 * Booleans as -1 and 0, texts by code units, and case folding works on each UTF-16 unit.
 */
#include "addins/general/value.h"

#include <unicode/uchar.h>

#include <charconv>
#include <cmath>

#include "base/text.h"

namespace zk::general {

namespace {

int Sign(double d) { return (d > 0) - (d < 0); }

bool IsNumber(const Value& v) { return !IsText(v) && !std::holds_alternative<std::monostate>(v); }

double Number(const Value& v) {
  // True is -1, so True sorts before False and before 0.
  if (const bool* b = std::get_if<bool>(&v)) return *b ? -1.0 : 0.0;
  if (const int32_t* i = std::get_if<int32_t>(&v)) return *i;
  if (const double* d = std::get_if<double>(&v)) return *d;
  return 0.0;
}

}  // namespace

bool IsText(const Value& v) { return std::holds_alternative<std::u16string>(v); }

std::u16string ValueText(const Value& v) {
  if (const std::u16string* s = std::get_if<std::u16string>(&v)) return *s;
  if (const bool* b = std::get_if<bool>(&v)) return *b ? u"True" : u"False";
  if (const int32_t* i = std::get_if<int32_t>(&v)) return FromUtf8(std::to_string(*i));
  if (const double* d = std::get_if<double>(&v)) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d);
    return ec == std::errc() ? FromUtf8(std::string_view(buffer, end - buffer)) : u"";
  }
  return u"";
}

int CompareValues(const Value& a, const Value& b) {
  const bool a_text = IsText(a), b_text = IsText(b);
  if (a_text && b_text) return CompareBinary(std::get<std::u16string>(a), std::get<std::u16string>(b));
  if (a_text) return IsNumber(b) ? 1 : CompareBinary(std::get<std::u16string>(a), u"");
  if (b_text) return IsNumber(a) ? -1 : CompareBinary(u"", std::get<std::u16string>(b));
  // Neither is text here (Empty counts as 0): True against 2 gives Sign(-3) = -1, and a NaN
  // difference gives 0.
  return Sign(Number(a) - Number(b));
}

int CompareBinary(std::u16string_view a, std::u16string_view b) {
  const int c = a.compare(b);
  // compare may return any magnitude; this reduces it to -1, 0 or 1.
  return (c > 0) - (c < 0);
}

std::u16string FoldCase(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& ch : folded) {
    // Surrogate units are left as they are, so characters outside the basic plane are not folded.
    if (ch < 0xD800 || ch > 0xDFFF) ch = static_cast<char16_t>(u_foldCase(ch, U_FOLD_CASE_DEFAULT));
  }
  return folded;
}

int CompareIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return CompareBinary(FoldCase(a), FoldCase(b));
}

}  // namespace zk::general
