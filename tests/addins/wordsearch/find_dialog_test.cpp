// The find-and-replace dialog through the Word host: the add-in connected to Word, its Edit-bar
// button clicked, the dialog driven as a user drives it (the command line's form actions) on a
// document, and what the document and the message boxes show afterwards.
#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "addins/wordsearch/add_in_designer.h"
#include "addins/wordsearch/uf_find.h"
#include "office/addins.h"
#include "office/word.h"
#include "base/error.h"
#include "cli/form_commands.h"
#include "platform/forms.h"
#include "base/text.h"
#include "platform/windows.h"

namespace zk::wordsearch {

// The add-in's button variable and procedures that nothing in the add-in reaches.
struct AddInDesigner1Access {
  static office::ButtonEvents& offCBarB1(AddInDesigner1& a) { return *a.offCBarB1_; }
  static bool FindNextSpelling(AddInDesigner1& a) { return a.FindNextSpelling(); }
  static bool FindWholeWord(AddInDesigner1& a, const std::u16string& spelling, int32_t direction) {
    return a.FindWholeWord(spelling, direction);
  }
  static bool ReplaceAndFindNext(AddInDesigner1& a, const std::u16string& spelling,
                                 const std::u16string& replacement, int32_t direction) {
    return a.uf() && a.uf()->ReplaceAndFindNext(spelling, replacement, direction);
  }
  static bool ReplaceNextSpelling(AddInDesigner1& a) { return a.ReplaceNextSpelling(); }
  static size_t ReplaceAllSpellings(AddInDesigner1& a, int32_t direction) { return a.ReplaceAllSpellings(direction); }
};

namespace {

using namespace zk::platform;

// Word with the add-in connected and one document.
struct FindRun {
  FindRun() {
    word.Add();
    addin.AddInInstance_OnConnection(word, office::ext_cm_Startup, instance);
  }
  ~FindRun() { addin.AddInInstance_OnDisconnection(office::ext_dm_HostShutdown); }

  office::Document& Doc() { return word.ActiveDocument(); }
  // The document's text, the cursor at its start.
  void SetText(std::u16string_view text) {
    Doc().Content().Text(text);
    Caret(0);
  }
  std::u16string Text() {
    std::u16string t = Doc().Text().str();
    t.pop_back();  // the story's last paragraph mark
    return t;
  }
  void Caret(int32_t at) { Doc().Selection().SetRange(at, at); }
  std::pair<int32_t, int32_t> Sel() { return {Doc().Selection().Start(), Doc().Selection().End()}; }

  // A click on the add-in's button opens a dialog.
  ufFind& Open() {
    office::ControlPtr b = word.CommandBars().Item(u"Edit").FindControl(kButtonTag);
    EXPECT_TRUE(b);
    word.CommandBars().Click(b);
    EXPECT_TRUE(addin.uf());
    return *addin.uf();
  }
  // Form actions as on the command line: "--set ufFind.txtFind=..." and so on.
  void Do(std::deque<zk::cli::CommandAction> actions) {
    commands.Run(std::move(actions), [](const zk::cli::CommandAction& a) { FAIL() << "not a form action: " << a.option; });
  }
  void Set(const std::string& control, const std::u16string& value) {
    Do({{"--set", "ufFind." + control + "=" + ToUtf8(value)}});
  }
  void Click(const std::string& control) { Do({{"--click", "ufFind." + control}}); }
  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> out;
    for (const auto& m : boxes.shown) out.push_back(m.prompt);
    return out;
  }

