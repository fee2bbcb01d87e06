// zk2009: the input method.  It starts as on Windows (splash, single-instance check, engine
// chosen from the settings, toolbar, tray) on the simulated desktop, carries out the user's
// actions given on the command line in order, then prints the focused application's text.
#include <chrono>
#include <deque>
#include <iostream>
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

const std::string kUsage = std::string(
    "usage: zk2009 [options] [actions]\n"
    "settings written before the start (else the stored ones apply):\n"
    "  --layout N     keyboard layout: 0 Agafari, 1 Alpas, 2 Power Geez, 3 Typewriter,\n"
    "                 4 Zanvik phonetic, 5 Zanvik Unicode phonetic\n"
    "                 (the legacy engine: 3 typewriter or 4 phonetic)\n"
    "  --geez         start in Geez typing; --latin: start in Latin typing\n"
    "  --engine E     the engine to start: unicode (frmZKU) or legacy (frmZK, the font ZK2000 Main)\n"
    "options:\n") + kCommonOptionsUsage + (
    "  --caps         Caps Lock on\n"
    "  --windows V    the Windows version to simulate (95 98 98SE Me NT4 2000 XP Vista 7 8.1 10 11)\n"
    "  --no-admin     HKEY_LOCAL_MACHINE is read-only, as for a user without administrator rights\n"
    "  --hex          print the text in hex: its UTF-16 code units, or its bytes when the\n"
    "                 legacy-font engine types (legacy-font text)\n"
    "  --today DATE   the clock's date, YYYY-MM-DD (default: the system's)\n"
    "actions, carried out in order:\n"
    "  --keys SCRIPT  press keys, in key-script notation: ^ Ctrl, % Alt, + Shift,\n"
    "                 (...) groups, {BS} {ENTER} {LEFT} {F9} ... named keys, {{} a brace\n"
    "  --click NAME   click a button of the toolbar running (cbGeez cbLatin cbPhonetic cbType\n"
    "                 cbKeyView cbMin cbExit; frmZK also cbEditor), a popup-menu item (mnuHide\n"
    "                 mnuOptions mnuUnicode mnuNonUnicode ...) or drag the handle (cbResize)\n") +
    kFormActionsUsage + (
    "  --drag FORM.CONTROL=DX,DY   drag a control (a drag handle) by DX,DY pixels\n"
    "  --tray KEY     choose a tray menu item by its key (keyGeez keyLatin keyPhonetic keyType\n"
    "                 keyToolbar keyOptions keyHelp keyLayout keyExit; frmZK also keyEditor)\n"
    "  --tray-click   left click on the tray icon (toggles Geez/Latin)\n"
    "  --state        print the program's state\n"
    "  --hold SECONDS stay running after the actions\n");

constexpr int64_t kMsBetweenStrokes = 30;
constexpr int kExitError = 1, kExitAlreadyRunning = 3;

// "FORM.CONTROL=DX,DY": a drag of a control by a distance in pixels.
struct Drag {
  std::string target;
  Point by;
};

