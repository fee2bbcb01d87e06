// zk2009: the input method.  It starts as on Windows (splash, single-instance check, engine
// chosen from the settings, toolbar, tray) on the simulated desktop, carries out the user's
// actions given on the command line in order, then prints the focused application's text.
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/state.h"
#include "cli/command_line.h"
#include "base/error.h"
#include "cli/form_commands.h"
#include "platform/instance_lock.h"
#include "platform/key_script.h"
#include "platform/machine.h"
#include "base/text.h"
#include "shell/frm_zk.h"
#include "shell/frm_zku.h"
#include "shell/start_settings.h"
#include "shell/zk2009.h"

namespace {

using namespace zk;
using namespace zk::platform;
using namespace zk::cli;

// UserType spaces the strokes 30 ms apart, and the loop is then advanced by the same gap so that
// the last stroke has its time too.
constexpr int64_t kMsBetweenStrokes = 30;
// 3 is returned when the program ends because another copy holds the settings file's lock.
constexpr int kExitError = 1, kExitAlreadyRunning = 3;

// "FORM.CONTROL=DX,DY": a drag of a control by a distance in pixels; "FORM@X,Y=DX,DY": a
// drag from a point of the form's client area (its background, the notepad's grip).
struct Drag {
  // The part before "=": FORM.CONTROL, or the form name alone once "@X,Y" has been cut off.
  std::string target;  // FORM.CONTROL, or FORM when `at` is given
  std::optional<Point> at;
  Point by;
};

// "X,Y": two whole numbers of pixels, -9999 to 9999.
std::optional<Point> ParsePoint(const std::string& text) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  auto number = [](const std::string& t) -> std::optional<int32_t> {
    const bool minus = !t.empty() && t[0] == '-';
    const std::string digits = t.substr(minus ? 1 : 0);
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return (minus ? -1 : 1) * std::stoi(digits);
  };
  const auto x = number(text.substr(0, comma)), y = number(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return Point{*x, *y};
}

// The same parse serves both the syntax check and the action, so the action can rely on it
// succeeding. For example, "F@3,4=5,6" gives target F, at (3,4) and by (5,6). A target without "@"
// must pass as a form control for a --click form action.
std::optional<Drag> ParseDrag(const std::string& v) {
  const size_t eq = v.find('=');
  if (eq == std::string::npos) return std::nullopt;
  Drag d{v.substr(0, eq), std::nullopt, {}};
  // The first "@" splits off the point; the form name is checked by posing it as the argument of a
  // --show action.
  if (const size_t at = d.target.find('@'); at != std::string::npos) {
    d.at = ParsePoint(d.target.substr(at + 1));
    d.target.resize(at);
    const CommandAction show{"--show", d.target};
    // A non-empty result of CheckSyntax is a refusal.
    if (!d.at || d.target.empty() || FormCommands::CheckSyntax(show)) return std::nullopt;
  } else {
    const CommandAction click{"--click", d.target};
    if (!FormCommands::IsFormAction(click) || FormCommands::CheckSyntax(click)) return std::nullopt;
  }
  const auto by = ParsePoint(v.substr(eq + 1));
  if (!by) return std::nullopt;
  d.by = *by;
  return d;
}

// Ids 0 to 5 follow the numbering of --layout; any other id prints as none.
const char* LayoutName(int32_t id) {
  static const char* names[] = {"Agafari (Phonetic)", "Alpas (Phonetic)", "Power Geez (Phonetic)", "Typewriter",
                                "Zanvik (Phonetic)",  "Zanvik Unicode (Phonetic)"};
  return id >= 0 && id < 6 ? names[id] : "none";
}

void PrintTray(NotificationArea& tray, shell::frmTray* t, int32_t items) {
  // Only the first icon's tip is printed, converted from Windows-1252 text to UTF-8.
  std::cout << "tray tip: " << (tray.Icons().empty() ? "(no icon)" : ToUtf8(FromCp1252(tray.Icons()[0].tip)))
            << "\ntray checks:";
  if (t) {
    // Items 1 to items are read one by one; an item whose check cannot be read is left out of the
    // list.
    for (int32_t i = 1; i <= items; ++i) SkipOnError([&] { if (t->Checked(i)) std::cout << " " << i; });
  }
  std::cout << "\n";
}

void PrintToolbar(const Form& f) {
  // The position is in twips, as the form reports it.
  std::cout << "toolbar: " << (f.Visible() ? "visible" : "hidden") << " at left " << f.Left() << ", top " << f.Top()
            << " twips\n";
}

void PrintState(shell::ZK2009& p, NotificationArea& tray) {
  const auto& s = p.state;
  // The mode in effect: the engine types Latin for the Latin mode only, Geez for any other
  // value a settings file may have left.
  const bool latin = s.CurrentTypingMode == engine::TypingLatin;
  const bool unicode = s.EncodingMode == engine::EncodingUnicode;
  std::cout << "engine: " << (unicode ? "Unicode (frmZKU)" : "legacy font (frmZK)")
            << "\ntyping mode: " << (latin ? "1 Latin" : "0 Geez") << "\n";
  // The Unicode engine reports its layout id and name with the saved id, while the legacy engine
  // reports only typewriter or phonetic.
  if (unicode) {
    std::cout << "layout: " << s.CurrentKBType << " " << LayoutName(s.CurrentKBType) << " (saved " << s.SavedKBType
              << ")\n";
  } else {
    std::cout << "legacy layout: " << s.KBLayout << (s.KBLayout == engine::LegacyTypewriter ? " typewriter" : " phonetic")
              << "\n";
  }
  // The toolbar printed is the running engine's, and only once it is loaded; otherwise the line is
  // "toolbar: none".
  if (shell::frmZKU* f = p.UnicodeToolbar(); unicode && f && f->Loaded()) {
    PrintToolbar(*f);
    PrintTray(tray, f->Tray(), 10);
    const auto& hook = f->Engine().HookKbd5();
    // A hook counts as on only in state 2.
    std::cout << "hook: " << (hook.HookState() == 2 ? "on" : "off") << ", " << hook.Trapped().size()
              << " keys trapped\n";
  } else if (shell::frmZK* z = p.LegacyToolbar(); !unicode && z && z->Loaded()) {
    PrintToolbar(*z);
    PrintTray(tray, z->Tray(), 11);
    auto& e = z->Engine();
    // Needs both an enabled hook and state 2.
    auto on = [](const WinHook& h) { return h.Enabled() && h.HookState() == 2 ? "on" : "off"; };
    std::cout << "hooks: HookKbd1 " << on(e.HookKbd1()) << ", HookKbd2 " << on(e.HookKbd2()) << ", HookKbd5 "
              << on(e.HookKbd5()) << ", WinHook1 " << on(e.WinHook1()) << "\n";
  } else {
    std::cout << "toolbar: none\n";
  }
}

// A click on a control of the toolbar running, by its name.
template <typename Toolbar>
void ClickToolbar(Toolbar& f, const std::string& name8) {
  const std::u16string name = FromUtf8(name8);
  if (Button* b = f.FindButton(name)) {
    if (!b->UserClick()) throw std::runtime_error(name8 + " is hidden: a user cannot click it");
  } else if (MenuItem* item = f.FindMenuItem(name)) {
    if (!item->Enabled) throw std::runtime_error(name8 + " is disabled: a user cannot click it");
    if (item->Click) item->Click();
  } else if (name == u"cbResize") {
    // The handle is pressed with mouse button 1; the drag distance comes from nextDragBy when
    // --drag is running.
    f.cbResize.MouseDown(1);
  } else {
    throw std::runtime_error("the toolbar has no control named " + name8);
  }
}

// A run of the program: the simulated machine, what the command line sets before the start,
// and what its actions reach once the program runs.
struct Session {
  Machine m;
  // The lock can only be taken once parsing has named the settings file.
  std::optional<InstanceLock> lock;  // taken once the settings file is known
  App app;
  shell::StartSettings start;
  bool caps = false, hex = false, noAdmin = false;
  std::optional<std::string> windowsVersion;
  std::optional<CivilDate> today;
  // Set by --hold; its check keeps it within 0 to 3600.
  double holdSeconds = 0;
  std::unique_ptr<shell::ZK2009> program;
  // Points to main's FormCommands only while the actions run; --drag of a control uses it.
  FormCommands* forms = nullptr;
};

using Why = std::optional<std::string>;

// --tray KEY (a right click on the icon and the item chosen) and --tray-click (`key` none).
void ClickTray(Session& s, const std::string* key) {
  // Both clicks need the icon, and a missing icon is reported before anything is queued.
  if (s.m.notifyArea.Icons().empty()) throw std::runtime_error("there is no tray icon");
  // The choice is queued before the right click (button 2) so the menu it opens takes it; a left
  // click (button 1) opens no menu.
  if (key) s.m.popupMenus.choices = {FromUtf8(*key)};
  s.m.popupMenus.refused.clear();
  s.m.notifyArea.UserClick(0, key ? 2 : 1);
  // A choice still queued or refused means no enabled item had that key; the queue is emptied so
  // it cannot reach a later menu.
  if (key && (!s.m.popupMenus.choices.empty() || !s.m.popupMenus.refused.empty())) {
    s.m.popupMenus.choices.clear();
    throw std::runtime_error("the tray menu has no item " + *key + " that can be chosen");
  }
}

// The options and actions, each with its lines of the usage, its check and what it does.
void Register(CommandLine& cl, Session& s) {
  // Options are applied while the command line is parsed; actions are queued and run in order by
  // RunActions once the program has started.
  cl.Heading("settings written before the start (else the stored ones apply):");
  cl.Option("--layout",
            "  --layout N     keyboard layout: 0 Agafari, 1 Alpas, 2 Power Geez, 3 Typewriter,\n"
            "                 4 Zanvik phonetic, 5 Zanvik Unicode phonetic\n"
            "                 (the legacy engine: 3 typewriter or 4 phonetic)\n",
            [&s](const std::string& v) -> Why {
              // Exactly one digit from 0 to 5, cast directly to the layout id.
              if (v.size() != 1 || v[0] < '0' || v[0] > '5') return "--layout takes 0 to 5";
              s.start.layout = static_cast<engine::LayoutId>(v[0] - '0');
              return std::nullopt;
            });
  // Two flags share one handler: the usage line is printed once under --geez, a flag repeated is
  // accepted, and --geez with --latin is refused whichever comes first.
  for (const engine::TypingModeId mode : {engine::TypingGeez, engine::TypingLatin}) {
    const bool geez = mode == engine::TypingGeez;
    cl.Flag(geez ? "--geez" : "--latin",
            geez ? "  --geez         start in Geez typing; --latin: start in Latin typing\n" : "",
            [&s, mode](const std::string&) -> Why {
              if (s.start.typingMode && *s.start.typingMode != mode) return "--geez and --latin exclude each other";
              s.start.typingMode = mode;
              return std::nullopt;
            });
  }
  cl.Option("--engine",
            "  --engine E     the engine to start: unicode (frmZKU) or legacy (frmZK, the font ZK2000 Main)\n",
            [&s](const std::string& v) -> Why {
              if (v != "legacy" && v != "unicode") return "--engine takes legacy or unicode";
              s.start.encoding = v == "legacy" ? engine::EncodingNonUnicode : engine::EncodingUnicode;
              return std::nullopt;
            });

  cl.OptionsHeading("options:");
  cl.Flag("--caps", "  --caps         Caps Lock on\n", [&s] { s.caps = true; });
  cl.Option("--windows",
            "  --windows V    the Windows version to simulate (95 98 98SE Me NT4 2000 XP Vista 7 8.1 10 11)\n",
            [&s](const std::string& v) -> Why {
              // Checked here and looked up again in main, where the earlier check makes
              // dereferencing the result sound.
              if (!FindWindowsVersion(v)) return "--windows: unknown version";
              s.windowsVersion = v;
              return std::nullopt;
            });
  cl.Flag("--no-admin",
          "  --no-admin     HKEY_LOCAL_MACHINE is read-only, as for a user without administrator rights\n",
          [&s] { s.noAdmin = true; });
  cl.Flag("--hex",
          "  --hex          print the text in hex: its UTF-16 code units, or its bytes when the\n"
          "                 legacy-font engine types (legacy-font text)\n",
          [&s] { s.hex = true; });
  cl.Option("--today", "  --today DATE   the clock's date, YYYY-MM-DD (default: the system's)\n",
            [&s](const std::string& v) -> Why {
              s.today = ParseIsoDate(v);
              if (!s.today) return "--today takes a date as YYYY-MM-DD";
              return std::nullopt;
            });

  cl.Heading("actions, carried out in order:");
  cl.Action(
      "--keys", true,
      "  --keys SCRIPT  press keys, in key-script notation: ^ Ctrl, % Alt, + Shift,\n"
      "                 (...) groups, {BS} {ENTER} {LEFT} {F9} ... named keys, {{} a brace\n",
      [](const std::string& v) -> Why {
        // A script that does not come back unchanged after a round trip through UTF-16 is refused.
        if (ToUtf8(FromUtf8(v)) != v) return "--keys: the script is not valid UTF-8";
        try {
          // Parsed only to check it; the keys are typed when the action runs.
          ParseKeyScript(FromUtf8(v));
        } catch (const KeyScriptError& e) {
          return e.what();
        }
        return std::nullopt;
      },
      [&s](const std::string& v) {
        s.m.desktop.keyboard.UserType(FromUtf8(v), kMsBetweenStrokes);
        s.m.desktop.loop.Advance(kMsBetweenStrokes);
      });
  cl.FormActions(
      [&s](const std::string& name) {
        // The Unicode toolbar is tried first; the legacy one is used only when the Unicode one is
        // not loaded.
        shell::frmZKU* u = s.program->UnicodeToolbar();
        shell::frmZK* z = s.program->LegacyToolbar();
        if (u && u->Loaded()) {
          ClickToolbar(*u, name);
        } else if (z && z->Loaded()) {
          ClickToolbar(*z, name);
        } else {
          throw std::runtime_error("no toolbar is loaded");
        }
      },
      "  --click NAME   click a button of the toolbar running (cbGeez cbLatin cbPhonetic cbType\n"
      "                 cbKeyView cbMin cbExit; frmZK also cbEditor), a popup-menu item (mnuHide\n"
      "                 mnuOptions mnuUnicode mnuNonUnicode ...) or drag the handle (cbResize)\n");
  cl.Action(
      "--drag", true,
      "  --drag FORM.CONTROL=DX,DY   drag a control (a drag handle) by DX,DY pixels\n"
      "  --drag FORM@X,Y=DX,DY       press the mouse at X,Y of a form (pixels of its client area:\n"
      "                 its background, the notepad's grip) and drag it by DX,DY pixels\n",
      [](const std::string& v) -> Why {
        if (!ParseDrag(v)) return "--drag takes FORM.CONTROL=DX,DY or FORM@X,Y=DX,DY (pixels, -9999 to 9999)";
        return std::nullopt;
      },
      [&s](const std::string& v) {
        // The mouse goes down on the control and moves by DX,DY before it is released.
        const auto drag = ParseDrag(v);
        // Set before the press and cleared by Release's destructor on every way out, exceptions
        // included, so a later click is never dragged.
        s.m.windows.nextDragBy = drag->by;
        struct Release {
          WindowManager& w;
          ~Release() { w.nextDragBy.reset(); }
        } release{s.m.windows};
        // FORM.CONTROL presses the control through a --click form action while the drag distance
        // is set.
        if (!drag->at) return s.forms->RunFormAction({"--click", drag->target});
        Form* f = s.program->forms.Find(FromUtf8(drag->target));
        if (!f) throw FormCommandError("there is no form " + drag->target);
        // Only a loaded, visible form can be pressed; the press is at (X,Y) of its client area
        // with mouse button 1.
        if (!f->Loaded() || !f->Visible()) throw FormCommandError(drag->target + " is not shown: it cannot be dragged");
        f->UserMouseDown(1, drag->at->x, drag->at->y);
      });
  cl.Action("--tray", true,
            "  --tray KEY     choose a tray menu item by its key (keyGeez keyLatin keyPhonetic keyType\n"
            "                 keyToolbar keyOptions keyHelp keyLayout keyExit; frmZK also keyEditor)\n",
            {}, [&s](const std::string& key) { ClickTray(s, &key); });
  cl.Action("--tray-click", false, "  --tray-click   left click on the tray icon (toggles Geez/Latin)\n", {},
            [&s](const std::string&) { ClickTray(s, nullptr); });
  cl.Action("--state", false, "  --state        print the program's state\n", {},
            [&s](const std::string&) { PrintState(*s.program, s.m.notifyArea); });
  cl.Option("--hold", "  --hold SECONDS stay running after the actions\n", [&s](const std::string& v) -> Why {
    try {
      // A value std::stod cannot read becomes -1, and the range test refuses it. A NaN fails the
      // test too, because every comparison with it is false.
      s.holdSeconds = std::stod(v);
    } catch (const std::exception&) {
      s.holdSeconds = -1;
    }
    if (!(s.holdSeconds >= 0 && s.holdSeconds <= 3600)) return "--hold takes 0 to 3600 seconds";
    return std::nullopt;
  });
}

}  // namespace

