// The Sort button of the ZK2004W library in the host, on .docx files that python-docx writes
// and reads back: paragraphs and a table column, ascending and descending, with a header row,
// every text and its formatting kept.
#include <gtest/gtest.h>

#include <cstdio>

#include "addins/word/frm_sort.h"
#include "office/addins.h"
#include "office/word.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "base/text.h"
#include "platform/windows.h"
#include "tests/office/python_tool.h"

namespace zk::word_addin::testing {
namespace {

namespace ot = zk::office::testing;
using namespace zk::office;

// Writes in.docx: a title, three paragraphs (the second with a bold word), and a table with a
// header row.
constexpr const char* kWrite = R"PY(
import sys
from docx import Document
d = Document()
d.add_paragraph('Title')
d.add_paragraph('\u1208\u121d\u1295')
p = d.add_paragraph('\u1200\u1308\u122d ')
p.add_run('hello').bold = True
d.add_paragraph('\u1210\u1218\u122d')
t = d.add_table(rows=0, cols=2)
for a, b in [('\u1235\u121d', 'N'), ('\u1210\u1218\u122d', '1'), ('hello', '2'), ('\u1200\u1308\u122d', '3'), ('\u1200', '4')]:
    r = t.add_row().cells
    r[0].text = a
    r[1].text = b
d.add_paragraph('End')
d.save(sys.argv[1])
)PY";

// Prints the body's paragraphs (with their bold runs) and the table's rows.
constexpr const char* kRead = R"PY(
import sys
from docx import Document
d = Document(sys.argv[1])
for p in d.paragraphs:
    print('P ' + p.text.encode('unicode_escape').decode() + ''.join(' [b:%s]' % r.text for r in p.runs if r.bold))
for row in d.tables[0].rows:
    print('R ' + ' | '.join(c.text.encode('unicode_escape').decode() for c in row.cells))
)PY";

// Each test writes in.docx with python-docx, sorts it through the add-in's button and reads
// out.docx back. SetUp skips the test when python-docx is missing and registers the library so
// StartUp loads it.
class SortDocx : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ot::PythonHas("docx")) GTEST_SKIP() << "python3-docx is not installed";
    dir = ot::TempDir("sort_docx");
    ot::RunPython(kWrite, (dir / "in.docx").string());
    AddIns::RegisterLibrary(registry, ZK2004W_LIBRARY);
  }
  void TearDown() override {
    // dir stays empty when SetUp skipped before creating it, and then there is nothing to remove.
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  // Opens in.docx, selects, clicks "Sort (Zanvik)" with the user's choices, saves out.docx and
  // returns what python-docx reads there.
  std::string Run(const std::function<void(Document&)>& select, const std::function<void(frmSort&)>& choose) {
    // Every Run builds its own host, so forms, boxes and status log start empty for each test.
    platform::WindowManager windows;
    platform::MessageBoxes boxes;
    platform::App app;
    platform::Forms forms(windows, boxes, app);
    WordApplication w(forms);
    Document& d = w.Open(dir / "in.docx");
    AddIns addins(w, registry);
    addins.StartUp();
    select(d);
    // Set after the selection and before the click: the handler applies the choices to the modal
    // dialog and then presses OK.
    forms.modalUser = [&](platform::Form& f) {
      auto& dialog = dynamic_cast<frmSort&>(f);
      choose(dialog);
      dialog.cmdOK.UserClick();
    };
    // Clicking the button found by this caption or tag runs the Sort command, which opens the
    // dialog modally.
    w.CommandBars().Click(w.CommandBars().FindByCaptionOrTag(u"Table:Sort (Zanvik)"));
    addins.ShutDown();
    messages.clear();
    // Prompts are converted to UTF-8 so they compare with the std::string expectations.
    for (const auto& b : boxes.shown) messages.push_back(ToUtf8(b.prompt));
    status = w.StatusBarLog();
    d.SaveAs(dir / "out.docx");
    return ot::RunPython(kRead, (dir / "out.docx").string());
  }

  std::filesystem::path dir;
  platform::Registry registry;
  std::vector<std::string> messages;
  std::vector<std::u16string> status;
};

