/*
 * Parses the written forms actions ("FORM.CONTROL(INDEX)=VALUE" and its shorter shapes) and
 * carries them out against the forms of a Forms collection. Run drains a queue in order, sending
 * forms actions to RunFormAction and the others to the caller's callback. While Run is going,
 * queue_ and other_ point at that queue and callback, so ModalUser can take the actions aimed at a
 * modal form from the same queue. The constructor installs ModalUser as the Forms' modal user, and
 * the destructor removes it. RunFormAction refuses an unknown form or control, a form not shown,
 * and a control hidden or disabled, each with a FormCommandError.
 */
#include "cli/form_commands.h"

#include <ostream>

#include "base/error.h"
#include "base/safe_file.h"
#include "base/text.h"

namespace zk::cli {

using namespace zk::platform;

namespace {

// The parts of "FORM.CONTROL(INDEX)=VALUE".
struct Target {
  std::string form, control;
  // -1 means no index was written.
  int32_t index = -1;
  std::string value;
};

// `why` may be null (AimedAt passes null) when only the outcome matters. For --set the split is at
// the first '=', so "frmA.txt=a=b" gives the value "a=b".
std::optional<Target> Parse(const CommandAction& a, std::string* why) {
  auto fail = [&](std::string text) -> std::optional<Target> {
    if (why) *why = a.option + " " + a.value + ": " + std::move(text);
    return std::nullopt;
  };
  Target t;
  std::string spec = a.value;
  if (a.option == "--set") {
    const auto eq = spec.find('=');
    if (eq == std::string::npos) return fail("expected FORM.CONTROL=VALUE");
    t.value = spec.substr(eq + 1);
    spec.resize(eq);
  }
  if (a.option == "--show") {
    // A form's name alone: any dot is refused.
    if (spec.empty() || spec.find('.') != std::string::npos) return fail("expected a form's name");
    t.form = spec;
    return t;
  }
  if (a.option == "--snapshot") {
    const auto eq = spec.find('=');
    // The '=' may be neither first nor last, and the form part must hold no dot. A dot after the
    // '=' is allowed (find gives npos when there is no dot): "frmA=out.png" passes.
    if (eq == std::string::npos || eq == 0 || eq + 1 >= spec.size() || spec.find('.') < eq) {
      return fail("expected FORM=FILE.png");
    }
    t.form = spec.substr(0, eq);
    t.value = spec.substr(eq + 1);
    return t;
  }
  const auto dot = spec.find('.');
  // Split at the first dot, so the control part may hold more dots. "frmOptions.opStartup(1)"
  // gives the form "frmOptions" and the control "opStartup(1)".
  if (dot == std::string::npos || dot == 0 || dot + 1 >= spec.size()) return fail("expected FORM.CONTROL");
  t.form = spec.substr(0, dot);
  t.control = spec.substr(dot + 1);
  if (const auto open = t.control.find('('); open != std::string::npos) {
    // `digits` keeps the closing ')', so its size of 2 to 6 allows 1 to 5 digits and the loop
    // skips the last character. For "opStartup(12)", '(' is at 9, digits is "12)", the index is 12
    // and the control is "opStartup".
    const std::string digits = t.control.substr(open + 1, t.control.size() - open - 1);
    if (t.control.back() != ')' || open == 0 || digits.size() < 2 || digits.size() > 6) {
      return fail("expected CONTROL(INDEX)");
    }
    int32_t n = 0;
    for (size_t i = 0; i + 1 < digits.size(); ++i) {
      if (digits[i] < '0' || digits[i] > '9') return fail("expected CONTROL(INDEX)");
      n = n * 10 + (digits[i] - '0');
    }
    t.index = n;
    t.control.resize(open);
  }
  return t;
}

bool AimedAt(const CommandAction& a, const Form& form) {
  // Keys go to a form that has the keyboard.
  if (a.option == "--keys") return form.TakesKeys();
  if (!FormCommands::IsFormAction(a)) return false;
  const auto t = Parse(a, nullptr);
  // The form part must equal the form's name exactly, once converted from UTF-8.
  return t && FromUtf8(t->form) == form.Name();
}

}  // namespace

FormCommands::FormCommands(Forms& forms, std::ostream& out) : forms_(forms), out_(out) {
  // The destructor clears this again, so Forms keeps no callback into a destroyed object.
  forms_.modalUser = [this](Form& f) { ModalUser(f); };
}

FormCommands::~FormCommands() { forms_.modalUser = nullptr; }

bool FormCommands::IsFormAction(const CommandAction& a) {
  // A --click without a dot is the program's own plain click.
  return a.option == "--set" || a.option == "--show" || a.option == "--snapshot" ||
         (a.option == "--click" && a.value.find('.') != std::string::npos);
}

std::optional<std::string> FormCommands::CheckSyntax(const CommandAction& a) {
  std::string why;
  if (!IsFormAction(a) || Parse(a, &why)) return std::nullopt;
  return why;
}

void FormCommands::Run(std::deque<CommandAction> actions, const std::function<void(const CommandAction&)>& other) {
  // The outer queue and callback are saved so that a nested Run gets them back when it ends, by a
  // return or an exception, through Restore's destructor.
  std::deque<CommandAction>* outer = queue_;
  const std::function<void(const CommandAction&)>* outerOther = other_;
  queue_ = &actions;
  other_ = &other;
  struct Restore {
    FormCommands& self;
    std::deque<CommandAction>* outer;
    const std::function<void(const CommandAction&)>* outerOther;
    ~Restore() {
      self.queue_ = outer;
      self.other_ = outerOther;
    }
  } restore{*this, outer, outerOther};
  while (!actions.empty()) {
    // The action is popped before it runs, so a modal form it shows sees only the actions after
    // it.
    const CommandAction a = std::move(actions.front());
    actions.pop_front();
    if (IsFormAction(a)) {
      RunFormAction(a);
    } else {
      other(a);
    }
    if (afterEachAction) afterEachAction();
  }
}

void FormCommands::ModalUser(Form& form) {
  // The actions aimed at the form, while it is up; it hides or unloads itself on its way.
  while (queue_ && !queue_->empty() && form.Loaded() && form.Visible() && AimedAt(queue_->front(), form)) {
    const CommandAction a = std::move(queue_->front());
    queue_->pop_front();
    if (IsFormAction(a)) {
      RunFormAction(a);
    } else if (other_ && *other_) {
      (*other_)(a);
    }
    if (afterEachAction) afterEachAction();
  }
}

void FormCommands::RunFormAction(const CommandAction& a) {
  std::string why;
  const auto t = Parse(a, &why);
  if (!t) throw FormCommandError(why);
  Form* form = forms_.Find(FromUtf8(t->form));
  if (!form) throw FormCommandError("there is no form " + t->form);
  if (a.option == "--show") {
    // --show prints the rendering whether or not the form is shown.
    out_ << form->Render() << std::flush;
    return;
  }
  if (a.option == "--snapshot") {
    // The picture as the form paints it now (hidden or shown).
    if (!form->Loaded()) throw FormCommandError(t->form + " is not loaded: it has no picture");
    form->Paint();
    try {
      ReplaceFile(t->value, form->canvas.ToPng());
    } catch (const std::exception& e) {
      // Any failure of painting's file write is reported with the option and its value.
      throw FormCommandError("--snapshot " + a.value + ": " + e.what());
    }
    return;
  }
  std::string name = t->form + "." + t->control;
  // The full name, index included, for the messages, as "frmOptions.opStartup(1)".
  if (t->index >= 0) name.append("(").append(std::to_string(t->index)).append(")");
  Control* c = form->FindControl(FromUtf8(t->control), t->index);
  // Menu items are searched only when no control matched and no index was written.
  MenuItem* item = c || t->index >= 0 ? nullptr : form->FindMenuItem(FromUtf8(t->control));
  if (!c && !item) throw FormCommandError(t->form + " has no control " + name.substr(t->form.size() + 1));
  // An unknown control is reported before a form not shown.
  if (!form->Loaded() || !form->Visible()) throw FormCommandError(t->form + " is not shown: " + name + " cannot be reached");
  if (item) {
    // A menu item is chosen with a click, from its menu.
    if (a.option != "--click") throw FormCommandError(name + " is a menu item: it takes no value");
    if (!form->MenuItemUsable(*item)) throw FormCommandError(name + " is hidden or disabled: a user cannot choose it");
    if (item->Click) item->Click();
    return;
  }
  if (!c->Shown()) throw FormCommandError(name + " is hidden: a user cannot reach it");
  if (!c->Usable()) throw FormCommandError(name + " is disabled: a user cannot use it");
  try {
    if (a.option == "--click") {
      c->UserClick();
    } else {
      c->UserSet(FromUtf8(t->value));
    }
  } catch (const FormCommandError& e) {
    // Only FormCommandError is prefixed with the control's name; other exceptions pass through
    // unchanged.
    throw FormCommandError(name + ": " + e.what());
  }
}

}  // namespace zk::cli