std::optional<Drag> ParseDrag(const std::string& v) {
  const size_t eq = v.find('=');
  if (eq == std::string::npos) return std::nullopt;
  Drag d{v.substr(0, eq), {}};
  const CommandAction click{"--click", d.target};
  if (!FormCommands::IsFormAction(click) || FormCommands::CheckSyntax(click)) return std::nullopt;
  const std::string by = v.substr(eq + 1);
  const size_t comma = by.find(',');
  if (comma == std::string::npos) return std::nullopt;
  auto number = [](const std::string& t) -> std::optional<int32_t> {
    const bool minus = !t.empty() && t[0] == '-';
    const std::string digits = t.substr(minus ? 1 : 0);
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return (minus ? -1 : 1) * std::stoi(digits);
  };
  const auto x = number(by.substr(0, comma)), y = number(by.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  d.by = {*x, *y};
  return d;
}

const char* LayoutName(int32_t id) {
  static const char* names[] = {"Agafari (Phonetic)", "Alpas (Phonetic)", "Power Geez (Phonetic)", "Typewriter",
                                "Zanvik (Phonetic)",  "Zanvik Unicode (Phonetic)"};
  return id >= 0 && id < 6 ? names[id] : "none";
}

void PrintTray(NotificationArea& tray, shell::frmTray* t, int32_t items) {
  std::cout << "tray tip: " << (tray.Icons().empty() ? "(no icon)" : ToUtf8(FromCp1252(tray.Icons()[0].tip)))
            << "\ntray checks:";
  if (t) {
    for (int32_t i = 1; i <= items; ++i) SkipOnError([&] { if (t->Checked(i)) std::cout << " " << i; });
  }
  std::cout << "\n";
}

void PrintToolbar(const Form& f) {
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
  if (unicode) {
    std::cout << "layout: " << s.CurrentKBType << " " << LayoutName(s.CurrentKBType) << " (saved " << s.SavedKBType
              << ")\n";
  } else {
    std::cout << "legacy layout: " << s.KBLayout << (s.KBLayout == engine::LegacyTypewriter ? " typewriter" : " phonetic")
              << "\n";
  }
  if (shell::frmZKU* f = p.UnicodeToolbar(); unicode && f && f->Loaded()) {
    PrintToolbar(*f);
    PrintTray(tray, f->Tray(), 10);
    const auto& hook = f->Engine().HookKbd5();
    std::cout << "hook: " << (hook.HookState() == 2 ? "on" : "off") << ", " << hook.Trapped().size()
              << " keys trapped\n";
  } else if (shell::frmZK* z = p.LegacyToolbar(); !unicode && z && z->Loaded()) {
    PrintToolbar(*z);
    PrintTray(tray, z->Tray(), 11);
    auto& e = z->Engine();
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
    f.cbResize.MouseDown(1);
  } else {
    throw std::runtime_error("the toolbar has no control named " + name8);
  }
}

}  // namespace