// The selection runs from Title to the third Ethiopic paragraph, leaving End and the table in
// place. Title has no Ethiopic letters, so it sorts last, and the bold run moves with its
// paragraph.
TEST_F(SortDocx, ParagraphsAscendingKeepTheirTextsAndBoldWords) {
  const std::string out = Run([](Document& d) { d.Selection().SetRange(d.Paragraphs()[0].Start(), d.Paragraphs()[3].End()); },
                              [](frmSort& f) { f.opPara.UserClick(); });
  EXPECT_EQ(out,
            "P \\u1210\\u1218\\u122d\n"  // ሐ and ሀ share a key in Amharic: መ before ገ
            "P \\u1200\\u1308\\u122d hello [b:hello]\n"
            "P \\u1208\\u121d\\u1295\n"
            "P Title\n"
            "P End\n"
            "R \\u1235\\u121d | N\n"
            "R \\u1210\\u1218\\u122d | 1\n"
            "R hello | 2\n"
            "R \\u1200\\u1308\\u122d | 3\n"
            "R \\u1200 | 4\n");
  EXPECT_EQ(messages, std::vector<std::string>{"Sorting was complete."});
  EXPECT_EQ(status, (std::vector<std::u16string>{u"Sorting...Please wait", u"Sorting Complete..."}));
}

TEST_F(SortDocx, ParagraphsByTheirFirstWordDescending) {
  // Only the first word counts, descending. Title comes first, then ለምን, and ሀገር comes before ሐመር
  // because ascending Amharic ranks ሐመር first.
  const std::string out = Run([](Document& d) { d.Selection().SetRange(d.Paragraphs()[0].Start(), d.Paragraphs()[3].End()); },
                              [](frmSort& f) {
                                f.opPara.UserClick();
                                f.txtPara.UserSet(u"1");
                                f.opDes.UserClick();
                              });
  EXPECT_EQ(out.substr(0, out.find("P End")),
            "P Title\n"
            "P \\u1208\\u121d\\u1295\n"
            "P \\u1200\\u1308\\u122d hello [b:hello]\n"
            "P \\u1210\\u1218\\u122d\n");
}

TEST_F(SortDocx, ATableColumnWithItsHeaderRow) {
  // A cell of the table: the whole table is sorted, its first row kept in place.
  const std::string out = Run([](Document& d) { d.Tables()[0].CellAt(3, 1).Range().Select(); },
                              [](frmSort& f) { f.chkHeader.UserClick(); });
  EXPECT_NE(out.find("R \\u1235\\u121d | N\n"
                     "R \\u1200 | 4\n"
                     "R \\u1210\\u1218\\u122d | 1\n"
                     "R \\u1200\\u1308\\u122d | 3\n"
                     "R hello | 2\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(messages, std::vector<std::string>{"Sorting was complete."});
}

TEST_F(SortDocx, TheSecondColumnDescendingInTigrigna) {
  // Column 2 holds only digits, which have no Ethiopic letters, so descending gives 4, 3, 2, 1
  // below the kept header row.
  const std::string out = Run([](Document& d) { d.Tables()[0].CellAt(2, 2).Range().Select(); },
                              [](frmSort& f) {
                                f.cboSortField.UserSet(u"Column 2");
                                f.chkHeader.UserClick();
                                f.opDes.UserClick();
                                f.chkTig.UserClick();
                              });
  EXPECT_NE(out.find("R \\u1235\\u121d | N\n"
                     "R \\u1200 | 4\n"
                     "R \\u1200\\u1308\\u122d | 3\n"
                     "R hello | 2\n"
                     "R \\u1210\\u1218\\u122d | 1\n"),
            std::string::npos)
      << out;
}

TEST_F(SortDocx, WithoutTheHeaderRowTheHeaderSortsWithTheRest) {
  // Without the header box, the ስም row sorts with the rest. Tigrigna puts ሀገር before ሐመር, and
  // hello still comes last.
  const std::string out = Run([](Document& d) { d.Tables()[0].CellAt(1, 1).Range().Select(); },
                              [](frmSort& f) { f.chkTig.UserClick(); });
  EXPECT_NE(out.find("R \\u1200 | 4\n"
                     "R \\u1200\\u1308\\u122d | 3\n"
                     "R \\u1210\\u1218\\u122d | 1\n"
                     "R \\u1235\\u121d | N\n"
                     "R hello | 2\n"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace zk::word_addin::testing
