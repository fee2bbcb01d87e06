// A sheet's cells as the workbook reads them from the part's text and writes them back: the
// forms XML allows (prefixes, comments, CDATA, references, either quote, line ends) read as
// their values; a moved cell comes back whole in its new place; a sheet that is not well
// formed is refused.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>

#include "base/text.h"
#include "office/excel.h"
#include "office/files.h"
#include "office/package.h"

namespace zk::office {
namespace {

// The SpreadsheetML main namespace, bound by Sheet either as the default or under a prefix, so
// both spellings must read alike.
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A workbook of one sheet whose part is `sheet`.
std::string WithSheet(const std::string& sheet) {
  // Starts from a new Workbook's bytes so every other part is the host's own; only the first
  // sheet's part is replaced.
  Package p = Package::FromBytes(Workbook().ToBytes(), "new.xlsx");
  p.SetPart("xl/worksheets/sheet1.xml", sheet);
  return p.ToBytes();
}

// Wraps `data` as sheetData's content in a whole sheet part. `prefix` ends in its colon, so "x:"
// gives x:worksheet and so on, and with substr dropping the colon, xmlns:x; an empty prefix binds
// the default namespace. The dimension and pageMargins elements are ones the move test looks for
// after a save.
std::string Sheet(const std::string& data, const std::string& prefix = "") {
  const std::string ns = prefix.empty() ? "xmlns" : "xmlns:" + prefix.substr(0, prefix.size() - 1);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<" + prefix + "worksheet " + ns + "=\"" + kMain + "\"><" + prefix +
         "dimension ref=\"A1\"/><" + prefix + "sheetData>" + data + "</" + prefix + "sheetData><" + prefix +
         "pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></" + prefix +
         "worksheet>";
}

// Each case writes A1 and B1 in one form XML allows. Rich runs join into bold with the phonetic X
// dropped; CR LF and a lone CR both read as LF; the unknown &bogus; stays as written; when B1 and
// row 1 recur, the later B1 gives 3.
TEST(XlsxSheetText, EveryFormOfTheCellsReadsAsItsValue) {
  struct Case {
    const char* what;
    std::string sheet;
    // Expected texts: a1 is A1's ValueText; b1 is B1's ValueText, or its Formula when B1 reads as
    // an error.
    const char16_t* a1;
    const char16_t* b1;
  } cases[] = {
      {"prefixed names", Sheet("<x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>ab</x:t></x:is></x:c><x:c r=\"B1\"><x:v>2</x:v></x:c></x:row>", "x:"),
       u"ab", u"2"},
      {"comments and instructions", Sheet("<row r=\"1\"><!-- <c r=\"A1\"> --><c r=\"A1\" t=\"inlineStr\"><?pi x?><is><t>a<!--x-->b</t></is></c>"
                                          "<c r=\"B1\"><v>3</v></c></row>"),
       u"ab", u"3"},
      {"CDATA and references", Sheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[a<b&]]>&#4608;&#x1208;&amp;&lt;&bogus;</t></is></c>"
                                     "<c r=\"B1\" t=\"str\"><f>A1</f><v>&quot;q&apos;</v></c></row>"),
       u"a<b&ሀለ&<&bogus;", u"\"q'"},
      {"either quote and spaces in tags", Sheet("<row r='1' ><c r = 'A1'\tt=\"inlineStr\" ><is ><t >x y</t ></is></c ><c r='B1' t='b'><v>1</v></c></row>"),
       u"x y", u"True"},
      {"line ends", Sheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>one\r\ntwo\rthree</t></is></c><c r=\"B1\" t=\"e\"><v>#N/A</v></c></row>"),
       u"one\ntwo\nthree", u"#N/A"},
      {"rich runs without the phonetic ones", Sheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>bo</t></r><r><t>ld</t></r>"
                                                    "<rPh sb=\"0\" eb=\"1\"><t>X</t></rPh></is></c><c r=\"B1\" s=\"0\"/></row>"),
       u"bold", u""},
      {"columns out of order, one twice, a row read twice", Sheet("<row r=\"1\"><c r=\"B1\"><v>2</v></c><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c>"
                                                                  "<c r=\"B1\"><v>3</v></c></row><row r=\"1\"><c r=\"C1\"><v>4</v></c></row>"),
       u"x", u"3"},
      {"cells and rows without references", Sheet("<row><c t=\"inlineStr\"><is><t>first</t></is></c><c><v>-1.5</v></c></row>"), u"first", u"-1.5"},
  };
  for (const Case& c : cases) {
    const auto book = Workbook::FromBytes(WithSheet(c.sheet), "forms.xlsx");
    Worksheet& ws = book->Sheet(1);
    EXPECT_EQ(ws.Cells(1, 1).ValueText(), c.a1) << c.what;
    // Only the line-ends case has an error cell, t="e"; for it the test expects Formula to give
    // #N/A.
    if (ws.Cells(1, 2).Value().type == CellType::Error) EXPECT_EQ(ws.Cells(1, 2).Formula(), c.b1) << c.what;
    else EXPECT_EQ(ws.Cells(1, 2).ValueText(), c.b1) << c.what;
    // Written back without an edit and read again, it is the same.
    ws.Cells(5, 5).Value(u"edit");
    // E5 was edited so the saved sheet differs from the one read; the reread must keep A1's value
    // and show E5.
    const auto again = Workbook::FromBytes(book->ToBytes(), "again.xlsx");
    EXPECT_EQ(again->Sheet(1).Cells(1, 1).ValueText(), c.a1) << c.what;
    EXPECT_EQ(again->Sheet(1).Cells(5, 5).ValueText(), u"edit") << c.what;
  }
}