int main(int argc, char** argv) {
  shell::StartSettings start;
  bool caps = false, hex = false, noAdmin = false;
  std::optional<std::string> windowsVersion;
  std::optional<CivilDate> today;
  double holdSeconds = 0;
  using Why = std::optional<std::string>;
  CommandLine cl("zk2009", kUsage);
  cl.Option("--layout", [&](const std::string& v) -> Why {
    if (v.size() != 1 || v[0] < '0' || v[0] > '5') return "--layout takes 0 to 5";
    start.layout = static_cast<engine::LayoutId>(v[0] - '0');
    return std::nullopt;
  });
  for (const engine::TypingModeId m : {engine::TypingGeez, engine::TypingLatin}) {
    cl.Flag(m == engine::TypingGeez ? "--geez" : "--latin", [&, m](const std::string&) -> Why {
      if (start.typingMode && *start.typingMode != m) return "--geez and --latin exclude each other";
      start.typingMode = m;
      return std::nullopt;
    });
  }
  cl.Option("--engine", [&](const std::string& v) -> Why {
    if (v != "legacy" && v != "unicode") return "--engine takes legacy or unicode";
    start.encoding = v == "legacy" ? engine::EncodingNonUnicode : engine::EncodingUnicode;
    return std::nullopt;
  });
  cl.Flag("--caps", [&] { caps = true; });
  cl.Flag("--hex", [&] { hex = true; });
  cl.Flag("--no-admin", [&] { noAdmin = true; });
  cl.Option("--windows", [&](const std::string& v) -> Why {
    if (!FindWindowsVersion(v)) return "--windows: unknown version";
    windowsVersion = v;
    return std::nullopt;
  });
  cl.Option("--today", [&](const std::string& v) -> Why {
    today = ParseIsoDate(v);
    if (!today) return "--today takes a date as YYYY-MM-DD";
    return std::nullopt;
  });
  cl.Option("--hold", [&](const std::string& v) -> Why {
    try {
      holdSeconds = std::stod(v);
    } catch (const std::exception&) {
      holdSeconds = -1;
    }
    if (!(holdSeconds >= 0 && holdSeconds <= 3600)) return "--hold takes 0 to 3600 seconds";
    return std::nullopt;
  });
  cl.Action("--keys", true, [](const std::string& v) -> Why {
    try {
      ParseKeyScript(FromUtf8(v));
    } catch (const KeyScriptError& e) {
      return e.what();
    }
    return std::nullopt;
  });
  cl.FormActions(true);
  cl.Action("--drag", true, [](const std::string& v) -> Why {
    if (!ParseDrag(v)) return "--drag takes FORM.CONTROL=DX,DY (pixels, -9999 to 9999)";
    return std::nullopt;
  });
  cl.Action("--tray", true);
  cl.Action("--tray-click", false);
  cl.Action("--state", false);
  if (const auto exit = cl.Parse(argc, argv)) return *exit;

  Machine m;
  const auto file = cl.BindSettingsFile(m.registry);
  if (!file) return kExitError;
  // One copy per settings file: a second one started while this one runs is refused.
  InstanceLock lock(*file);
  if (lock.Failed()) {
    std::cerr << "zk2009: " << lock.Error() << "; another copy might be running\n";
    return kExitError;
  }
  App app;
  app.Path = u"C:\\Program Files\\Zanvik";
  app.FileDescription = u"Zanvik 2009 input method";
  app.PrevInstance = lock.OtherHolds();
  if (windowsVersion) m.os.Simulate(*FindWindowsVersion(*windowsVersion));
  if (noAdmin) m.registry.SetAccess(HKEY_LOCAL_MACHINE, RootAccess::ReadOnly);
  m.desktop.keyboard.SetToggled(vk::Capital, caps);
  m.clock.Set(today);
  cl.ReportMessageBoxes(m.messageBoxes);
  if (!app.PrevInstance) {
    try {
      if (const auto refused = shell::StoreStartSettings(m.registry, m.environment, m.os, app, start)) {
        return cl.Usage(*refused);
      }
    } catch (const std::exception& e) {
      std::cerr << "zk2009: " << e.what() << "\n";
      return kExitError;
    }
  }

  shell::ZK2009 program(m.Seams(), app);
  int status = 0;
  try {
    program.Main();
    FormCommands forms(program.forms, std::cout);
    forms.afterEachAction = [&] { m.desktop.loop.DoEvents(); };
    forms.Run(std::move(cl.actions), [&](const CommandAction& act) {
      if (act.option == "--keys") {
        m.desktop.keyboard.UserType(FromUtf8(act.value), kMsBetweenStrokes);
        m.desktop.loop.Advance(kMsBetweenStrokes);
      } else if (act.option == "--drag") {
        // The mouse goes down on the control and moves by DX,DY before it is released.
        const auto drag = ParseDrag(act.value);
        m.windows.nextDragBy = drag->by;
        struct Release {
          WindowManager& w;
          ~Release() { w.nextDragBy.reset(); }
        } release{m.windows};
        forms.RunFormAction({"--click", drag->target});
      } else if (act.option == "--state") {
        PrintState(program, m.notifyArea);
      } else if (act.option == "--tray" || act.option == "--tray-click") {
        if (m.notifyArea.Icons().empty()) throw std::runtime_error("there is no tray icon");
        if (act.option == "--tray") m.popupMenus.choices = {FromUtf8(act.value)};
        m.popupMenus.refused.clear();
        m.notifyArea.UserClick(0, act.option == "--tray" ? 2 : 1);
        if (act.option == "--tray" && (!m.popupMenus.choices.empty() || !m.popupMenus.refused.empty())) {
          m.popupMenus.choices.clear();
          throw std::runtime_error("the tray menu has no item " + act.value + " that can be chosen");
        }
      } else if (act.option == "--click") {
        shell::frmZKU* u = program.UnicodeToolbar();
        shell::frmZK* z = program.LegacyToolbar();
        if (u && u->Loaded()) {
          ClickToolbar(*u, act.value);
        } else if (z && z->Loaded()) {
          ClickToolbar(*z, act.value);
        } else {
          throw std::runtime_error("no toolbar is loaded");
        }
      }
    });
    for (double held = 0; held < holdSeconds; held += 0.1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      m.desktop.loop.Advance(100);
    }
    program.Close();
  } catch (const ProgramEnd&) {
    if (app.PrevInstance) return kExitAlreadyRunning;
  } catch (const std::exception& e) {
    std::cerr << "zk2009: " << e.what() << "\n";
    status = kExitError;
  }
  if (const auto& failure = m.registry.WriteFailure()) {
    std::cerr << "zk2009: changed settings were not saved: " << *failure << "\n";
    status = kExitError;
  }
  // The focused window's text; under the legacy engine it is legacy-font text, whose --hex
  // form is its bytes.
  const std::u16string text = m.desktop.focus.Focused().WindowText();
  const bool legacyText = program.state.EncodingMode != engine::EncodingUnicode;
  std::cout << (hex ? (legacyText ? HexBytes(text) : HexUnits(text)) : ToUtf8(text)) << "\n";
  return status;
}
