/*
 * Turns typed text into a cell value. CoerceText handles a leading apostrophe first, then boolean
 * and error literals. If the trimmed text is all ASCII, it then tries a number, a date and a time,
 * in that order; anything else stays text. Dates and times come back as serials counted from
 * 1899-12-30, and isDate and isTime tell the caller which kind was read. DateText turns a serial
 * back into m/d/y, and CurrentYear supplies the year for dates typed without one.
 */
#include "office/excel_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace zk::office {

namespace {

std::u16string Upper(std::u16string_view s) {
  std::u16string u(s);
  for (auto& c : u) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return u;
}

// Days from 1899-12-30 to the date (proleptic Gregorian).
int64_t Serial(int64_t y, int64_t m, int64_t d) {
  // January and February count as months of the previous year, so each year runs from March and a
  // leap day falls at its end; 2000-01-01 gives 36526.
  y -= m <= 2;
  // Floors the division by 400 so that negative years fall in the right 400-year era of 146097
  // days.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // (153*mp+2)/5 gives the days before month mp counted from March: March 0, April 31.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t days = era * 146097 + doe - 719468;  // since 1970-01-01
  // 25569 is the number of days from 1899-12-30 to 1970-01-01.
  return days + 25569;
}

void FromSerial(int64_t serial, int64_t& y, int64_t& m, int64_t& d) {
  // Serial run backwards: shift to the March-based day count, split off 400-year eras, then find
  // the year of era, the day of year and the March-based month.
  int64_t z = serial - 25569 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Subtracting the leap days of the 4-, 100- and 400-year cycles keeps yoe within 0..399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  // March-based months 10 and 11 are January and February, so they belong to the following
  // calendar year.
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

int DaysIn(int64_t y, int64_t m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1..12, because it indexes days; ParseDate checks the month before calling.
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return days[m - 1];
}

bool AllDigits(std::string_view s) {
  // The nine-digit limit keeps atoi and atoll of a part within int range.
  return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> Split(const std::string& s, char sep) {
  // Always gives at least one part, and adjacent separators give empty parts: "1//2" gives "1",
  // "", "2".
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep) out.emplace_back();
    else out.back().push_back(c);
  }
  return out;
}

// Matches only the first three letters, so "March" and "marzipan" both give 3; 0 means no month.
int Month(const std::string& s) {
  static const char* names[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  std::string l;
  for (char c : s) l.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (l.size() < 3) return 0;
  for (int i = 0; i < 12; ++i) {
    if (l.compare(0, 3, names[i]) == 0) return i + 1;
  }
  return 0;
}

// Removes decorations in a fixed order: parentheses, trailing %, sign, $, then a sign after the $.
// Both "-$5" and "$-5" read as -5, and "(1,234%)" gives -12.34.
std::optional<double> ParseNumber(std::string s) {
  bool negative = false;
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    negative = true;
    s = s.substr(1, s.size() - 2);
  }
  bool percent = false;
  if (!s.empty() && s.back() == '%') {
    percent = true;
    s.pop_back();
  }
  std::string sign;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    sign = s.substr(0, 1);
    s = s.substr(1);
  }
  if (!s.empty() && s[0] == '$') s = s.substr(1);
  if (sign.empty() && !s.empty() && (s[0] == '+' || s[0] == '-')) {
    sign = s.substr(0, 1);
    s = s.substr(1);
  }
  // Thousands separators: groups of three digits before the decimal point.
  const size_t point = s.find_first_of(".eE");
  // The integer part ends at the first point or exponent; a comma after it stays in rest, and the
  // digit scan below rejects it.
  std::string intPart = s.substr(0, point), rest = point == std::string::npos ? "" : s.substr(point);
  if (intPart.find(',') != std::string::npos) {
    const auto groups = Split(intPart, ',');
    // The first group must have one to three digits and each later group exactly three, so
    // "12,345" passes while "1,23" and ",123" fail.
    if (groups[0].empty() || groups[0].size() > 3) return std::nullopt;
    for (size_t i = 1; i < groups.size(); ++i) {
      if (groups[i].size() != 3) return std::nullopt;
    }
    intPart.erase(std::remove(intPart.begin(), intPart.end(), ','), intPart.end());
  }
  s = intPart + rest;
  // ".5" is allowed here; the scans below still require at least one digit before or after the
  // point.
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.')) return std::nullopt;
  size_t i = 0;
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
  }
  if (!digits) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t e = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == e) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  double v = std::strtod(s.c_str(), nullptr);
  // Rejects results beyond double range that strtod turns into infinity, such as "1e999".
  if (!std::isfinite(v)) return std::nullopt;
  if (sign == "-") v = -v;
  if (negative) {
    // A sign inside parentheses, as in "(-5)", makes the text not a number.
    if (!sign.empty()) return std::nullopt;
    v = -v;
  }
  if (percent) v /= 100;
  return v;
}

// Accepts h:mm or h:mm:ss with one- or two-digit parts. Minutes need exactly two digits, so "9:5"
// fails and "9:05" gives 32700/86400, about 0.3785 of a day.
std::optional<double> ParseTime(const std::string& s) {
  const auto parts = Split(s, ':');
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  for (const auto& p : parts) {
    if (!AllDigits(p) || p.size() > 2) return std::nullopt;
  }
  const int h = std::atoi(parts[0].c_str()), m = std::atoi(parts[1].c_str());
  const int sec = parts.size() == 3 ? std::atoi(parts[2].c_str()) : 0;
  if (h > 23 || m > 59 || sec > 59 || parts[1].size() != 2) return std::nullopt;
  return (h * 3600 + m * 60 + sec) / 86400.0;
}

