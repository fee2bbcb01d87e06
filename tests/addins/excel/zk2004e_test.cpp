// ZK2004E loaded by the host as Excel loads it: its registration, its one button on the Data
// bar however often it connects, the click that loads it after a restart, and a workbook that
// another tool (openpyxl) wrote, sorted through the button and the dialog, saved, and read by
// that tool again with every cell intact.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <sstream>

#include "office/addins.h"
#include "office/excel.h"
#include "cli/form_commands.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "base/text.h"
#include "platform/windows.h"
#include "tests/addins/excel/excel_sort_fixture.h"
#include "tests/office/python_tool.h"

namespace zk::excel_addin::testing {
namespace {

using namespace zk::office;
using namespace zk::platform;
using zk::office::testing::PythonHas;
using zk::office::testing::RunPython;
using zk::office::testing::TempDir;

constexpr const char16_t* kAddinsKey = u"Software\\Microsoft\\Office\\Excel\\Addins\\pParlex.ExcelAddIn";

// One start of Excel on a shared settings store.
struct ExcelRun {
  explicit ExcelRun(Registry& registry, const std::filesystem::path& file = {}) : addins(excel, registry) {
    addins.report = [this](const std::u16string& t) { reports.push_back(t); };
    if (file.empty()) excel.Add();
    else excel.Open(file);
    addins.StartUp();
  }
  ~ExcelRun() { addins.ShutDown(); }
  WindowManager windows;
  MessageBoxes boxes;
  App app;
  Forms forms{windows, boxes, app};
  ExcelApplication excel{forms};
  AddIns addins;
  std::vector<std::u16string> reports;
  std::ostringstream shown;

