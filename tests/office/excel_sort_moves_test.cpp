// The Excel stand-in's sort moves cells as Excel moves them: formulas as if copied (shared ones
// written out first), array formulas whole with their range, rich text and everything else the
// file keeps with a cell; it refuses what Excel refuses and then changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "base/text.h"
#include "office/excel.h"
#include "office/package.h"

namespace zk::office {
namespace {

// A workbook whose first sheet's cells and merged areas are the given XML.
std::unique_ptr<Workbook> Book(const std::string& rows, const std::string& merges = "") {
  Package p = Package::FromBytes(Workbook().ToBytes(), "new.xlsx");
  p.SetPart("xl/worksheets/sheet1.xml",
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows + "</sheetData>" +
                (merges.empty() ? "" : "<mergeCells>" + merges + "</mergeCells>") + "</worksheet>");
  return Workbook::FromBytes(p.ToBytes(), "book.xlsx");
}

std::string SheetXml(const Workbook& b) {
  const Package p = Package::FromBytes(b.ToBytes(), "saved.xlsx");
  return *p.Part("xl/worksheets/sheet1.xml");
}

// Rows 2-5 sorted by A (4, 3, 2, 1 ascending: row 5 goes to 2, 4 to 3, 3 to 4, 2 to 5).
// B: one shared formula over B2:B6 (past the sorted rows); C: the row above (row 5: two rows
// above); D3: an array formula; E2: rich text; G1, outside: a formula pointing in.
constexpr const char* kRows =
    "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>key</t></is></c><c r=\"G1\"><f>A2</f><v>4</v></c></row>"
    "<row r=\"2\"><c r=\"A2\"><v>4</v></c><c r=\"B2\"><f t=\"shared\" ref=\"B2:B6\" si=\"0\">A2*10</f><v>40</v></c>"
    "<c r=\"C2\" t=\"str\"><f>A1</f><v>key</v></c>"
    "<c r=\"E2\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>ሰ</t></r><r><t>ላም</t></r></is></c></row>"
    "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>30</v></c><c r=\"C3\"><f>A2</f><v>4</v></c>"
    "<c r=\"D3\"><f t=\"array\" ref=\"D3\">SUM(A3:B3*2)</f><v>66</v></c></row>"
    "<row r=\"4\"><c r=\"A4\"><v>2</v></c><c r=\"B4\"><f t=\"shared\" si=\"0\"/><v>20</v></c><c r=\"C4\"><f>A3</f><v>3</v></c></row>"
    "<row r=\"5\"><c r=\"A5\"><v>1</v></c><c r=\"B5\"><f t=\"shared\" si=\"0\"/><v>10</v></c><c r=\"C5\"><f>A3</f><v>3</v></c></row>"
    "<row r=\"6\"><c r=\"B6\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row>";

TEST(ExcelSortMoves, FormulasMoveAsIfCopiedArraysWholeRichTextKept) {
  auto b = Book(kRows);
  Worksheet& ws = b->Sheet(1);
  // A shared formula's other cells read as the formulas they stand for.
  EXPECT_EQ(ws.Cells(4, 2).Formula(), u"=A4*10");
  EXPECT_TRUE(ws.Cells(6, 2).HasFormula());
  ws.ParseRange(u"A1:E5").Sort(ws.Columns(1), xlAscending, xlYes);
  const struct {
    const char16_t* cell;
    const char16_t* formula;
  } want[] = {
      {u"B2", u"=A2*10"}, {u"B3", u"=A3*10"}, {u"B4", u"=A4*10"}, {u"B5", u"=A5*10"}, {u"B6", u"=A6*10"},
      {u"C2", u"=#REF!"},  // from row 5: two rows above row 2 is off the sheet
      {u"C3", u"=A2"},     {u"C4", u"=A3"},   {u"C5", u"=A4"},
      {u"D4", u"=SUM(A4:B4*2)"},
      {u"G1", u"=A2"},  // outside the sort: as it was
  };
  for (const auto& w : want) EXPECT_EQ(ws.ParseRange(w.cell).Formula(), w.formula) << ToUtf8(w.cell);
  EXPECT_EQ(ws.Cells(2, 1).Value().number, 1);
  EXPECT_EQ(ws.Cells(2, 2).Value().number, 10);  // the value cached with the formula moved too
  const std::string xml = SheetXml(*b);
  for (const char* part : {"<c r=\"D4\"><f t=\"array\" ref=\"D4\">SUM(A4:B4*2)</f><v>66</v></c>",
                           "<c r=\"E5\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>ሰ</t></r><r><t>ላም</t></r></is></c>",
                           "<c r=\"B6\"><f>A6*10</f><v>0</v></c>", "<c r=\"C2\"><f>#REF!</f><v>3</v></c>",
                           "<c r=\"G1\"><f>A2</f><v>4</v></c>"}) {
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
  }
  EXPECT_EQ(xml.find("shared"), std::string::npos) << xml;
  // The values cached with the moved formulas may be other rows': the workbook is calculated
  // when it is opened.
  const std::string workbook = *Package::FromBytes(b->ToBytes(), "saved.xlsx").Part("xl/workbook.xml");
  EXPECT_NE(workbook.find("</sheets><calcPr fullCalcOnLoad=\"1\"/>"), std::string::npos) << workbook;
  // Read again, the same formulas.
  auto again = Workbook::FromBytes(b->ToBytes(), "again.xlsx");
  for (const auto& w : want) EXPECT_EQ(again->Sheet(1).ParseRange(w.cell).Formula(), w.formula) << ToUtf8(w.cell);
}

TEST(ExcelSortMoves, AWrittenCellOfASharedFormulaLeavesTheOthersTheirs) {
  auto b = Book(kRows);
  Worksheet& ws = b->Sheet(1);
  ws.Cells(2, 2).Value(Value{CellType::Number, 7, u""});  // the group's first cell
  ws.Cells(5, 2).Formula(u"=A5+1");
  EXPECT_EQ(ws.Cells(2, 2).Formula(), u"7");
  EXPECT_EQ(ws.Cells(3, 2).Formula(), u"=A3*10");
  EXPECT_EQ(ws.Cells(5, 2).Formula(), u"=A5+1");
  EXPECT_EQ(ws.Cells(6, 2).Formula(), u"=A6*10");
  EXPECT_NE(SheetXml(*b).find("<c r=\"B6\"><f>A6*10</f>"), std::string::npos);
}

TEST(ExcelSortMoves, ExcelsRefusalsChangeNothing) {
  const struct {
    const char* name;
    std::string rows, merges;
    const char* range;
    const char* why;
  } cases[] = {
      {"merged in one row only", kRows, "<mergeCell ref=\"C3:D3\"/>", "A1:E5", "To do this, all the merged cells need to be the same size."},
      {"merged down two rows", kRows, "<mergeCell ref=\"E3:E4\"/>", "A1:E5", "To do this, all the merged cells need to be the same size."},
      {"merged past the range", kRows, "<mergeCell ref=\"E2:F2\"/><mergeCell ref=\"E3:F3\"/><mergeCell ref=\"E4:F4\"/><mergeCell ref=\"E5:F5\"/>",
       "A1:E5", "To do this, all the merged cells need to be the same size."},
      {"an array over two rows",
       "<row r=\"1\"><c r=\"A1\"><v>2</v></c><c r=\"B1\"><f t=\"array\" ref=\"B1:B2\">A1:A2</f><v>2</v></c></row>"
       "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\"><v>1</v></c></row>",
       "", "A1:B2", "You can't change part of an array."},
      {"an array past the range",
       "<row r=\"1\"><c r=\"A1\"><v>2</v></c><c r=\"B1\"><f t=\"array\" ref=\"B1:C1\">A1*{1,2}</f><v>2</v></c><c r=\"C1\"><v>4</v></c></row>"
       "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row>",
       "", "A1:B2", "You can't change part of an array."},
  };
  for (const auto& c : cases) {
    auto b = Book(c.rows, c.merges);
    Worksheet& ws = b->Sheet(1);
    const std::string before = SheetXml(*b);
    try {
      ws.ParseRange(FromUtf8(c.range)).Sort(ws.Columns(1), xlAscending, xlNo);
      ADD_FAILURE() << c.name << ": sorted";
    } catch (const ZkError& e) {
      EXPECT_EQ(e.Number(), kExcelErrBadArgument) << c.name;
      EXPECT_EQ(e.Description(), c.why) << c.name;
    }
    EXPECT_EQ(SheetXml(*b), before) << c.name;
  }
}

TEST(ExcelSortMoves, TheSameMergedCellsInEverySortedRowSort) {
  std::string rows;
  for (int r = 1; r <= 3; ++r) {
    const std::string n = std::to_string(r);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + std::to_string(4 - r) + "</v></c><c r=\"B" + n + "\"><v>" + n + "</v></c></row>";
  }
  auto b = Book(rows, "<mergeCell ref=\"B1:C1\"/><mergeCell ref=\"B2:C2\"/><mergeCell ref=\"B3:C3\"/>");
  Worksheet& ws = b->Sheet(1);
  ws.ParseRange(u"A1:C3").Sort(ws.Columns(1), xlAscending, xlNo);
  EXPECT_EQ(ws.Cells(1, 2).Value().number, 3);
  EXPECT_EQ(ws.Cells(3, 2).Value().number, 1);
  EXPECT_EQ(ws.MergedAreas().size(), 3u);
}

TEST(ExcelSortMoves, ACellPutBackWholeIsTheCellThatWasRead) {
  auto b = Book(kRows);
  Worksheet& ws = b->Sheet(1);
  const std::string before = SheetXml(*b);
  // Taken, overwritten, put back: the sheet's part is the bytes it was.
  const CellContents e2 = ws.Cells(2, 5).Contents(), c4 = ws.Cells(4, 3).Contents(), f9 = ws.Cells(9, 6).Contents();
  ws.Cells(2, 5).Value(u"x");
  ws.Cells(4, 3).Value(u"y");
  ws.Cells(9, 6).Value(u"z");
  ws.Cells(2, 5).Contents(e2);
  ws.Cells(4, 3).Contents(c4);
  ws.Cells(9, 6).Contents(f9);
  EXPECT_EQ(SheetXml(*b), before);
  // Put elsewhere, its formula moves and its runs stay.
  ws.Cells(8, 3).Contents(c4);
  ws.Cells(8, 5).Contents(e2);
  EXPECT_EQ(ws.Cells(8, 3).Formula(), u"=A7");
  const std::string xml = SheetXml(*b);
  EXPECT_NE(xml.find("<c r=\"C8\"><f>A7</f><v>3</v></c>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<c r=\"E8\" t=\"inlineStr\"><is><r><rPr><b/></rPr>"), std::string::npos) << xml;
  // A shared formula's cell is taken as the formula it stands for.
  ws.Cells(9, 2).Contents(ws.Cells(4, 2).Contents());
  EXPECT_EQ(ws.Cells(9, 2).Formula(), u"=A9*10");
}

TEST(ExcelSortMoves, FormulaFormsThatCannotBeReadRefuseTheFile) {
  const char* sheets[] = {
      "<row r=\"2\"><c r=\"B2\"><f t=\"shared\" si=\"3\"/><v>1</v></c></row>",             // no first cell
      "<row r=\"2\"><c r=\"B2\"><f t=\"shared\" ref=\"B2:B3\">A2</f><v>1</v></c></row>",  // no group
      "<row r=\"2\"><c r=\"B2\"><f t=\"array\" ref=\"A1:B2\">A2</f><v>1</v></c></row>",   // not its range
  };
  for (const char* rows : sheets) EXPECT_THROW(Book(rows), FileFormatError) << rows;
}

}  // namespace
}  // namespace zk::office
