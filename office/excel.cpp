#include "office/excel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>

#include "office/characters.h"
#include "office/xlsx.h"
#include "base/error.h"
#include "base/text.h"

namespace zk::office::excel {

namespace {

[[noreturn]] void Fail(int32_t number, const std::string& what) { throw ZkError(number, "Excel", what); }

std::vector<std::u16string> ExcelBarNames() {
  return {u"Worksheet Menu Bar", u"Standard", u"Formatting", u"Data", u"Tools", u"Edit", u"Cell"};
}

std::u16string Upper(std::u16string_view s) {
  std::u16string u(s);
  for (auto& c : u) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return u;
}

// Days from 1899-12-30 to the date (proleptic Gregorian).
int64_t Serial(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t days = era * 146097 + doe - 719468;  // since 1970-01-01
  return days + 25569;
}

void FromSerial(int64_t serial, int64_t& y, int64_t& m, int64_t& d) {
  int64_t z = serial - 25569 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

int DaysIn(int64_t y, int64_t m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return days[m - 1];
}

bool AllDigits(std::string_view s) {
  return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep) out.emplace_back();
    else out.back().push_back(c);
  }
  return out;
}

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
  std::string intPart = s.substr(0, point), rest = point == std::string::npos ? "" : s.substr(point);
  if (intPart.find(',') != std::string::npos) {
    const auto groups = Split(intPart, ',');
    if (groups[0].empty() || groups[0].size() > 3) return std::nullopt;
    for (size_t i = 1; i < groups.size(); ++i) {
      if (groups[i].size() != 3) return std::nullopt;
    }
    intPart.erase(std::remove(intPart.begin(), intPart.end(), ','), intPart.end());
  }
  s = intPart + rest;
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
  if (!std::isfinite(v)) return std::nullopt;
  if (sign == "-") v = -v;
  if (negative) {
    if (!sign.empty()) return std::nullopt;
    v = -v;
  }
  if (percent) v /= 100;
  return v;
}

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
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, m)) return std::nullopt;
  return static_cast<double>(Serial(y, m, d));
}

int32_t CurrentYear() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm.tm_year + 1900;
}

}  // namespace

std::u16string NumberText(double v) {
  char buf[40];
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return FromUtf8(buf);
}

int32_t ColumnNumber(std::u16string_view letters) {
  if (letters.empty() || letters.size() > 3) return 0;
  int32_t n = 0;
  for (char16_t c : letters) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (c < u'A' || c > u'Z') return 0;
    n = n * 26 + (c - u'A' + 1);
  }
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

Value CoerceText(const std::u16string& text, int32_t year, bool* isDate, bool* isTime) {
  if (isDate) *isDate = false;
  if (isTime) *isTime = false;
  Value v;
  if (text.empty()) return v;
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
      v.text = e;
      return v;
    }
  }
  std::string ascii;
  for (char16_t c : TrimSpaces(text)) {
    if (c >= 0x80) {
      ascii.clear();
      break;
    }
    ascii.push_back(static_cast<char>(c));
  }
  if (!ascii.empty()) {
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
    if (auto t = ParseTime(ascii)) {
      v.type = CellType::Number;
      v.number = *t;
      if (isDate) *isDate = true;
      if (isTime) *isTime = true;
      return v;
    }
  }
  v.type = CellType::Text;
  v.text = text;
  return v;
}