std::optional<double> ParseDate(const std::string& s, int32_t year) {
  int64_t y = year, m = 0, d = 0;
  // Two-digit years pivot at 30: "29" is 2029 and "30" is 1930. Longer years are taken as written.
  auto fullYear = [](const std::string& t) -> int64_t {
    const int64_t v = std::atoll(t.c_str());
    if (t.size() <= 2) return v < 30 ? 2000 + v : 1900 + v;
    return v;
  };
  if (s.find('/') != std::string::npos) {
    const auto p = Split(s, '/');
    if (p.size() < 2 || p.size() > 3) return std::nullopt;
    for (const auto& x : p) {
      if (!AllDigits(x)) return std::nullopt;
    }
    // A four-digit first part followed by two more reads as y/m/d; any other slash form is m/d
    // with an optional year.
    if (p[0].size() == 4 && p.size() == 3) {
      y = std::atoll(p[0].c_str());
      m = std::atoll(p[1].c_str());
      d = std::atoll(p[2].c_str());
    } else {
      m = std::atoll(p[0].c_str());
      d = std::atoll(p[1].c_str());
      if (p.size() == 3) y = fullYear(p[2]);
    }
  } else if (s.find('-') != std::string::npos) {
    const auto p = Split(s, '-');
    if (p.size() == 3 && AllDigits(p[0]) && p[0].size() == 4 && AllDigits(p[1]) && AllDigits(p[2])) {
      y = std::atoll(p[0].c_str());
      m = std::atoll(p[1].c_str());
      d = std::atoll(p[2].c_str());
    } else if ((p.size() == 2 || p.size() == 3) && AllDigits(p[0]) && Month(p[1]) && p[1].size() <= 9) {
      d = std::atoll(p[0].c_str());
      m = Month(p[1]);
      if (p.size() == 3) {
        if (!AllDigits(p[2])) return std::nullopt;
        y = fullYear(p[2]);
      }
    } else {
      return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  // Validates only after parsing, so "2/30" and "13/1" are rejected and years before 1900 fail.
  // Short-circuiting means DaysIn only runs once m is within 1..12.
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, m)) return std::nullopt;
  return static_cast<double>(Serial(y, m, d));
}

}  // namespace

int32_t CurrentYear() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  // Uses UTC, so around New Year the result can differ from the local year.
  gmtime_r(&t, &tm);
  return tm.tm_year + 1900;
}

// No zero padding: 36526 gives "1/1/2000".
std::u16string DateText(int64_t serial) {
  int64_t y, m, d;
  FromSerial(serial, y, m, d);
  return FromUtf8(std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y));
}

Value CoerceText(const std::u16string& text, int32_t year, bool* isDate, bool* isTime) {
  // Both flags may be null. They are reset first so every result that is not a date or time
  // reports false.
  if (isDate) *isDate = false;
  if (isTime) *isTime = false;
  Value v;
  if (text.empty()) return v;
  // The apostrophe is tested before trimming, so it must be the very first character, and the rest
  // is kept untrimmed.
  if (text[0] == u'\'') {
    v.type = CellType::Text;
    v.text = text.substr(1);
    return v;
  }
  const std::u16string up = Upper(TrimSpaces(text));
  if (up == u"TRUE" || up == u"FALSE") {
    v.type = CellType::Boolean;
    v.number = up == u"TRUE" ? 1 : 0;
    return v;
  }
  for (const char16_t* e : {u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!", u"#NAME?", u"#NUM!", u"#N/A"}) {
    if (up == e) {
      v.type = CellType::Error;
      // Stores the canonical uppercase literal, so typed "#n/a" is kept as "#N/A".
      v.text = e;
      return v;
    }
  }
  std::string ascii;
  for (char16_t c : TrimSpaces(text)) {
    // Any non-ASCII character empties ascii, so that text skips number, date and time parsing and
    // stays text.
    if (c >= 0x80) {
      ascii.clear();
      break;
    }
    ascii.push_back(static_cast<char>(c));
  }
  if (!ascii.empty()) {
    // Numbers are tried first, so "2024" is a number rather than a date, while "1/2" fails here
    // and becomes the date January 2.
    if (auto n = ParseNumber(ascii)) {
      v.type = CellType::Number;
      v.number = *n;
      return v;
    }
    if (auto d = ParseDate(ascii, year)) {
      v.type = CellType::Number;
      v.number = *d;
      if (isDate) *isDate = true;
      return v;
    }
    // Times set both flags; "12:30" reaches this point because it has neither "/" nor "-" for
    // ParseDate.
    if (auto t = ParseTime(ascii)) {
      v.type = CellType::Number;
      v.number = *t;
      if (isDate) *isDate = true;
      if (isTime) *isTime = true;
      return v;
    }
  }
  // Text that nothing matched keeps the original, untrimmed input.
  v.type = CellType::Text;
  v.text = text;
  return v;
}

}  // namespace zk::office
