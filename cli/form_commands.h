// The command line drives every form the same way, in every program of the system:
//   --click FORM.CONTROL        a click on a control ("frmOptions.cmdOK", "frmOptions.opStartup(1)")
//   --set FORM.CONTROL=VALUE    a text box's text, a combo box's item (by its text, else its
//                               position), a check box's 0 or 1, an option button's 1, a tab
//   --show FORM                 prints the form's text rendering
//   --snapshot FORM=FILE.png    writes the form's picture (Form::Paint) as a PNG file
// A click or a value for an unknown control, a hidden or disabled one, or a form not shown, is
// refused with FormCommandError.  A form shown modally runs the actions that follow it on the
// command line and are aimed at it, until it hides or unloads; the next action aimed
// elsewhere (or none) closes it as its close button would.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/forms.h"

namespace zk::cli {

using platform::Form;
using platform::Forms;

struct CommandAction {
  std::string option;  // "--click", "--set", "--show", "--snapshot", or another option of the program
  std::string value;
};

class FormCommands {
 public:
  // Takes the modal user of `forms` for as long as it lives.
  FormCommands(Forms& forms, std::ostream& out);
  ~FormCommands();
  FormCommands(const FormCommands&) = delete;
  FormCommands& operator=(const FormCommands&) = delete;

  // Whether an action is one of the forms' (a --click names a form with a dot; --set, --show).
  static bool IsFormAction(const CommandAction& action);
  // What is wrong with the way a forms action is written, or nothing.
  static std::optional<std::string> CheckSyntax(const CommandAction& action);

  // Runs the actions in order, the forms' here and the others through `other`; a modal form
  // takes the actions aimed at it from the same queue (the keys too, when it has the keyboard).
  void Run(std::deque<CommandAction> actions, const std::function<void(const CommandAction&)>& other);
  // Runs one forms action.
  void RunFormAction(const CommandAction& action);
  // Runs after each action of Run (a modal form's ones included): pending messages, say.
  std::function<void()> afterEachAction;

 private:
  void ModalUser(Form& form);

  Forms& forms_;
  std::ostream& out_;
  std::deque<CommandAction>* queue_ = nullptr;
  const std::function<void(const CommandAction&)>* other_ = nullptr;
};

}  // namespace zk::cli
