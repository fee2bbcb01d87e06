/*
 * Runs the Excel host. Its workbooks are kept in the order they were opened or added, and the last
 * one is the active workbook. Opening or adding a workbook points the selection at A1 of that
 * workbook's active sheet. Asking for the active workbook or the selection when there is none
 * throws error 91.
 */
#include "office/excel.h"

#include "office/errors.h"

namespace zk::office {

namespace {

std::vector<std::u16string> ExcelBarNames() {
  return {u"Worksheet Menu Bar", u"Standard", u"Formatting", u"Data", u"Tools", u"Edit", u"Cell"};
}

}  // namespace

ExcelApplication::ExcelApplication(platform::Forms& forms) : Host(u"Microsoft Excel", ExcelBarNames(), forms) {}
ExcelApplication::~ExcelApplication() = default;

Workbook& ExcelApplication::Open(const std::filesystem::path& file) {
  books_.push_back(Workbook::Open(file));
  // Workbooks are held through unique_ptr, so a reference returned here stays valid when later
  // additions grow books_.
  books_.back()->app_ = this;
  selection_ = ExcelRange(&books_.back()->ActiveSheet(), 1, 1, 1, 1);
  return *books_.back();
}

Workbook& ExcelApplication::Add() {
  books_.push_back(std::make_unique<Workbook>());
  books_.back()->app_ = this;
  selection_ = ExcelRange(&books_.back()->ActiveSheet(), 1, 1, 1, 1);
  return *books_.back();
}

Workbook& ExcelApplication::ActiveWorkbook() {
  if (books_.empty()) ThrowExcelError(91, "No workbook is open.");
  return *books_.back();
}

ExcelRange ExcelApplication::Selection() {
  if (!selection_.Valid()) ThrowExcelError(91, "Nothing is selected.");
  return selection_;
}

}  // namespace zk::office
