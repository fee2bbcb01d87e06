// zkoffice: the office host from the command line.  It starts Word or Excel on a .docx or
// .xlsx file (or a new one), connects the registered add-ins as their LoadBehavior asks,
// carries out the actions given on the command line in order, and closes as the host closes
// (the add-ins get their shutdown event, the command bars are saved).
#include <deque>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "office/addins.h"
#include "office/excel.h"
#include "office/package.h"
#include "office/word.h"
#include "cli/command_line.h"
#include "base/error.h"
#include "cli/form_commands.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "base/text.h"
#include "platform/windows.h"

namespace {

using namespace zk;
using namespace zk::office;
using namespace zk::platform;
using namespace zk::cli;

const std::string kUsage = std::string(
    "usage: zkoffice word|excel [FILE] [options] [actions]\n"
    "  word FILE.docx, excel FILE.xlsx: the host and the file it opens (a new one without FILE)\n"
    "options (the settings file is zk2009's):\n") + kCommonOptionsUsage + (
    "actions, carried out in order:\n"
    "  --install LIB     register an add-in library (as regsvr32); add-ins that load at start connect\n"
    "  --uninstall LIB   unregister an add-in library\n"
    "  --connect PROGID  connect a registered add-in\n"
    "  --remove PROGID   remove an add-in from the host's list (it is disconnected with RemoveMode 1)\n"
    "  --addins          list the registered add-ins\n"
    "  --buttons         list the command bars' buttons\n"
    "  --button NAME     click a command-bar button by caption or tag (BAR:NAME for one bar)\n"
    "  --select WHAT     word: all | para:N | chars:S-E | text:WORDS | column:T,C | cell:T,R,C\n"
    "                    excel: a cell or range such as B2 or A1:C20 | all\n"
    "  --type TEXT       the selection's text (word) or the selected cells' value (excel) becomes TEXT\n"
    "  --print           print the document (paragraphs with their runs' fonts) or the cells with types\n"
    "  --status          print the status bar's messages so far\n"
    "  --selection       print the selection: word: START-END \"TEXT\", excel: its address\n"
    "  --save OUT        save the document or workbook as OUT (it may be FILE itself)\n"
    "the add-ins' dialogs:\n") + kFormActionsUsage;

constexpr int kExitError = 1;

// Text for printing: marks and objects made visible.
std::string Visible(std::u16string_view t) {
  std::u16string s;
  for (char16_t c : t) {
    switch (c) {
      case u'\t': s += u"\\t"; break;
      case u'\v': s += u"\\v"; break;
      case u'\f': s += u"\\f"; break;
      case u'\x01': s += u"\\o"; break;
      default: s.push_back(c < 0x20 ? u'?' : c);
    }
  }
  return ToUtf8(s);
}

std::string FontText(const word::FontProps& f) {
  std::string s = ToUtf8(f.name);
  char size[32];
  std::snprintf(size, sizeof size, " %g", f.size);
  s += size;
  if (f.bold) s += " bold";
  if (f.italic) s += " italic";
  if (f.underline) s += " underline";
  if (f.color != word::wdColorAutomatic) {
    char c[16];
    std::snprintf(c, sizeof c, " #%02X%02X%02X", f.color & 0xFF, (f.color >> 8) & 0xFF, (f.color >> 16) & 0xFF);
    s += c;
  }
  return s;
}

void PrintDocument(word::Document& d) {
  const auto& l = d.GetLayout();
  const auto& text = d.Text();
  for (size_t i = 0; i < l.paras.size(); ++i) {
    const auto& p = l.paras[i];
    std::string where = "P" + std::to_string(i + 1);
    if (p.table >= 0) {
      const auto& t = l.tables[static_cast<size_t>(p.table)];
      for (size_t r = 0; r < t.rows.size(); ++r) {
        for (size_t c = 0; c < t.rows[r].cells.size(); ++c) {
          const auto& cell = t.rows[r].cells[c];
          if (p.start >= cell.start && p.end <= cell.end) {
            where += " T" + std::to_string(p.table + 1) + " R" + std::to_string(r + 1) + " C" + std::to_string(c + 1);
          }
        }
      }
    }
    std::cout << where << ":";
    const int32_t markPos = text[static_cast<size_t>(p.end) - 1] == word::kCellMark ? p.end - 2 : p.end - 1;
    int32_t runStart = p.start;
    for (int32_t pos = p.start; pos <= markPos; ++pos) {
      if (pos == markPos || d.FormatAt(pos).font != d.FormatAt(runStart).font) {
        if (pos > runStart) {
          std::cout << " \"" << Visible(std::u16string_view(text).substr(static_cast<size_t>(runStart), static_cast<size_t>(pos - runStart)))
                    << "\" [" << FontText(d.FormatAt(runStart).font) << "]";
        }
        runStart = pos;
      }
    }
    std::cout << "\n";
  }
}

void PrintSheet(excel::Worksheet& ws) {
  std::cout << "sheet " << ToUtf8(ws.Name()) << "\n";
  for (const auto& [pos, cell] : ws.CellsMap()) {
    const excel::Range r = ws.Cells(pos.first, pos.second);
    std::cout << ToUtf8(excel::ColumnLetters(pos.second)) << pos.first << " ";
    if (!cell.formula.empty()) std::cout << "formula =" << ToUtf8(cell.formula) << " -> ";
    switch (cell.value.type) {
      case excel::CellType::Empty: std::cout << "empty"; break;
      case excel::CellType::Number:
        if (ws.IsDate(cell)) std::cout << "date " << ToUtf8(r.ValueText()) << " (" << ToUtf8(excel::NumberText(cell.value.number)) << ")";
        else std::cout << "number " << ToUtf8(excel::NumberText(cell.value.number));
        break;
      case excel::CellType::Text: std::cout << "text \"" << ToUtf8(cell.value.text) << "\""; break;
      case excel::CellType::Boolean: std::cout << "boolean " << (cell.value.number != 0 ? "TRUE" : "FALSE"); break;
      case excel::CellType::Error: std::cout << "error " << ToUtf8(cell.value.text); break;
    }
    std::cout << " [" << ToUtf8(r.FontName()) << "]\n";
  }
}

int32_t Number(const std::string& s) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) {
    throw std::runtime_error("not a number: " + s);
  }
  return std::stoi(s);
}

