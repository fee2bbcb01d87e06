// The sort dialog driven as a user drives it from the command line (--click, --set, --show).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "addins/word/frm_sort.h"
#include "addins/word/sort_command.h"
#include "base/error.h"
#include "cli/form_commands.h"
#include "sort_fixture.h"

namespace zk::word_addin::testing {
namespace {

using cli::CommandAction;
using cli::FormCommands;

// The sort command run with the dialog's actions from a command line; returns what --show
// printed.
std::string RunSort(SortProcess& p, std::deque<zk::cli::CommandAction> actions) {
  std::ostringstream out;
  zk::cli::FormCommands commands(p.forms, out);
  actions.push_front({"--sort", ""});
  commands.Run(std::move(actions), [&](const zk::cli::CommandAction& a) {
    if (a.option == "--sort") SortSelection(p.word);
  });
  return out.str();
}

// The line --show printed for a control ("" when there is none).
std::string ControlLine(const std::string& shown, const std::string& control) {
  const size_t at = shown.find(control);
  return at == std::string::npos ? std::string() : shown.substr(at, shown.find('\n', at) - at);
}

TEST(FrmSort, ShowsItsControlsAsTheCommandOpensIt) {
  SortProcess p;
  p.NewDocument({u"ለ", u"ሀ"});
  const std::string shown = RunSort(p, {{"--show", "frmSort"}, {"--click", "frmSort.cmdCancel"}});
  for (const char* line : {"Sorting Options (Zanvik)", "\"Sort Order\"", "\"Ascending\"", "\"Selection Type\"",
                           "\"Table/List\"", "\"Paragraphs\"", "\"Sort by:\"", "\"Column 1\"",
                           "\"The List has Header Row\"", "\"Use the first \"", "\"3\"", "\"words of each paragraph\"",
                           "\"Unicode Font\"", "\"&OK\"", "\"&Cancel\""}) {
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
  }
  // The word count is disabled while Table/List is chosen.
  EXPECT_NE(ControlLine(shown, "txtPara").find("disabled"), std::string::npos) << shown;
}

// A word count typed in the box keeps only its keys 1 to 9; one whose keys are all refused
// leaves the box as it was (3).  Either way the sort goes through.
TEST(FrmSort, ParagraphsEnableTheWordCountWhichTakesOnlyOneToNine) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"102", "\"12\""}, {"0", "\"3\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SortProcess p;
    p.NewDocument({u"ሰላም ለ", u"ሰላም ሀ", u"ሀ ዘ"});
    const std::string shown = RunSort(p, {{"--click", "frmSort.chkHeader"},
                                          {"--click", "frmSort.opPara"},
                                          {"--set", std::string("frmSort.txtPara=") + c.typed},
                                          {"--show", "frmSort"},
                                          {"--click", "frmSort.cmdOK"}});
    auto line = [&](const std::string& control) { return ControlLine(shown, control); };
    EXPECT_NE(line("cboSortField").find("\"Paragraphs\""), std::string::npos) << shown;
    EXPECT_NE(line("txtPara").find(c.shown), std::string::npos) << shown;
    EXPECT_EQ(line("txtPara").find("disabled"), std::string::npos) << shown;
    EXPECT_EQ(line("chkHeader").find("[x]"), std::string::npos) << shown;
    // Twelve words or three: the whole paragraphs.
    EXPECT_EQ(p.Paragraphs(), (std::vector<std::u16string>{u"ሀ ዘ", u"ሰላም ሀ", u"ሰላም ለ"}));
    EXPECT_EQ(p.Messages(), std::vector<std::u16string>{u"Sorting was complete."});
  }
}

TEST(FrmSort, TableListSelectsTheFirstColumnAgainAndDisablesTheWordCount) {
  SortProcess p;
  p.NewDocument({u"ሰላም ለ", u"ሰላም ሀ", u"ሀ ዘ"});
  p.Sort([](frmSort& f) {
    f.opPara.UserClick();
    EXPECT_TRUE(f.txtPara.Usable());
    f.opList.UserClick();
    EXPECT_EQ(f.cboSortField.Text(), u"Column 1");
    EXPECT_FALSE(f.txtPara.Usable());
    EXPECT_FALSE(f.lblPara.Enabled);
    EXPECT_FALSE(f.lblPara2.Enabled);
  });
  EXPECT_EQ(p.Paragraphs(), (std::vector<std::u16string>{u"ሀ ዘ", u"ሰላም ሀ", u"ሰላም ለ"}));
}

TEST(FrmSort, TheWordCountKeepsOnlyTheKeysOneToNineAndBackspace) {
  struct Case {
    std::u16string typed, kept;
    std::u16string before = u"3";
  } cases[] = {{u"3", u"3"},       {u"10", u"1"},        {u"0", u"3"},
               {u"12\b4", u"14"},   {u"a9 ", u"9"},       {u"987654321", u"987654321"},
               {u"00", u"", u""},  {u"\b", u""},         {u"\b5", u"5"},
               {u"x", u"12", u"12"}, {u"", u"12", u"12"}};
  // The box's text is selected as the user starts typing: the first key kept replaces it, a
  // key discarded leaves it as it was.
  for (const auto& c : cases) {
    WordCountBox box(u"txtPara");
    box.Text(c.before);
    box.UserSet(c.typed);
    EXPECT_EQ(box.Text(), c.kept) << ToUtf8(c.typed);
  }
}

TEST(FrmSort, AWordCountThatIsNoNumberEndsTheCommandBeforeAnythingChanges) {
  SortProcess p;
  auto& d = p.NewDocument({u"ለ", u"ሀ"});
  const std::u16string before = d.Text().str();
  try {
    p.Sort([](frmSort& f) {
      f.opPara.UserClick();
      f.txtPara.UserSet(u"\b");
    });
    ADD_FAILURE() << "no error";
  } catch (const ZkError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
  EXPECT_EQ(d.Text(), before);
  EXPECT_EQ(p.forms.Find(u"frmSort"), nullptr);
}

TEST(FrmSort, UncheckingUnicodeOffersTheLegacyEncodingsZK2000First) {
  SortProcess p;
  p.NewDocument({u"ለ"});
  std::vector<std::u16string> items;
  std::u16string chosen;
  p.Sort([&](frmSort& f) {
    for (int32_t i = 0; i < f.cboEncoding.ListCount(); ++i) items.push_back(f.cboEncoding.List(i));
    f.chkUnicode.UserClick();
    EXPECT_TRUE(f.cboEncoding.Usable());
    chosen = f.cboEncoding.Text();
    f.cboEncoding.UserSet(u"GeezType");
    EXPECT_EQ(f.Options().encoding, 6);
    EXPECT_FALSE(f.Options().unicode);
  });
  EXPECT_EQ(chosen, u"Zanvik 2000/2002");
  // Every encoding the converter reads, Geez and GeezType included; Unicode is the check box.
  for (const char16_t* e : {u"Agafari", u"Alex Ethiopia", u"Alpas", u"Alpas New", u"Geez", u"GeezType", u"NCI",
                            u"Power Geez", u"Samawarfa", u"Zanvik 2.X", u"Zanvik 2000/2002"}) {
    EXPECT_NE(std::find(items.begin(), items.end(), e), items.end()) << ToUtf8(e);
  }
  EXPECT_EQ(std::find(items.begin(), items.end(), u"Unicode"), items.end());
}

}  // namespace
}  // namespace zk::word_addin::testing
