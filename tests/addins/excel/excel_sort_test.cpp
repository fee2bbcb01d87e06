// The Excel add-in's sort command on a sheet in memory: the order of mixed cells as Excel
// orders them, every cell back exactly, equal texts together in their order, the dialog's
// choices, Cancel, the status bar, whole columns, legacy-font text and sorts Excel refuses.
#include <gtest/gtest.h>

#include <map>

#include "addins/excel/excel_sort.h"
#include "addins/excel/frm_sort.h"
#include "convsort/convsort.h"
#include "excel_sort_fixture.h"
#include "office/package.h"
#include "tests/office/python_tool.h"

namespace zk::excel_addin::testing {
namespace {

using Places = std::vector<uint32_t>;

TEST(EthiopicPlaces, EthiopicTextsByKeyThenTheOthersAsExcelOrdersTexts) {
  const std::vector<std::u16string> texts = {u"ለማ", u"ሀብት", u"መስቀል", u"ሐሳብ", u"abc", u"ሀብት", u"ABD", u"123", u""};
  // Amharic: ሀ and ሐ share a key, so the next letter decides (ሳ before ብ).
  EXPECT_EQ(EthiopicPlaces(texts, true, false), (Places{2, 1, 3, 0, 6, 1, 7, 5, 4}));
  // Tigrigna: ሀ before ለ before ሐ before መ.
  EXPECT_EQ(EthiopicPlaces(texts, true, true), (Places{1, 0, 3, 2, 6, 0, 7, 5, 4}));
  // Homophone spellings sharing a key share a place: they keep the order they had.
  EXPECT_EQ(EthiopicPlaces({u"ሐለ", u"ሀለ", u"ሐለ", u"ሀለ"}, true, false), (Places{0, 0, 0, 0}));
  // Words, not only letters: ሆድ before ኋላ although ኋ has a longer key than ሆ.
  EXPECT_EQ(EthiopicPlaces({u"ኋላ", u"ሆድ"}, true, false), (Places{1, 0}));
  EXPECT_TRUE(EthiopicPlaces({}, true, false).empty());
}

TEST(EthiopicPlaces, TigrignaKeepsHomophoneLettersApart) {
  const std::vector<std::u16string> texts = {u"ሐለ", u"ሀለ", u"ሐለ", u"ሀለ"};
  EXPECT_EQ(EthiopicPlaces(texts, true, true), (Places{1, 0, 1, 0}));
}

// Mixed cells in the sort column (A), each row's number in B.
struct MixedColumn : ExcelFixture {
  void SetUp() override {
    book.defaultYear = 2026;
    Row(1, {u"ስም", u"id"});
    Row(2, {u"መስቀል", u"2"});
    Row(3, {u"'007", u"3"});
    Row(4, {u"42", u"4"});
    Row(5, {u"1/2/2024", u"5"});
    Row(6, {u"TRUE", u"6"});
    Row(7, {u"#N/A", u"7"});
    FormulaText(8, 1, u"=\"ለ\"&\"ማ\"", u"ለማ");
    Row(8, {u"", u"8"});
    Row(9, {u"", u"9"});
    Row(10, {u"ሀብት", u"10"});
    Row(11, {u"abc", u"11"});
    Row(12, {u"ሀብት", u"12"});
    Row(13, {u"#DIV/0!", u"13"});
    Row(14, {u"FALSE", u"14"});
    Row(15, {u"'1/2", u"15"});
    Row(16, {u"-3", u"16"});
    for (int32_t r = 1; r <= 16; ++r) before[r] = Rows(r, r, 2)[0];
  }
  // The rows as they must stand after the sort: row i holds what row ids[i] held.
  std::vector<std::string> Expected(int32_t first, const std::vector<int32_t>& ids) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < first - 2; ++i) out.push_back(before[2 + i]);
    for (int32_t id : ids) out.push_back(before[id]);
    return out;
  }
  std::map<int32_t, std::string> before;
};

TEST_F(MixedColumn, AscendingInExcelsOrderEveryCellExact) {
  Sort(u"A1:B16", {Set("chkHeader=1"), kOK});
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(Rows(1, 1, 2)[0], before[1]);
  // Numbers and dates, texts (Ethiopic, then the others), booleans, errors, blanks.
  EXPECT_EQ(Rows(2, 16, 2), Expected(2, {16, 4, 5, 10, 12, 8, 2, 3, 15, 11, 14, 6, 7, 13, 9}));
  EXPECT_EQ(Cell(7, 1), "=\"ለ\"&\"ማ\" text:ለማ");  // the formula moved with its row
  EXPECT_EQ(Cell(4, 1), before[5].substr(0, before[5].find(" | ")));  // the date kept its format
}