std::vector<int32_t> Numbers(const std::string& s, char sep) {
  std::vector<int32_t> out;
  size_t at = 0;
  while (true) {
    const size_t next = s.find(sep, at);
    out.push_back(Number(s.substr(at, next == std::string::npos ? std::string::npos : next - at)));
    if (next == std::string::npos) break;
    at = next + 1;
  }
  return out;
}

void SelectWord(word::Application& w, const std::string& what) {
  word::Document& d = w.ActiveDocument();
  auto& sel = d.Selection();
  const size_t colon = what.find(':');
  const std::string kind = what.substr(0, colon), arg = colon == std::string::npos ? "" : what.substr(colon + 1);
  if (kind == "all") {
    sel.SetRange(0, d.Length());
  } else if (kind == "para") {
    const auto paras = d.Paragraphs();
    const int32_t n = Number(arg);
    if (n < 1 || n > static_cast<int32_t>(paras.size())) throw std::runtime_error("there is no paragraph " + arg);
    paras[static_cast<size_t>(n - 1)].Select();
  } else if (kind == "chars") {
    const auto v = Numbers(arg, '-');
    if (v.size() != 2 || v[0] > v[1] || v[1] > d.Length()) throw std::runtime_error("bad character range " + arg);
    sel.SetRange(v[0], v[1]);
  } else if (kind == "text") {
    const std::u16string t = FromUtf8(arg);
    const size_t at = d.Text().find(t);
    if (t.empty() || at == std::u16string::npos) throw std::runtime_error("the document has no text " + arg);
    sel.SetRange(static_cast<int32_t>(at), static_cast<int32_t>(at + t.size()));
  } else if (kind == "column" || kind == "cell") {
    const auto v = Numbers(arg, ',');
    const auto tables = d.Tables();
    if (v.empty() || v[0] < 1 || v[0] > static_cast<int32_t>(tables.size())) throw std::runtime_error("there is no table " + arg);
    const word::Table& t = tables[static_cast<size_t>(v[0] - 1)];
    if (kind == "column" && v.size() == 2) {
      // A column: from its first cell to its last, as one range.
      const auto cells = t.Column(v[1]);
      sel.SetRange(cells.front().Range().Start(), cells.back().Range().End());
    } else if (kind == "cell" && v.size() == 3) {
      t.CellAt(v[1], v[2]).Range().Select();
    } else {
      throw std::runtime_error("bad selection " + what);
    }
  } else {
    throw std::runtime_error("bad selection " + what);
  }
}

