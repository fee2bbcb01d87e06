// The Convert Text command on real .docx files: a document written by python-docx, converted
// and saved by the host, opens in python-docx again with the converted text and its formatting.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "addins/word/word_fonts.h"
#include "office/addins.h"
#include "convert_fixture.h"
#include "tests/office/python_tool.h"

namespace zk::word_addin::testing {
namespace {

namespace ot = zk::office::testing;

// A Python string literal of the text.
std::string Py(std::u16string_view text) {
  std::string out = "'";
  for (char16_t c : text) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
    out += buf;
  }
  return out + "'";
}

// Prints every paragraph of the body and of the table's cells: its text, then its runs (those
// side by side with the same formatting taken together) with their formatting.
constexpr const char* kDump = R"PY(
import sys
from docx import Document
d = Document(sys.argv[1])
def fmt(r):
    f = r.font
    return '%s|%s|%s|%s|%s|%s' % (f.name, f.bold, f.italic, f.size.pt if f.size else None,
                                  f.color.rgb if f.color and f.color.type else None, f.underline)
def dump(where, p):
    runs = []
    for r in p.runs:
        if runs and runs[-1][1] == fmt(r): runs[-1][0] += r.text
        else: runs.append([r.text, fmt(r)])
    print(where + ': ' + p.text.encode('unicode_escape').decode())
    for t, f in runs: print('  ' + t.encode('unicode_escape').decode() + ' ' + f)
for i, p in enumerate(d.paragraphs): dump('P%d' % (i + 1), p)
for t in d.tables:
    for r, row in enumerate(t.rows):
        for c, cell in enumerate(row.cells):
            for p in cell.paragraphs: dump('T%d,%d' % (r + 1, c + 1), p)
)PY";

class ConvertDocxTest : public ConvertTest {
 protected:
  void SetUp() override {
    if (!ot::PythonHas("docx")) GTEST_SKIP() << "python3-docx is not installed";
    dir = ot::TempDir("convert_docx");
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  // A document in the legacy encoding: words with their own formatting, a Latin run, a table.
  std::filesystem::path Write(int32_t encoding, const std::u16string& font, const std::u16string& titleFont) {
    auto e = [&](std::u16string_view u) { return Py(Encoded(u, encoding)); };
    const std::string F = Py(font), T = Py(titleFont);
    const std::string script =
        "import sys\n"
        "from docx import Document\nfrom docx.shared import Pt, RGBColor\n"
        "d = Document()\n"
        "p = d.add_paragraph()\n"
        "r = p.add_run(" + e(u"ሰላም") + "); r.font.name = " + F + "; r.bold = True; r.font.size = Pt(14)\n"
        "r = p.add_run(' '); r.font.name = " + F + "\n"
        "r = p.add_run(" + e(u"ኢትዮጵያ") + "); r.font.name = " + F + "; r.italic = True; r.font.color.rgb = RGBColor(0xC0, 0, 0)\n"
        "r = p.add_run(' Hello '); r.font.name = 'Times New Roman'\n"
        "r = p.add_run(" + e(u"ቤት") + "); r.font.name = " + T + "; r.underline = True\n"
        "t = d.add_table(rows=2, cols=2)\n"
        "for i, w in enumerate([" + e(u"ሀገር") + ", " + e(u"መጽሐፍ") + ", " + e(u"ትምህርት") + ", 'Latin']):\n"
        "    r = t.cell(i // 2, i % 2).paragraphs[0].add_run(w); r.font.name = 'Arial' if w == 'Latin' else " + F + "\n"
        "r = d.add_paragraph().add_run('end'); r.font.name = 'Arial'\n"
        "d.save(sys.argv[1])\n";
    const auto file = dir / "in.docx";
    ot::RunPython(script, file.string());
    return file;
  }

  std::filesystem::path dir;
};

// Every encoding the dialog offers, to Unicode: the text converted, each run's formatting kept,
// the Latin run and the Arial cell untouched; the cells' words too (their tokens begin with the
// cell mark).
TEST_F(ConvertDocxTest, WrittenByPythonDocxConvertedSavedAndReadBack) {
  for (const auto& item : EncodingItems()) {
    const int32_t e = item.encoding;
    if (e == convsort::eZKUnicode) continue;
    SCOPED_TRACE(ToUtf8(item.text));
    const std::u16string font = DefaultFontName(e);
    const auto searched = SearchedFonts(e, u"");
    const auto in = Write(e, font, searched.back());
    office::Document& d = word.Open(in);
    boxes.shown.clear();
    Convert(d, Choose(ToUtf8(item.text), "Unicode"));
    ASSERT_EQ(Prompts(), std::vector<std::u16string>{u"Conversion was complete."});
    const auto out = dir / "out.docx";
    d.SaveAs(out);
    const std::string f = ToUtf8(font);
    EXPECT_EQ(ot::RunPython(kDump, out.string()),
              "P1: \\u1230\\u120b\\u121d \\u12a2\\u1275\\u12ee\\u1335\\u12eb Hello \\u1264\\u1275\n"
              "  \\u1230\\u120b\\u121d Zanvik Unicode|True|None|14.0|None|None\n"
              "    Zanvik Unicode|None|None|None|None|None\n"
              "  \\u12a2\\u1275\\u12ee\\u1335\\u12eb Zanvik Unicode|None|True|None|C00000|None\n"
              "   Hello  Times New Roman|None|None|None|None|None\n"
              "  \\u1264\\u1275 Zanvik Unicode|None|None|None|None|True\n"
              "P2: end\n"
              "  end Arial|None|None|None|None|None\n"
              "T1,1: \\u1200\\u1308\\u122d\n"
              "  \\u1200\\u1308\\u122d Zanvik Unicode|None|None|None|None|None\n"
              "T1,2: \\u1218\\u133d\\u1210\\u134d\n"
              "  \\u1218\\u133d\\u1210\\u134d Zanvik Unicode|None|None|None|None|None\n"
              "T2,1: \\u1275\\u121d\\u1205\\u122d\\u1275\n"
              "  \\u1275\\u121d\\u1205\\u122d\\u1275 Zanvik Unicode|None|None|None|None|None\n"
              "T2,2: Latin\n"
              "  Latin Arial|None|None|None|None|None\n");
  }
}

// Replacing a selection that spans two cells cannot be done: nothing changes, and the message
// says what failed instead of "Conversion was complete.".
TEST_F(ConvertDocxTest, AFailedStepLeavesTheDocumentAsItWasAndSaysSo) {
  const auto in = Write(convsort::eZK2000, u"ZK2000 Main", u"ZK2000 Title");
  office::Document& d = word.Open(in);
  const std::u16string text = d.Text().str();
  const auto runs = Runs(d);
  const auto cells = d.Tables().front().Column(1);
  d.Selection().SetRange(cells.front().Range().Start(), cells.back().Range().End());
  Convert(d, Choose("Zanvik 2000/2002", "Unicode", false), false);
  EXPECT_EQ(d.Text(), text);
  EXPECT_EQ(Runs(d), runs);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, platform::vbCritical);
  EXPECT_EQ(boxes.shown[0].prompt.rfind(u"Replacing the selection failed: ", 0), 0u) << ToUtf8(boxes.shown[0].prompt);
  EXPECT_NE(boxes.shown[0].prompt.find(u"The document was left as it was."), std::u16string::npos);
  EXPECT_EQ(word.StatusBar(), u"Conversion failed");
  // Saved, it is the document python-docx wrote, word for word.
  const auto out = dir / "out.docx";
  d.SaveAs(out);
  EXPECT_EQ(ot::RunPython(kDump, out.string()), ot::RunPython(kDump, in.string()));
}

