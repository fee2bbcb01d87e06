// How a sheet keeps its cells: texts many cells share, texts written over many times, and the
// cells the sheet gives out, through edits, a sort and a save read by another tool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "office/excel.h"
#include "office/package.h"
#include "tests/office/python_tool.h"

namespace zk::office {
namespace {

using testing::RunPython;
using testing::TempDir;

constexpr int32_t kRows = 3000;

// Column A names one of a few shared strings (one of them a single letter, one named first far
// down the sheet), column B a text of its own, column C the row's number.
constexpr const char* kMakeShared = R"PY(
import sys, zipfile
from xml.sax.saxutils import escape
S = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
P = 'http://schemas.openxmlformats.org/package/2006'
T = 'application/vnd.openxmlformats-officedocument.spreadsheetml.'
shared = ['ሰላም ለዓለም, a text that many rows name', 'x', 'another text that a third of the rows name', 'named from row 2001 on']
rows = []
for r in range(1, int(sys.argv[2]) + 1):
    a = 3 if r > 2000 and r % 3 == 0 else r % 3
    own = escape('row %d with a text of its own ሀለሐመ' % r)
    rows.append('<row r="%d"><c r="A%d" t="s"><v>%d</v></c><c r="B%d" t="inlineStr"><is><t>%s</t></is></c>'
                '<c r="C%d"><v>%d</v></c></row>' % (r, r, a, r, own, r, r))
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('[Content_Types].xml', '<Types xmlns="%s/content-types"><Default Extension="rels" '
               'ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" '
               'ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="%ssheet.main+xml"/>'
               '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sworksheet+xml"/><Override '
               'PartName="/xl/sharedStrings.xml" ContentType="%ssharedStrings+xml"/></Types>' % (P, T, T, T))
    z.writestr('_rels/.rels', '<Relationships xmlns="%s/relationships"><Relationship Id="rId1" '
               'Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % (P, R))
    z.writestr('xl/workbook.xml', '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Sheet1" sheetId="1" '
               'r:id="rId1"/></sheets></workbook>' % (S, R))
    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="%s/relationships"><Relationship Id="rId1" '
               'Type="%s/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="%s/sharedStrings" '
               'Target="sharedStrings.xml"/></Relationships>' % (P, R, R))
    z.writestr('xl/sharedStrings.xml', '<sst xmlns="%s">%s</sst>' % (S, ''.join('<si><t>%s</t></si>' % escape(t) for t in shared)))
    z.writestr('xl/worksheets/sheet1.xml', '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (S, ''.join(rows)))
)PY";

constexpr const char* kDumpRows = R"PY(
import sys
from openpyxl import load_workbook
for row in load_workbook(sys.argv[1]).active.iter_rows(values_only=True):
    print('|'.join(str(v) for v in row))
)PY";

const std::u16string kShared[] = {u"ሰላም ለዓለም, a text that many rows name", u"x", u"another text that a third of the rows name",
                                  u"named from row 2001 on"};

std::u16string Written(int32_t round, int32_t row) {
  return u"round " + FromUtf8(std::to_string(round)) + u" wrote row " + FromUtf8(std::to_string(row)) + u" ሀለሐመሠረሰ, a text long enough to fill the sheet";
}

TEST(ExcelStore, SharedAndRewrittenTextsStayRightThroughEditsSortAndSave) {
  if (!testing::PythonHas("openpyxl")) GTEST_SKIP() << "/usr/bin/python3 lacks python3-openpyxl";
  const auto dir = TempDir("excel_store");
  RunPython(kMakeShared, (dir / "in.xlsx").string() + " " + std::to_string(kRows));
  auto book = Workbook::Open(dir / "in.xlsx");
  Worksheet& ws = book->Sheet(1);
  // Each round writes every text of column B again: the texts written before are held by no
  // cell, and the sheet packs its texts more than once.
  for (int32_t round = 1; round <= 4; ++round) {
    for (int32_t r = 1; r <= kRows; ++r) ws.Cells(r, 2).Value(Value{CellType::Text, 0, Written(round, r)});
  }
  // A cell whose shared text is written over leaves the other cells of that text alone.
  ws.SetText(3, 1, u"on its own");
  std::vector<std::string> want;
  for (int32_t r = 1; r <= kRows; ++r) {
    const std::u16string a = r == 3 ? u"on its own" : kShared[r > 2000 && r % 3 == 0 ? 3 : r % 3];
    ASSERT_EQ(ws.Cells(r, 1).ValueText(), a) << r;
    ASSERT_EQ(ws.Cells(r, 2).ValueText(), Written(4, r)) << r;
    want.push_back(ToUtf8(a) + "|" + ToUtf8(Written(4, r)) + "|" + std::to_string(r));
  }
  // The last row first: every row moves, its texts with it.
  ws.ParseRange(u"A1:C" + FromUtf8(std::to_string(kRows))).Sort(ws.Columns(3), xlDescending, xlNo);
  book->SaveAs(dir / "out.xlsx");
  const std::string dump = RunPython(kDumpRows, (dir / "out.xlsx").string());
  std::string expected;
  for (auto it = want.rbegin(); it != want.rend(); ++it) expected += *it + "\n";
  EXPECT_EQ(dump, expected);
  std::filesystem::remove_all(dir);
}

// Rows whose cells are elements of every size: a text of 45,000 letters in a run with its
// format (an element of about 135 KB), the rows in the reverse order of column B.
constexpr const char* kMakeLong = R"PY(
import sys, zipfile
S = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
P = 'http://schemas.openxmlformats.org/package/2006'
T = 'application/vnd.openxmlformats-officedocument.spreadsheetml.'
rows = []
for r in range(1, 5):
    text = 'ሀ' * (45000 if r == 2 else r)
    rows.append('<row r="%d"><c r="A%d" t="inlineStr"><is><r><rPr><b/></rPr><t>%s</t></r></is></c><c r="B%d"><v>%d</v></c>'
                '</row>' % (r, r, text, r, 5 - r))
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('[Content_Types].xml', '<Types xmlns="%s/content-types"><Default Extension="rels" '
               'ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" '
               'ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="%ssheet.main+xml"/>'
               '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sworksheet+xml"/></Types>' % (P, T, T))
    z.writestr('_rels/.rels', '<Relationships xmlns="%s/relationships"><Relationship Id="rId1" '
               'Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % (P, R))
    z.writestr('xl/workbook.xml', '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Sheet1" sheetId="1" '
               'r:id="rId1"/></sheets></workbook>' % (S, R))
    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="%s/relationships"><Relationship Id="rId1" '
               'Type="%s/worksheet" Target="worksheets/sheet1.xml"/></Relationships>' % (P, R))
    z.writestr('xl/worksheets/sheet1.xml', '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (S, ''.join(rows)))
)PY";

constexpr const char* kDumpLengths = R"PY(
import sys
from openpyxl import load_workbook
for row in load_workbook(sys.argv[1]).active.iter_rows(values_only=True):
    print('%d %d' % (len(row[0]), row[1]))
)PY";