TEST_F(MixedColumn, DescendingIsTheReverseWithEqualTextsInTheirOrderAndBlanksLast) {
  Sort(u"A2:B16", {Click("opDes"), kOK});
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(Rows(2, 16, 2), Expected(2, {7, 13, 6, 14, 11, 15, 3, 2, 8, 10, 12, 5, 4, 16, 9}));
}

TEST_F(MixedColumn, ByTheSecondColumnTheTextsComeBackUntouched) {
  Sort(u"A2:B16", {Set("cboSortField=B"), Click("opDes"), kOK});
  std::vector<int32_t> ids;
  for (int32_t id = 16; id >= 2; --id) ids.push_back(id);
  EXPECT_EQ(Rows(2, 16, 2), Expected(2, ids));
}

TEST_F(MixedColumn, CancelOrTheCloseBoxChangesNothing) {
  const auto all = Rows(1, 16, 2);
  Sort(u"A1:B16", {Click("opDes"), Click("cmdCancel")});
  EXPECT_EQ(Rows(1, 16, 2), all);
  Sort(u"A1:B16", {Click("opDes")});  // the dialog is left open: the user closes it
  EXPECT_EQ(Rows(1, 16, 2), all);
  EXPECT_TRUE(excel.StatusBarLog().empty());
  EXPECT_TRUE(reported.empty());
}

TEST_F(MixedColumn, TheStatusBarAndTheScreenWhileItSorts) {
  excel.Columns(1).ColumnWidth(21.5);
  excel.DisplayFormulaBar = false;
  Sort(u"A2:B16", {kOK});
  EXPECT_EQ(excel.StatusBarLog(), (std::vector<std::u16string>{u"Sorting...Please wait      ", u""}));
  EXPECT_EQ(excel.Columns(1).ColumnWidth(), 21.5);
  EXPECT_FALSE(excel.DisplayFormulaBar);  // as the user had it
  EXPECT_TRUE(excel.ScreenUpdating);
  EXPECT_EQ(excel.MousePointer, 0);
}

TEST_F(ExcelFixture, TheDialogListsTheSelectedColumnsAndReadsItsChoices) {
  Row(2, {u"", u"ሰ", u"1", u"x"});
  ws.ParseRange(u"B2:D20").Select();
  frmSort dialog(forms);
  std::optional<SortChoice> choice;
  dialog.modalUser = [&](platform::Form&) {
    cli::FormCommands commands(forms, shown);
    commands.RunFormAction({"--show", "frmSort"});
    commands.RunFormAction(Set("cboSortField=D"));
    commands.RunFormAction(Set("chkTig=1"));
    commands.RunFormAction(kOK);
  };
  // The command fills the list; here the dialog alone.
  for (int32_t c = 2; c <= 4; ++c) dialog.cboSortField.AddItem(office::ColumnLetters(c), c);
  dialog.cboSortField.ListIndex(0);
  choice = dialog.Ask();
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->columnLetter, u"D");
  EXPECT_EQ(choice->column, 4);
  EXPECT_EQ(choice->order, 1);
  EXPECT_EQ(choice->header, 2);
  EXPECT_TRUE(choice->tigrigna);
  EXPECT_TRUE(choice->unicode);
  const std::string text = shown.str();
  for (const char* line : {"form frmSort \"Sorting Options (Zanvik)\" (shown modal)\n"
                           "  window: fixed tool-window border, tool-window caption, close box, not in the taskbar, centred on its owner;",
                           "label lblTitle: \"Sorting Options\"",
                           "frame Frame1: \"Sort by:\"", "combo box cboSortField: \"B\" (item 0) of [\"B\", \"C\", \"D\"]",
                           "frame Frame2: \"Sort Order\"", "option button opAsc: \"Ascending\" (o)",
                           "option button opDes: \"Descending\" ( )", "frame Frame3: \"Options\"",
                           "check box chkHeader: \"The list has header row\" [ ]", "check box chkUnicode: \"Unicode Font\" [x]",
                           "check box chkTig: \"ትግርኛ\" [ ] [font \"ZK2000 Main\" 9.75]", "button cmdOK: \"&OK\"", "button cmdCancel: \"&Cancel\""}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
  EXPECT_EQ(dialog.chkTig.font.Name, u"ZK2000 Main");
}

TEST_F(ExcelFixture, OKWithoutAColumnIsRefusedAndTheDialogStays) {
  frmSort dialog(forms);
  dialog.Show();
  dialog.cmdOK.UserClick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, u"Please select the sort coloumn!");
  EXPECT_EQ(boxes.shown[0].buttons, platform::vbCritical);
  EXPECT_TRUE(dialog.Visible());
  EXPECT_TRUE(dialog.bCancel);
}

