// .xlsx files: workbooks written by another tool open with their types, come back unchanged in
// everything the host does not edit, and what the host saves opens in that tool.
#include <gtest/gtest.h>

#include "office/excel.h"
#include "office/package.h"
#include "base/text.h"
#include "tests/office/python_tool.h"

namespace zk::office {
namespace {

using testing::ReadAll;
using testing::RunPython;
using testing::TempDir;

// Run by openpyxl to write the input: a Data sheet with a header and five rows mixing text,
// numbers, a boolean, dates and blanks, a font on A2, a formula in D2, text-formatted 007 in E1, a
// column width and a merged range, plus a second sheet, Other.
constexpr const char* kMakeXlsx = R"PY(
import sys, datetime
from openpyxl import Workbook
from openpyxl.styles import Font
wb = Workbook()
ws = wb.active
ws.title = 'Data'
ws.append(['Name', 'Count', 'When'])
rows = [('ሰላም', 3, datetime.datetime(2024, 2, 29)), ('beta', 1, datetime.datetime(2020, 1, 1)),
        ('Alpha', 2, datetime.datetime(2021, 5, 6)), (None, 5, None), ('alpha', True, None)]
for r in rows:
    ws.append(list(r))
ws['A2'].font = Font(name='Zanvik Unicode')
ws['D2'] = '=B2*2'
ws['E1'] = '007'
ws['E1'].number_format = '@'
ws.column_dimensions['A'].width = 30
ws.merge_cells('G1:H1')
ws['G1'] = 'merged'
other = wb.create_sheet('Other')
other['A1'] = 'untouched'
other['B2'] = 42
wb.save(sys.argv[1])
)PY";

// Prints an S| line per sheet with its title, merged ranges and column A width, then a line per
// cell that has a value or a non-Calibri font: coordinate, Python type, repr, number format and
// font. Tests look for substrings of these lines.
constexpr const char* kDumpXlsx = R"PY(
import sys
from openpyxl import load_workbook
wb = load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print('S|' + ws.title + '|' + ','.join(str(m) for m in ws.merged_cells.ranges) + '|A width %s' % ws.column_dimensions['A'].width)
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None or c.font.name not in (None, 'Calibri'):
                print('%s|%s|%r|%s|%s' % (c.coordinate, type(c.value).__name__, c.value, c.number_format, c.font.name))
)PY";

