// The library ZK2004F as Word loads it: registered as regsvr32 would, connected at Word's start,
// its button clicked and its dialog driven on .docx files that python-docx writes and reads.
#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>

#include "office/addins.h"
#include "office/word.h"
#include "cli/form_commands.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "base/text.h"
#include "platform/windows.h"
#include "tests/office/python_tool.h"

namespace zk::office {
namespace {

using namespace zk::platform;
using testing::RunPython;

constexpr const char* kLibrary = ZK2004F_LIBRARY;

// One start of Word on a file, with the settings store of the test.
struct WordRun {
  WordRun(Registry& registry, const std::filesystem::path& file) : addins(word, registry) {
    addins.report = [this](const std::u16string& t) { reports.push_back(t); };
    word.Open(file);
    addins.StartUp();
  }
  ~WordRun() { addins.ShutDown(); }
  // Actions as on zkoffice's command line: "--button CAPTION" and the forms' actions.
  void Do(std::deque<zk::cli::CommandAction> actions) {
    commands.Run(std::move(actions), [this](const zk::cli::CommandAction& a) {
      ASSERT_EQ(a.option, "--button");
      const ControlPtr c = word.CommandBars().FindByCaptionOrTag(FromUtf8(a.value));
      ASSERT_TRUE(c) << a.value;
      word.CommandBars().Click(c);
    });
  }
  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> out;
    for (const auto& m : boxes.shown) out.push_back(m.prompt);
    return out;
  }

  WindowManager windows;
  MessageBoxes boxes;
  App app;
  Forms forms{windows, boxes, app};
  office::WordApplication word{forms};
  AddIns addins;
  std::vector<std::u16string> reports;
  std::ostringstream out;
  zk::cli::FormCommands commands{forms, out};
};

class Zk2004f : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::PythonHas("docx")) GTEST_SKIP() << "python3-docx is not installed";
    AddIns::RegisterLibrary(registry, kLibrary);
    dir = testing::TempDir("zk2004f");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  Registry registry;
  std::filesystem::path dir;
};

std::u16string Value(const Registry& r, uint32_t root, std::u16string_view key, std::u16string_view name) {
  auto v = r.Peek(root, key, name);
  if (!v) return u"(none)";
  std::string d = v->data;
  while (!d.empty() && d.back() == '\0') d.pop_back();
  return FromUtf8(d);
}

TEST_F(Zk2004f, RegistersItsAddInClassForWord) {
  const char16_t* key = u"Software\\Microsoft\\Office\\Word\\Addins\\pQuorvel.AddInDesigner1";
  EXPECT_EQ(Value(registry, HKEY_CURRENT_USER, key, u"FriendlyName"), u"GeezQuorvel");
  EXPECT_EQ(Value(registry, HKEY_CURRENT_USER, key, u"Description"), u"This Add-in is used to find and replace Geez words");
  const auto lb = registry.Peek(HKEY_CURRENT_USER, key, u"LoadBehavior");
  ASSERT_TRUE(lb);
  EXPECT_EQ(lb->type, REG_DWORD);
  EXPECT_EQ(lb->data, std::string("\x03\0\0\0", 4));
  const std::u16string clsid = Value(registry, HKEY_CLASSES_ROOT, u"pQuorvel.AddInDesigner1\\CLSID", u"");
  EXPECT_EQ(Value(registry, HKEY_CLASSES_ROOT, u"CLSID\\" + clsid + u"\\ProgID", u""), u"pQuorvel.AddInDesigner1");
  AddIns::UnregisterLibrary(registry, kLibrary);
  EXPECT_FALSE(registry.KeyPresent(HKEY_CURRENT_USER, key));
}

// A document of paragraphs and a table, the spellings of ሰላም in runs of several formats.
constexpr const char* kWriteDocument = R"PY(
import sys
from docx import Document
d = Document()
p = d.add_paragraph()
p.add_run('ሰላም ')
r = p.add_run('ሠላም'); r.bold = True
p.add_run(' ለሁሉም')
d.add_paragraph('ሰላምታ ሠላም።')
t = d.add_table(rows=2, cols=2)
t.cell(0, 0).text = 'ሰላም'
t.cell(0, 1).text = 'ቤት'
c = t.cell(1, 1).paragraphs[0].add_run('ሠላም'); c.italic = True
d.add_paragraph('መጨረሻ ሰላም')
d.save(sys.argv[1])
)PY";

constexpr const char* kReadDocument = R"PY(
import sys
from docx import Document
d = Document(sys.argv[1])
for p in d.paragraphs:
    print('P', '|'.join(r.text + ('/b' if r.bold else '') + ('/i' if r.italic else '') for r in p.runs))
for t in d.tables:
    for row in t.rows:
        print('R', '|'.join(c.text for c in row.cells))
)PY";

