/*
 * Tests the command-line parser through a small Program that registers options, actions and
 * headings the way real programs do. Parse applies options as it meets them and queues actions in
 * their order. It returns nullopt to go on, kExitUsage on a bad argument, or 0 for --help. Other
 * tests bind the settings file named by --registry to a Registry, and make message boxes answer
 * with the --answer value.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/forms.h"
#include "platform/registry.h"
#include "tests/platform/temp_folder.h"

namespace zk::cli {

using namespace zk::platform;
namespace {

namespace fs = std::filesystem;

// A program's command line as zk2009 and zkoffice declare theirs.
struct Program {
  // The synopsis given here opens the usage text, as the usage check in
  // BadArgumentsEndWithTheUsage expects.
  CommandLine cl{"prog", "usage: prog\n"};
  bool flag = false;
  std::optional<int> level;
  explicit Program(bool plainClick) {
    cl.OptionsHeading("options:");
    cl.Flag("--flag", "  --flag     a flag\n", [this] { flag = true; });
    // The callback returns a message to refuse the value or nullopt to accept it, so "--level 3"
    // ends in kExitUsage.
    cl.Option("--level", "  --level N  1 or 2\n", [this](const std::string& v) -> std::optional<std::string> {
      if (v != "1" && v != "2") return "--level takes 1 or 2";
      level = v[0] - '0';
      return std::nullopt;
    });
    cl.Heading("actions:");
    // true means the action takes a value, so a bare "--go" is refused. The text is the usage
    // line, and an empty one leaves --now out of the usage.
    cl.Action("--go", true, "  --go X     go\n", {}, {});
    cl.Action("--now", false, "", {}, {});
    // A callable Run lets a --click naming no form belong to the program. An empty Run refuses
    // such a click.
    cl.FormActions(plainClick ? CommandLine::Run([](const std::string&) {}) : CommandLine::Run());
  }
  std::optional<int> Parse(std::vector<const char*> args) {
    // Parse reads its arguments like argv, with the program name first.
    args.insert(args.begin(), "prog");
    return cl.Parse(static_cast<int>(args.size()), args.data());
  }
};

TEST(CommandLine, OptionsSetAtOnceAndActionsKeptInOrder) {
  Program p(false);
  // "--go" with an empty value is still accepted and queued. "frmX.txt=a=b" splits only at the
  // first '=' after the control name.
  ASSERT_EQ(p.Parse({"--go", "a", "--flag", "--click", "frmX.cmdOK", "--registry", "r.reg", "--now", "--answer",
                     "No", "--level", "2", "--set", "frmX.txt=a=b", "--go", "", "--show", "frmX"}),
            std::nullopt);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.level, 2);
  EXPECT_EQ(p.cl.registryFile, "r.reg");
  EXPECT_EQ(p.cl.answer, vbNo);
  std::vector<std::string> seen;
  for (const auto& a : p.cl.actions) seen.push_back(a.option + " " + a.value);
  EXPECT_EQ(seen, (std::vector<std::string>{"--go a", "--click frmX.cmdOK", "--now ", "--set frmX.txt=a=b", "--go ",
                                            "--show frmX"}));
}

TEST(CommandLine, BadArgumentsEndWithTheUsage) {
  // Each set is refused: unknown options, missing or invalid values, and malformed FORM.CONTROL or
  // FORM names, including unbalanced or non-numeric parentheses.
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"},           {"--go"},         {"--level"},          {"--level", "3"},       {"--registry", ""},
      {"--answer", "maybe"}, {"--click", "x"}, {"--click", "frm."},  {"--set", "frmX.txt"},  {"--show", "frm.x"},
      {"--click", "f.c(x)"}, {"-"},            {"--now", "--bogus"}, {"--click", "f.c(1"},
  };
  for (const auto& args : bad) {
    Program p(false);
    EXPECT_EQ(p.Parse(args), CommandLine::kExitUsage) << args[0] << (args.size() > 1 ? args[1] : "");
  }
  Program help(false);
  // --help returns 0 even though --bogus follows it.
  EXPECT_EQ(help.Parse({"--now", "--help", "--bogus"}), 0);
  // The usage: the synopsis, then the headings and the registrations' lines in their order,
  // the options every program takes under the options heading.
  const std::string& usage = help.cl.UsageText();
  EXPECT_EQ(usage.rfind("usage: prog\noptions:\n  --registry FILE", 0), 0u) << usage;
  // The found positions must rise in this order: common options, the program's options, the
  // actions heading with its own lines before --click, then --show.
  const std::vector<size_t> at = {usage.find("  --answer A"), usage.find("  --flag     a flag\n  --level N  1 or 2\n"),
                                  usage.find("actions:\n  --go X     go\n  --click FORM.CONTROL"), usage.find("  --show FORM")};
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && at.back() != std::string::npos) << usage;
}

TEST(CommandLine, APlainClickIsTheProgramsOwnWhenItTakesOne) {
  Program toolbar(true);
  // "cbGeez" has no form part, so it stays the program's own action. "frmX.cmdOK" is a form
  // action.
  ASSERT_EQ(toolbar.Parse({"--click", "cbGeez", "--click", "frmX.cmdOK"}), std::nullopt);
  ASSERT_EQ(toolbar.cl.actions.size(), 2u);
  EXPECT_FALSE(FormCommands::IsFormAction(toolbar.cl.actions[0]));
  EXPECT_TRUE(FormCommands::IsFormAction(toolbar.cl.actions[1]));
  Program host(false);
  EXPECT_EQ(host.Parse({"--click", "cbGeez"}), CommandLine::kExitUsage);
}

TEST(CommandLine, TheSettingsFileIsBoundOrLeftAsItIs) {
  TempFolder t;
  Program p(false);
  ASSERT_EQ(p.Parse({"--registry", (t / "ok.reg").c_str()}), std::nullopt);
  Registry ok;
  // Binding succeeds and the registry takes the file even though ok.reg does not exist yet.
  EXPECT_EQ(p.cl.BindSettingsFile(ok), t / "ok.reg");
  EXPECT_TRUE(ok.File());

  const std::string damaged = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\x]\r\n\"a\"=bogus\r\n";
  WriteFile(t / "bad.reg", damaged);
  Program q(false);
  ASSERT_EQ(q.Parse({"--registry", (t / "bad.reg").c_str()}), std::nullopt);
  Registry bad;
  // A damaged file is not bound, and its bytes stay exactly as written.
  EXPECT_EQ(q.cl.BindSettingsFile(bad), std::nullopt);
  EXPECT_FALSE(bad.File());
  EXPECT_EQ(ReadFile(t / "bad.reg"), damaged);
}

TEST(CommandLine, MessageBoxesTakeTheStandingAnswer) {
  Program p(false);
  ASSERT_EQ(p.Parse({"--answer", "cancel"}), std::nullopt);
  MessageBoxes boxes;
  p.cl.ReportMessageBoxes(boxes);
  EXPECT_EQ(boxes.MsgBox(u"Sure?", vbOKCancel, u"t"), vbCancel);
  // OK-only offers no Cancel, so the box gives its only answer.
  EXPECT_EQ(boxes.MsgBox(u"Done.", vbOKOnly, u"t"), vbOK);  // an answer the box does not offer
}

}  // namespace
}  // namespace zk::cli
