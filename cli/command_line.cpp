/*
 * Registers named flags, options and actions in a map keyed by the exact argument text, and
 * appends each registration's usage lines to one usage string in the order of the calls. Parse
 * walks argv, finds each argument's entry, takes the next argument as its value when the entry
 * takes one, runs its setter and check, and queues actions in `actions`. Options take effect
 * during Parse through their checks, while actions wait for RunActions. RunActions hands the queue
 * to FormCommands, which runs the forms' actions itself and passes every other action back here to
 * the registered run. The constructor registers --registry and --answer, whose values
 * BindSettingsFile and ReportMessageBoxes use after parsing.
 */
#include "cli/command_line.h"

#include <iostream>
#include <stdexcept>

#include "base/error.h"
#include "base/text.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "platform/registry_file.h"
#include "platform/shell_execute.h"

namespace zk::cli {

using namespace zk::platform;

namespace {

// The usage lines of the options and actions every program takes.
constexpr const char* kCommonOptionsUsage =
    "  --registry FILE  the settings file (default $XDG_CONFIG_HOME/zanvik/registry.reg)\n"
    "  --answer A       answer to message boxes: ok, cancel, yes, no ... (default: the first button)\n";

// FormActions appends these lines after the program's own plain-click lines.
constexpr const char* kFormActionsUsage =
    "  --click FORM.CONTROL        click a control of a form (FORM.CONTROL(INDEX) in an array)\n"
    "  --set FORM.CONTROL=VALUE    a text box's text, a combo box's item (its text or position),\n"
    "                 a check box's 0 or 1, an option button's 1, a tab (its caption or position)\n"
    "  --show FORM    print a form: its controls, captions, values, which are hidden or disabled\n"
    "                 (a form shown modally takes the actions aimed at it that follow; a modeless\n"
    "                 one stays shown between actions)\n"
    "  --snapshot FORM=FILE.png    write the picture of a form (as it is painted) as a PNG file\n";

// Joins the answer names of a buttons value with '/', with no separator at either end, and gives
// an empty string when there are none.
std::string ButtonsText(int32_t buttons) {
  std::string out;
  for (int32_t a : MsgBoxAnswers(buttons)) {
    if (!out.empty()) out.push_back('/');
    out.append(MsgBoxAnswerName(a));
  }
  return out;
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string synopsis)
    : program_(std::move(program)), usage_(std::move(synopsis)) {
  // Their lines come under the options heading (OptionsHeading).
  Option("--registry", "", [this](const std::string& v) -> std::optional<std::string> {
    // An empty file name is refused, and registryFile stays unset.
    if (v.empty()) return "--registry needs a file";
    registryFile = v;
    return std::nullopt;
  });
  Option("--answer", "", [this](const std::string& v) -> std::optional<std::string> {
    // A name MsgBoxAnswerFromName does not know gives 0, which is refused; answer is left at 0,
    // meaning no standing answer.
    answer = MsgBoxAnswerFromName(v);
    if (!answer) return "--answer takes ok, cancel, abort, retry, ignore, yes or no";
    return std::nullopt;
  });
}

// Headings and registrations append to the same string, so the order of these calls is the order
// of the printed usage.
void CommandLine::Heading(const std::string& line) { usage_ += line + "\n"; }

void CommandLine::OptionsHeading(const std::string& line) {
  Heading(line);
  usage_ += kCommonOptionsUsage;
}

void CommandLine::Add(const std::string& name, const std::string& usage, Entry entry) {
  // A duplicate name throws before its usage is appended, so the usage never shows a name twice.
  if (!entries_.emplace(name, std::move(entry)).second) throw std::logic_error(name + " is registered twice");
  usage_ += usage;
}

void CommandLine::Flag(const std::string& name, const std::string& usage, std::function<void()> set) {
  // The initializer follows the field order of Entry: kind, flag, check, takesValue, run.
  Add(name, usage, {Entry::FlagKind, std::move(set), {}, false, {}});
}

void CommandLine::Flag(const std::string& name, const std::string& usage, Check set) {
  // This flag's check is called by Parse with an empty value and may still refuse the flag.
  Add(name, usage, {Entry::FlagKind, {}, std::move(set), false, {}});
}

void CommandLine::Option(const std::string& name, const std::string& usage, Check set) {
  Add(name, usage, {Entry::OptionKind, {}, std::move(set), true, {}});
}

void CommandLine::Action(const std::string& name, bool takesValue, const std::string& usage, Check check, Run run) {
  Add(name, usage, {Entry::ActionKind, {}, std::move(check), takesValue, std::move(run)});
}

void CommandLine::FormActions(Run plainClick, const std::string& plainClickUsage) {
  const bool takesPlainClick = static_cast<bool>(plainClick);
  usage_ += plainClickUsage;
  usage_ += kFormActionsUsage;
  for (const char* name : {"--click", "--set", "--show", "--snapshot"}) {
    const std::string option = name;
    // The forms' own actions are carried out by FormCommands; only a plain click comes here.
    Action(option, true, "", [option, takesPlainClick](const std::string& v) -> std::optional<std::string> {
      const CommandAction a{option, v};
      if (!takesPlainClick && !FormCommands::IsFormAction(a)) return option + " " + v + ": expected FORM.CONTROL";
      return FormCommands::CheckSyntax(a);
    }, option == "--click" ? plainClick : Run());
  }
}

// Names match whole arguments only, with no NAME=VALUE form. A --help anywhere prints the usage to
// standard output and returns 0 at once, after the options before it have already been set. A null
// argv entry is read as "" and so reported as unknown.
std::optional<int> CommandLine::Parse(int argc, const char* const* argv, int first) {
  for (int i = first; i < argc; ++i) {
    const std::string a = argv[i] ? argv[i] : "";
    if (a == "--help" || a == "-h") {
      std::cout << usage_;
      return 0;
    }
    const auto e = entries_.find(a);
    if (e == entries_.end()) return Usage("unknown argument " + a);
    const Entry& entry = e->second;
    std::string value;
    if (entry.takesValue) {
      if (i + 1 >= argc || !argv[i + 1]) return Usage(a + " needs a value");
      // The value is the next argument whatever it looks like: "--registry --answer" makes
      // "--answer" the file.
      value = argv[++i];
    }
    // The flag setter runs before the check, and an action is queued only after its check has
    // passed.
    if (entry.flag) entry.flag();
    if (entry.check) {
      if (const auto why = entry.check(value)) return Usage(*why);
    }
    if (entry.kind == Entry::ActionKind) actions.push_back({a, std::move(value)});
  }
  return std::nullopt;
}

int CommandLine::Usage(const std::string& why) const {
  // With an empty reason only the usage is printed.
  if (!why.empty()) std::cerr << program_ << ": " << why << "\n";
  std::cerr << usage_;
  return kExitUsage;
}

void CommandLine::RunActions(FormCommands& forms) {
  forms.Run(std::move(actions), [this](const CommandAction& act) {
    const auto e = entries_.find(act.option);
    // Reached by an action registered without a run, or by an option that is not registered at
    // all.
    if (e == entries_.end() || !e->second.run) throw std::logic_error(act.option + " is no action of " + program_);
    e->second.run(act.value);
  });
}
std::optional<std::filesystem::path> CommandLine::BindSettingsFile(Registry& registry) const {
  std::filesystem::path file;
  try {
    // DefaultRegistryFile may throw ZkError; the reason is printed and nothing is bound.
    file = registryFile ? std::filesystem::path(*registryFile) : DefaultRegistryFile();
  } catch (const ZkError& e) {
    std::cerr << program_ << ": " << e.Description() << "; nothing was changed\n";
    return std::nullopt;
  }
  // A file the user names goes into a folder that is there already (the default folder is
  // made when the settings are first saved).
  if (registryFile && file.has_parent_path()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(file.parent_path(), ec)) {
      std::cerr << program_ << ": --registry " << *registryFile << ": the folder " << file.parent_path().string()
                << " does not exist; nothing was changed\n";
      return std::nullopt;
    }
  }
  try {
    registry.BindFile(file);
  } catch (const RegistryFileError& e) {
    std::cerr << program_ << ": the registry file is damaged and was left as it is: " << e.what() << "\n";
    return std::nullopt;
  } catch (const ZkError& e) {
    std::cerr << program_ << ": " << e.Description() << "; nothing was changed\n";
    return std::nullopt;
  }
  return file;
}

void CommandLine::ReportShellStarts(Shell& shell) const {
  // The lambda copies the program name, so the callback does not use this object when it is
  // called.
  shell.onStarted = [program = program_](const Shell::Started& s) {
    std::cerr << program << ": would " << (s.document ? "open " : "start ") << ToUtf8(s.path)
              << (s.parameters.empty() ? "" : " " + ToUtf8(s.parameters)) << " (nothing is opened here)\n";
  };
}

void CommandLine::ReportMessageBoxes(MessageBoxes& boxes) const {
  // The standing answer is 0 when --answer was not given.
  boxes.standingAnswer = answer;
  boxes.onShown = [program = program_](const MsgBoxCall& c) {
    std::cerr << program << ": message box: " << ToUtf8(c.prompt) << " [" << ButtonsText(c.buttons) << "] -> "
              << MsgBoxAnswerName(c.answer) << "\n";
  };
}

}  // namespace zk::cli