// Through the host as a user meets it: the library ZK2004W registered and connected by the
// host, its Tools button clicked on a saved .docx, the dialog driven as from the command line;
// every encoding of the dialog, both ways, both paths.
TEST_F(ConvertTest, ThroughTheLibraryEveryEncodingBothWaysBothPaths) {
  const auto dir = office::testing::TempDir("convert_library");
  office::AddIns::RegisterLibrary(registry, ZK2004W_LIBRARY);
  office::AddIns addins(word, registry);
  addins.StartUp();
  ASSERT_TRUE(addins.IsConnected(u"pParlex.WordAddIn"));
  const std::u16string unicode = u"ሰላም ኢትዮጵያ ትምህርት ቤት";
  auto item = [](int32_t e) {
    for (const auto& i : EncodingItems()) {
      if (i.encoding == e) return ToUtf8(i.text);
    }
    return std::string();
  };
  for (const auto& it : EncodingItems()) {
    if (it.encoding == convsort::eZKUnicode) continue;
    for (const auto& [from, to] : {std::pair{it.encoding, int32_t{convsort::eZKUnicode}}, std::pair{int32_t{convsort::eZKUnicode}, it.encoding}}) {
      for (const bool keep : {true, false}) {
        SCOPED_TRACE(ToUtf8(it.text) + (from == convsort::eZKUnicode ? " from Unicode" : " to Unicode") + (keep ? " keeping" : " whole"));
        const std::u16string text = from == convsort::eZKUnicode ? unicode : Encoded(unicode, from);
        const auto file = dir / "doc.docx";
        Document({{text, Font(DefaultFontName(from), 13, true)}}).SaveAs(file);
        office::Document& d = word.Open(file);
        d.Selection().SetRange(0, d.Length());
        boxes.shown.clear();
        cli::FormCommands commands(forms, shown);
        std::deque<cli::CommandAction> actions{{"--button", ""}};
        for (const auto& a : Choose(item(from), item(to), keep)) actions.push_back(a);
        commands.Run(actions, [&](const cli::CommandAction&) {
          word.CommandBars().Click(word.CommandBars().Item(u"Tools").FindControl(u"ConvertText"));
        });
        EXPECT_EQ(Prompts(), std::vector<std::u16string>{u"Conversion was complete."});
        const std::u16string expected = to == convsort::eZKUnicode ? unicode : Encoded(unicode, to);
        EXPECT_EQ(Runs(d), (std::vector<TextRun>{{expected, Font(DefaultFontName(to), 13, true)}}));
      }
    }
  }
  addins.ShutDown();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zk::word_addin::testing