int CompareForSort(const Value& a, const Value& b) {
  auto rank = [](const Value& v) {
    switch (v.type) {
      case CellType::Number: return 0;
      case CellType::Text: return 1;
      case CellType::Boolean: return 2;
      case CellType::Error: return 3;
      case CellType::Empty: return 4;
    }
    return 4;
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (a.type) {
    case CellType::Number:
    case CellType::Boolean:
      return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    case CellType::Text: {
      const size_t n = std::min(a.text.size(), b.text.size());
      for (size_t i = 0; i < n; ++i) {
        const char16_t x = FoldCase(a.text[i]), y = FoldCase(b.text[i]);
        if (x != y) return x < y ? -1 : 1;
      }
      return a.text.size() < b.text.size() ? -1 : (a.text.size() > b.text.size() ? 1 : 0);
    }
    default:
      return 0;
  }
}

// ---- Range ----------------------------------------------------------------------------

Range::Range(Worksheet* sheet, int32_t row1, int32_t col1, int32_t row2, int32_t col2)
    : sheet_(sheet),
      r1_(std::min(row1, row2)),
      c1_(std::min(col1, col2)),
      r2_(std::max(row1, row2)),
      c2_(std::max(col1, col2)) {
  if (r1_ < 1 || c1_ < 1 || r2_ > kMaxRows || c2_ > kMaxColumns) Fail(kErrBadArgument, "The range is outside the sheet.");
}

Worksheet& Range::Sheet() const {
  if (!sheet_) Fail(91, "Object variable not set.");
  return *sheet_;
}

std::u16string Range::Address() const {
  auto cell = [](int32_t r, int32_t c) { return u"$" + ColumnLetters(c) + u"$" + FromUtf8(std::to_string(r)); };
  if (r1_ == 1 && r2_ == kMaxRows) return u"$" + ColumnLetters(c1_) + u":$" + ColumnLetters(c2_);
  if (r1_ == r2_ && c1_ == c2_) return cell(r1_, c1_);
  return cell(r1_, c1_) + u":" + cell(r2_, c2_);
}

Range Range::EntireColumn() const { return Range(&Sheet(), 1, c1_, kMaxRows, c2_); }

std::vector<Range> Range::Columns() const {
  std::vector<Range> out;
  for (int32_t c = c1_; c <= c2_; ++c) out.emplace_back(&Sheet(), r1_, c, r2_, c);
  return out;
}

std::vector<Range> Range::Cells() const {
  std::vector<Range> out;
  const int64_t count = static_cast<int64_t>(RowsCount()) * ColumnsCount();
  if (count > 20'000'000) Fail(kErrBadArgument, "Too many cells.");
  out.reserve(static_cast<size_t>(count));
  for (int32_t r = r1_; r <= r2_; ++r) {
    for (int32_t c = c1_; c <= c2_; ++c) out.emplace_back(&Sheet(), r, c, r, c);
  }
  return out;
}

Range Range::CellAt(int32_t row, int32_t column) const {
  return Range(&Sheet(), r1_ + row - 1, c1_ + column - 1, r1_ + row - 1, c1_ + column - 1);
}

Value Range::Value() const {
  const Cell* c = Sheet().Get(r1_, c1_);
  return c ? c->value : excel::Value{};
}

void Range::Value(const std::u16string& text) {
  if (static_cast<int64_t>(RowsCount()) * ColumnsCount() > 1'000'000) Fail(kErrBadArgument, "Too many cells.");
  for (int32_t r = r1_; r <= r2_; ++r) {
    for (int32_t c = c1_; c <= c2_; ++c) Sheet().SetText(r, c, text);
  }
}

void Range::Value(const excel::Value& v) {
  if (static_cast<int64_t>(RowsCount()) * ColumnsCount() > 1'000'000) Fail(kErrBadArgument, "Too many cells.");
  for (int32_t r = r1_; r <= r2_; ++r) {
    for (int32_t c = c1_; c <= c2_; ++c) Sheet().Set(r, c, v);
  }
}

std::u16string Range::ValueText() const {
  const Cell* c = Sheet().Get(r1_, c1_);
  if (!c) return u"";
  const excel::Value& v = c->value;
  switch (v.type) {
    case CellType::Empty: return u"";
    case CellType::Text: return v.text;
    case CellType::Boolean: return v.number != 0 ? u"True" : u"False";
    case CellType::Error: Fail(kErrTypeMismatch, "Type mismatch");
    case CellType::Number:
      if (Sheet().IsDate(*c) && v.number >= 1 && v.number < 2958466 && v.number == std::floor(v.number)) {
        int64_t y, m, d;
        FromSerial(static_cast<int64_t>(v.number), y, m, d);
        return FromUtf8(std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y));
      }
      return NumberText(v.number);
  }
  return u"";
}

bool Range::HasFormula() const {
  const Cell* c = Sheet().Get(r1_, c1_);
  return c && (!c->formula.empty() || c->sharedFormula);
}

std::u16string Range::Formula() const {
  const Cell* c = Sheet().Get(r1_, c1_);
  if (!c || (c->formula.empty() && !c->sharedFormula)) {
    if (c && c->value.type == CellType::Error) return c->value.text;
    return ValueText();
  }
  if (c->sharedFormula) Fail(kErrBadArgument, "The formula is shared with other cells.");
  return u"=" + c->formula;
}