TEST(ExcelStore, CellsOfEverySizeMoveWholeWithTheirRows) {
  if (!testing::PythonHas("openpyxl")) GTEST_SKIP() << "/usr/bin/python3 lacks python3-openpyxl";
  const auto dir = TempDir("excel_store_long");
  RunPython(kMakeLong, (dir / "in.xlsx").string());
  auto book = Workbook::Open(dir / "in.xlsx");
  Worksheet& ws = book->Sheet(1);
  ws.ParseRange(u"A1:B4").Sort(ws.Columns(2), xlAscending, xlNo);
  EXPECT_EQ(ws.Cells(3, 1).ValueText(), std::u16string(45000, u'ሀ'));
  book->SaveAs(dir / "out.xlsx");
  // Each cell as it was read, with its run's format, in its new row.
  const Package saved = Package::FromFile(dir / "out.xlsx");
  const std::string* xml = saved.Part("xl/worksheets/sheet1.xml");
  ASSERT_NE(xml, nullptr);
  std::string letters;
  for (int i = 0; i < 45000; ++i) letters += "ሀ";
  EXPECT_NE(xml->find("<c r=\"A3\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>" + letters + "</t></r></is></c><c r=\"B3\"><v>3</v></c></row>"),
            std::string::npos);
  EXPECT_EQ(RunPython(kDumpLengths, (dir / "out.xlsx").string()), "4 1\n3 2\n45000 3\n1 4\n");
  std::filesystem::remove_all(dir);
}

TEST(ExcelStore, ACellFromAtStaysThatCellWhileItsRowAndSheetChange) {
  Workbook book;
  Worksheet& ws = book.Sheet(1);
  Cell& kept = ws.At(2, 3);
  // Cells before and after it in its row, and in the rows around it.
  for (int32_t col = 1; col <= 12; ++col) {
    if (col != 3) ws.SetText(2, col, u"column " + FromUtf8(std::to_string(col)));
  }
  for (int32_t row = 1; row <= 50; ++row) {
    if (row != 2) ws.SetText(row, 3, u"row " + FromUtf8(std::to_string(row)));
  }
  kept.value = Value{CellType::Text, 0, u"ሰላም"};
  kept.style = book.WithNumberFormat(0, 49);
  // Cells given at once are each their own.
  const Cell* a = ws.Get(2, 3);
  const Cell* b = ws.Get(2, 1);
  const Cell* c = ws.Get(4, 3);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->value.text, u"ሰላም");
  EXPECT_EQ(b->value.text, u"column 1");
  EXPECT_EQ(c->value.text, u"row 4");
  ws.SetText(2, 3, u"0042");  // text-formatted: stays text
  EXPECT_EQ(kept.value.type, CellType::Text);
  EXPECT_EQ(kept.value.text, u"0042");
  const auto back = Workbook::FromBytes(book.ToBytes(), "back.xlsx");
  Worksheet& read = back->Sheet(1);
  EXPECT_EQ(read.Cells(2, 3).ValueText(), u"0042");
  EXPECT_TRUE(back->IsTextFormat(read.Get(2, 3)->style));
  EXPECT_EQ(read.Cells(2, 12).ValueText(), u"column 12");
  EXPECT_EQ(read.Cells(50, 3).ValueText(), u"row 50");
}

}  // namespace
}  // namespace zk::office