TEST_F(ExcelFixture, TheCommandListsTheSelectedColumnsWithTheFirstChosen) {
  Row(2, {u"", u"ሰ", u"1", u"x"});
  Sort(u"B2:D20", {{"--show", "frmSort"}, Click("cmdCancel")});
  EXPECT_NE(shown.str().find("combo box cboSortField: \"B\" (item 0) of [\"B\", \"C\", \"D\"]"), std::string::npos) << shown.str();
  shown.str("");
  // The whole sheet: the columns up to the last used one.
  Sort(u"A1:XFD1048576", {{"--show", "frmSort"}, Click("cmdCancel")});
  EXPECT_NE(shown.str().find("of [\"A\", \"B\", \"C\", \"D\"]"), std::string::npos) << shown.str();
}

TEST(UnicodeFontGuess, FromTheFontName) {
  struct Case {
    const char16_t* font;
    bool current, checked;
  } cases[] = {
      {u"Arial Unicode MS", false, true}, {u" zanvik unicode ", false, true}, {u"ZK2000 Main", true, false},
      {u" ZK2000 Title ", true, false},   {u"ZK2000 Agazian", true, false},   {u"Calibri", false, true},
      {u"", false, false},                {u"", true, true},
  };
  for (const auto& c : cases) EXPECT_EQ(UnicodeFontGuess(c.font, c.current), c.checked) << ToUtf8(c.font);
}

TEST_F(ExcelFixture, ManyEqualTextsStayTogetherInTheirOrderBothWays) {
  // Twelve equal texts among others (the old "//10" sorted before "//2").
  const char16_t* texts[] = {u"ለ", u"ሀ", u"ሀ", u"መ", u"ሀ", u"ሀ", u"ሀ", u"ለ", u"ሀ", u"ሀ",
                             u"ሀ", u"ሀ", u"ሀ", u"ሀ", u"ሐ", u"ሀ", u"abc", u"ሀ", u"", u"ሀ"};
  int32_t row = 1;
  for (const char16_t* t : texts) {
    if (*t) ws.SetText(row, 1, t);
    ws.SetText(row, 2, FromUtf8(std::to_string(row)));
    ++row;
  }
  auto ids = [&] {
    std::vector<std::string> out;
    for (int32_t r = 1; r <= 20; ++r) {
        const std::string a = Cell(r, 1);
        out.push_back((a == "-" ? "blank" : a.substr(5)) + "#" + Cell(r, 2).substr(7));
      }
    return out;
  };
  Sort(u"A1:B20", {kOK});
  const std::vector<std::string> up = ids();
  // ሐ shares its key with ሀ: it keeps its place among them.
  const std::vector<std::string> expectUp = {"ሀ#2",  "ሀ#3",  "ሀ#5",  "ሀ#6",  "ሀ#7",  "ሀ#9",  "ሀ#10",
                                             "ሀ#11", "ሀ#12", "ሀ#13", "ሀ#14", "ሐ#15", "ሀ#16", "ሀ#18",
                                             "ሀ#20", "ለ#1",  "ለ#8",  "መ#4",  "abc#17", "blank#19"};
  EXPECT_EQ(up, expectUp);
  Sort(u"A1:B20", {Click("opDes"), kOK});
  const std::vector<std::string> expectDown = {"abc#17", "መ#4",  "ለ#1",  "ለ#8",  "ሀ#2",  "ሀ#3",  "ሀ#5",
                                               "ሀ#6",    "ሀ#7",  "ሀ#9",  "ሀ#10", "ሀ#11", "ሀ#12", "ሀ#13",
                                               "ሀ#14",   "ሐ#15", "ሀ#16", "ሀ#18", "ሀ#20", "blank#19"};
  EXPECT_EQ(ids(), expectDown);
}

TEST_F(ExcelFixture, AWholeColumnSortsTheUsedRows) {
  Row(1, {u"መ", u"1"});
  Row(2, {u"ለ", u"2"});
  Row(3, {u"ሀ", u"3"});
  Sort(u"A:B", {kOK});
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(Column(1, 1, 4), (std::vector<std::string>{"text:ሀ", "text:ለ", "text:መ", "-"}));
  EXPECT_EQ(Column(2, 1, 3), (std::vector<std::string>{"number:3", "number:2", "number:1"}));
  EXPECT_EQ(ws.CellsMap().size(), 6u);  // no cell was made below the used rows
}