void SelectExcel(excel::Application& x, const std::string& what) {
  excel::Worksheet& ws = x.ActiveSheet();
  if (what == "all") {
    ws.UsedRange().Select();
  } else {
    ws.ParseRange(FromUtf8(what)).Select();
  }
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl("zkoffice", kUsage);
  if (argc < 2) return cl.Usage("");
  const std::string hostName = argv[1];
  if (hostName == "--help" || hostName == "-h") return *cl.Parse(argc, argv);
  if (hostName != "word" && hostName != "excel") return cl.Usage("the first argument is word or excel");
  std::optional<std::string> file;
  for (const char* name : {"--install", "--uninstall", "--connect", "--remove", "--button", "--select", "--save"}) {
    cl.Action(name, true, [name = std::string(name)](const std::string& v) -> std::optional<std::string> {
      if (v.empty()) return name + " needs a value";
      return std::nullopt;
    });
  }
  cl.Action("--type", true);
  for (const char* name : {"--addins", "--buttons", "--print", "--status", "--selection"}) cl.Action(name, false);
  cl.FormActions(false);
  int first = 2;
  if (first < argc && argv[first][0] != '-') file = argv[first++];
  if (const auto exit = cl.Parse(argc, argv, first)) return *exit;

  Registry registry;
  if (!cl.BindSettingsFile(registry)) return kExitError;
  WindowManager windows;
  MessageBoxes boxes;
  App app;
  app.EXEName = hostName == "word" ? u"WINWORD" : u"EXCEL";
  app.Title = hostName == "word" ? u"Microsoft Word" : u"Microsoft Excel";
  Forms forms(windows, boxes, app);
  cl.ReportMessageBoxes(boxes);
  std::unique_ptr<Host> host;
  word::Application* w = nullptr;
  excel::Application* x = nullptr;
  try {
    if (hostName == "word") {
      auto a = std::make_unique<word::Application>(forms);
      w = a.get();
      if (file) a->Open(*file);
      else a->Add();
      host = std::move(a);
    } else {
      auto a = std::make_unique<excel::Application>(forms);
      x = a.get();
      if (file) a->Open(*file);
      else a->Add();
      host = std::move(a);
    }
  } catch (const std::exception& e) {
    std::cerr << "zkoffice: " << e.what() << "\n";
    return kExitError;
  }
  int status = 0;
  {
    AddIns addins(*host, registry);
    addins.report = [](const std::u16string& t) { std::cerr << "zkoffice: " << ToUtf8(t) << "\n"; };
    try {
      addins.StartUp();
      FormCommands formCommands(forms, std::cout);
      formCommands.Run(std::move(cl.actions), [&](const CommandAction& act) {
        const std::u16string v = FromUtf8(act.value);
        if (act.option == "--install" || act.option == "--uninstall") {
          if (act.option == "--install") {
            AddIns::RegisterLibrary(registry, act.value);
          } else {
            AddIns::UnregisterLibrary(registry, act.value);
          }
          if (act.option == "--install") addins.ConnectByLoadBehavior(ext_cm_AfterStartup);
        } else if (act.option == "--connect") {
          if (!addins.Connect(v, ext_cm_AfterStartup)) status = kExitError;
        } else if (act.option == "--remove") {
          addins.Remove(v);
        } else if (act.option == "--addins") {
          for (const auto& e : addins.List()) {
            std::cout << ToUtf8(e.progId) << ": " << ToUtf8(e.friendlyName) << ", LoadBehavior " << e.loadBehavior
                      << (e.connected ? ", connected" : "") << "\n";
          }
        } else if (act.option == "--buttons") {
          for (const auto& bar : host->CommandBars().Bars()) {
            for (const auto& c : bar->Controls()) {
              std::cout << ToUtf8(bar->Name()) << ": \"" << ToUtf8(c->Caption) << "\" tag " << ToUtf8(c->Tag) << " action "
                        << ToUtf8(c->OnAction) << "\n";
            }
          }
        } else if (act.option == "--button") {
          const ControlPtr c = host->CommandBars().FindByCaptionOrTag(v);
          if (!c) throw std::runtime_error("no command-bar button " + act.value);
          host->CommandBars().Click(c);
        } else if (act.option == "--select") {
          if (w) SelectWord(*w, act.value);
          else SelectExcel(*x, act.value);
        } else if (act.option == "--type") {
          if (w) w->Selection().Text(v);
          else x->Selection().Value(v);
        } else if (act.option == "--print") {
          if (w) PrintDocument(w->ActiveDocument());
          else PrintSheet(x->ActiveSheet());
        } else if (act.option == "--status") {
          for (const auto& s : host->StatusBarLog()) std::cout << "status: " << ToUtf8(s) << "\n";
        } else if (act.option == "--selection") {
          if (w) {
            const word::Selection& sel = w->Selection();
            std::cout << "selection: " << sel.Start() << "-" << sel.End() << " \"" << Visible(sel.Text()) << "\"\n";
          } else {
            std::cout << "selection: " << ToUtf8(x->Selection().Address()) << "\n";
          }
        } else if (act.option == "--save") {
          if (w) w->ActiveDocument().SaveAs(act.value);
          else x->ActiveWorkbook().SaveAs(act.value);
        }
      });
      addins.ShutDown();
    } catch (const ProgramEnd&) {
    } catch (const std::exception& e) {
      std::cerr << "zkoffice: " << e.what() << "\n";
      addins.ShutDown();
      status = kExitError;
    }
  }
  return status;
}
