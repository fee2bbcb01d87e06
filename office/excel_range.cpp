/*
 * Maps Excel's Range onto a worksheet. The constructor orders the two corners and rejects any
 * corner that falls off the sheet. Reads (Value, ValueText, Formula, HasFormula, FontName) look
 * only at the top-left cell through First. Writes loop over every cell and hand each one to the
 * Worksheet's SetText, Set or SetFormula, and refuse ranges of more than a million cells before
 * any cell changes. Every access goes through Sheet(), so a default-constructed range fails with
 * error 91 on first use.
 */
#include "office/excel_range.h"

#include <cmath>

#include "base/text.h"
#include "office/errors.h"
#include "office/excel.h"
#include "office/excel_input.h"

namespace zk::office {

// Corners may come in any order: (5,3,2,1) gives rows 2..5 and columns 1..3.
ExcelRange::ExcelRange(Worksheet* sheet, int32_t row1, int32_t col1, int32_t row2, int32_t col2)
    : sheet_(sheet),
      r1_(std::min(row1, row2)),
      c1_(std::min(col1, col2)),
      r2_(std::max(row1, row2)),
      c2_(std::max(col1, col2)) {
  if (r1_ < 1 || c1_ < 1 || r2_ > kMaxRows || c2_ > kMaxColumns) ThrowExcelError(kExcelErrBadArgument, "The range is outside the sheet.");
}

Worksheet& ExcelRange::Sheet() const {
  if (!sheet_) ThrowExcelError(91, "Object variable not set.");
  return *sheet_;
}

std::u16string ExcelRange::Address() const {
  auto cell = [](int32_t r, int32_t c) {
    std::u16string a(1, u'$');
    a.append(ColumnLetters(c)).append(1, u'$').append(FromUtf8(std::to_string(r)));
    return a;
  };
  // Only a range that spans rows 1 through kMaxRows is written as whole columns; columns 2..4 of
  // such a range give "$B:$D".
  if (r1_ == 1 && r2_ == kMaxRows) {
    std::u16string a(1, u'$');
    return a.append(ColumnLetters(c1_)).append(u":$").append(ColumnLetters(c2_));
  }
  if (r1_ == r2_ && c1_ == c2_) return cell(r1_, c1_);
  return cell(r1_, c1_) + u":" + cell(r2_, c2_);
}

ExcelRange ExcelRange::EntireColumn() const { return ExcelRange(&Sheet(), 1, c1_, kMaxRows, c2_); }

std::vector<ExcelRange> ExcelRange::Columns() const {
  std::vector<ExcelRange> out;
  for (int32_t c = c1_; c <= c2_; ++c) out.emplace_back(&Sheet(), r1_, c, r2_, c);
  return out;
}

std::vector<ExcelRange> ExcelRange::Cells() const {
  std::vector<ExcelRange> out;
  // The product is taken in 64 bits because rows times columns of a large range can exceed int32.
  const int64_t count = static_cast<int64_t>(RowsCount()) * ColumnsCount();
  if (count > 20'000'000) ThrowExcelError(kExcelErrBadArgument, "Too many cells.");
  out.reserve(static_cast<size_t>(count));
  for (int32_t r = r1_; r <= r2_; ++r) {
    for (int32_t c = c1_; c <= c2_; ++c) out.emplace_back(&Sheet(), r, c, r, c);
  }
  return out;
}

// Offsets are not checked against the range, only against the sheet by the constructor: for a
// range at B2, CellAt(2,3) is D3.
ExcelRange ExcelRange::CellAt(int32_t row, int32_t column) const {
  return ExcelRange(&Sheet(), r1_ + row - 1, c1_ + column - 1, r1_ + row - 1, c1_ + column - 1);
}

std::optional<CellView> ExcelRange::First() const {
  const StoredCell* c = Sheet().Stored(r1_, c1_);
  if (!c) return std::nullopt;
  return Sheet().ViewOf(*c);
}

Value ExcelRange::Value() const {
  const auto c = First();
  return c ? office::Value{c->type, c->number, std::u16string(c->text)} : office::Value{};
}

// Each cell goes through SetText on its own, so the same text can become text in a cell with a
// text format and a number or date elsewhere.
void ExcelRange::Value(const std::u16string& text) {
  if (static_cast<int64_t>(RowsCount()) * ColumnsCount() > 1'000'000) ThrowExcelError(kExcelErrBadArgument, "Too many cells.");
  for (int32_t r = r1_; r <= r2_; ++r) {
    for (int32_t c = c1_; c <= c2_; ++c) Sheet().SetText(r, c, text);
  }
}

void ExcelRange::Value(const office::Value& v) {
  if (static_cast<int64_t>(RowsCount()) * ColumnsCount() > 1'000'000) ThrowExcelError(kExcelErrBadArgument, "Too many cells.");
  for (int32_t r = r1_; r <= r2_; ++r) {
    for (int32_t c = c1_; c <= c2_; ++c) Sheet().Set(r, c, v);
  }
}

std::u16string ExcelRange::ValueText() const {
  const auto c = First();
  if (!c) return u"";
  const CellView& v = *c;
  switch (v.type) {
    case CellType::Empty: return u"";
    case CellType::Text: return std::u16string(v.text);
    case CellType::Boolean: return v.number != 0 ? u"True" : u"False";
    // An error value cannot be read as text, so it throws a type mismatch rather than returning
    // the error's text.
    case CellType::Error: ThrowExcelError(kErrTypeMismatch, "Type mismatch");
    case CellType::Number:
      // Only a whole serial in [1, 2958466) under a date format prints as a date: 45000 does,
      // 45000.5 goes to NumberText.
      if (Sheet().Book().IsDateFormat(v.style) && v.number >= 1 && v.number < 2958466 && v.number == std::floor(v.number)) {
        return DateText(static_cast<int64_t>(v.number));
      }
      return NumberText(v.number);
  }
  return u"";
}

bool ExcelRange::HasFormula() const {
  const auto c = First();
  return c && c->HasFormula();
}

std::u16string ExcelRange::Formula() const {
  const auto c = First();
  if (!c || !c->HasFormula()) {
    // An error cell is answered with its own text here, since ValueText would throw for it.
    if (c && c->type == CellType::Error) return std::u16string(c->text);
    return ValueText();
  }
  return u"=" + Sheet().FormulaText(r1_, c1_);
}

CellContents ExcelRange::Contents() const { return Sheet().Contents(r1_, c1_); }

void ExcelRange::Contents(const CellContents& contents) { Sheet().Contents(r1_, c1_, contents); }

void ExcelRange::Formula(const std::u16string& formula) {
  // A lone "=" and any text not starting with "=" are written as a value, with coercion.
  if (formula.size() < 2 || formula[0] != u'=') {
    Value(formula);
    return;
  }
  if (static_cast<int64_t>(RowsCount()) * ColumnsCount() > 1'000'000) ThrowExcelError(kExcelErrBadArgument, "Too many cells.");
  // The sheet keeps formulas without their leading "=".
  const std::u16string f = formula.substr(1);
  for (int32_t r = r1_; r <= r2_; ++r) {
    for (int32_t c = c1_; c <= c2_; ++c) Sheet().SetFormula(r, c, f);
  }
}

std::u16string ExcelRange::FontName() const {
  const auto c = First();
  // A cell that is not stored reads the font of style 0.
  return Sheet().Book().FontName(c ? c->style : 0);
}

double ExcelRange::ColumnWidth() const { return Sheet().ColumnWidth(c1_); }

void ExcelRange::ColumnWidth(double width) {
  // The negated test also rejects NaN, which fails both comparisons.
  if (!(width >= 0 && width <= 255)) ThrowExcelError(kExcelErrBadArgument, "Unable to set the ColumnWidth property.");
  for (int32_t c = c1_; c <= c2_; ++c) Sheet().ColumnWidth(c, width);
}

void ExcelRange::Select() {
  // With no application attached, selecting does nothing.
  if (ExcelApplication* app = Sheet().Book().App()) app->Select(*this);
}

}  // namespace zk::office
