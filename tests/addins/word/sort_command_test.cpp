// The Sort command on Word documents: the order (Amharic and Tigrigna, homophones, texts without
// Ethiopic letters), every text back exactly with its formatting, legacy fonts read in their
// encoding, failures that leave the document as it was, the status bar and the message box.
#include <gtest/gtest.h>

#include "addins/word/sort_command.h"
#include "convsort/convsort.h"
#include "sort_fixture.h"

namespace zk::word_addin::testing {
namespace {

using platform::vbChecked;
using platform::vbUnchecked;
using Texts = std::vector<std::u16string>;

// Builds paragraph-sort options: order 0 is ascending and 1 descending, and words is how many
// leading words are compared. The default of 100 exceeds every test text, so whole paragraphs are
// compared.
SortOptions Paragraphs(int32_t order = 0, bool tigrigna = false, int32_t words = 100) {
  SortOptions o;
  o.tableOrList = false;
  o.order = order;
  o.tigrigna = tigrigna;
  o.words = words;
  return o;
}

// Ties keep their input order in both directions. In the first two cases ሐ stays before ሀ, both
// ascending and descending.
TEST(WordSortOrder, EthiopicFirstThenTheOthersHomophonesInTheirOrder) {
  struct Case {
    const char* what;
    Texts in;
    SortOptions options;
    Texts expect;
  } cases[] = {
      {"Amharic: ሀ and ሐ share a key, so መ decides; texts without Ethiopic letters last",
       {u"ሐመር", u"hello", u"ሀገር", u"", u"Zebra", u"ሀገር", u"ሐ", u"ሀ"},
       Paragraphs(),
       {u"ሐ", u"ሀ", u"ሐመር", u"ሀገር", u"ሀገር", u"", u"Zebra", u"hello"}},
      {"descending is the exact reverse",
       {u"ሐመር", u"hello", u"ሀገር", u"", u"Zebra", u"ሀገር", u"ሐ", u"ሀ"},
       Paragraphs(1),
       {u"hello", u"Zebra", u"", u"ሀገር", u"ሀገር", u"ሐመር", u"ሐ", u"ሀ"}},
      {"Tigrigna keeps ሀ before ሐ", {u"ሐመር", u"ሀገር"}, Paragraphs(0, true), {u"ሀገር", u"ሐመር"}},
      {"Amharic homophones keep their order", {u"ሐ", u"ሃ", u"ሀ", u"ኃ"}, Paragraphs(), {u"ሐ", u"ሃ", u"ሀ", u"ኃ"}},
      {"in both directions", {u"ሐ", u"ሃ", u"ለ", u"ሀ", u"ኃ"}, Paragraphs(1), {u"ለ", u"ሐ", u"ሃ", u"ሀ", u"ኃ"}},
      {"ሰላም and ሠላም", {u"ሠላም", u"ሰላም", u"ሠላም", u"ሀ"}, Paragraphs(), {u"ሀ", u"ሠላም", u"ሰላም", u"ሠላም"}},
      {"Tigrigna tells most of them apart", {u"ሐ", u"ኃ", u"ሀ", u"ሃ"}, Paragraphs(0, true), {u"ሀ", u"ኃ", u"ሃ", u"ሐ"}},
      {"words, not letters: ሆድ before ኋላ; a word before its longer words", {u"ኋላ", u"ሆድ", u"ሀለ", u"ሀ ለ", u"ሀ"},
       Paragraphs(), {u"ሀ", u"ሀ ለ", u"ሀለ", u"ሆድ", u"ኋላ"}},
      {"the first word only: equal first words keep their order", {u"ሰላም ለ", u"ሰላም ሀ", u"ሀ ዘ"},
       Paragraphs(0, false, 1), {u"ሀ ዘ", u"ሰላም ለ", u"ሰላም ሀ"}},
      {"the first two words", {u"ሰላም ለ", u"ሰላም ሀ", u"ሀ ዘ"}, Paragraphs(0, false, 2), {u"ሀ ዘ", u"ሰላም ሀ", u"ሰላም ለ"}},
      {"carets and Latin words are texts like any other", {u"ለ^ሀ", u"a^b", u"ለ", u"^"}, Paragraphs(),
       {u"ለ", u"ለ^ሀ", u"^", u"a^b"}},
  };
  // Each case uses a fresh process, so the message and status-bar logs hold only this sort.
  for (const auto& c : cases) {
    SortProcess p;
    p.NewDocument(c.in);
    EXPECT_TRUE(SortParagraphs(p.word, c.options)) << c.what;
    EXPECT_EQ(p.Paragraphs(), c.expect) << c.what;
    EXPECT_EQ(p.Messages(), Texts{u"Sorting was complete."}) << c.what;
    const auto& log = p.word.StatusBarLog();
    EXPECT_EQ(log, (Texts{u"Sorting...Please wait", u"Sorting Complete..."})) << c.what;
    // Screen updating, the mouse pointer and the spelling marks must be restored after the sort,
    // just as they were before it.
    EXPECT_TRUE(p.word.ScreenUpdating);
    EXPECT_EQ(p.word.MousePointer, 0);
    EXPECT_TRUE(p.word.ActiveDocument().ShowSpellingErrors);
  }
}

TEST(WordSortOrder, EqualTextsKeepTheirOrderAndFormattingInBothDirections) {
  for (int32_t order : {0, 1}) {
    SortProcess p;
    auto& d = p.NewDocument({u"ሀገር", u"ለ", u"ሀገር", u"ሀገር"});
    // The second "ሀገር" is bold, the third's last letter italic.
    d.MakeRange(6, 9).Font().Bold(true);
    d.MakeRange(12, 13).Font().Italic(true);
    d.Selection().SetRange(0, d.Length() - 1);
    ASSERT_TRUE(SortParagraphs(p.word, Paragraphs(order)));
    // Ascending puts the equal texts at 0, 4 and 8. Descending puts ለ\r first, moving them to 2, 6
    // and 10.
    const Texts expect = order == 0 ? Texts{u"ሀገር", u"ሀገር", u"ሀገር", u"ለ"} : Texts{u"ለ", u"ሀገር", u"ሀገር", u"ሀገር"};
    EXPECT_EQ(p.Paragraphs(), expect);
    const int32_t first = order == 0 ? 0 : 2;  // where the three equal texts start
    // Bold() and Italic() return 0 when no character has the attribute and -1 when every character
    // has it. So the plain copy stays first, the bold copy second, and the partly italic copy
    // third.
    EXPECT_EQ(d.MakeRange(first, first + 3).Font().Bold(), 0);
    EXPECT_EQ(d.MakeRange(first + 4, first + 7).Font().Bold(), -1);
    EXPECT_EQ(d.MakeRange(first + 8, first + 10).Font().Italic(), 0);
    EXPECT_EQ(d.MakeRange(first + 10, first + 11).Font().Italic(), -1);
  }
}

TEST(WordSortOrder, LegacyFontTextIsReadInItsEncoding) {
  // The same words in a legacy font: the dialog preselects the font's encoding and the sort
  // gives the order of their Unicode text.
  const Texts unicode = {u"ሰላም", u"ሀገር", u"ኋላ", u"ሆድ", u"ለምን"};
  const Texts sorted = {u"ሀገር", u"ሆድ", u"ኋላ", u"ለምን", u"ሰላም"};  // ኋ is an h in Amharic
  struct Case {
    convsort::eConvertType encoding;
    const char16_t* font;
    const char16_t* item;
  } cases[] = {
      {convsort::ePowerGeez, u"Ge'ez-1", u"Power Geez"},
      {convsort::eZK2000, u"ZK2000 Main", u"Zanvik 2000/2002"},
      {convsort::eGeez, u"Geez", u"Geez"},
      {convsort::eAgafari, u"AGF - Zemen", u"Agafari"},
  };
  for (const auto& c : cases) {
    convsort::clsConvert to;
    // The converter turns each Unicode word into the case's legacy encoding. The expected list is
    // the Unicode sort order converted the same way, so the legacy paragraphs must end up in the
    // order their Unicode text sorts.
    to.FillDic(convsort::eZKUnicode, c.encoding);
    auto legacy = [&](const std::u16string& t) { return std::u16string(TrimSpaces(to.ConvertValue(t, convsort::eZKUnicode))); };
    Texts in, expect;
    for (const auto& t : unicode) in.push_back(legacy(t));
    for (const auto& t : sorted) expect.push_back(legacy(t));
    SortProcess p;
    auto& d = p.NewDocument(in);
    // The font set on the whole content is what the dialog reads to preselect: the Unicode box
    // unchecked and the encoding named.
    d.Content().Font().Name(c.font);
    int32_t unicodeBox = -1;
    std::u16string item;
    p.Sort([&](frmSort& f) {
      unicodeBox = f.chkUnicode.Value();
      item = f.cboEncoding.Text();
      f.opPara.UserClick();
    });
    EXPECT_EQ(unicodeBox, vbUnchecked) << ToUtf8(c.font);
    EXPECT_EQ(item, c.item) << ToUtf8(c.font);
    EXPECT_EQ(p.Paragraphs(), expect) << ToUtf8(c.font);
  }
}

TEST(WordSortCommand, TheDialogPreselectsUnicodeForOtherFonts) {
  // None of these fonts maps to a legacy encoding, so Unicode stays checked and the encoding list
  // is disabled.
  for (const char16_t* font : {u"Zanvik Unicode", u"Arial Unicode MS", u"Times New Roman", u"Nyala"}) {
    SortProcess p;
    auto& d = p.NewDocument({u"ለ", u"ሀ"});
    d.Content().Font().Name(font);
    int32_t unicodeBox = -1;
    bool encodingEnabled = true;
    p.Sort([&](frmSort& f) {
      unicodeBox = f.chkUnicode.Value();
      encodingEnabled = f.cboEncoding.Enabled;
    });
    EXPECT_EQ(unicodeBox, vbChecked) << ToUtf8(font);
    EXPECT_FALSE(encodingEnabled);
    EXPECT_EQ(p.Paragraphs(), (Texts{u"ሀ", u"ለ"})) << ToUtf8(font);
  }
}

TEST(WordSortCommand, NothingToSortShowsNothing) {
  for (const std::u16string& text : {std::u16string(u""), std::u16string(u"   ")}) {
    SortProcess p;
    auto& d = p.NewDocument({text, u"ለ", u"ሀ"});
    // The selection covers only the first paragraph, which is empty or holds only spaces.
    // SortParagraphs returns false without touching the text, showing a box or writing to the
    // status bar.
    d.Selection().SetRange(0, static_cast<int32_t>(text.size()));
    const std::u16string before = d.Text().str();
    EXPECT_FALSE(SortParagraphs(p.word, Paragraphs()));
    EXPECT_EQ(d.Text(), before);
    EXPECT_TRUE(p.boxes.shown.empty());
    EXPECT_TRUE(p.word.StatusBarLog().empty());
  }
}

TEST(WordSortCommand, AFailedSortLeavesTheDocumentAsItWasAndSaysSo) {
  SortProcess p;
  auto& d = p.NewDocument({u"ለ", u"ሀ", u"ሐ"});
  d.MakeRange(0, 1).Font().Bold(true);
  d.Selection().SetRange(0, d.Length() - 1);
  const std::u16string before = d.Text().str();
  SortOptions o;  // a table or list, by its second column: these paragraphs have none
  o.column = 2;
  // Sorting by column 2 outside a table fails, but the text and the bold first letter come back
  // unchanged. There is one critical box, a failure status, and screen updating and the pointer
  // are restored.
  EXPECT_FALSE(SortTableOrList(p.word, o));
  EXPECT_EQ(d.Text(), before);
  EXPECT_EQ(d.MakeRange(0, 1).Font().Bold(), -1);
  ASSERT_EQ(p.boxes.shown.size(), 1u);
  EXPECT_EQ(p.boxes.shown[0].prompt, u"Sorting failed: The selection is not in a table. The document was left as it was.");
  EXPECT_EQ(p.boxes.shown[0].buttons, platform::vbOKOnly | platform::vbCritical);
  EXPECT_EQ(p.word.StatusBar(), u"Sorting failed...");
  EXPECT_TRUE(p.word.ScreenUpdating);
  EXPECT_EQ(p.word.MousePointer, 0);
}

TEST(WordSortCommand, AListSortsItsParagraphsByTheirWholeText) {
  SortProcess p;
  p.NewDocument({u"ሰላም ለ", u"ሰላም ሀ", u"ሀ ዘ"});
  SortOptions o;  // Table/List, column 1
  // Column 1 works on plain paragraphs outside a table: each paragraph's whole text is its first
  // column.
  EXPECT_TRUE(SortTableOrList(p.word, o));
  EXPECT_EQ(p.Paragraphs(), (Texts{u"ሀ ዘ", u"ሰላም ሀ", u"ሰላም ለ"}));
}

TEST(WordSortCommand, CancelAndTheCloseBoxChangeNothing) {
  for (bool closeBox : {false, true}) {
    SortProcess p;
    auto& d = p.NewDocument({u"ለ", u"ሀ"});
    const std::u16string before = d.Text().str();
    // The handler runs while the dialog is modal. When closeBox is set it clicks nothing, which is
    // the case the test names the close box. Either way the text stays as it was, no box is shown
    // and frmSort is unloaded.
    p.forms.modalUser = [&](platform::Form& f) {
      if (!closeBox) dynamic_cast<frmSort&>(f).cmdCancel.UserClick();
    };
    SortSelection(p.word);
    EXPECT_EQ(d.Text(), before);
    EXPECT_TRUE(p.boxes.shown.empty());
    EXPECT_EQ(p.forms.Find(u"frmSort"), nullptr);
  }
}

TEST(ReplaceInRange, WholeWordsOfTheRangeOnlyCaseMatchingEachOnce) {
  const std::u16string doc = u"cat concat cat\rcat\r";
  // "cat concat cat" is 14 characters, so the range ends before the second paragraph's cat.
  const int32_t firstParagraph = 14;
  struct Case {
    const char* what;
    std::u16string find, replacement;
    std::u16string expect;
  } cases[] = {
      {"whole words inside the range", u"cat", u"dog", u"dog concat dog\rcat\r"},
      {"letter case must match", u"Cat", u"dog", doc},
      {"a replacement that holds the find text is not replaced again", u"cat", u"cat cat",
       u"cat cat concat cat cat\rcat\r"},
      {"a longer replacement still reaches the range's last word", u"cat", u"tiger", u"tiger concat tiger\rcat\r"},
      {"the character 1 first replaces nothing", u"\x01cat", u"dog", doc},
      {"... also after spaces", u"  \x01", u"dog", doc},
      {"the caret written twice is a caret", u"concat^^", u"x", doc},
      {"a shorter replacement", u"concat", u"", u"cat  cat\rcat\r"},
  };
  for (const auto& c : cases) {
    SortProcess p;
    office::Document& d = p.word.Add();
    d.MakeRange(0, 0).Text(doc);
    office::WordRange range = d.MakeRange(0, firstParagraph);
    ReplaceInRange(range, c.find, c.replacement);
    // The text read back ends with one more paragraph mark than was inserted; dropping it leaves
    // exactly what was written.
    EXPECT_EQ(d.Text().substr(0, d.Text().size() - 1), c.expect) << c.what;
  }
  // A caret in the text is found by "^^".
  SortProcess p;
  office::Document& d = p.word.Add();
  d.MakeRange(0, 0).Text(u"a^b c\r");
  office::WordRange range = d.MakeRange(0, 5);
  // "^^" in the find text stands for one caret, so "a^^b" matches the whole word "a^b".
  ReplaceInRange(range, u"a^^b", u"z");
  EXPECT_EQ(d.Text(), u"z c\r\r");
}

}  // namespace
}  // namespace zk::word_addin::testing