TEST_F(ExcelFixture, LegacyFontTextSortsAsItsUnicodeSpelling) {
  auto legacy = [](std::u16string_view w) { return LegacyText(w); };
  const std::u16string words[] = {u"መስቀል", u"ሐሳብ", u"ለማ", u"ሀብት", u"ሰላም"};
  int32_t row = 1;
  for (const auto& w : words) {
    office::Value v{office::CellType::Text, 0, legacy(w)};
    ws.Cells(row, 1).Value(v);
    ws.Cells(row++, 2).Value(w);
  }
  Sort(u"A1:B5", {Set("chkUnicode=0"), kOK});
  EXPECT_EQ(Column(2, 1, 5), (std::vector<std::string>{"text:ሐሳብ", "text:ሀብት", "text:ለማ", "text:መስቀል", "text:ሰላም"}));
  EXPECT_EQ(Cell(1, 1), "text:" + ToUtf8(legacy(u"ሐሳብ")));
  // Tigrigna rules on the same bytes.
  Sort(u"A1:B5", {Set("chkUnicode=0"), Set("chkTig=1"), kOK});
  EXPECT_EQ(Column(2, 1, 5), (std::vector<std::string>{"text:ሀብት", "text:ለማ", "text:ሐሳብ", "text:መስቀል", "text:ሰላም"}));
}

// Texts without Ethiopic letters that Excel finds equal (letter case) share a place too.
TEST(EthiopicPlaces, TextsExcelFindsEqualShareAPlace) {
  EXPECT_EQ(EthiopicPlaces({u"abc", u"ABC", u"ለ", u"Abd"}, true, false), (Places{1, 1, 0, 2}));
}

TEST_F(MixedColumn, ASortExcelRefusesLeavesEverythingAsItWasAndSaysWhy) {
  // Merged cells of another size than the others, and part of an array formula: Excel's sort
  // refuses; the texts written for the sort go back, formulas and all.
  // Rows 1-4: A3:B3 merged, no other row; rows 5-8: an array over C6:C7; rows 9-12: A10:A11
  // merged.  Column A holds texts (one from a formula, one in rich text) and B their numbers.
  std::string rows;
  for (int r = 1; r <= 12; ++r) {
    const std::string n = std::to_string(r);
    std::string a = "<c r=\"A" + n + "\" t=\"inlineStr\"><is><t>" + (r % 2 ? "ሰላም" : "ሀብት") + "</t></is></c>";
    if (r == 2) a = "<c r=\"A2\" t=\"str\"><f>\"ለ\"&amp;B2</f><v>ለ2</v></c>";
    if (r == 4) a = "<c r=\"A4\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>መ</t></r><r><t>ስቀል</t></r></is></c>";
    std::string c = r == 6 ? "<c r=\"C6\"><f t=\"array\" ref=\"C6:C7\">B6:B7*2</f><v>12</v></c>" : r == 7 ? "<c r=\"C7\"><v>14</v></c>" : "";
    rows += "<row r=\"" + n + "\">" + a + "<c r=\"B" + n + "\"><v>" + n + "</v></c>" + c + "</row>";
  }
  office::Package package = office::Package::FromBytes(office::Workbook().ToBytes(), "new.xlsx");
  package.SetPart("xl/worksheets/sheet1.xml",
                  "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows +
                      "</sheetData><mergeCells count=\"2\"><mergeCell ref=\"A3:B3\"/><mergeCell ref=\"A10:A11\"/></mergeCells></worksheet>");
  const auto path = office::testing::TempDir("refused") / "refused.xlsx";
  office::SaveFileBytes(path, package.ToBytes());
  office::Workbook& file = excel.Open(path);
  office::Worksheet& sheet = file.Sheet(1);
  const std::string bytes = file.ToBytes();
  for (const char16_t* range : {u"A1:B4", u"A5:C8", u"A9:B12"}) {
    sheet.ParseRange(range).Select();
    cli::FormCommands commands(forms, shown);
    commands.Run({{"--sort", ""}, kOK}, [&](const cli::CommandAction&) {
      SortSelectedRange(excel, excel.Selection(), [&](const ZkError& e) { reported.push_back(e); });
    });
  }
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_EQ(reported[0].Description(), "To do this, all the merged cells need to be the same size.");
  EXPECT_EQ(reported[1].Description(), "You can't change part of an array.");
  EXPECT_EQ(reported[2].Description(), "To do this, all the merged cells need to be the same size.");
  for (const auto& e : reported) EXPECT_EQ(e.Number(), office::kExcelErrBadArgument);
  // Every part of the workbook as it was read.
  const office::Package a = office::Package::FromBytes(bytes, "a"), b = office::Package::FromBytes(file.ToBytes(), "b");
  ASSERT_EQ(a.Names(), b.Names());
  for (const auto& n : a.Names()) EXPECT_EQ(*a.Part(n), *b.Part(n)) << n;
  EXPECT_EQ(excel.StatusBar(), u"");
}

}  // namespace
}  // namespace zk::excel_addin::testing
