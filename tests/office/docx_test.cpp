// .docx files: documents written by another tool open, come back unchanged in everything the
// host does not edit, and what the host saves opens in that tool.  Damaged files are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "office/package.h"
#include "office/word.h"
#include "base/text.h"
#include "tests/office/python_tool.h"

namespace zk::office {
namespace {

using testing::ReadAll;
using testing::RunPython;
using testing::TempDir;

// A document with styled runs, a heading, a table, a header, a picture and a page break.
constexpr const char* kMakeDocx = R"PY(
import sys, base64, io
from docx import Document
from docx.shared import Pt, RGBColor
d = Document()
d.add_heading('Title', level=1)
p = d.add_paragraph()
r = p.add_run('ሰላም ዓለም'); r.font.name = 'Zanvik Unicode'; r.font.size = Pt(14)
r = p.add_run(' plain')
r = p.add_run(' bold'); r.bold = True; r.font.color.rgb = RGBColor(0xFF, 0x00, 0x00)
p = d.add_paragraph('second paragraph with words')
p.runs[0].font.name = 'ZK2000 Main'; p.runs[0].italic = True; p.runs[0].underline = True
t = d.add_table(rows=3, cols=2)
for i, (a, b) in enumerate([('Name', 'No'), ('beta', '2'), ('alpha', '1')]):
    t.cell(i, 0).text = a; t.cell(i, 1).text = b
png = base64.b64decode('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==')
d.add_paragraph().add_run().add_picture(io.BytesIO(png))
d.add_page_break()
d.add_paragraph('last')
d.sections[0].header.paragraphs[0].text = 'the header'
d.core_properties.author = 'Tester'
d.save(sys.argv[1])
)PY";

// Prints one line per paragraph (its text, then each run's font name, bold, italic and size), one
// per table row, then the header, the picture count and the author, so two files can be compared
// as plain text; underline is not printed.
constexpr const char* kDumpDocx = R"PY(
import sys
from docx import Document
d = Document(sys.argv[1])
for p in d.paragraphs:
    print('P|' + p.text + '|' + ';'.join('%s,%s,%s,%s' % (r.font.name, r.bold, r.italic, r.font.size.pt if r.font.size else None) for r in p.runs))
for t in d.tables:
    for row in t.rows:
        print('R|' + '|'.join(c.text for c in row.cells))
print('H|' + d.sections[0].header.paragraphs[0].text)
print('I|%d' % len(d.inline_shapes))
print('A|' + str(d.core_properties.author))
)PY";

// Each test gets its own temporary directory, named after the test, holding a fresh in.docx made
// by kMakeDocx.
class DocxFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip comes before any directory or file is made.
    if (!testing::PythonHas("docx")) GTEST_SKIP() << "/usr/bin/python3 lacks python3-docx";
    dir_ = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    file_ = dir_ / "in.docx";
    RunPython(kMakeDocx, file_.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_, file_;
};

