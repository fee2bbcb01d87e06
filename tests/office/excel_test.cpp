// The Excel stand-in: what typed text becomes, and the order of its sort.
#include <gtest/gtest.h>

#include "office/excel.h"
#include "base/error.h"
#include "base/text.h"

namespace zk::office {
namespace {

// Each typed string goes into its own row of column A, counting from 1. The expected number is
// checked only for Number, within 1e-9, and the expected text only for Text and Error. For
// example, "(12)" reads as -12, "50%" as 0.5, "1,23" stays text, and "'007" keeps "007" as text
// without the apostrophe.
TEST(ExcelValues, TextIsCoercedAsExcelReadsTypedInput) {
  struct Case {
    const char16_t* typed;
    CellType type;
    double number;
    const char16_t* text;
    bool date;
  } cases[] = {
      {u"007", CellType::Number, 7, u"", false},
      {u"-1,234.5", CellType::Number, -1234.5, u"", false},
      {u"(12)", CellType::Number, -12, u"", false},
      {u"$3", CellType::Number, 3, u"", false},
      {u"50%", CellType::Number, 0.5, u"", false},
      {u"1e3", CellType::Number, 1000, u"", false},
      {u"1,23", CellType::Text, 0, u"1,23", false},
      {u"1/2", CellType::Number, 46024, u"", true},        // 2 January of the year set below
      {u"2/30", CellType::Text, 0, u"2/30", false},        // no such date
      {u"2024-02-29", CellType::Number, 45351, u"", true},
      {u"3-Mar-99", CellType::Number, 36222, u"", true},
      {u"12:30", CellType::Number, 0.5208333333333334, u"", true},
      {u"true", CellType::Boolean, 1, u"", false},
      {u"#N/A", CellType::Error, 0, u"#N/A", false},
      {u"'007", CellType::Text, 0, u"007", false},
      {u"ሰላም", CellType::Text, 0, u"ሰላም", false},
      {u"12abc", CellType::Text, 0, u"12abc", false},
      {u"", CellType::Empty, 0, u"", false},
  };
  Workbook book;
  // Dates typed without a year, such as "1/2", take this year, so the expected serial in that case
  // depends on it.
  book.defaultYear = 2026;
  Worksheet& ws = book.Sheet(1);
  int32_t row = 1;
  for (const auto& c : cases) {
    ws.SetText(row, 1, c.typed);
    const Cell* cell = ws.Get(row, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->value.type, c.type) << ToUtf8(c.typed);
    if (c.type == CellType::Number) {
      // The tolerance covers fractions such as "12:30", which is 12.5 hours / 24 = 0.5208333...
      EXPECT_NEAR(cell->value.number, c.number, 1e-9) << ToUtf8(c.typed);
    }
    if (c.type == CellType::Text || c.type == CellType::Error) {
      EXPECT_EQ(cell->value.text, c.text);
    }
    // A date is still stored as a Number. Whether it is a date is asked of the worksheet about the
    // cell, not read from the value's type.
    EXPECT_EQ(ws.IsDate(*cell), c.date) << ToUtf8(c.typed);
    ++row;
  }
}

TEST(ExcelValues, TextFormattedCellsKeepTheText) {
  Workbook book;
  Worksheet& ws = book.Sheet(1);
  // The style is set before the text so that SetText sees the number format when it reads the
  // input. "007", "1/2/2026" and "0.1" are then all kept exactly as typed.
  ws.At(1, 1).style = book.WithNumberFormat(0, 49);
  ws.SetText(1, 1, u"007");
  EXPECT_EQ(ws.Get(1, 1)->value.type, CellType::Text);
  EXPECT_EQ(ws.Cells(1, 1).ValueText(), u"007");
  ws.SetText(2, 1, u"1/2/2026");
  EXPECT_EQ(ws.Cells(2, 1).ValueText(), u"1/2/2026");
  ws.SetText(3, 1, u"0.1");
  EXPECT_EQ(ws.Cells(3, 1).ValueText(), u"0.1");
}

// The texts of column A after a sort of A1:B<n>.
std::vector<std::u16string> Sorted(const std::vector<std::u16string>& typed, int32_t order, int32_t header) {
  // Column B gets each row's 1-based index even where column A is left empty. After the sort, the
  // "@" part of every result tells which row it came from.
  Workbook book;
  Worksheet& ws = book.Sheet(1);
  for (size_t i = 0; i < typed.size(); ++i) {
    const int32_t r = static_cast<int32_t>(i) + 1;
    if (!typed[i].empty()) ws.SetText(r, 1, typed[i]);
    ws.SetText(r, 2, FromUtf8(std::to_string(r)));  // the row's original place
  }
  // The range spans columns A and B so that B moves with A. Only column 1 is the key.
  ExcelRange all(&ws, 1, 1, static_cast<int32_t>(typed.size()), 2);
  all.Sort(ws.Columns(1), order, header);
  std::vector<std::u16string> out;
  for (size_t i = 0; i < typed.size(); ++i) {
    const int32_t r = static_cast<int32_t>(i) + 1;
    // Error cells are read through their stored text, and all other cells through ValueText.
    std::u16string s = ws.Cells(r, 1).Value().type == CellType::Error ? ws.Cells(r, 1).Value().text : ws.Cells(r, 1).ValueText();
    s.push_back(u'@');
    s.append(ws.Cells(r, 2).ValueText());
    out.push_back(std::move(s));
  }
  return out;
}

// Ascending order puts numbers first, then text ignoring case, then booleans (shown as False and
// True), then errors. Descending reverses those groups, but blanks stay last in their old order
// (rows 2, then 10). A@6 stays before a@9 both ways.
TEST(ExcelSort, TypesInExcelsOrderWithBlanksLast) {
  const std::vector<std::u16string> typed = {u"b", u"", u"TRUE", u"10", u"#N/A", u"A", u"2", u"FALSE", u"a", u""};
  EXPECT_EQ(Sorted(typed, xlAscending, xlNo),
            (std::vector<std::u16string>{u"2@7", u"10@4", u"A@6", u"a@9", u"b@1", u"False@8", u"True@3", u"#N/A@5", u"@2",
                                         u"@10"}));
  EXPECT_EQ(Sorted(typed, xlDescending, xlNo),
            (std::vector<std::u16string>{u"#N/A@5", u"True@3", u"False@8", u"b@1", u"A@6", u"a@9", u"10@4", u"2@7", u"@2",
                                         u"@10"}));
}

// With xlYes, row 1 is held out of the sort. Keys equal except for case (b and B, a and A) keep
// their original order in both directions.
TEST(ExcelSort, HeaderRowStaysAndEqualKeysKeepTheirOrder) {
  const std::vector<std::u16string> typed = {u"Name", u"b", u"a", u"B", u"A"};
  EXPECT_EQ(Sorted(typed, xlAscending, xlYes),
            (std::vector<std::u16string>{u"Name@1", u"a@3", u"A@5", u"b@2", u"B@4"}));
  EXPECT_EQ(Sorted(typed, xlDescending, xlYes),
            (std::vector<std::u16string>{u"Name@1", u"b@2", u"B@4", u"a@3", u"A@5"}));
}

TEST(ExcelRanges, FormulasAreReadAndWrittenWithTheirLastValue) {
  Workbook book;
  Worksheet& ws = book.Sheet(1);
  ExcelRange a1 = ws.Cells(1, 1);
  ws.SetText(1, 1, u"'007");
  EXPECT_FALSE(a1.HasFormula());
  // For a cell without a formula, Formula() returns the content as typed, minus the leading
  // apostrophe.
  EXPECT_EQ(a1.Formula(), u"007");
  ws.SetText(2, 1, u"#N/A");
  EXPECT_EQ(ws.Cells(2, 1).Formula(), u"#N/A");
  // A cell's former value, then its former formula: the cell as it was (the host does not
  // calculate, so the value stays the formula's last calculated one).
  a1.Value(Value{CellType::Text, 0, u"ሰላም"});
  // Setting a formula after a value leaves that value in place, since nothing recalculates it.
  a1.Formula(u"=\"ሰላ\"&\"ም\"");
  EXPECT_TRUE(a1.HasFormula());
  EXPECT_EQ(a1.Formula(), u"=\"ሰላ\"&\"ም\"");
  EXPECT_EQ(a1.Value(), (Value{CellType::Text, 0, u"ሰላም"}));
  // Text that is no formula is typed input.
  a1.Formula(u"12");
  EXPECT_FALSE(a1.HasFormula());
  // Text passed to Formula() that is not a formula is read like SetText input, here the Number 12.
  EXPECT_EQ(a1.Value(), (Value{CellType::Number, 12, u""}));
}

TEST(ExcelRanges, AddressesColumnsAndCells) {
  Workbook book;
  Worksheet& ws = book.Sheet(1);
  ExcelRange r = ws.ParseRange(u"B2:D20");
  // Addresses come back in absolute form, with "$" before both column and row.
  EXPECT_EQ(r.Address(), u"$B$2:$D$20");
  auto cols = r.Columns();
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[1].EntireColumn().Address(), u"$C:$C");
  EXPECT_EQ(cols[2].Column(), 4);
  // B2:D20 is 3 columns × 19 rows = 57 cells. Cells() walks row by row, so index 1 is C2.
  EXPECT_EQ(r.Cells().size(), 57u);
  EXPECT_EQ(r.Cells()[1].Address(), u"$C$2");
  // AA = 26 + 1 = 27.
  EXPECT_EQ(ws.ParseRange(u"AA7").Column(), 27);
  // Row 0 and column XFE, one past XFD, lie outside the sheet, so parsing them throws ZkError.
  EXPECT_THROW(ws.ParseRange(u"A0"), ZkError);
  EXPECT_THROW(ws.ParseRange(u"XFE1"), ZkError);
  // A width set through a column range reads back through the worksheet by column number.
  ws.Columns(3).ColumnWidth(0);
  EXPECT_EQ(ws.ColumnWidth(3), 0);
}

}  // namespace
}  // namespace zk::office