class XlsxFiles : public ::testing::Test {
 protected:
  // Skips when the Python lacks openpyxl; otherwise makes a directory named for the test and
  // writes in.xlsx there, so each test starts from its own copy.
  void SetUp() override {
    if (!testing::PythonHas("openpyxl")) GTEST_SKIP() << "/usr/bin/python3 lacks python3-openpyxl";
    dir_ = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    file_ = dir_ / "in.xlsx";
    RunPython(kMakeXlsx, file_.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_, file_;
};

TEST_F(XlsxFiles, OpensAnotherToolsWorkbookWithTypes) {
  auto b = Workbook::Open(file_);
  ASSERT_EQ(b->Count(), 2);
  Worksheet& ws = b->Sheet(1);
  EXPECT_EQ(ws.Name(), u"Data");
  // Row 1 is the header; row 2 is the first data row, written with the custom font.
  EXPECT_EQ(ws.Cells(2, 1).ValueText(), u"ሰላም");
  EXPECT_EQ(ws.Cells(2, 1).FontName(), u"Zanvik Unicode");
  EXPECT_EQ(ws.Cells(3, 1).FontName(), u"Calibri");
  EXPECT_EQ(ws.Cells(2, 2).Value().type, CellType::Number);
  EXPECT_TRUE(ws.IsDate(*ws.Get(2, 3)));
  // The datetime reads as a date and is shown month/day/year.
  EXPECT_EQ(ws.Cells(2, 3).ValueText(), u"2/29/2024");
  EXPECT_EQ(ws.Cells(6, 2).Value().type, CellType::Boolean);
  EXPECT_EQ(ws.Get(2, 4)->formula, u"B2*2");
  EXPECT_EQ(ws.Cells(1, 5).Value().type, CellType::Text);
  // Row 5's name was None, so A5 holds no cell and Get gives null.
  EXPECT_EQ(ws.Get(5, 1), nullptr);
  EXPECT_NEAR(ws.ColumnWidth(1), 30, 1);
  EXPECT_EQ(b->Sheet(2).Cells(2, 2).ValueText(), u"42");
}

TEST_F(XlsxFiles, SavedWithoutEditsLosesNothing) {
  const Package before = Package::FromFile(file_);
  Workbook::Open(file_)->SaveAs(dir_ / "out.xlsx");
  const Package after = Package::FromFile(dir_ / "out.xlsx");
  ASSERT_EQ(after.Names(), before.Names());
  // Every part must match byte for byte, not just by name.
  for (const auto& n : before.Names()) EXPECT_EQ(*after.Part(n), *before.Part(n)) << n;
}

TEST_F(XlsxFiles, SortAndTypedValuesAreReadByTheOtherTool) {
  auto b = Workbook::Open(file_);
  // defaultYear is the year given to a date typed without one, so 1/2 below becomes 2 January
  // 2026.
  b->defaultYear = 2026;
  Worksheet& ws = b->Sheet(1);
  // Sorts the rows under the header by column A, ascending; D2's formula lies outside the range
  // and stays where it was.
  ws.ParseRange(u"A1:C6").Sort(ws.Columns(1), xlAscending, xlYes);
  ws.SetText(1, 5, u"0042");   // text-formatted: stays text
  ws.SetText(8, 1, u"007");    // becomes the number 7
  ws.SetText(9, 1, u"1/2");    // becomes a date
  b->SaveAs(dir_ / "out.xlsx");
  const std::string dump = RunPython(kDumpXlsx, (dir_ / "out.xlsx").string());
  // Alpha, alpha (equal keys keep their order), beta, ሰላም, then the blank; fonts moved along.
  for (const char* line : {"A2|str|'Alpha'|General|Calibri", "B2|int|2|", "A3|str|'alpha'|", "B3|bool|True|",
                           "A4|str|'beta'|", "A5|str|'ሰላም'|General|Zanvik Unicode", "B5|int|3|", "C5|datetime|datetime.datetime(2024, 2, 29, 0, 0)|",
                           "B6|int|5|", "E1|str|'0042'|@|", "A8|int|7|", "A9|datetime|datetime.datetime(2026, 1, 2, 0, 0)|",
                           "D2|str|'=B2*2'|", "S|Data|G1:H1|A width 30", "S|Other||", "A1|str|'untouched'|", "B2|int|42|"}) {
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  }
  EXPECT_EQ(dump.find("A6|"), std::string::npos) << dump;  // the blank name sorted last
  // The other sheet's part is the bytes it was.
  const Package a = Package::FromFile(file_), c = Package::FromFile(dir_ / "out.xlsx");
  EXPECT_EQ(*a.Part("xl/worksheets/sheet2.xml"), *c.Part("xl/worksheets/sheet2.xml"));
  // The host reads its own file back the same.
  auto again = Workbook::Open(dir_ / "out.xlsx");
  // Every cell the host holds after the edits must read back with the same value and formula.
  for (const auto& [pos, cell] : ws.CellsMap()) {
    const Cell* back = again->Sheet(1).Get(pos.first, pos.second);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->value, cell.value) << pos.first << "," << pos.second;
    EXPECT_EQ(back->formula, cell.formula);
  }
}

// Empty bytes, plain text, the first half of a valid package, and a valid package with
// xl/workbook.xml removed: each must raise a FileFormatError naming the file and leave the file's
// bytes as they were.
TEST(XlsxRefused, DamagedAndOtherFilesAreRefusedAndLeftIntact) {
  const auto dir = TempDir("xlsx_refused");
  const std::string good = Workbook().ToBytes();
  std::string docx;
  {
    Package p = Package::FromBytes(good, "x");
    p.RemovePart("xl/workbook.xml");
    docx = p.ToBytes();
  }
  struct Bad {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty.xlsx", ""}, {"text.xlsx", "not a workbook"}, {"half.xlsx", good.substr(0, good.size() / 2)},
               {"noworkbook.xlsx", docx}};
  for (const auto& c : cases) {
    const auto f = dir / c.name;
    // Binary mode keeps the bytes exact for the comparison after the failed open.
    std::ofstream(f, std::ios::binary) << c.bytes;
    try {
      Workbook::Open(f);
      ADD_FAILURE() << c.name << " was opened";
    } catch (const FileFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadAll(f), c.bytes);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zk::office
