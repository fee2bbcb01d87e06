// zkoffice: the office host from the command line.  It starts Word or Excel on a .docx or
// .xlsx file (or a new one), connects the registered add-ins as their LoadBehavior asks,
// carries out the actions given on the command line in order, and closes as the host closes
// (the add-ins get their shutdown event, the command bars are saved).
#include <iostream>
#include <memory>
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
#include "cli/office_print.h"
#include "cli/office_select.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "base/text.h"
#include "platform/windows.h"

namespace {

using namespace zk;
using namespace zk::office;
using namespace zk::platform;
using namespace zk::cli;

// The exit status of a run when the file cannot be opened, a connect fails, or an action throws.
constexpr int kExitError = 1;

// A run of the host: the settings, the host with its document or workbook and its add-ins
// (both owned by main), and the exit status the actions leave.
struct Session {
  // Bound to the settings file by BindSettingsFile before the host is created; add-in registration
  // and listing read and write it.
  Registry registry;
  // Set by main once the host exists; the actions' lambdas capture the session by reference and
  // read these pointers only when they run.
  Host* host = nullptr;
  // Exactly one of w and x is set; the actions treat a null w as the Excel host.
  WordApplication* w = nullptr;
  ExcelApplication* x = nullptr;
  // Points to the AddIns local in main's inner block and is reset to null when that block ends.
  AddIns* addins = nullptr;
  // Stays 0 unless a failing --connect or an exception sets it to kExitError.
  int status = 0;
};

using Why = std::optional<std::string>;

// Gives the reason to reject an empty value, or nullopt when the value is present.
Why NeedsValue(const std::string& name, const std::string& v) {
  if (v.empty()) return name + " needs a value";
  return std::nullopt;
}

// An action with a value that may not be empty.
void ActionWithValue(CommandLine& cl, const std::string& name, const std::string& usage, CommandLine::Run run) {
  // name is copied into the check because the stored lambda outlives the reference it was passed
  // as.
  cl.Action(name, true, usage, [name](const std::string& v) { return NeedsValue(name, v); }, std::move(run));
}

// The actions, each with its lines of the usage, its check and what it does.
void Register(CommandLine& cl, Session& s) {
  cl.OptionsHeading("options (the settings file is zk2009's):");
  cl.Heading("actions, carried out in order:");
  // After registering, connecting by LoadBehavior lets a newly installed add-in that loads at
  // startup connect in this same run.
  ActionWithValue(cl, "--install",
                  "  --install LIB     register an add-in library (as regsvr32); add-ins that load at start connect\n",
                  [&s](const std::string& lib) {
                    AddIns::RegisterLibrary(s.registry, lib);
                    s.addins->ConnectByLoadBehavior(ext_cm_AfterStartup);
                  });
  ActionWithValue(cl, "--uninstall", "  --uninstall LIB   unregister an add-in library\n",
                  [&s](const std::string& lib) { AddIns::UnregisterLibrary(s.registry, lib); });
  ActionWithValue(cl, "--connect", "  --connect PROGID  connect a registered add-in\n", [&s](const std::string& id) {
    // A failed connect changes only the exit status; the actions after it still run.
    if (!s.addins->Connect(FromUtf8(id), ext_cm_AfterStartup)) s.status = kExitError;
  });
  ActionWithValue(cl, "--remove",
                  "  --remove PROGID   remove an add-in from the host's list (it is disconnected with RemoveMode 1)\n",
                  [&s](const std::string& id) { s.addins->Remove(FromUtf8(id)); });
  // false marks an action that takes no value, and {} means no check.
  cl.Action("--addins", false, "  --addins          list the registered add-ins\n", {}, [&s](const std::string&) {
    for (const auto& e : s.addins->List()) {
      std::cout << ToUtf8(e.progId) << ": " << ToUtf8(e.friendlyName) << ", LoadBehavior " << e.loadBehavior
                << (e.connected ? ", connected" : "") << "\n";
    }
  });
  cl.Action("--buttons", false, "  --buttons         list the command bars' buttons\n", {}, [&s](const std::string&) {
    for (const auto& bar : s.host->CommandBars().Bars()) {
      for (const auto& c : bar->Controls()) {
        std::cout << ToUtf8(bar->Name()) << ": \"" << ToUtf8(c->Caption) << "\" tag " << ToUtf8(c->Tag) << " action "
                  << ToUtf8(c->OnAction) << "\n";
      }
    }
  });
  ActionWithValue(cl, "--button",
                  "  --button NAME     click a command-bar button by caption or tag (BAR:NAME for one bar)\n",
                  [&s](const std::string& name) {
                    // An unknown name throws std::runtime_error, which main catches: the add-ins
                    // are shut down and the status becomes an error.
                    const ControlPtr c = s.host->CommandBars().FindByCaptionOrTag(FromUtf8(name));
                    if (!c) throw std::runtime_error("no command-bar button " + name);
                    s.host->CommandBars().Click(c);
                  });
  ActionWithValue(cl, "--select",
                  "  --select WHAT     word: all | para:N | chars:S-E | text:WORDS | column:T,C | cell:T,R,C\n"
                  "                    excel: a cell or range such as B2 or A1:C20 | all\n",
                  [&s](const std::string& what) {
                    if (s.w) SelectWord(*s.w, what);
                    else SelectExcel(*s.x, what);
                  });
  // Takes a value but has no check, so an empty TEXT is accepted and empties the selection or the
  // cells.
  cl.Action("--type", true,
            "  --type TEXT       the selection's text (word) or the selected cells' value (excel) becomes TEXT\n", {},
            [&s](const std::string& text) {
              if (s.w) s.w->Selection().Text(FromUtf8(text));
              else s.x->Selection().Value(FromUtf8(text));
            });
  cl.Action("--print", false,
            "  --print           print the document (paragraphs with their runs' fonts) or the cells with types\n", {},
            [&s](const std::string&) {
              if (s.w) PrintDocument(s.w->ActiveDocument(), std::cout);
              else PrintSheet(s.x->ActiveSheet(), std::cout);
            });
  cl.Action("--status", false, "  --status          print the status bar's messages so far\n", {},
            [&s](const std::string&) {
              for (const auto& m : s.host->StatusBarLog()) std::cout << "status: " << ToUtf8(m) << "\n";
            });
  cl.Action("--selection", false,
            "  --selection       print the selection: word: START-END \"TEXT\", excel: its address\n", {},
            [&s](const std::string&) {
              if (s.w) {
                const Selection& sel = s.w->Selection();
                std::cout << "selection: " << sel.Start() << "-" << sel.End() << " \"" << Visible(sel.Text()) << "\"\n";
              } else {
                std::cout << "selection: " << ToUtf8(s.x->Selection().Address()) << "\n";
              }
            });
  ActionWithValue(cl, "--save", "  --save OUT        save the document or workbook as OUT (it may be FILE itself)\n",
                  [&s](const std::string& out) {
                    if (s.w) s.w->ActiveDocument().SaveAs(out);
                    else s.x->ActiveWorkbook().SaveAs(out);
                  });
  cl.Heading("the add-ins' dialogs:");
  // The form actions are registered last, so they are listed under the add-ins' dialogs heading.
  cl.FormActions();
}

}  // namespace