void Range::Formula(const std::u16string& formula) {
  if (formula.size() < 2 || formula[0] != u'=') {
    Value(formula);
    return;
  }
  if (static_cast<int64_t>(RowsCount()) * ColumnsCount() > 1'000'000) Fail(kErrBadArgument, "Too many cells.");
  for (int32_t r = r1_; r <= r2_; ++r) {
    for (int32_t c = c1_; c <= c2_; ++c) {
      Cell& cell = Sheet().At(r, c);
      cell.formula = formula.substr(1);
      cell.sharedFormula = false;
      cell.dirty = true;
    }
  }
  Sheet().dirty_ = true;
}

std::u16string Range::FontName() const {
  const Cell* c = Sheet().Get(r1_, c1_);
  return Sheet().Book().FontName(c ? c->style : 0);
}

double Range::ColumnWidth() const { return Sheet().ColumnWidth(c1_); }

void Range::ColumnWidth(double width) {
  if (!(width >= 0 && width <= 255)) Fail(kErrBadArgument, "Unable to set the ColumnWidth property.");
  for (int32_t c = c1_; c <= c2_; ++c) Sheet().ColumnWidth(c, width);
}

void Range::Select() {
  if (Application* app = Sheet().Book().App()) app->Select(*this);
}

void Range::Sort(const Range& key1, int32_t order1, int32_t header, int32_t orientation) {
  Worksheet& s = Sheet();
  if (orientation != xlTopToBottom) Fail(kErrBadArgument, "Only rows can be sorted.");
  if (order1 != xlAscending && order1 != xlDescending) Fail(kErrBadArgument, "Bad sort order.");
  const int32_t key = key1.Column();
  if (key < c1_ || key > c2_) Fail(kErrBadArgument, "The sort reference is not valid.");
  int32_t first = r1_, last = r2_;
  // Rows past the last stored cell hold nothing: a whole-column range sorts the used rows.
  int32_t lastUsed = 0;
  for (const auto& [pos, cell] : s.cells_) {
    if (pos.second >= c1_ && pos.second <= c2_) lastUsed = std::max(lastUsed, pos.first);
  }
  last = std::min(last, lastUsed);
  if (header == xlYes) ++first;
  if (last - first < 1) return;
  for (const auto& [pos, cell] : s.cells_) {
    if (pos.first >= first && pos.first <= last && pos.second >= c1_ && pos.second <= c2_ && cell.sharedFormula) {
      Fail(kErrBadArgument, "A shared formula cannot be sorted.");
    }
  }
  const size_t n = static_cast<size_t>(last - first + 1);
  std::vector<excel::Value> keys(n);
  for (size_t i = 0; i < n; ++i) {
    if (const Cell* c = s.Get(first + static_cast<int32_t>(i), key)) keys[i] = c->value;
  }
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  const bool desc = order1 == xlDescending;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const bool ea = keys[a].type == CellType::Empty, eb = keys[b].type == CellType::Empty;
    if (ea || eb) return !ea && eb;
    const int c = CompareForSort(keys[a], keys[b]);
    return desc ? c > 0 : c < 0;
  });
  // Take the rows' cells out, then put them back in the new order.
  using Node = std::map<std::pair<int32_t, int32_t>, Cell>::node_type;
  std::vector<std::vector<Node>> rows(n);
  for (auto it = s.cells_.lower_bound({first, 0}); it != s.cells_.end() && it->first.first <= last;) {
    auto next = std::next(it);
    if (it->first.second >= c1_ && it->first.second <= c2_) rows[static_cast<size_t>(it->first.first - first)].push_back(s.cells_.extract(it));
    it = next;
  }
  for (size_t i = 0; i < n; ++i) {
    const int32_t row = first + static_cast<int32_t>(i);
    for (Node& node : rows[order[i]]) {
      if (order[i] != i) node.mapped().dirty = true;
      node.key().first = row;
      s.cells_.insert(std::move(node));
    }
  }
  s.dirty_ = true;
}

// ---- Worksheet ------------------------------------------------------------------------

const Cell* Worksheet::Get(int32_t row, int32_t col) const {
  auto it = cells_.find({row, col});
  return it == cells_.end() ? nullptr : &it->second;
}

Cell& Worksheet::At(int32_t row, int32_t col) {
  if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns) Fail(kErrBadArgument, "The cell is outside the sheet.");
  return cells_[{row, col}];
}