// Sorting A1:B2 ascending on column A without a header swaps rows 1 and 2. The raw part must then
// show the cm, extLst and aca the host does not model moved with their cells, B's reference
// shifted from A1 to A2, and ht and hidden kept by their rows, with spans not written.
TEST(XlsxSheetText, MovedCellsComeBackWholeInTheirNewPlaces) {
  const std::string sheet = Sheet(
      "<row r=\"1\" ht=\"30\" customHeight=\"1\" spans=\"1:3\"><c r=\"A1\" t=\"inlineStr\" cm=\"1\"><is><t>b</t></is><extLst><ext uri=\"u\"/></extLst></c>"
      "<c r=\"B1\"><f aca=\"1\">A1&amp;\"x\"</f><v>7</v></c></row>"
      "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a</t></is></c><c r=\"B2\" s=\"0\"><f>A2</f><v>8</v></c></row>"
      "<row r=\"3\" hidden=\"1\"/>");
  const auto book = Workbook::FromBytes(WithSheet(sheet), "moves.xlsx");
  Worksheet& ws = book->Sheet(1);
  ws.ParseRange(u"A1:B2").Sort(ws.Columns(1), xlAscending, xlNo);
  const std::string bytes = book->ToBytes();
  const Package p = Package::FromBytes(bytes, "moved.xlsx");
  const std::string* xml = p.Part("xl/worksheets/sheet1.xml");
  ASSERT_NE(xml, nullptr);
  // What the host does not model moved with its cell; the rows kept what they had.
  for (const char* kept : {"<c r=\"A2\" t=\"inlineStr\" cm=\"1\"><is><t>b</t></is><extLst><ext uri=\"u\"/></extLst></c>",
                           "<c r=\"B2\"><f aca=\"1\">A2&amp;\"x\"</f><v>7</v></c>", "<row r=\"1\" ht=\"30\" customHeight=\"1\">",
                           "<row r=\"3\" hidden=\"1\"/>", "<dimension ref=\"A1:B2\"/>", "<pageMargins left=\"0.7\""}) {
    EXPECT_NE(xml->find(kept), std::string::npos) << kept << " in " << *xml;
  }
  const auto again = Workbook::FromBytes(bytes, "moved.xlsx");
  // Formula returns the leading = and decoded entities; B1 now holds old B2's formula rebased to
  // row 1, and B2 holds old B1's.
  EXPECT_EQ(again->Sheet(1).Cells(1, 1).ValueText(), u"a");
  EXPECT_EQ(again->Sheet(1).Cells(1, 2).Formula(), u"=A1");
  EXPECT_EQ(again->Sheet(1).Cells(2, 2).Formula(), u"=A2&\"x\"");
}

// Fifty rows of two cells count 150 cells and rows, so a ZK_MAX_CELLS of 150 opens and 149 is
// refused. The sheet's 304 elements still open under an element limit of 100, so its cells and
// rows are held only to the cell limit; a limit of 3 is refused.
TEST(XlsxSheetText, TheCellsAreHeldToTheLimitOfCellsTheRestToTheLimitOfElements) {
  std::string rows;
  for (int r = 1; r <= 50; ++r) {
    const std::string n = std::to_string(r);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>w" + n + "</t></is></c><c r=\"B" + n + "\"><v>" + n + "</v></c></row>";
  }
  const std::string bytes = WithSheet(Sheet(rows));  // 50 rows, 100 cells, 304 elements
  // Sets one variable for a single read and returns the refusal's text, or an empty string when
  // the workbook opened; unsetting it keeps it from the next call.
  auto open = [&](const char* variable, const char* value) {
    ::setenv(variable, value, 1);
    std::string refusal;
    try {
      Workbook::FromBytes(bytes, "limits.xlsx");
    } catch (const FileFormatError& e) {
      refusal = e.what();
    }
    ::unsetenv(variable);
    return refusal;
  };
  EXPECT_EQ(open("ZK_MAX_XML_ELEMENTS", "100"), "");
  EXPECT_EQ(open("ZK_MAX_CELLS", "150"), "");
  const std::string cells = open("ZK_MAX_CELLS", "149");
  EXPECT_NE(cells.find("xl/worksheets/sheet1.xml has more cells and rows than the limit of 149 (ZK_MAX_CELLS)"), std::string::npos) << cells;
  const std::string elements = open("ZK_MAX_XML_ELEMENTS", "3");
  EXPECT_NE(elements.find("ZK_MAX_XML_ELEMENTS"), std::string::npos) << elements;
}

TEST(XlsxSheetText, SheetsNotWellFormedAreRefused) {
  // Each string breaks the sheet once: an unclosed c, an attribute quote left open, an unclosed
  // row, sheetData closed early with an element after it, a start tag cut off by another, an
  // unterminated CDATA section, an unterminated comment.
  for (const std::string data : {"<row r=\"1\"><c r=\"A1\"><v>1</v></row>", "<row r=\"1\"><c r=\"A1><v>1</v></c></row>",
                                 "<row r=\"1\"><c r=\"A1\"><v>1</v></c>", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData><x>",
                                 "<row r=\"1\"><c r=\"A1\" <v>1</v></c></row>", "<row r=\"1\"><c r=\"A1\"><![CDATA[1</c></row>",
                                 "<row r=\"1\"><c r=\"A1\"><!-- 1</c></row>"}) {
    try {
      Workbook::FromBytes(WithSheet(Sheet(data)), "damaged.xlsx");
      ADD_FAILURE() << data << " was read";
    } catch (const FileFormatError& e) {
      // The refusal must name the file given to FromBytes.
      EXPECT_NE(std::string(e.what()).find("damaged.xlsx"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace zk::office