TEST_F(DocxFiles, OpensAnotherToolsDocument) {
  auto d = Document::Open(file_);
  auto paras = d->Paragraphs();
  ASSERT_GE(paras.size(), 6u);
  // Every paragraph's text ends in its paragraph mark, \r.
  EXPECT_EQ(paras[0].Text(), u"Title\r");
  EXPECT_EQ(paras[1].Text(), u"ሰላም ዓለም plain bold\r");
  // Start() is the paragraph's first character; the first three characters belong to the Ethiopic
  // run.
  EXPECT_EQ(d->MakeRange(paras[1].Start(), paras[1].Start() + 3).Font().Name(), u"Zanvik Unicode");
  EXPECT_EQ(d->MakeRange(paras[1].Start(), paras[1].Start() + 3).Font().Size(), 14);
  // Each Ethiopic letter is one UTF-16 unit: the first run is 7 characters and " plain" 6 more, so
  // the space of " bold" is at 13 and "bold" spans 14 to 18.
  const auto bold = d->MakeRange(paras[1].Start() + 14, paras[1].Start() + 18);
  EXPECT_EQ(bold.Text(), u"bold");
  // True reads as -1. The red set as RGBColor(FF,00,00) reads as 0xFF, with red in the low byte.
  EXPECT_EQ(bold.Font().Bold(), -1);
  EXPECT_EQ(bold.Font().Color(), 0xFF);
  // The whole paragraph is one run, so its first word carries the run's font, italic and
  // underline.
  EXPECT_EQ(paras[2].Word(1).Font().Name(), u"ZK2000 Main");
  EXPECT_EQ(paras[2].Word(1).Font().Italic(), -1);
  EXPECT_EQ(paras[2].Word(1).Font().Underline(), 1);
  auto tables = d->Tables();
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].RowsCount(), 3);
  EXPECT_EQ(tables[0].ColumnsCount(), 2);
  // Rows and columns count from 1, so (2, 1) is "beta". A cell's text ends in \r\a.
  EXPECT_EQ(tables[0].CellAt(2, 1).Range().Text(), u"beta\r\a");
  // A row's text is its cells' texts followed by one more \r\a for the row's end.
  EXPECT_EQ(tables[0].Row(1).Text(), u"Name\r\aNo\r\a\r\a");
  // A picture stands in the text as \x01 and a page break as \f.
  EXPECT_NE(d->Text().find(u'\x01'), std::u16string::npos);  // the picture
  EXPECT_NE(d->Text().find(u'\f'), std::u16string::npos);    // the page break
}

// Open then SaveAs with no edit must give the same part names and every part's bytes unchanged.
TEST_F(DocxFiles, SavedWithoutEditsLosesNothing) {
  const Package before = Package::FromFile(file_);
  auto d = Document::Open(file_);
  d->SaveAs(dir_ / "out.docx");
  const Package after = Package::FromFile(dir_ / "out.docx");
  ASSERT_EQ(after.Names(), before.Names());
  for (const auto& n : before.Names()) EXPECT_EQ(*after.Part(n), *before.Part(n)) << n;
}

TEST_F(DocxFiles, EditsKeepEverythingElse) {
  const std::string original = RunPython(kDumpDocx, file_.string());
  auto d = Document::Open(file_);
  WordRange all = d->Content();
  // Only "words" as a whole word is replaced; it occurs once, in the third paragraph.
  ASSERT_TRUE(all.Find().Execute({.FindText = u"words", .MatchWholeWord = true, .ReplaceWith = u"ቃላት",
                                  .Replace = wdReplaceAll}));
  auto t = d->Tables()[0];
  // Sorting from this cell by column 1 with the header excluded leaves "Name|No" first and turns
  // beta,alpha into alpha,beta.
  WordRange col = t.CellAt(2, 1).Range();
  SortArgs s;
  s.FieldNumber = u"Column 1";
  s.ExcludeHeader = true;
  col.Sort(s);
  d->SaveAs(dir_ / "out.docx");
  const std::string now = RunPython(kDumpDocx, (dir_ / "out.docx").string());
  std::string expect = original;
  // The later match is replaced first, so the earlier index still points at its text even when the
  // two lengths differ.
  auto swap = [&](const std::string& a, const std::string& b) {
    const size_t i = expect.find(a), j = expect.find(b);
    ASSERT_NE(i, std::string::npos);
    ASSERT_NE(j, std::string::npos);
    std::string x = expect.substr(i, a.size()), y = expect.substr(j, b.size());
    expect.replace(j, b.size(), x);
    expect.replace(i, a.size(), y);
  };
  swap("R|beta|2", "R|alpha|1");
  const size_t w = expect.find("with words");
  ASSERT_NE(w, std::string::npos);
  // 10 is the length of "with words".
  expect.replace(w, 10, "with ቃላት");
  EXPECT_EQ(now, expect);
  // Unedited parts are the bytes they were.
  const Package a = Package::FromFile(file_), b = Package::FromFile(dir_ / "out.docx");
  for (const auto& n : a.Names()) {
    // Only the main document part may differ; every other part must keep its bytes.
    if (n != "word/document.xml") {
      EXPECT_EQ(*a.Part(n), *b.Part(n)) << n;
    }
  }
  // And the host reads its own file back the same.
  auto again = Document::Open(dir_ / "out.docx");
  // What the host wrote, read back by the host, gives the same text as the edited document.
  EXPECT_EQ(again->Text().str(), d->Text().str());
}

