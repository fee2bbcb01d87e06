#include "office/excel_formula.h"

#include <array>

namespace zk::office {

namespace {

constexpr int64_t kRows = 1048576, kColumns = 16384;

bool Letter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool Digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A character of a name, a function, a number or a reference.
bool NameChar(char16_t c) {
  return Letter(c) || Digit(c) || c == u'_' || c == u'.' || c == u'$' || c == u'\\' || c == u'?' || c >= 0x80;
}

// One end of a reference: a column, a row or both, each relative or absolute.
struct Part {
  bool hasColumn = false, hasRow = false;
  bool columnAbsolute = false, rowAbsolute = false;
  int64_t column = 0, row = 0;
};

// Reads "$A$1", "A1", "$A", "7" ... as a whole token: a cell, a column or a row.
bool ParsePart(std::u16string_view s, Part& p) {
  size_t i = 0;
  p = Part{};
  if (i < s.size() && s[i] == u'$') p.columnAbsolute = true, ++i;
  const size_t letters = i;
  while (i < s.size() && Letter(s[i]) && i - letters < 4) {
    const char16_t c = s[i] >= u'a' ? static_cast<char16_t>(s[i] - 32) : s[i];
    p.column = p.column * 26 + (c - u'A' + 1);
    ++i;
  }
  p.hasColumn = i > letters;
  if (p.hasColumn && (i - letters > 3 || p.column > kColumns)) return false;
  if (!p.hasColumn) {
    // No letters: the $ read belongs to the row.
    p.rowAbsolute = p.columnAbsolute;
    p.columnAbsolute = false;
  } else if (i < s.size() && s[i] == u'$') {
    p.rowAbsolute = true, ++i;
  }
  const size_t digits = i;
  while (i < s.size() && Digit(s[i]) && i - digits < 8) p.row = p.row * 10 + (s[i] - u'0'), ++i;
  p.hasRow = i > digits;
  if (i != s.size()) return false;
  if (p.hasRow && (i - digits > 7 || p.row < 1 || p.row > kRows)) return false;
  if (!p.hasColumn && !p.hasRow) return false;
  // "$A$" or a lone "$": not a reference.
  if (!p.hasRow && p.rowAbsolute) return false;
  return true;
}

bool Move(Part& p, int64_t rows, int64_t columns) {
  if (p.hasColumn && !p.columnAbsolute) p.column += columns;
  if (p.hasRow && !p.rowAbsolute) p.row += rows;
  return (!p.hasColumn || (p.column >= 1 && p.column <= kColumns)) && (!p.hasRow || (p.row >= 1 && p.row <= kRows));
}

void Append(std::u16string& out, const Part& p) {
  if (p.hasColumn) {
    if (p.columnAbsolute) out += u'$';
    std::array<char16_t, 3> letters{};
    size_t n = 0;
    for (int64_t c = p.column; c > 0 && n < letters.size(); c = (c - 1) / 26) letters[n++] = static_cast<char16_t>(u'A' + (c - 1) % 26);
    while (n > 0) out += letters[--n];
  }
  if (p.hasRow) {
    if (p.rowAbsolute) out += u'$';
    for (char c : std::to_string(p.row)) out += static_cast<char16_t>(c);
  }
}

// The end of a quoted run starting at `i` (the quote), doubled quotes inside it kept.
size_t QuotedEnd(std::u16string_view f, size_t i) {
  const char16_t q = f[i];
  for (++i; i < f.size(); ++i) {
    if (f[i] != q) continue;
    if (i + 1 < f.size() && f[i + 1] == q) ++i;
    else return i + 1;
  }
  return f.size();
}

// The end of a bracketed run ([...] nested, {...} with its strings) starting at `i`.
size_t BracketEnd(std::u16string_view f, size_t i) {
  const char16_t open = f[i], close = open == u'[' ? u']' : u'}';
  size_t depth = 0;
  while (i < f.size()) {
    const char16_t c = f[i];
    if (open == u'{' && c == u'"') {
      i = QuotedEnd(f, i);
      continue;
    }
    if (open == u'[' && c == u'\'' && i + 1 < f.size()) {
      i += 2;  // a table's escape character
      continue;
    }
    ++i;
    if (c == open) ++depth;
    else if (c == close && --depth == 0) return i;
  }
  return f.size();
}

size_t ErrorEnd(std::u16string_view f, size_t i) {
  static constexpr std::u16string_view kErrors[] = {u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!", u"#NAME?", u"#NUM!",
                                                     u"#N/A", u"#GETTING_DATA", u"#SPILL!", u"#CALC!", u"#FIELD!",
                                                     u"#BLOCKED!", u"#UNKNOWN!", u"#CONNECT!", u"#BUSY!"};
  for (std::u16string_view e : kErrors) {
    if (f.size() - i < e.size()) continue;
    bool same = true;
    for (size_t k = 0; k < e.size() && same; ++k) {
      const char16_t c = f[i + k];
      same = (c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c) == e[k];
    }
    if (same) return i + e.size();
  }
  return i + 1;
}

size_t TokenEnd(std::u16string_view f, size_t i) {
  while (i < f.size() && NameChar(f[i])) ++i;
  return i;
}

}  // namespace

std::u16string MoveFormula(std::u16string_view f, int32_t rows, int32_t columns) {
  if (rows == 0 && columns == 0) return std::u16string(f);
  std::u16string out;
  out.reserve(f.size() + 8);
  size_t i = 0;
  while (i < f.size()) {
    const char16_t c = f[i];
    size_t end = i + 1;
    if (c == u'"' || c == u'\'') {
      end = QuotedEnd(f, i);
    } else if (c == u'[' || c == u'{') {
      end = BracketEnd(f, i);
    } else if (c == u'#') {
      end = ErrorEnd(f, i);
    } else if (NameChar(c)) {
      end = TokenEnd(f, i);
      const std::u16string_view token = f.substr(i, end - i);
      const char16_t next = end < f.size() ? f[end] : u'\0';
      Part a, b;
      if (next == u'(' || next == u'!' || next == u'[' || !ParsePart(token, a)) {
        out.append(token);
        i = end;
        continue;
      }
      // A range: two ends of the same kind joined by a colon.
      if (next == u':') {
        const size_t end2 = TokenEnd(f, end + 1);
        const char16_t after = end2 < f.size() ? f[end2] : u'\0';
        if (end2 > end + 1 && after != u'(' && after != u'!' && after != u'[' && ParsePart(f.substr(end + 1, end2 - end - 1), b) &&
            a.hasColumn == b.hasColumn && a.hasRow == b.hasRow) {
          if (Move(a, rows, columns) && Move(b, rows, columns)) {
            Append(out, a);
            out += u':';
            Append(out, b);
          } else {
            out += u"#REF!";
          }
          i = end2;
          continue;
        }
      }
      // Alone, only a cell is a reference ("A" and "7" are a name and a number).
      if (a.hasColumn && a.hasRow) {
        if (Move(a, rows, columns)) Append(out, a);
        else out += u"#REF!";
      } else {
        out.append(token);
      }
      i = end;
      continue;
    }
    out.append(f.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace zk::office
