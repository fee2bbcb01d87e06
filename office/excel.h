// The Excel stand-in: the application, its workbooks and its selection.  The object model is
// in the excel_* headers (workbook, sheet, range, cell, value, typed input); the .xlsx format
// in xlsx.h.
//
// How this host behaves where the add-in relies on it (tested in tests/office/excel_test.cpp):
//
// Cells are empty, numbers, text, booleans or errors; a date is a number whose cell has a date
// format; a formula keeps its text and the value last calculated (the host does not
// calculate).
// Writing text into a cell (Value) coerces it as Excel does with typed input (United States
// conventions): in a text-formatted cell ("@") it stays text; "" empties the cell; a leading
// apostrophe keeps the rest as text; "=..." becomes a formula (no value until calculated);
// TRUE and FALSE (any case) become booleans; the error literals (#N/A, #DIV/0! ...) errors;
// numbers with sign, thousands separators, decimals, exponent, a leading $, a trailing % or
// parentheses become numbers ("007" is 7); dates m/d, m/d/y, y-m-d, d-mmm and d-mmm-y and
// times h:mm[:ss] become date serials (days since 1899-12-30; without a year the current
// year) and the cell gets the date format m/d/yyyy (or h:mm for times) unless it has a date
// format; anything else is text.
// Range.Sort sorts the rows of the range by one column: numbers (and dates) before text before
// booleans before errors, each ascending or descending; text without regard to case
// (case-folded code units); blank cells last in both directions; equal keys keep their order;
// with Header 1 (xlYes) the first row stays.  Whole rows of the range move with everything they
// hold (values, formats, rich text, what the host does not model); a formula that moves is moved
// as Excel moves a copied formula (excel_formula.h), an array formula with its range; formulas
// outside the moved cells stay as they are, even where they point into the range.  A shared
// formula (how Excel stores a filled-down formula) that the sort touches is first written out
// as the formulas it stands for.  Only rows are sorted (Orientation 1).  As Excel, the sort
// refuses, changing nothing, a range with merged cells that are not all alike in every sorted
// row ("To do this, all the merged cells need to be the same size.") and a range that holds
// part of an array formula or data table ("You can't change part of an array.").
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "base/export.h"
#include "office/characters.h"
#include "office/errors.h"
#include "office/excel_cell.h"
#include "office/excel_input.h"
#include "office/excel_range.h"
#include "office/excel_sheet.h"
#include "office/excel_value.h"
#include "office/excel_workbook.h"
#include "office/files.h"
#include "office/host.h"

namespace zk::office {

class ZK_HOST_API ExcelApplication : public Host {
 public:
  explicit ExcelApplication(platform::Forms& forms);
  ~ExcelApplication() override;
  std::u16string RegistryName() const override { return u"Excel"; }
  ExcelApplication* Excel() override { return this; }

  Workbook& Open(const std::filesystem::path& file);
  Workbook& Add();
  Workbook& ActiveWorkbook();
  bool HasWorkbook() const { return !books_.empty(); }
  Worksheet& ActiveSheet() { return ActiveWorkbook().ActiveSheet(); }
  ExcelRange Selection();
  void Select(const ExcelRange& r) { selection_ = r; }
  ExcelRange Columns(int32_t col) { return ActiveSheet().Columns(col); }
  bool DisplayFormulaBar = true;

 private:
  std::vector<std::unique_ptr<Workbook>> books_;
  ExcelRange selection_;
};

}  // namespace zk::office