TEST_F(Zk2004f, ReplaceAllInParagraphsAndTablesKeepsTheFormatting) {
  const auto in = dir / "in.docx", out = dir / "out.docx";
  RunPython(kWriteDocument, in.string());
  {
    WordRun w(registry, in);
    ASSERT_TRUE(w.addins.IsConnected(u"pQuorvel.AddInDesigner1"));
    w.Do({{"--button", "Find and Replace (Geez)"},
          {"--set", "ufFind.tbQuorvel=1"},
          {"--set", "ufFind.txtFind=ሰላም"},
          {"--set", "ufFind.txtReplace=ደህና"},
          {"--click", "ufFind.cmdReplaceAll"},
          {"--click", "ufFind.cmdClose"}});
    EXPECT_EQ(w.Messages(), std::vector<std::u16string>{u"Word has finshed searching."});
    w.word.ActiveDocument().SaveAs(out);
  }
  EXPECT_EQ(RunPython(kReadDocument, out.string()),
            "P ደህና |ደህና/b| ለሁሉም\n"
            "P ሰላምታ ደህና።\n"
            "P መጨረሻ ደህና\n"
            "R ደህና|ቤት\n"
            "R |ደህና\n");
  // The cell's run kept its italics.
  EXPECT_NE(RunPython("import sys\nfrom docx import Document\n"
                      "print(Document(sys.argv[1]).tables[0].cell(1, 1).paragraphs[0].runs[0].italic)",
                      out.string()),
            "None\n");
}

TEST_F(Zk2004f, FindNextWalksTheSpellingsThroughTheTableAndReplaceWritesTheFile) {
  const auto in = dir / "in.docx", out = dir / "out.docx";
  RunPython(kWriteDocument, in.string());
  WordRun w(registry, in);
  office::Document& d = w.word.ActiveDocument();
  std::vector<std::u16string> found;
  auto press = [&](const char* button) {
    w.Do({{"--click", std::string("ufFind.") + button}});
    found.push_back(d.Text().substr(static_cast<size_t>(d.Selection().Start()),
                                    static_cast<size_t>(d.Selection().End() - d.Selection().Start())));
  };
  w.Do({{"--button", "Quorvel"}, {"--set", "ufFind.txtFind=ሰላም"}});
  for (int i = 0; i < 7; ++i) press("cmdFind");
  // ሰላም: the first paragraph, inside ሰላምታ, the table, the last paragraph; then ሠላም.
  EXPECT_EQ(found, (std::vector<std::u16string>{u"ሰላም", u"ሰላም", u"ሰላም", u"ሰላም", u"ሠላም", u"ሠላም", u"ሠላም"}));
  // On to Replace: the hit selected now is replaced and the search goes on.
  w.Do({{"--set", "ufFind.tbQuorvel=1"}, {"--set", "ufFind.txtReplace=ሰላም"}, {"--click", "ufFind.cmdReplace"}});
  EXPECT_TRUE(w.Messages().empty());
  w.Do({{"--click", "ufFind.cmdReplace"}});
  EXPECT_EQ(w.Messages(), std::vector<std::u16string>{u"Word has finshed searching the document."});
  EXPECT_EQ(w.forms.Find(u"ufFind")->Loaded(), false);
  d.SaveAs(out);
  const std::string text = RunPython(kReadDocument, out.string());
  // Only the last hit was replaced.
  EXPECT_EQ(text,
            "P ሰላም |ሠላም/b| ለሁሉም\n"
            "P ሰላምታ ሠላም።\n"
            "P መጨረሻ ሰላም\n"
            "R ሰላም|ቤት\n"
            "R |ሰላም\n");
}

TEST_F(Zk2004f, TwoDialogsInARow) {
  const auto in = dir / "in.docx";
  RunPython(kWriteDocument, in.string());
  WordRun w(registry, in);
  w.Do({{"--button", "Find and Replace (Geez)"},
        {"--set", "ufFind.tbQuorvel=1"},
        {"--set", "ufFind.txtFind=ሰላም"},
        {"--set", "ufFind.txtReplace=ሰላም"},
        {"--click", "ufFind.cmdReplaceAll"},
        {"--click", "ufFind.cmdClose"}});
  ASSERT_FALSE(w.forms.Find(u"ufFind")->Loaded());
  // The second dialog starts with nothing of the first: its Replace tab is closed, its
  // spellings empty, and the first Find Next finds the first ሰላም of the document.
  w.word.ActiveDocument().Selection().SetRange(0, 0);
  w.Do({{"--button", "Find and Replace (Geez)"}, {"--show", "ufFind"}});
  EXPECT_NE(w.out.str().find("button cmdReplace"), std::string::npos) << w.out.str();
  EXPECT_THROW(w.Do({{"--click", "ufFind.cmdReplace"}}), FormCommandError);
  w.Do({{"--set", "ufFind.txtFind=ሠላም"}, {"--click", "ufFind.cmdFind"}});
  office::Document& d = w.word.ActiveDocument();
  // ሠላም was replaced by ሰላም everywhere: found as the second spelling, from the start.
  EXPECT_EQ(d.Selection().Start(), 0);
  EXPECT_EQ(d.Selection().End(), 3);
  EXPECT_EQ(w.Messages(), std::vector<std::u16string>{u"Word has finshed searching."});
}

}  // namespace
}  // namespace zk::office