  std::vector<std::string> DataButtons() {
    std::vector<std::string> out;
    for (const auto& c : excel.CommandBars().Item(u"Data").Controls()) {
      out.push_back(ToUtf8(c->Caption + u" / " + c->Tag + u" / " + c->OnAction));
    }
    return out;
  }
  // A click on the Sort button; the dialog it shows takes the actions, as from the command line.
  void ClickSort(std::deque<zk::cli::CommandAction> dialog) {
    zk::cli::FormCommands commands(forms, shown);
    dialog.push_front({"--button", "Data:Sort (Zanvik)"});
    commands.Run(std::move(dialog), [&](const zk::cli::CommandAction& a) {
      excel.CommandBars().Click(excel.CommandBars().FindByCaptionOrTag(FromUtf8(a.value)));
    });
  }
};

std::u16string Value(const Registry& r, uint32_t root, std::u16string_view key, std::u16string_view name) {
  auto v = r.Peek(root, key, name);
  if (!v) return u"(none)";
  std::string d = v->data;
  if (v->type == REG_DWORD && d.size() == 4) {
    uint32_t x = 0;
    for (int i = 3; i >= 0; --i) x = (x << 8) | static_cast<unsigned char>(d[static_cast<size_t>(i)]);
    return FromUtf8(std::to_string(x));
  }
  while (!d.empty() && d.back() == '\0') d.pop_back();
  return FromUtf8(d);
}

class ZK2004E : public ::testing::Test {
 protected:
  void SetUp() override { AddIns::RegisterLibrary(registry, ZK2004E_LIBRARY); }
  Registry registry;
};

TEST_F(ZK2004E, RegistersTheAddInAndTheSharedClasses) {
  EXPECT_EQ(Value(registry, HKEY_CURRENT_USER, kAddinsKey, u"FriendlyName"), u"Sort Data (Geez)");
  EXPECT_EQ(Value(registry, HKEY_CURRENT_USER, kAddinsKey, u"Description"), u"Sorts Amharic and Tigrigna Data");
  EXPECT_EQ(Value(registry, HKEY_CURRENT_USER, kAddinsKey, u"LoadBehavior"), u"16");
  for (const char16_t* progId : {u"pParlex.ExcelAddIn", u"pParlex.clsConvert", u"pParlex.ISortHelper", u"pParlex.CSortHelper",
                                 u"pParlex.CStack"}) {
    const std::u16string clsid = Value(registry, HKEY_CLASSES_ROOT, std::u16string(progId) + u"\\CLSID", u"");
    EXPECT_EQ(clsid.size(), 38u) << ToUtf8(progId);
    EXPECT_EQ(Value(registry, HKEY_CLASSES_ROOT, u"CLSID\\" + clsid + u"\\ProgID", u""), progId);
  }
}

// The Word add-in's library offers the same public classes: unregistering one library leaves
// what the other registered.
TEST_F(ZK2004E, UnregisteringLeavesTheOtherLibrarysClasses) {
  AddIns::RegisterLibrary(registry, ZK2004W_LIBRARY);
  const std::u16string word = Value(registry, HKEY_CLASSES_ROOT, u"pParlex.clsConvert\\CLSID", u"");
  AddIns::UnregisterLibrary(registry, ZK2004E_LIBRARY);
  EXPECT_EQ(Value(registry, HKEY_CLASSES_ROOT, u"pParlex.clsConvert\\CLSID", u""), word);
  EXPECT_EQ(Value(registry, HKEY_CLASSES_ROOT, u"CLSID\\" + word + u"\\ProgID", u""), u"pParlex.clsConvert");
  EXPECT_EQ(Value(registry, HKEY_CURRENT_USER, kAddinsKey, u"FriendlyName"), u"(none)");
  EXPECT_EQ(Value(registry, HKEY_CLASSES_ROOT, u"pParlex.ExcelAddIn\\CLSID", u""), u"(none)");
  AddIns::UnregisterLibrary(registry, ZK2004W_LIBRARY);
  EXPECT_EQ(Value(registry, HKEY_CLASSES_ROOT, u"pParlex.clsConvert\\CLSID", u""), u"(none)");
}

TEST_F(ZK2004E, OneButtonAtTheEndOfTheDataBarHoweverOftenItConnects) {
  ExcelRun run(registry);
  ASSERT_TRUE(run.addins.IsConnected(u"pParlex.ExcelAddIn")) << (run.reports.empty() ? "" : ToUtf8(run.reports[0]));
  for (int i = 0; i < 3; ++i) {
    run.addins.Disconnect(u"pParlex.ExcelAddIn", ext_dm_HostShutdown);
    ASSERT_TRUE(run.addins.Connect(u"pParlex.ExcelAddIn", ext_cm_AfterStartup));
  }
  const std::vector<std::string> buttons = run.DataButtons();
  ASSERT_FALSE(buttons.empty());
  EXPECT_EQ(buttons.back(), "Sort (Zanvik) / Sort / !<pParlex.ExcelAddIn>");
  EXPECT_EQ(std::count(buttons.begin(), buttons.end(), buttons.back()), 1);
  // The user removes the add-in: the button stays.
  run.addins.Remove(u"pParlex.ExcelAddIn");
  EXPECT_EQ(run.DataButtons(), buttons);
}

TEST_F(ZK2004E, AfterARestartTheClickLoadsTheAddInAndSorts) {
  { ExcelRun first(registry); }
  ExcelRun run(registry);
  EXPECT_EQ(Value(registry, HKEY_CURRENT_USER, kAddinsKey, u"LoadBehavior"), u"9");
  EXPECT_FALSE(run.addins.IsConnected(u"pParlex.ExcelAddIn"));
  EXPECT_EQ(run.DataButtons().back(), "Sort (Zanvik) / Sort / !<pParlex.ExcelAddIn>");
  Worksheet& ws = run.excel.ActiveSheet();
  ws.SetText(1, 1, u"መስቀል");
  ws.SetText(2, 1, u"ሰላም");
  ws.SetText(3, 1, u"ሀገር");
  ws.ParseRange(u"A1:A3").Select();
  run.ClickSort({{"--click", "frmSort.cmdOK"}});
  EXPECT_TRUE(run.addins.IsConnected(u"pParlex.ExcelAddIn"));
  EXPECT_EQ(ws.Cells(1, 1).ValueText(), u"ሀገር");
  EXPECT_EQ(ws.Cells(2, 1).ValueText(), u"መስቀል");
  EXPECT_EQ(ws.Cells(3, 1).ValueText(), u"ሰላም");
  EXPECT_EQ(run.excel.StatusBarLog(), (std::vector<std::u16string>{u"Sorting...Please wait      ", u""}));
}

// Writes in.xlsx: a header row, then rows whose column A holds every kind of cell and whose
// column B holds the row's number; C a date in its own format; D legacy-font text.  Formulas
// get the value Excel would have stored with them.  Prints nothing.
constexpr const char* kWriteMixed = R"PY(
import sys, re, zipfile, datetime, shutil
from openpyxl import Workbook
from openpyxl.styles import Font
path = sys.argv[1]
wb = Workbook(); ws = wb.active; ws.title = 'Names'
ws.append(['ስም', 'id', 'ቀን', 'ZK'])
col_a = {2: 'መስቀል', 3: 12, 4: 'ሀብት', 5: datetime.date(2024, 1, 2), 6: True, 7: '#N/A', 8: '="ለ"&"ማ"',
         10: 'zebra', 11: 'ሐሳብ', 12: '007', 13: 'ሀብት', 14: False, 15: '#DIV/0!', 16: '1/2'}
for r in range(2, 17):
    if r in col_a: ws.cell(r, 1, col_a[r])
    ws.cell(r, 2, r)
    ws.cell(r, 3, datetime.date(2020, 1, r)).number_format = 'yyyy-mm-dd'
    ws.cell(r, 4, 'h' * (r % 3 + 1)).font = Font(name='ZK2000 Main')
ws['A5'].number_format = 'd-mmm-yy'
ws['A3'].number_format = '0.00'
ws['A12'].number_format = '@'
wb.save(path + '.tmp')
# The formula's value as Excel stores it.
with zipfile.ZipFile(path + '.tmp') as zin, zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as zout:
    for item in zin.infolist():
        data = zin.read(item.filename)
        if item.filename == 'xl/worksheets/sheet1.xml':
            text = data.decode('utf-8')
            text, n = re.subn(r'<c r="A8"([^>]*)><f>(.*?)</f><v\s*/?>(?:</v>)?', r'<c r="A8"\1 t="str"><f>\2</f><v>ለማ</v>', text)
            assert n == 1, text
            data = text.encode('utf-8')
        zout.writestr(item, data)
)PY";

// Reads both files and checks that row i of out.xlsx is row ids[i] of in.xlsx, cell for cell
// (value, type, number format, font), the first `keep` rows in place.
constexpr const char* kCheckRows = R"PY(
import sys
from openpyxl import load_workbook
src, out, keep, ids = sys.argv[1], sys.argv[2], int(sys.argv[3]), [int(x) for x in sys.argv[4].split(',')]
def rows(path):
    ws = load_workbook(path)['Names']
    return {r[0].row: [(c.value, c.data_type, c.number_format, c.font.name) for c in r] for r in ws.iter_rows(min_row=1, max_col=4)}
a, b = rows(src), rows(out)
want = [a[r] for r in range(1, keep + 1)] + [a[i] for i in ids]
got = [b[r] for r in range(1, len(want) + 1)]
for n, (w, g) in enumerate(zip(want, got), 1):
    if w != g: print('row', n, 'is', g, 'not', w); sys.exit(1)
print('ok')
)PY";