  WindowManager windows;
  MessageBoxes boxes;
  App app;
  Forms forms{windows, boxes, app};
  office::WordApplication word{forms};
  addins_shared::basSharedCode shared;
  office::AddInInstance instance{std::u16string(kProgId), u"", true};
  AddInDesigner1 addin{shared};
  std::ostringstream out;
  zk::cli::FormCommands commands{forms, out};
};

using Spans = std::vector<std::pair<int32_t, int32_t>>;

// Presses Find Next n times and notes the selection after each press.
Spans Presses(FindRun& r, int n, const std::string& button = "cmdFind") {
  Spans s;
  for (int i = 0; i < n; ++i) {
    r.Click(button);
    s.push_back(r.Sel());
  }
  return s;
}

TEST(FindAddIn, ConnectionPutsOneButtonOnTheEditBar) {
  FindRun r;
  office::CommandBar& edit = r.word.CommandBars().Item(u"Edit");
  ASSERT_EQ(edit.Count(), 1);
  EXPECT_EQ(edit.Item(1)->Caption, u"Find and Replace (Geez)");
  EXPECT_EQ(edit.Item(1)->Tag, u"Quorvel");
  EXPECT_EQ(edit.Item(1)->OnAction, u"!<pQuorvel.AddInDesigner1>");
  // Connecting again finds the button by its tag and leaves it as it is.
  edit.Item(1)->Caption = u"Renamed";
  r.addin.AddInInstance_OnConnection(r.word, office::ext_cm_AfterStartup, r.instance);
  ASSERT_EQ(edit.Count(), 1);
  EXPECT_EQ(edit.Item(1)->Caption, u"Renamed");
  edit.Item(1)->Caption = std::u16string(kButtonCaption);
  // Word closing leaves the button; the user removing the add-in deletes it.
  r.addin.AddInInstance_OnDisconnection(office::ext_dm_HostShutdown);
  EXPECT_EQ(edit.Count(), 1);
  r.addin.AddInInstance_OnDisconnection(office::ext_dm_UserClosed);
  EXPECT_EQ(edit.Count(), 0);
}

// A host of another kind, without an "Edit" bar.
struct BareHost : office::Host {
  explicit BareHost(platform::Forms& forms) : Host(u"Bare", {u"Standard"}, forms) {}
  std::u16string RegistryName() const override { return u"Bare"; }
};

TEST(FindAddIn, AHostWithoutAnEditBarGetsNoButtonAndNoDialog) {
  WindowManager windows;
  MessageBoxes boxes;
  App app;
  Forms forms{windows, boxes, app};
  BareHost host{forms};
  addins_shared::basSharedCode shared;
  office::AddInInstance instance{std::u16string(kProgId), u"", true};
  AddInDesigner1 addin{shared};
  addin.AddInInstance_OnConnection(host, office::ext_cm_Startup, instance);
  EXPECT_EQ(host.CommandBars().Item(u"Standard").Count(), 0);
  EXPECT_EQ(AddFindAndReplaceButton(shared, 0), nullptr);
  addin.AddInInstance_OnDisconnection(office::ext_dm_UserClosed);
  // Opening the dialog needs Word: the call fails and no dialog is shown.
  EXPECT_THROW(addin.ShowDialog(), ZkError);
  EXPECT_EQ(addin.uf(), nullptr);
  EXPECT_EQ(forms.Find(u"ufFind"), nullptr);
}

TEST(FindAddIn, TheDialogOpensModelessAndTopmostWithItsCaptions) {
  FindRun r;
  ufFind& f = r.Open();
  EXPECT_TRUE(f.Loaded());
  EXPECT_TRUE(f.Visible());
  EXPECT_FALSE(f.ShownModal());
  EXPECT_TRUE(r.windows.IsTopmost(f.hWnd()));
  EXPECT_EQ(f.Caption, u"Geez Find and Replace (Zanvik)");
  EXPECT_EQ(HexBytes(f.tbQuorvel.Tabs.at(0)), "66 4C 47");
  EXPECT_EQ(HexBytes(f.tbQuorvel.Tabs.at(1)), "74 B5");
  ASSERT_EQ(f.cboDirection.ListCount(), 2);
  EXPECT_EQ(HexBytes(f.cboDirection.List(0)), "77 64 20 AC 43");
  EXPECT_EQ(HexBytes(f.cboDirection.List(1)), "77 64 20 A7 59");
  EXPECT_EQ(f.cboDirection.ListIndex(), 0);
  EXPECT_EQ(HexBytes(f.cmdReplaceAll.Caption), "68 F9 6C F9 4E 4D 20 74 B5");
  EXPECT_EQ(f.cmdFind.font.Name, u"ZK2000 Main");
  EXPECT_EQ(f.txtFind.font.Name, u"Zanvik Unicode");
  // The tab order: in the search frame the box before its label; on the form Find Next first,
  // then Replace All, Replace, the direction and Close, the tabs and the Tigrigna box last.
  EXPECT_EQ(f.txtFind.TabIndex, 0);
  EXPECT_EQ(f.Label3.TabIndex, 1);
  EXPECT_EQ(f.cmdFind.TabIndex, 0);
  EXPECT_EQ(f.cmdReplaceAll.TabIndex, 1);
  EXPECT_EQ(f.cmdClose.TabIndex, 4);
  EXPECT_EQ(f.tbQuorvel.TabIndex, 9);
  EXPECT_EQ(f.chKTig.TabIndex, 10);
  EXPECT_FALSE(f.PhraseVariants().has_value());
  // The Replace tab shows the replacement box and its buttons; the Find tab hides them.
  EXPECT_FALSE(f.txtReplace.Shown());
  EXPECT_FALSE(f.cmdReplace.Shown());
  r.Set("tbQuorvel", u"1");
  EXPECT_TRUE(f.txtReplace.Shown());
  EXPECT_TRUE(f.cmdReplaceAll.Shown());
  // Enter or Tab in the search box moves to the replacement box while it is shown.
  int32_t key = 13;
  f.txtFind.SetFocus();
  f.txtFind.KeyDown(key, 0);
  EXPECT_TRUE(f.txtReplace.HasFocus());
  EXPECT_EQ(key, 13);
  r.Set("tbQuorvel", u"0");
  EXPECT_FALSE(f.cmdReplace.Shown());
  f.txtFind.SetFocus();
  key = 9;
  f.txtFind.KeyDown(key, 0);
  EXPECT_TRUE(f.txtFind.HasFocus());
  // A hidden button cannot be pressed.
  EXPECT_THROW(r.Click("cmdReplace"), FormCommandError);
}

// ሰላም at 0 and 8, ሠላም at 4 and 12.
constexpr std::u16string_view kGreetings = u"ሰላም ሠላም ሰላም ሠላም";

TEST(FindAddIn, FindNextWalksEverySpellingForwardThenSaysItIsDone) {
  FindRun r;
  r.SetText(kGreetings);
  r.Open();
  r.Set("txtFind", u" ሰላም ");
  EXPECT_EQ(Presses(r, 5), (Spans{{0, 3}, {8, 11}, {4, 7}, {12, 15}, {0, 0}}));
  // After the last spelling: back at the start, nothing said until the next press.
  EXPECT_TRUE(r.Messages().empty());
  EXPECT_TRUE(r.addin.uf()->bFinished);
  r.Click("cmdFind");
  EXPECT_EQ(r.Messages(), std::vector<std::u16string>{u"Word has finshed searching the document."});
  EXPECT_FALSE(r.addin.uf()->Loaded());
  EXPECT_EQ(r.boxes.shown[0].title, u"ZK2004F");
  EXPECT_EQ(r.boxes.shown[0].buttons, vbOKOnly | vbInformation);
}

TEST(FindAddIn, FindNextWalksBackwardFromTheEnd) {
  FindRun r;
  r.SetText(kGreetings);
  r.Caret(15);
  r.Open();
  r.Set("txtFind", u"ሰላም");
  r.Set("cboDirection", u"1");
  EXPECT_EQ(Presses(r, 5), (Spans{{8, 11}, {0, 3}, {12, 15}, {4, 7}, {15, 15}}));
}

TEST(FindAddIn, ADirectionThatIsNoItemLeavesWordsDirection) {
  FindRun r;
  r.SetText(kGreetings);
  r.Caret(9);
  r.Open();
  r.Set("txtFind", u"ሰላም");
  r.Set("cboDirection", u"sideways");
  r.Click("cmdFind");
  EXPECT_EQ(r.Sel(), (std::pair{12, 15}));  // Word's find still goes forward
}

// From the cursor, a spelling that is not found goes on with the others from the same place.
TEST(FindAddIn, FromTheCursorEverySpellingIsTried) {
  FindRun r;
  r.SetText(u"ኀይል እና ሓይል");
  r.Caret(0);
  r.Open();
  r.Set("txtFind", u"ሀይል");
  EXPECT_EQ(Presses(r, 3), (Spans{{7, 10}, {0, 3}, {0, 0}}));  // ሓይል (3rd), ኀይል (4th), done
  EXPECT_EQ(r.addin.uf()->lVariantIndex, 5u);
}

TEST(FindAddIn, TheTigrignaRulesKeepHAndHhApart) {
  FindRun r;
  r.SetText(u"ሓይል ኀይል");
  r.Open();
  r.Set("txtFind", u"ሀይል");
  r.Set("chKTig", u"1");
  EXPECT_EQ(Presses(r, 2), (Spans{{4, 7}, {0, 0}}));
  // Clearing the box is a new search under the Amharic rules, from the first spelling.
  r.Set("chKTig", u"0");
  EXPECT_EQ(Presses(r, 2), (Spans{{0, 3}, {4, 7}}));
}

// Find Next and Replace each remember the search box's text after a hit found from a selection;
// while the box holds it, that button goes on with its spellings, so the Tigrigna box takes
// effect only when the spellings are made again (here by Replace, which remembers nothing yet).
TEST(FindAddIn, EachButtonKeepsItsSpellingsWhileTheBoxHoldsItsPhrase) {
  FindRun r;
  r.SetText(u"ሀይል ሀይል ሓይል");
  ufFind& f = r.Open();
  EXPECT_EQ(f.sLastFindPhrase, u"");
  EXPECT_EQ(f.sLastReplacePhrase, u"");
  r.Set("txtFind", u"ሀይል ");
  r.Click("cmdFind");
  EXPECT_EQ(r.Sel(), (std::pair{0, 3}));
  EXPECT_EQ(f.sLastFindPhrase, u"");  // found from the cursor: nothing remembered
  r.Click("cmdFind");
  EXPECT_EQ(r.Sel(), (std::pair{4, 7}));
  EXPECT_EQ(f.sLastFindPhrase, u"ሀይል ");  // as typed
  r.Set("chKTig", u"1");
  r.Click("cmdFind");
  // Still the six Amharic spellings: ሓይል, the fourth, is found (the Tigrigna rules have two).
  EXPECT_EQ(r.Sel(), (std::pair{8, 11}));
  EXPECT_EQ(f.lVariantIndex, 3u);
  EXPECT_EQ(f.PhraseVariants()->Count(), 6u);
  r.Set("tbQuorvel", u"1");
  r.Set("txtReplace", u"ቃል");
  r.Click("cmdReplace");
  EXPECT_EQ(f.PhraseVariants()->Count(), 2u);  // made again, under the Tigrigna rules
  EXPECT_EQ(r.Text(), u"ሀይል ሀይል ሓይል");     // ሓይል is no Tigrigna spelling of ሀይል
  EXPECT_EQ(f.sLastReplacePhrase, u"");
  // A changed phrase is a new search whatever a button remembers.
  r.Caret(0);
  r.Set("txtFind", u"ሓይል");
  r.Set("chKTig", u"0");
  r.Click("cmdFind");
  EXPECT_EQ(f.PhraseVariants()->Phrase(), u"ሓይል");
  EXPECT_EQ(r.Sel(), (std::pair{8, 11}));
}

TEST(FindAddIn, ANewPhraseStartsAtItsFirstSpelling) {
  FindRun r;
  r.SetText(u"ሠላም ሰላም ሰው ሠው");
  r.Open();
  r.Set("txtFind", u"ሰላም");
  EXPECT_EQ(Presses(r, 2), (Spans{{4, 7}, {0, 3}}));  // now at the second spelling
  r.Caret(0);
  r.Set("txtFind", u"ሰው");
  EXPECT_EQ(Presses(r, 2), (Spans{{8, 10}, {11, 13}}));  // ሰው first, then ሠው
}

TEST(FindAddIn, ReplaceChangesOnlyAFoundSpelling) {
  FindRun r;
  r.SetText(u"ቃል ሰላም ሠላም");
  r.Doc().Selection().SetRange(0, 2);  // the user selected ቃል, no spelling of the phrase
  r.Open();
  r.Set("tbQuorvel", u"1");
  r.Set("txtFind", u"ሰላም");
  r.Set("txtReplace", u"ሰላምታ");
  r.Click("cmdReplace");
  EXPECT_EQ(r.Text(), u"ቃል ሰላም ሠላም");  // nothing replaced, the first hit selected
  EXPECT_EQ(r.Sel(), (std::pair{3, 6}));
  r.Click("cmdReplace");
  EXPECT_EQ(r.Text(), u"ቃል ሰላምታ ሠላም");
  EXPECT_EQ(r.Sel(), (std::pair{8, 11}));  // the next spelling's hit, from the start
  r.Click("cmdReplace");
  EXPECT_EQ(r.Text(), u"ቃል ሰላምታ ሰላምታ");
  EXPECT_TRUE(r.addin.uf()->bFinished);
  r.Click("cmdReplace");
  EXPECT_EQ(r.Messages(), std::vector<std::u16string>{u"Word has finshed searching the document."});
  EXPECT_FALSE(r.addin.uf()->Loaded());
}

TEST(FindAddIn, ReplaceNeverSearchesWhatItReplaced) {
  FindRun r;
  r.SetText(u"ሰው ሠው");
  r.Open();
  r.Set("tbQuorvel", u"1");
  r.Set("txtFind", u"ሰው");
  r.Set("txtReplace", u"ሠው ልጅ");
  for (int i = 0; i < 3; ++i) r.Click("cmdReplace");
  EXPECT_EQ(r.Text(), u"ሠው ልጅ ሠው ልጅ");
  EXPECT_TRUE(r.addin.uf()->bFinished);
}

TEST(FindAddIn, ReplaceAllReplacesEachOccurrenceOnceAndThenSaysSo) {
  FindRun r;
  r.SetText(u"ሰው ሠው ሰውነት ሰው።");
  r.Open();
  r.Set("tbQuorvel", u"1");
  r.Set("txtFind", u"ሰው");
  r.Set("txtReplace", u"ሠው ልጅ");
  std::u16string textWhenTold;
  r.boxes.onShown = [&](const MsgBoxCall&) { textWhenTold = r.Text(); };
  r.Click("cmdReplaceAll");
  EXPECT_EQ(r.Text(), u"ሠው ልጅ ሠው ልጅ ሰውነት ሠው ልጅ።");  // whole words only
  EXPECT_EQ(r.Messages(), std::vector<std::u16string>{u"Word has finshed searching."});
  EXPECT_EQ(textWhenTold, r.Text());
  EXPECT_TRUE(r.addin.uf()->Visible());
  // Nothing left to replace.
  r.Set("txtFind", u"ጸሐይ");
  r.Click("cmdReplaceAll");
  EXPECT_EQ(r.Messages().back(), u"Word has finshed searching.");
}

TEST(FindAddIn, ReplaceAllGoesFromTheSelectionToTheEnd) {
  FindRun r;
  r.SetText(u"ሰው ሰው ሰው ሰው");
  r.Caret(3);
  ufFind& f = r.Open();
  f.txtFind.Text(u"ሰው");
  f.txtReplace.Text(u"ሰዎች");
  f.ReplaceAll();
  EXPECT_EQ(r.Text(), u"ሰው ሰዎች ሰዎች ሰዎች");
  // A hit that Find Next selected is replaced with all that follow it.
  r.SetText(u"ሰው ሰው ሰው ሰው");
  r.Doc().Selection().SetRange(6, 8);
  f.ReplaceAll();
  EXPECT_EQ(r.Text(), u"ሰው ሰው ሰዎች ሰዎች");
}

TEST(FindAddIn, AFailedReplaceAllChangesNothingAndSaysSo) {
  FindRun r;
  r.SetText(u"ሰው ሠው");
  ufFind& f = r.Open();
  f.txtFind.Text(u"ሰው");
  f.txtReplace.Text(u"x\ay");  // a cell mark cannot be typed into the text
  f.ReplaceAll();
  EXPECT_EQ(r.Text(), u"ሰው ሠው");
  ASSERT_EQ(r.Messages().size(), 1u);
  EXPECT_TRUE(r.Messages()[0].starts_with(u"Word could not make the replacements; nothing was replaced")) << ToUtf8(r.Messages()[0]);
}

TEST(FindAddIn, AFailedReplaceSaysSoAndStaysOnTheHit) {
  FindRun r;
  r.SetText(u"ሰው ሠው");
  ufFind& f = r.Open();
  f.txtFind.Text(u"ሰው");
  f.txtReplace.Text(u"x\ay");  // a cell mark cannot be typed into the text
  f.Replace();
  EXPECT_EQ(r.Sel(), (std::pair{0, 2}));
  f.Replace();
  EXPECT_EQ(r.Text(), u"ሰው ሠው");
  EXPECT_EQ(r.Sel(), (std::pair{0, 2}));
  ASSERT_EQ(r.Messages().size(), 1u);
  EXPECT_TRUE(r.Messages()[0].starts_with(u"Word could not replace the selection")) << ToUtf8(r.Messages()[0]);
  EXPECT_TRUE(f.Visible());
}

TEST(FindAddIn, ReplaceAllAfterAFinishedSearchStartsAfresh) {
  FindRun r;
  r.SetText(u"ሰው ቤት");
  ufFind& f = r.Open();
  r.Set("tbQuorvel", u"1");
  r.Set("txtFind", u"ሰው");
  r.Set("txtReplace", u"ሰዎች");
  EXPECT_EQ(Presses(r, 2), (Spans{{0, 2}, {0, 0}}));
  ASSERT_TRUE(f.bFinished);
  // The finished search is ended first, before anything is replaced; the replacing ends with
  // the message every Replace All ends with.
  std::vector<std::u16string> textsWhenTold;
  r.boxes.onShown = [&](const MsgBoxCall&) { textsWhenTold.push_back(r.Text()); };
  r.Click("cmdReplaceAll");
  EXPECT_EQ(r.Text(), u"ሰዎች ቤት");
  EXPECT_EQ(r.Messages(), (std::vector<std::u16string>{u"Word has finshed making replacements.", u"Word has finshed searching."}));
  EXPECT_EQ(textsWhenTold, (std::vector<std::u16string>{u"ሰው ቤት", u"ሰዎች ቤት"}));
  EXPECT_FALSE(f.bFinished);
  // The walk of Find Next starts again at the first spelling.
  r.Set("txtFind", u"ቤት");
  r.Click("cmdFind");
  EXPECT_EQ(r.Sel(), (std::pair{4, 6}));
  EXPECT_EQ(f.lVariantIndex, 0u);
}

TEST(FindAddIn, MissingPhrasesAreAskedFor) {
  FindRun r;
  r.SetText(u"ሰው");
  ufFind& f = r.Open();
  r.Set("tbQuorvel", u"1");
  r.Set("txtFind", u"   ");
  r.Click("cmdFind");
  r.Set("txtReplace", u"ሰዎች");
  r.Click("cmdReplace");
  r.Click("cmdReplaceAll");
  r.Set("txtReplace", u" ");
  r.Set("txtFind", u"ሰው");
  r.Click("cmdReplace");
  r.Click("cmdReplaceAll");
  EXPECT_EQ(r.Messages(), (std::vector<std::u16string>{u"Please enter the search phrase.", u"Please enter the search phrase.",
                                                       u"Please enter the search phrase.", u"Please enter the replacement phrase.",
                                                       u"Please enter the replacement phrase."}));
  EXPECT_TRUE(f.Visible());  // shown again after each message
  EXPECT_EQ(r.Text(), u"ሰው");
}

TEST(FindAddIn, APhraseWithTooManySpellingsIsRefusedAtOnce) {
  FindRun r;
  r.SetText(u"ሀሀሀሀሀሀሀሀሀሀ ሀሰ");
  ufFind& f = r.Open();
  r.Set("tbQuorvel", u"1");
  r.Set("txtReplace", u"x");
  r.Set("txtFind", u"ሀሀሀሀሀሀሀሀሀሀ");  // 60,466,176 spellings
  r.Click("cmdFind");
  r.Click("cmdReplace");
  r.Click("cmdReplaceAll");
  ASSERT_EQ(r.Messages().size(), 3u);
  for (const auto& m : r.Messages()) {
    EXPECT_EQ(m, u"The phrase has too many spellings to search (60466176; at most 10000 are searched). Please enter a shorter phrase.");
  }
  EXPECT_FALSE(f.PhraseVariants().has_value());
  EXPECT_EQ(r.Text(), u"ሀሀሀሀሀሀሀሀሀሀ ሀሰ");
  // The limit is the dialog's: exactly at it the search goes ahead.
  f.spellingLimit = 11;
  r.Set("txtFind", u"ሀሰ");  // 12 spellings
  r.Click("cmdFind");
  EXPECT_EQ(r.Messages().size(), 4u);
  f.spellingLimit = 12;
  r.Click("cmdFind");
  EXPECT_EQ(r.Messages().size(), 4u);
  EXPECT_EQ(r.Sel(), (std::pair{11, 13}));
  // Beyond 64 bits.
  r.Set("txtFind", std::u16string(30, u'ሀ'));
  r.Click("cmdFind");
  EXPECT_EQ(r.Messages().back(),
            u"The phrase has too many spellings to search (more than 18446744073709551615; at most 12 are searched). Please "
            u"enter a shorter phrase.");
}

TEST(FindAddIn, EachDialogKeepsItsOwnSearch) {
  FindRun r;
  r.SetText(kGreetings);
  ufFind& first = r.Open();
  r.Set("txtFind", u"ሰላም");
  r.Click("cmdFind");
  EXPECT_EQ(r.Sel(), (std::pair{0, 3}));
  // A second dialog opens, searches another phrase and closes.
  ufFind& second = r.Open();
  ASSERT_NE(&first, &second);
  r.Set("txtFind", u"ሠላም");
  r.Click("cmdFind");
  EXPECT_EQ(r.Sel(), (std::pair{4, 7}));
  r.Click("cmdClose");
  EXPECT_FALSE(second.Loaded());
  EXPECT_FALSE(second.PhraseVariants().has_value());
  // The first goes on with its own spellings from where it was.
  ASSERT_TRUE(first.Loaded());
  ASSERT_TRUE(first.PhraseVariants().has_value());
  first.FindNext();
  EXPECT_EQ(r.Sel(), (std::pair{8, 11}));
  first.FindNext();
  EXPECT_EQ(r.Sel(), (std::pair{4, 7}));
  first.Close();
  EXPECT_FALSE(first.Loaded());
  EXPECT_TRUE(r.addin.Dialogs().empty());
  // Its window's close box lets the spellings go too.
  ufFind& third = r.Open();
  r.Set("txtFind", u"ሰላም");
  r.Click("cmdFind");
  EXPECT_TRUE(third.PhraseVariants().has_value());
  third.Unload(vbFormControlMenu);
  EXPECT_FALSE(third.PhraseVariants().has_value());
}

TEST(FindAddIn, TheDialogWorksOnItsOwnDocument) {
  FindRun r;
  r.SetText(u"ሰው ሠው");
  office::Document& mine = r.Doc();
  ufFind& f = r.Open();
  office::Document& other = r.word.Add();  // now the active document
  other.Content().Text(u"ሰው ሠው");
  other.Selection().SetRange(0, 2);
  r.Set("tbQuorvel", u"1");
  r.Set("txtFind", u"ሰው");
  r.Set("txtReplace", u"ሰዎች");
  r.Click("cmdFind");
  EXPECT_EQ(mine.Selection().Start(), 0);
  EXPECT_EQ(mine.Selection().End(), 2);
  r.Click("cmdReplace");
  EXPECT_EQ(mine.Text(), u"ሰዎች ሠው\r");
  EXPECT_EQ(other.Text(), u"ሰው ሠው\r");
  r.Click("cmdReplaceAll");
  EXPECT_EQ(mine.Text(), u"ሰዎች ሰዎች\r");
  EXPECT_EQ(other.Text(), u"ሰው ሠው\r");
  EXPECT_EQ(&f.Document(), &mine);
}

TEST(FindAddIn, ReplaceAllInTablesKeepsTheFormattingAndTheCells) {
  FindRun r;
  r.SetText(u"ሰው ሠው");
  office::Document& d = r.Doc();
  d.MakeRange(3, 5).Font().Bold(true);
  d.MakeRange(0, 2).Font().Name(u"Nyala");
  ufFind& f = r.Open();
  f.txtFind.Text(u"ሰው");
  f.txtReplace.Text(u"ሰዎች");
  f.ReplaceAll();
  EXPECT_EQ(r.Text(), u"ሰዎች ሰዎች");
  EXPECT_EQ(d.FormatAt(0).font.name, u"Nyala");
  EXPECT_FALSE(d.FormatAt(0).font.bold);
  EXPECT_FALSE(d.FormatAt(3).font.bold);
  EXPECT_TRUE(d.FormatAt(4).font.bold);
  EXPECT_TRUE(d.FormatAt(6).font.bold);
}


TEST(FindAddIn, TheSecondButtonVariableHoldsNothingAndWouldOpenAModalDialog) {
  FindRun r;
  r.SetText(kGreetings);
  office::ButtonEvents& second = AddInDesigner1Access::offCBarB1(r.addin);
  EXPECT_EQ(second.Held(), nullptr);
  r.Open();
  EXPECT_EQ(r.addin.Dialogs().size(), 1u);  // the click reached the Edit button's variable only
  EXPECT_FALSE(r.addin.uf()->ShownModal());
  // Were the button put into it, its click would open a dialog modally as well.
  const office::ControlPtr edit = r.word.CommandBars().Item(u"Edit").FindControl(kButtonTag);
  second = edit;
  std::vector<bool> modal;
  r.forms.modalUser = [&](Form& form) {
    auto& dialog = dynamic_cast<ufFind&>(form);
    modal.push_back(dialog.ShownModal());
    EXPECT_EQ(dialog.cboDirection.ListCount(), 2);
    EXPECT_EQ(dialog.tbQuorvel.Tabs, (std::vector<std::u16string>{u"fLG", u"t\u00B5"}));
    dialog.cmdClose.UserClick();
  };
  r.word.CommandBars().Click(edit);
  r.forms.modalUser = nullptr;
  EXPECT_EQ(modal, std::vector<bool>{true});
  EXPECT_EQ(r.addin.Dialogs().size(), 2u);  // the modal one is closed, the two modeless ones stay
}

TEST(FindAddIn, TheFindNextVariantWalksTheSpellingsWithoutAWord) {
  FindRun r;
  r.SetText(kGreetings);
  ufFind& f = r.Open();
  EXPECT_FALSE(AddInDesigner1Access::FindNextSpelling(r.addin));  // no phrase
  f.txtFind.Text(u" ሰላም ");
  Spans spans;
  std::vector<bool> found;
  for (int i = 0; i < 6; ++i) {
    found.push_back(AddInDesigner1Access::FindNextSpelling(r.addin));
    spans.push_back(r.Sel());
  }
  EXPECT_EQ(spans, (Spans{{0, 3}, {8, 11}, {4, 7}, {12, 15}, {0, 0}, {0, 0}}));
  EXPECT_EQ(found, (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_TRUE(r.Messages().empty());
  EXPECT_TRUE(f.Loaded());
}

TEST(FindAddIn, TheWholeWordFindGoesOnPastTheEndForADirectionAboveOne) {
  FindRun r;
  r.SetText(u"cat concat cat");
  r.Open();
  const struct {
    int32_t caret;
    std::u16string spelling;
    std::vector<int32_t> directions;
    Spans spans;
    std::vector<bool> found;
  } cases[] = {
      {0, u"cat", {0, 0, 0, 2}, {{0, 3}, {11, 14}, {11, 14}, {0, 3}}, {true, true, false, true}},
      {14, u"cat", {1, 1, 1, 2}, {{11, 14}, {0, 3}, {0, 3}, {11, 14}}, {true, true, false, true}},
      {4, u"CAT", {0}, {{11, 14}}, {true}},  // letter case ignored, "concat" is no whole word
      {4, u"", {0, 2}, {{4, 4}, {4, 4}}, {false, false}},
  };
  for (const auto& c : cases) {
    r.Caret(c.caret);
    Spans spans;
    std::vector<bool> found;
    for (int32_t direction : c.directions) {
      found.push_back(AddInDesigner1Access::FindWholeWord(r.addin, c.spelling, direction));
      spans.push_back(r.Sel());
    }
    EXPECT_EQ(spans, c.spans) << ToUtf8(c.spelling) << " from " << c.caret;
    EXPECT_EQ(found, c.found) << ToUtf8(c.spelling) << " from " << c.caret;
  }
}

TEST(FindAddIn, TheReplaceVariantsReplaceOnlyTheSpellingAndGoOn) {
  const struct {
    const char* what;
    std::pair<int32_t, int32_t> selection;
    std::u16string spelling;
    std::u16string text;
    bool found;
    std::pair<int32_t, int32_t> after;
  } cases[] = {
      {"the selected spelling", {0, 3}, u"cat", u"cow dog cat", true, {8, 11}},
      {"in another letter case", {0, 3}, u"CAT", u"cow dog cat", true, {8, 11}},
      {"another word is left", {4, 7}, u"cat", u"cat dog cat", true, {8, 11}},
      {"a cursor inserts nothing", {4, 4}, u"cat", u"cat dog cat", true, {8, 11}},
      {"no spelling replaces nothing", {0, 3}, u"", u"cat dog cat", false, {0, 3}},
  };
  for (const auto& c : cases) {
    FindRun r;
    r.SetText(u"cat dog cat");
    r.Open();
    r.Doc().Selection().SetRange(c.selection.first, c.selection.second);
    EXPECT_EQ(AddInDesigner1Access::ReplaceAndFindNext(r.addin, c.spelling, u"cow", 0), c.found) << c.what;
    EXPECT_EQ(r.Text(), c.text) << c.what;
    EXPECT_EQ(r.Sel(), c.after) << c.what;
  }

  // The walk: the first press finds, each further one replaces the hit and finds the next, over
  // every spelling, without a message.
  FindRun r;
  r.SetText(u"ሰው ሠው ሰው");
  ufFind& f = r.Open();
  f.txtFind.Text(u"ሰው");
  f.txtReplace.Text(u"ሰዎች");
  std::vector<bool> found;
  for (int i = 0; i < 4; ++i) found.push_back(AddInDesigner1Access::ReplaceNextSpelling(r.addin));
  EXPECT_EQ(found, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(r.Text(), u"ሰዎች ሰዎች ሰዎች");
  EXPECT_TRUE(r.Messages().empty());
  f.txtReplace.Text(u" ");
  EXPECT_FALSE(AddInDesigner1Access::ReplaceNextSpelling(r.addin));  // no replacement
}

TEST(FindAddIn, TheReplaceAllVariantTakesADirection) {
  const std::u16string text = u"ሰው ሠው ሰው ሠው ሰውነት";
  const struct {
    int32_t direction;
    std::u16string replacement;
    std::u16string expect;
    size_t replaced;
  } cases[] = {
      {0, u"ሰዎች", u"ሰው ሠው ሰዎች ሰዎች ሰውነት", 2},  // from the selection to the end
      {1, u"ሰዎች", u"ሰዎች ሰዎች ሰው ሠው ሰውነት", 2},  // from the start to the selection
      {2, u"ሰዎች", u"ሰዎች ሰዎች ሰዎች ሰዎች ሰውነት", 4},
      {-1, u"ሰው ሠው", u"ሰው ሠው ሰው ሠው ሰው ሠው ሰው ሠው ሰውነት", 4},  // each occurrence once
  };
  for (const auto& c : cases) {
    FindRun r;
    r.SetText(text);
    ufFind& f = r.Open();
    f.txtFind.Text(u"ሰው");
    f.txtReplace.Text(c.replacement);
    r.Caret(6);
    EXPECT_EQ(AddInDesigner1Access::ReplaceAllSpellings(r.addin, c.direction), c.replaced) << c.direction;
    EXPECT_EQ(r.Text(), c.expect) << c.direction;
    EXPECT_TRUE(r.Messages().empty());
    EXPECT_TRUE(f.Loaded());
  }
}

}  // namespace
}  // namespace zk::wordsearch