void Worksheet::Set(int32_t row, int32_t col, const Value& v) {
  Cell& c = At(row, col);
  c.value = v;
  c.formula.clear();
  c.sharedFormula = false;
  c.dirty = true;
  dirty_ = true;
}

void Worksheet::SetText(int32_t row, int32_t col, const std::u16string& text) {
  Cell& c = At(row, col);
  if (book_.IsTextFormat(c.style)) {
    Value v;
    if (!text.empty()) {
      v.type = CellType::Text;
      v.text = text;
    }
    Set(row, col, v);
    return;
  }
  if (!text.empty() && text[0] == u'=' && text.size() > 1) {
    Set(row, col, Value{});
    Cell& f = At(row, col);
    f.formula = text.substr(1);
    return;
  }
  bool isDate = false, isTime = false;
  const Value v = CoerceText(text, book_.defaultYear ? book_.defaultYear : CurrentYear(), &isDate, &isTime);
  const int32_t style = c.style;
  Set(row, col, v);
  if (isDate && !book_.IsDateFormat(style)) At(row, col).style = book_.WithNumberFormat(style, isTime ? 20 : 14);
}

Range Worksheet::ParseRange(std::u16string_view a1) {
  auto cell = [](std::u16string_view s, int32_t& r, int32_t& c) {
    size_t i = 0;
    if (i < s.size() && s[i] == u'$') ++i;
    const size_t ls = i;
    while (i < s.size() && ((s[i] >= u'A' && s[i] <= u'Z') || (s[i] >= u'a' && s[i] <= u'z'))) ++i;
    c = ColumnNumber(s.substr(ls, i - ls));
    if (i < s.size() && s[i] == u'$') ++i;
    if (i == s.size() || s.size() - i > 7) return false;
    r = 0;
    for (; i < s.size(); ++i) {
      if (s[i] < u'0' || s[i] > u'9') return false;
      r = r * 10 + (s[i] - u'0');
    }
    return c > 0 && r >= 1 && r <= kMaxRows;
  };
  const size_t colon = a1.find(u':');
  int32_t r1, c1, r2, c2;
  if (colon == std::u16string_view::npos) {
    if (!cell(a1, r1, c1)) Fail(kErrBadArgument, "Not a cell reference: " + ToUtf8(a1));
    return Range(this, r1, c1, r1, c1);
  }
  const auto a = a1.substr(0, colon), b = a1.substr(colon + 1);
  if (cell(a, r1, c1) && cell(b, r2, c2)) return Range(this, r1, c1, r2, c2);
  auto strip = [](std::u16string_view s) { return s.size() > 0 && s[0] == u'$' ? s.substr(1) : s; };
  c1 = ColumnNumber(strip(a));
  c2 = ColumnNumber(strip(b));
  if (c1 && c2) return Range(this, 1, c1, kMaxRows, c2);
  Fail(kErrBadArgument, "Not a range reference: " + ToUtf8(a1));
}

Range Worksheet::Columns(std::u16string_view letters) {
  const int32_t c = ColumnNumber(letters);
  if (!c) Fail(kErrBadArgument, "Not a column: " + ToUtf8(letters));
  return Columns(c);
}

Range Worksheet::UsedRange() {
  if (cells_.empty()) return Range(this, 1, 1, 1, 1);
  int32_t r1 = kMaxRows, c1 = kMaxColumns, r2 = 1, c2 = 1;
  for (const auto& [pos, cell] : cells_) {
    r1 = std::min(r1, pos.first);
    r2 = std::max(r2, pos.first);
    c1 = std::min(c1, pos.second);
    c2 = std::max(c2, pos.second);
  }
  return Range(this, r1, c1, r2, c2);
}

double Worksheet::ColumnWidth(int32_t col) const {
  auto it = widths_.find(col);
  return it == widths_.end() ? 8.43 : it->second;
}

void Worksheet::ColumnWidth(int32_t col, double width) { widths_[col] = width; }

bool Worksheet::IsDate(const Cell& c) const { return book_.IsDateFormat(c.style); }

// ---- Workbook -------------------------------------------------------------------------

Workbook::Workbook() {
  sheets_.push_back(std::make_unique<Worksheet>(*this, u"Sheet1"));
  xfs_.push_back({});
  fonts_.push_back(u"Calibri");
}

Workbook::~Workbook() = default;