TEST_F(DocxFiles, FontChangesAreWrittenAndReadByTheOtherTool) {
  auto d = Document::Open(file_);
  auto p = d->Paragraphs()[2];
  // The first 6 characters are "second". The edit splits the run: the dump must show a bold Zanvik
  // Unicode run and then the rest unchanged, both still italic.
  d->MakeRange(p.Start(), p.Start() + 6).Font().Name(u"Zanvik Unicode");
  d->MakeRange(p.Start(), p.Start() + 6).Font().Bold(true);
  // Save writes back to file_, the file the document was opened from.
  d->Save();
  const std::string now = RunPython(kDumpDocx, file_.string());
  EXPECT_NE(now.find("P|second paragraph with words|Zanvik Unicode,True,True,None;ZK2000 Main,None,True,None"), std::string::npos)
      << now;
}

// The name is both the file written and what the error message must contain.
struct BadFile {
  const char* name;
  std::string bytes;
};

TEST(DocxRefused, DamagedAndOtherFilesAreRefusedAndLeftIntact) {
  const auto dir = TempDir("refused");
  std::string good;
  {
    // A valid package from a new document, from which the damaged cases are cut.
    Document d;
    d.MakeRange(0, 0).Text(u"hello");
    good = d.ToBytes();
  }
  const BadFile cases[] = {
      {"empty.docx", ""},
      {"text.docx", "just some text, not a package"},
      {"truncated.docx", good.substr(0, good.size() / 2)},
      {"flipped.docx", [&] {
         std::string b = good;
         // XOR with 0x5A flips bytes 40 to 399, stopping at the end of a shorter file.
         for (size_t i = 40; i < b.size() && i < 400; ++i) b[i] = static_cast<char>(b[i] ^ 0x5A);
         return b;
       }()},
  };
  for (const auto& c : cases) {
    const auto f = dir / c.name;
    {
      // The stream is closed at the end of this block, so the bytes are on disk before Open.
      std::ofstream(f, std::ios::binary) << c.bytes;
    }
    try {
      Document::Open(f);
      ADD_FAILURE() << c.name << " was opened";
    } catch (const FileFormatError& e) {
      // Any other exception type leaves the test uncaught and fails it.
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
    // A refused file is left with the bytes it had.
    EXPECT_EQ(ReadAll(f), c.bytes) << c.name;
  }
  std::filesystem::remove_all(dir);
}

TEST(DocxSave, ReadOnlyFileIsRefusedAndKept) {
  const auto dir = TempDir("readonly");
  const auto f = dir / "ro.docx";
  Document d;
  d.MakeRange(0, 0).Text(u"first");
  d.SaveAs(f);
  const std::string before = ReadAll(f);
  ::chmod(f.c_str(), 0444);
  d.MakeRange(0, 0).Text(u"more ");
  EXPECT_THROW(d.SaveAs(f), FileSaveError);
  EXPECT_EQ(ReadAll(f), before);
  std::filesystem::remove_all(dir);
}

TEST(DocxSave, NewFilesFollowTheUmaskAndLinksAreWrittenThrough) {
  const auto dir = TempDir("links");
  Document d;
  d.MakeRange(0, 0).Text(u"x");
  // The file is removed first, so each save creates it anew: 0666 under 077 is 0600, under 022 is
  // 0644, under 027 is 0640.
  for (const mode_t mask : {077, 022, 027}) {
    const mode_t old = ::umask(mask);
    std::filesystem::remove(dir / "real.docx");
    d.SaveAs(dir / "real.docx");
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "real.docx").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask) << std::oct << mask;  // as every editor creates a document
  }
  // The relative target resolves inside dir. Saving through the link must keep the link and write
  // real.docx, where "y" put before "x" reads "yx\r".
  std::filesystem::create_symlink("real.docx", dir / "link.docx");
  d.MakeRange(0, 0).Text(u"y");
  d.SaveAs(dir / "link.docx");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.docx"));
  EXPECT_EQ(Document::Open(dir / "real.docx")->Text(), u"yx\r");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zk::office