TEST_F(ZK2004E, AWorkbookOfAnotherToolSortedAndSavedOpensThereWithEveryCellIntact) {
  if (!PythonHas("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
  const auto dir = TempDir("zk2004e_openpyxl");
  const auto in = dir / "in.xlsx", out = dir / "out.xlsx", down = dir / "down.xlsx";
  RunPython(kWriteMixed, in.string());
  {
    ExcelRun run(registry, in);
    run.excel.ActiveSheet().ParseRange(u"A1:D16").Select();
    run.ClickSort({{"--set", "frmSort.chkHeader=1"}, {"--click", "frmSort.cmdOK"}});
    EXPECT_TRUE(run.boxes.shown.empty());
    run.excel.ActiveWorkbook().SaveAs(out);
    // Descending, from the file just saved.
    run.ClickSort({{"--set", "frmSort.chkHeader=1"}, {"--click", "frmSort.opDes"}, {"--click", "frmSort.cmdOK"}});
    run.excel.ActiveWorkbook().SaveAs(down);
  }
  // Numbers and dates, the Ethiopic texts, the other texts, booleans, errors, the blank.
  EXPECT_EQ(RunPython(kCheckRows, in.string() + " " + out.string() + " 1 3,5,11,4,13,8,2,12,16,10,14,6,7,15,9"), "ok\n");
  EXPECT_EQ(RunPython(kCheckRows, in.string() + " " + down.string() + " 1 7,15,6,14,10,16,12,2,8,4,13,11,5,3,9"), "ok\n");
}

TEST_F(ZK2004E, AZK2000ColumnIsReadAsLegacyText) {
  if (!PythonHas("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
  const auto dir = TempDir("zk2004e_legacy");
  const auto in = dir / "in.xlsx", out = dir / "out.xlsx";
  // Column A: the words in the ZK2000 font's bytes, in that font (the header too); B: their
  // Unicode spelling.
  std::string args = in.string();
  for (const char16_t* w : {u"ሰላም", u"መስቀል", u"ሐሳብ", u"ሀገር", u"ለማ"}) args += " '" + ToUtf8(LegacyText(w)) + "' " + ToUtf8(w);
  RunPython(R"PY(
import sys
from openpyxl import Workbook
from openpyxl.styles import Font
wb = Workbook(); ws = wb.active; ws.title = 'Names'
ws.append(['ZK', 'Unicode'])
words = sys.argv[2:]
for i in range(0, len(words), 2): ws.append([words[i], words[i + 1]])
for r in range(1, ws.max_row + 1): ws.cell(r, 1).font = Font(name='ZK2000 Main')
wb.save(sys.argv[1])
)PY", args);
  {
    ExcelRun run(registry, in);
    run.excel.ActiveSheet().ParseRange(u"A1:B6").Select();
    run.ClickSort({{"--show", "frmSort"}, {"--set", "frmSort.chkHeader=1"}, {"--click", "frmSort.cmdOK"}});
    EXPECT_NE(run.shown.str().find("check box chkUnicode: \"Unicode Font\" [ ]"), std::string::npos) << run.shown.str();
    run.excel.ActiveWorkbook().SaveAs(out);
  }
  EXPECT_EQ(RunPython(R"PY(
import sys
from openpyxl import load_workbook
ws = load_workbook(sys.argv[1]).active
print(' '.join(ws.cell(r, 2).value for r in range(1, 7)), {ws.cell(r, 1).font.name for r in range(1, 7)})
)PY", out.string()),
            "Unicode ሐሳብ ሀገር ለማ መስቀል ሰላም {'ZK2000 Main'}\n");
}

}  // namespace
}  // namespace zk::excel_addin::testing