std::unique_ptr<Workbook> Workbook::Open(const std::filesystem::path& file) {
  auto b = ReadXlsx(Package::FromFile(file), file);
  b->file_ = file;
  return b;
}

std::unique_ptr<Workbook> Workbook::FromBytes(std::string_view bytes, const std::filesystem::path& file) {
  auto b = ReadXlsx(Package::FromBytes(bytes, file), file);
  b->file_ = file;
  return b;
}

std::string Workbook::ToBytes() const { return WriteXlsx(*this); }

void Workbook::Save() {
  if (file_.empty()) Fail(kErrBadArgument, "The workbook has no file name.");
  SaveAs(file_);
}

void Workbook::SaveAs(const std::filesystem::path& file) {
  SaveFileBytes(file, ToBytes());
  file_ = file;
}

Worksheet& Workbook::Sheet(int32_t index) {
  if (index < 1 || index > Count()) Fail(9, "Subscript out of range");
  return *sheets_[static_cast<size_t>(index - 1)];
}

void Workbook::Activate(int32_t index) {
  Sheet(index);
  active_ = index;
}

namespace {
bool DateCode(const std::u16string& code) {
  bool quoted = false, bracket = false;
  for (char16_t c : code) {
    if (c == u'"') quoted = !quoted;
    else if (!quoted && c == u'[') bracket = true;
    else if (!quoted && c == u']') bracket = false;
    else if (!quoted && !bracket) {
      const char16_t l = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
      if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u's') return true;
    }
  }
  return false;
}
}  // namespace

bool Workbook::IsTextFormat(int32_t style) const {
  if (style < 0 || static_cast<size_t>(style) >= xfs_.size()) return false;
  const int32_t f = xfs_[static_cast<size_t>(style)].numFmt;
  if (f == 49) return true;
  auto it = numFmtCodes_.find(f);
  return it != numFmtCodes_.end() && it->second == u"@";
}

bool Workbook::IsDateFormat(int32_t style) const {
  if (style < 0 || static_cast<size_t>(style) >= xfs_.size()) return false;
  const int32_t f = xfs_[static_cast<size_t>(style)].numFmt;
  if ((f >= 14 && f <= 22) || (f >= 45 && f <= 47)) return true;
  auto it = numFmtCodes_.find(f);
  return it != numFmtCodes_.end() && DateCode(it->second);
}

int32_t Workbook::WithNumberFormat(int32_t style, int32_t numFmtId) {
  if (style < 0 || static_cast<size_t>(style) >= xfs_.size()) style = 0;
  for (size_t i = 0; i < xfs_.size(); ++i) {
    if (xfs_[i].numFmt == numFmtId && xfs_[i].font == xfs_[static_cast<size_t>(style)].font) return static_cast<int32_t>(i);
  }
  Format f = xfs_[static_cast<size_t>(style)];
  f.numFmt = numFmtId;
  xfs_.push_back(f);
  addedXfs_.push_back({style, numFmtId});
  return static_cast<int32_t>(xfs_.size()) - 1;
}

std::u16string Workbook::FontName(int32_t style) const {
  if (style < 0 || static_cast<size_t>(style) >= xfs_.size()) style = 0;
  if (xfs_.empty()) return u"";
  const int32_t font = xfs_[static_cast<size_t>(style)].font;
  return font >= 0 && static_cast<size_t>(font) < fonts_.size() ? fonts_[static_cast<size_t>(font)] : u"";
}

// ---- Application ----------------------------------------------------------------------

Application::Application(platform::Forms& forms) : Host(u"Microsoft Excel", ExcelBarNames(), forms) {}
Application::~Application() = default;

Workbook& Application::Open(const std::filesystem::path& file) {
  books_.push_back(Workbook::Open(file));
  books_.back()->app_ = this;
  selection_ = Range(&books_.back()->ActiveSheet(), 1, 1, 1, 1);
  return *books_.back();
}

Workbook& Application::Add() {
  books_.push_back(std::make_unique<Workbook>());
  books_.back()->app_ = this;
  selection_ = Range(&books_.back()->ActiveSheet(), 1, 1, 1, 1);
  return *books_.back();
}

Workbook& Application::ActiveWorkbook() {
  if (books_.empty()) Fail(91, "No workbook is open.");
  return *books_.back();
}

Range Application::Selection() {
  if (!selection_.Valid()) Fail(91, "Nothing is selected.");
  return selection_;
}

}  // namespace zk::office::excel
