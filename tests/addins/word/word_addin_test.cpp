// The Word add-in's connection: its buttons on Word's bars, found again by their tags, the
// clicks they route, what removal deletes; and the library ZK2004W loaded by the host through
// its registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addins/word/word_addin.h"
#include "office/addins.h"
#include "office/word.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "base/text.h"
#include "platform/windows.h"
#include "tests/addins/shared/word_host.h"

namespace zk::word_addin {
namespace {

using namespace zk::office;
using namespace zk::platform;

// Builds on the shared Word host fixture: each Connect makes a new WordAddIn over the one shared
// state and connects it as at Word's startup, so later connections in a test see the bars the
// earlier ones changed.
struct WordProcess : addins_shared::testing::WordHost {
  std::unique_ptr<WordAddIn> Connect() {
    auto a = std::make_unique<WordAddIn>(shared);
    a->AddInInstance_OnConnection(word, ext_cm_Startup, instance);
    return a;
  }
  // Every button of every bar, as "bar: caption / tag / action".
  std::vector<std::string> Buttons() {
    std::vector<std::string> out;
    // Bars come first, then each bar's controls in order; the tests sort or compare whole lists,
    // so only the set of buttons and their count matter.
    for (const auto& b : word.CommandBars().Bars()) {
      for (const auto& c : b->Controls()) {
        out.push_back(ToUtf8(b->Name() + u": " + c->Caption + u" / " + c->Tag + u" / " + c->OnAction));
      }
    }
    return out;
  }
};

// One convert button on Tools, one Sort button on Table, and one more convert button for each bar
// in kConvertContextBars; both lists are sorted before comparing, so order is ignored but a
// duplicate button would still fail.
TEST(WordAddInConnection, PutsTheSortButtonAndAConvertButtonOnEveryBar) {
  WordProcess p;
  auto addin = p.Connect();
  std::vector<std::string> expected = {"Tools: Convert Text (Zanvik) / ConvertText / !<pParlex.WordAddIn>",
                                       "Table: Sort (Zanvik) / Sort / !<pParlex.WordAddIn>"};
  for (auto bar : kConvertContextBars) {
    expected.push_back(ToUtf8(std::u16string(bar)) + ": Convert Text (Zanvik) / ConvertText / !<pParlex.WordAddIn>");
  }
  std::vector<std::string> got = p.Buttons();
  std::sort(expected.begin(), expected.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
  // Connecting stores Word as both application and host in the shared state, together with the
  // add-in instance and its ProgId.
  EXPECT_EQ(p.shared.oApp, &p.word);
  EXPECT_EQ(p.shared.oHost, &p.word);
  ASSERT_TRUE(p.shared.oAddInInst);
  EXPECT_EQ(p.shared.oAddInInst->ProgId, u"pParlex.WordAddIn");
  // offCBarB keeps the last context bar's button, offCBarB1 the Sort button.
  EXPECT_EQ(addin->offCBarB->Held(), p.Bar(u"Headings").FindControl(u"ConvertText"));
  EXPECT_EQ(addin->offCBarB1->Held(), p.Bar(u"Table").FindControl(u"Sort"));
  EXPECT_EQ(addin->ZKButton->Held(), nullptr);
}

// Buttons left by the first connection are kept: a host shutdown leaves them in place, and the two
// later connections find them again instead of adding new ones.
TEST(WordAddInConnection, ASecondConnectionAddsNoButton) {
  WordProcess p;
  auto first = p.Connect();
  const auto before = p.Buttons();
  first->AddInInstance_OnDisconnection(ext_dm_HostShutdown);
  first.reset();
  auto second = p.Connect();
  auto third = p.Connect();
  EXPECT_EQ(p.Buttons(), before);
}

// Buttons already carrying the add-in's tags are reused, so each bar still has exactly one. Only
// the convert button on a context bar (Text here) gets its OnAction pointed back at this add-in;
// the Tools and Table buttons keep the other add-in's action.
TEST(WordAddInConnection, FoundButtonsKeepTheirCaptionsAndTheConvertButtonsGetTheirActionAgain) {
  WordProcess p;
  auto sort = p.Bar(u"Table").Add();
  sort->Caption = u"My sort";
  sort->Tag = u"Sort";
  sort->OnAction = u"!<Other.AddIn>";
  auto tools = p.Bar(u"Tools").Add();
  tools->Caption = u"My convert";
  tools->Tag = u"ConvertText";
  tools->OnAction = u"!<Other.AddIn>";
  auto text = p.Bar(u"Text").Add();
  text->Caption = u"My text convert";
  text->Tag = u"ConvertText";
  text->OnAction = u"!<Other.AddIn>";
  auto addin = p.Connect();
  EXPECT_EQ(p.Bar(u"Table").Count(), 1);
  EXPECT_EQ(sort->Caption, u"My sort");
  EXPECT_EQ(sort->OnAction, u"!<Other.AddIn>");
  EXPECT_EQ(p.Bar(u"Tools").Count(), 1);
  EXPECT_EQ(tools->Caption, u"My convert");
  EXPECT_EQ(tools->OnAction, u"!<Other.AddIn>");
  EXPECT_EQ(p.Bar(u"Text").Count(), 1);
  EXPECT_EQ(text->Caption, u"My text convert");
  EXPECT_EQ(text->Tag, u"ConvertText");
  EXPECT_EQ(text->OnAction, u"!<pParlex.WordAddIn>");
}

TEST(WordAddInConnection, ClicksOnEveryConvertButtonReachTheConvertCommand) {
  WordProcess p;
  auto addin = p.Connect();
  for (auto bar : {u"Tools", u"Table Text", u"Spelling", u"Headings"}) {
    // Cleared before each click, so finding Word in wdApp afterwards proves that this click
    // reached the command.
    addin->wdApp = nullptr;
    EXPECT_EQ(p.word.CommandBars().Click(p.Bar(bar).FindControl(u"ConvertText")), 1) << ToUtf8(bar);
    EXPECT_EQ(addin->wdApp, &p.word) << ToUtf8(bar);
  }
  addin->wdApp = nullptr;
  EXPECT_EQ(p.word.CommandBars().Click(p.Bar(u"Table").FindControl(u"Sort")), 1);
  EXPECT_EQ(addin->wdApp, &p.word);
}

// Convert clicks are handled through the variable that would hold the Headings button. Without
// that bar the variable holds nothing, so a click on the Tools convert button runs nothing, and
// Click returns 0.
TEST(WordAddInConnection, WithoutTheHeadingsBarNoConvertClickRunsTheCommand) {
  WordProcess p;
  CommandBar& headings = p.Bar(u"Headings");
  headings.BuiltIn = false;
  headings.Delete();
  auto addin = p.Connect();
  EXPECT_EQ(addin->offCBarB->Held(), nullptr);
  EXPECT_EQ(p.word.CommandBars().Click(p.Bar(u"Tools").FindControl(u"ConvertText")), 0);
  EXPECT_EQ(addin->wdApp, nullptr);
  // The Sort button still works.
  EXPECT_EQ(p.word.CommandBars().Click(p.Bar(u"Table").FindControl(u"Sort")), 1);
}

// A host shutdown deletes nothing. When the user closes the add-in, only the Tools convert button
// goes, so exactly one fewer button remains overall while Table and every context bar keep theirs.
TEST(WordAddInConnection, RemovalDeletesOnlyTheToolsConvertButtonByItsCaption) {
  WordProcess p;
  auto addin = p.Connect();
  const auto all = p.Buttons();
  addin->AddInInstance_OnDisconnection(ext_dm_HostShutdown);
  EXPECT_EQ(p.Buttons(), all);
  addin->AddInInstance_OnDisconnection(ext_dm_UserClosed);
  EXPECT_EQ(p.Bar(u"Tools").Count(), 0);
  EXPECT_EQ(p.Buttons().size(), all.size() - 1);
  EXPECT_EQ(p.Bar(u"Table").Count(), 1);
  for (auto bar : kConvertContextBars) EXPECT_EQ(p.Bar(bar).Count(), 1) << ToUtf8(std::u16string(bar));

  // A Tools button whose caption was changed stays.
  WordProcess q;
  auto other = q.Connect();
  // Renaming the button makes the caption match fail, so removal leaves it even though its tag is
  // unchanged.
  q.Bar(u"Tools").FindControl(u"ConvertText")->Caption = u"Convert";
  other->AddInInstance_OnDisconnection(ext_dm_UserClosed);
  EXPECT_EQ(q.Bar(u"Tools").Count(), 1);
}

// The library, as Word loads it.
struct WordRun {
  // Word started over the given registry; reports from the add-in manager are collected so a test
  // can require that none came.
  explicit WordRun(Registry& registry) : addins(word, registry) {
    addins.report = [this](const std::u16string& t) { reports.push_back(t); };
  }
  WindowManager windows;
  MessageBoxes boxes;
  App app;
  Forms forms{windows, boxes, app};
  WordApplication word{forms};
  AddIns addins;
  std::vector<std::u16string> reports;
  int32_t Buttons(std::u16string_view bar) { return word.CommandBars().Item(bar).Count(); }
};

// Returns 0xFFFFFFFF when the value is missing or not 4 bytes long, otherwise only its first byte,
// e.g. bytes 09 00 00 00 give 9.
uint32_t LoadBehavior(Registry& r) {
  auto v = r.Peek(HKEY_CURRENT_USER, u"Software\\Microsoft\\Office\\Word\\Addins\\pParlex.WordAddIn", u"LoadBehavior");
  if (!v || v->data.size() != 4) return 0xFFFFFFFF;
  return static_cast<uint8_t>(v->data[0]);
}

// Two Word starts share one registry, so what the first run writes decides how the second one
// loads the add-in.
TEST(ZK2004WLibrary, RegistersConnectsAtTheNextStartAndThenOnDemand) {
  Registry registry;
  AddIns::RegisterLibrary(registry, ZK2004W_LIBRARY);
  // 16 right after registration: the add-in connects at the next start, and after that start the
  // value reads 9, which loads it on demand.
  EXPECT_EQ(LoadBehavior(registry), 16u);
  // Each of the library's five classes gets a key with a CLSID subkey.
  for (auto cls : {u"pParlex.WordAddIn", u"pParlex.clsConvert", u"pParlex.ISortHelper", u"pParlex.CSortHelper", u"pParlex.CStack"}) {
    EXPECT_TRUE(registry.KeyPresent(HKEY_CLASSES_ROOT, std::u16string(cls) + u"\\CLSID")) << ToUtf8(cls);
  }
  {
    WordRun w(registry);
    w.addins.StartUp();
    EXPECT_TRUE(w.addins.IsConnected(u"pParlex.WordAddIn"));
    EXPECT_EQ(w.Buttons(u"Table"), 1);
    EXPECT_EQ(w.Buttons(u"Headings"), 1);
    w.addins.ShutDown();
    EXPECT_TRUE(w.reports.empty());
  }
  EXPECT_EQ(LoadBehavior(registry), 9u);
  {
    // Not loaded at this start; the buttons are kept, and a click loads the add-in.
    WordRun w(registry);
    w.addins.StartUp();
    EXPECT_FALSE(w.addins.IsConnected(u"pParlex.WordAddIn"));
    EXPECT_EQ(w.Buttons(u"Tools"), 1);
    // The button is found by its caption. Clicking it connects the add-in, and the buttons it
    // finds are reused, so none is added.
    w.word.CommandBars().Click(w.word.CommandBars().FindByCaptionOrTag(u"Sort (Zanvik)"));
    EXPECT_TRUE(w.addins.IsConnected(u"pParlex.WordAddIn"));
    EXPECT_EQ(w.Buttons(u"Table"), 1);
    EXPECT_EQ(w.Buttons(u"Tools"), 1);
    // Removed by the user: only the Tools button goes.
    w.addins.Remove(u"pParlex.WordAddIn");
    EXPECT_EQ(w.Buttons(u"Tools"), 0);
    EXPECT_EQ(w.Buttons(u"Table"), 1);
    EXPECT_EQ(w.Buttons(u"Lists"), 1);
    w.addins.ShutDown();
  }
  // Unregistering removes the class keys that registration made.
  AddIns::UnregisterLibrary(registry, ZK2004W_LIBRARY);
  EXPECT_FALSE(registry.KeyPresent(HKEY_CLASSES_ROOT, u"pParlex.CStack"));
}

}  // namespace
}  // namespace zk::word_addin
