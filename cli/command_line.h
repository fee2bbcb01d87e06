// The command line of the system's programs (zk2009, zkoffice): options read before the start,
// actions carried out in order, and what every program takes the same way: the settings file
// (--registry), the answer to message boxes (--answer), the forms' actions (--click
// FORM.CONTROL, --set, --show) and --help.  A program registers each of its own options and
// actions once: its name, its lines of the usage, the check of its value and what it does.
// The usage is built from the registrations, in their order; a bad argument prints it and
// ends with exit code 2.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "cli/form_commands.h"

namespace zk::platform {
class Registry;
class MessageBoxes;
class Shell;
}  // namespace zk::platform

namespace zk::cli {

using platform::MessageBoxes;
using platform::Registry;
using platform::Shell;

class CommandLine {
 public:
  static constexpr int kExitUsage = 2;

  // What checks an option's or action's value: the reason it is refused, or nothing.
  using Check = std::function<std::optional<std::string>(const std::string& value)>;
  // What an action does with its value when its turn comes.
  using Run = std::function<void(const std::string& value)>;

  // `program` names the program in messages; `synopsis` starts the usage.
  CommandLine(std::string program, std::string synopsis);

  // A heading of the usage, over the registrations that follow.
  void Heading(const std::string& line);
  // The heading of the options, with the lines of those every program takes (--registry,
  // --answer) under it.
  void OptionsHeading(const std::string& line);

  // Each registration: the name, its lines of the usage (as printed; empty when another's
  // lines tell of it), then what takes its value.
  // An option without a value, set when met (the second form may refuse it).
  void Flag(const std::string& name, const std::string& usage, std::function<void()> set);
  void Flag(const std::string& name, const std::string& usage, Check set);
  // An option with a value: `set` takes it, or gives the reason it is refused.
  void Option(const std::string& name, const std::string& usage, Check set);
  // An action, kept in `actions` in order (with a value when `takesValue`, checked by `check`)
  // and carried out by `run` in RunActions.
  void Action(const std::string& name, bool takesValue, const std::string& usage, Check check, Run run);
  // --click, --set and --show for the forms.  With `plainClick` a --click of a name without a
  // form (a toolbar button, say) is an action of the program's own, told of by
  // `plainClickUsage`; without, it is refused.
  void FormActions(Run plainClick = {}, const std::string& plainClickUsage = {});

  // Reads argv[first ...].  Nothing: the program goes on; else its exit code (0 after --help,
  // kExitUsage after a bad argument, with the reason and the usage on standard error).
  std::optional<int> Parse(int argc, const char* const* argv, int first = 1);
  // Prints the reason and the usage on standard error; returns kExitUsage.
  int Usage(const std::string& why) const;
  const std::string& UsageText() const { return usage_; }

  // Carries out the actions in order: the forms' through `forms`, the others by their
  // registration.
  void RunActions(FormCommands& forms);

  std::deque<CommandAction> actions;
  std::optional<std::string> registryFile;  // --registry
  int32_t answer = 0;                       // --answer: a message-box answer, 0 for none

  // Binds the registry to the settings file (--registry, else the default one).  When it
  // cannot be read the reason is printed and nothing is bound.
  std::optional<std::filesystem::path> BindSettingsFile(Registry& registry) const;
  // The answer for message boxes, and each box shown printed on standard error.
  void ReportMessageBoxes(MessageBoxes& boxes) const;
  // Each program the shell would start, or document it would open (the help file, the keyboard
  // viewers), said on standard error: nothing really runs here.
  void ReportShellStarts(Shell& shell) const;

 private:
  struct Entry {
    enum Kind { FlagKind, OptionKind, ActionKind } kind;
    std::function<void()> flag;
    Check check;
    bool takesValue = false;
    Run run;
  };
  void Add(const std::string& name, const std::string& usage, Entry entry);

  std::string program_, usage_;
  std::map<std::string, Entry> entries_;
};

}  // namespace zk::cli