int main(int argc, char** argv) {
  Session s;
  CommandLine cl("zk2009", "usage: zk2009 [options] [actions]\n");
  Register(cl, s);
  // Parse returns an exit code when the run should stop there, after printing the usage or an
  // error.
  if (const auto exit = cl.Parse(argc, argv)) return *exit;

  Machine& m = s.m;
  App& app = s.app;
  // Without a bound settings file the run ends with 1.
  const auto file = cl.BindSettingsFile(m.registry);
  if (!file) return kExitError;
  // One copy per settings file: a second one started while this one runs is refused.
  InstanceLock& lock = s.lock.emplace(*file);
  if (lock.Failed()) {
    std::cerr << "zk2009: " << lock.Error() << "; another copy might be running\n";
    return kExitError;
  }
  app.Path = u"C:\\Program Files\\Zanvik";
  app.FileDescription = u"Zanvik 2009 input method";
  // A second copy still starts, with PrevInstance set, and the program itself ends it.
  app.PrevInstance = lock.OtherHolds();
  // The simulated Windows version, the registry access and the clock are set before
  // StoreStartSettings and the program read them.
  if (s.windowsVersion) m.os.Simulate(*FindWindowsVersion(*s.windowsVersion));
  if (s.noAdmin) m.registry.SetAccess(HKEY_LOCAL_MACHINE, RootAccess::ReadOnly);
  m.desktop.keyboard.SetToggled(vk::Capital, s.caps);
  m.clock.Set(s.today);
  cl.ReportMessageBoxes(m.messageBoxes);
  cl.ReportShellStarts(m.shell);
  // Only the first copy stores the command line's settings; a second copy leaves the stored ones
  // alone.
  if (!app.PrevInstance) {
    try {
      // A refused setting is reported through the usage, and its exit code is returned.
      if (const auto refused = shell::StoreStartSettings(m.registry, m.environment, m.os, app, s.start)) {
        return cl.Usage(*refused);
      }
    } catch (const std::exception& e) {
      std::cerr << "zk2009: " << e.what() << "\n";
      return kExitError;
    }
  }

  s.program = std::make_unique<shell::ZK2009>(m.Seams(), app);
  shell::ZK2009& program = *s.program;
  int status = 0;
  try {
    program.Main();
    FormCommands forms(program.forms, std::cout);
    // Pending events are processed after each action, so its effects are in place before the next
    // one.
    forms.afterEachAction = [&] { m.desktop.loop.DoEvents(); };
    s.forms = &forms;
    cl.RunActions(forms);
    s.forms = nullptr;
    // Real time and the simulated loop advance together in 100 ms steps for about the given
    // seconds.
    for (double held = 0; held < s.holdSeconds; held += 0.1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      m.desktop.loop.Advance(100);
    }
    program.Close();
  } catch (const ProgramEnd&) {
    // A second copy exits with 3 without printing any text; the first copy goes on to report and
    // print as usual.
    if (app.PrevInstance) return kExitAlreadyRunning;
  } catch (const std::exception& e) {
    std::cerr << "zk2009: " << e.what() << "\n";
    status = kExitError;
  }
  // Checked however the run ended, so a settings write that failed is reported even after an
  // error.
  if (const auto& failure = m.registry.WriteFailure()) {
    std::cerr << "zk2009: changed settings were not saved: " << *failure << "\n";
    status = kExitError;
  }
  // The focused window's text; under the legacy engine it is legacy-font text, whose --hex
  // form is its bytes.
  const std::u16string text = m.desktop.focus.Focused().WindowText();
  const bool legacyText = program.state.EncodingMode != engine::EncodingUnicode;
  // With --hex, legacy-font text prints as its bytes and Unicode text as its UTF-16 code units;
  // otherwise the text prints as UTF-8.
  std::cout << (s.hex ? (legacyText ? HexBytes(text) : HexUnits(text)) : ToUtf8(text)) << "\n";
  return status;
}