int main(int argc, char** argv) {
  Session s;
  CommandLine cl("zkoffice",
                 "usage: zkoffice word|excel [FILE] [options] [actions]\n"
                 "  word FILE.docx, excel FILE.xlsx: the host and the file it opens (a new one without FILE)\n");
  Register(cl, s);
  // With no arguments, only the usage is shown.
  if (argc < 2) return cl.Usage("");
  const std::string hostName = argv[1];
  // Help given in the host's place goes to Parse with the whole command line, and Parse's result
  // is returned as the exit status.
  if (hostName == "--help" || hostName == "-h") return *cl.Parse(argc, argv);
  if (hostName != "word" && hostName != "excel") return cl.Usage("the first argument is word or excel");
  std::optional<std::string> file;
  int first = 2;
  // The second argument is taken as FILE only when it does not start with '-'; "zkoffice word
  // a.docx --print" opens a.docx and parses from index 3, while "zkoffice word --print" creates a
  // new document.
  if (first < argc && argv[first][0] != '-') file = argv[first++];
  // Parse returns an exit status when the command line ends the run, such as on help or an error.
  if (const auto exit = cl.Parse(argc, argv, first)) return *exit;

  // The settings are bound before the host and add-ins exist, because AddIns reads the registry.
  if (!cl.BindSettingsFile(s.registry)) return kExitError;
  WindowManager windows;
  MessageBoxes boxes;
  App app;
  app.EXEName = hostName == "word" ? u"WINWORD" : u"EXCEL";
  app.Title = hostName == "word" ? u"Microsoft Word" : u"Microsoft Excel";
  Forms forms(windows, boxes, app);
  // Hooked up before the host opens the file, so message boxes shown while opening are reported
  // too.
  cl.ReportMessageBoxes(boxes);
  std::unique_ptr<Host> host;
  try {
    if (hostName == "word") {
      auto a = std::make_unique<WordApplication>(forms);
      // The raw pointer stays valid after the unique_ptr moves into host, because the object
      // itself does not move.
      s.w = a.get();
      if (file) a->Open(*file);
      else a->Add();
      host = std::move(a);
    } else {
      auto a = std::make_unique<ExcelApplication>(forms);
      s.x = a.get();
      if (file) a->Open(*file);
      else a->Add();
      host = std::move(a);
    }
  } catch (const std::exception& e) {
    // A failure to open or create the document exits before any add-in has started.
    std::cerr << "zkoffice: " << e.what() << "\n";
    return kExitError;
  }
  {
    s.host = host.get();
    // The add-ins live only inside this block, so they are destroyed before the host.
    AddIns addins(*host, s.registry);
    s.addins = &addins;
    addins.report = [](const std::u16string& t) { std::cerr << "zkoffice: " << ToUtf8(t) << "\n"; };
    try {
      // The order is startup, then the actions in command-line order, then shutdown; the form
      // commands print to stdout.
      addins.StartUp();
      FormCommands formCommands(forms, std::cout);
      cl.RunActions(formCommands);
      addins.ShutDown();
    } catch (const ProgramEnd&) {
    } catch (const std::exception& e) {
      std::cerr << "zkoffice: " << e.what() << "\n";
      // Add-ins still get their shutdown after an action fails.
      addins.ShutDown();
      s.status = kExitError;
    }
    s.addins = nullptr;
  }
  // 0 unless a connect or an action set kExitError.
  return s.status;
}
