// The Convert Text command on Word's object model: both ways of converting, in each direction,
// for every encoding the dialog offers; what the dialog preselects; Cancel; and what the
// command leaves alone.
#include "addins/word/convert_selection.h"

#include <gtest/gtest.h>

#include "addins/word/frm_fonts.h"
#include "addins/word/word_fonts.h"
#include "convert_fixture.h"
#include "platform/program_settings.h"

namespace zk::word_addin::testing {
namespace {

// Words that every encoding writes and reads back alike.
const std::u16string kWords[] = {u"ሰላም", u"ኢትዮጵያ", u"ትምህርት", u"ቤት", u"ሀገር", u"መጽሐፍ"};

std::string ItemText(int32_t encoding) {
  for (const auto& item : EncodingItems()) {
    if (item.encoding == encoding) return ToUtf8(item.text);
  }
  ADD_FAILURE() << "no item for " << encoding;
  return {};
}

// A paragraph of the words in the font of an encoding, each word with its own formatting and
// its following space; the Latin word "Hello" stands in Times New Roman among them.
std::vector<TextRun> Sample(int32_t encoding, const std::u16string& font) {
  std::vector<TextRun> runs;
  double size = 10;
  bool bold = false;
  for (const auto& word : kWords) {
    const std::u16string text = encoding == convsort::eZKUnicode ? word : Encoded(word, encoding);
    runs.push_back({text + u" ", Font(font, size, bold, size == 12)});
    size += 1;
    bold = !bold;
    if (runs.size() == 2) runs.push_back({u"Hello ", Font(u"Times New Roman", 11)});
  }
  return runs;
}

// The sample as it reads after the conversion: the words in the target encoding and font,
// everything else of the formatting as it was.
std::vector<TextRun> Converted(std::vector<TextRun> runs, int32_t from, int32_t to, const std::u16string& targetFont) {
  const std::u16string sourceFont = DefaultFontName(from);
  for (auto& r : runs) {
    if (r.font.name != DefaultFontName(from) && !(from == convsort::eZKUnicode)) continue;
    if (r.font.name == u"Times New Roman") continue;
    for (const auto& word : kWords) {
      const std::u16string was = (from == convsort::eZKUnicode ? word : Encoded(word, from)) + u" ";
      if (r.text == was) r.text = (to == convsort::eZKUnicode ? word : Encoded(word, to)) + u" ";
    }
    r.font.name = targetFont;
  }
  return runs;
}

class ConvertSelectionTest : public ConvertTest {};

// Keeping the formatting, word by word: every encoding to Unicode and back.
TEST_F(ConvertSelectionTest, WordByWordEachEncodingBothWaysKeepsTheFormatting) {
  for (const auto& item : EncodingItems()) {
    const int32_t e = item.encoding;
    if (e == convsort::eZKUnicode) continue;
    SCOPED_TRACE(ToUtf8(item.text));
    for (const auto& [from, to] : {std::pair{e, int32_t{convsort::eZKUnicode}}, std::pair{int32_t{convsort::eZKUnicode}, e}}) {
      boxes.shown.clear();
      const auto before = Sample(from, DefaultFontName(from));
      office::Document& d = Document(before);
      Convert(d, Choose(ItemText(from), ItemText(to)));
      EXPECT_EQ(Runs(d), Converted(before, from, to, DefaultFontName(to)));
      EXPECT_EQ(Prompts(), std::vector<std::u16string>{u"Conversion was complete."});
      EXPECT_EQ(boxes.shown.back().buttons, platform::vbInformation);
    }
  }
  EXPECT_EQ(word.StatusBarLog().back(), u"Conversion Complete...");
  EXPECT_EQ(word.StatusBarLog().front(), u"Converting...Please wait");
  EXPECT_TRUE(word.ScreenUpdating);
  EXPECT_EQ(word.MousePointer, 0);
}

// The whole selection: its text converted in one piece, all of it in the target's font.
TEST_F(ConvertSelectionTest, WholeSelectionEachEncodingBothWaysAppliesTheFont) {
  std::u16string unicode;
  for (const auto& word : kWords) unicode += word + u" ";
  unicode.pop_back();
  for (const auto& item : EncodingItems()) {
    const int32_t e = item.encoding;
    if (e == convsort::eZKUnicode) continue;
    SCOPED_TRACE(ToUtf8(item.text));
    for (const auto& [from, to] : {std::pair{e, int32_t{convsort::eZKUnicode}}, std::pair{int32_t{convsort::eZKUnicode}, e}}) {
      const std::u16string text = from == convsort::eZKUnicode ? unicode : Encoded(unicode, from);
      office::Document& d = Document({{u"  " + text + u" ", Font(DefaultFontName(from), 14, true)}, {u"\rnext", Font(u"Arial")}});
      d.Selection().SetRange(0, static_cast<int32_t>(text.size()) + 3);
      Convert(d, Choose(ItemText(from), ItemText(to), false), false);
      const std::u16string expected = to == convsort::eZKUnicode ? unicode : Encoded(unicode, to);
      // The selection's own spaces stay; nothing is added.
      EXPECT_EQ(Runs(d), (std::vector<TextRun>{{u"  " + expected + u" ", Font(DefaultFontName(to), 14, true)},
                                               {u"\rnext", Font(u"Arial")}}));
      EXPECT_EQ(ToUtf8(d.Selection().Text()), ToUtf8(u"  " + expected + u" "));
    }
  }
}

// Everything selected: the story's last mark stays the last, no empty paragraph is added.
TEST_F(ConvertSelectionTest, WholeDocumentSelectedGainsNoParagraph) {
  const std::u16string legacy = Encoded(u"ሰላም ቤት", convsort::eZK2000);
  office::Document& d = Document({{legacy + u"\r" + legacy, Font(u"ZK2000 Main")}});
  Convert(d, Choose("Zanvik 2000/2002", "Unicode", false));
  EXPECT_EQ(d.Text(), u"ሰላም ቤት\rሰላም ቤት\r");
  EXPECT_EQ(Runs(d), (std::vector<TextRun>{{u"ሰላም ቤት\rሰላም ቤት", Font(u"Zanvik Unicode")}}));
}

TEST_F(ConvertSelectionTest, TheDialogPreselectsTheEncodingOfTheSelectionsFont) {
  const struct {
    std::u16string font;
    std::string item;
  } cases[] = {
      {u"GeezTypeBold", "GeezType"},       {u"Geez AbCdEfGhIj", "Geez"},        {u"Arial Unicode MS", "Unicode"},
      {u"my unicode font", "Unicode"},     {u" ZK2000 Title ", "Zanvik 2000/2002"}, {u"Ge'ez-2", "Power Geez"},
      {u"Times New Roman", "NCI"},         {u"zk2000 main", "NCI"},
  };
  for (const auto& c : cases) {
    // NCI remembered (each run remembers what its dialog showed, Cancel or not).
    platform::SaveSetting(registry, kSettingsApp, kSettingsSection, kSourceSetting, u"1");
    office::Document& d = Document({{u"  ", Font(u"Arial")}, {u"abc", Font(c.font)}});
    shown.str("");
    Convert(d, {{"--show", "frmFonts"}, {"--click", "frmFonts.cmdCancel"}});
    EXPECT_NE(shown.str().find("combo box cboFrom: \"" + c.item + "\""), std::string::npos) << ToUtf8(c.font) << "\n" << shown.str();
    // The source list is shown by the command.
    EXPECT_NE(shown.str().find("label lblFrom: \"Convert From:\"\n"), std::string::npos);
  }
}

TEST_F(ConvertSelectionTest, CancelAndTheCloseButtonChangeNothingButTheChoicesAreRemembered) {
  const auto runs = Sample(convsort::eZK2000, u"ZK2000 Main");
  office::Document& d = Document(runs);
  Convert(d, {{"--set", "frmFonts.cboTO=Geez"}, {"--click", "frmFonts.cmdCancel"}});
  EXPECT_EQ(Runs(d), runs);
  EXPECT_EQ(platform::GetSetting(registry, kSettingsApp, kSettingsSection, kTargetSetting), u"10");
  Convert(d, {{"--set", "frmFonts.cboTO=Alpas"}});  // then the window is closed
  EXPECT_EQ(Runs(d), runs);
  EXPECT_EQ(platform::GetSetting(registry, kSettingsApp, kSettingsSection, kTargetSetting), u"2");
  // The same item in both lists: the dialog stays, and closing it converts nothing.
  Convert(d, {{"--set", "frmFonts.cboTO=Zanvik 2000/2002"}, {"--click", "frmFonts.cmdOK"}});
  EXPECT_EQ(Runs(d), runs);
  EXPECT_EQ(Prompts(), std::vector<std::u16string>{u"The source and destination are the same!"});
}

TEST_F(ConvertSelectionTest, ASelectionOfSpacesOnlyShowsNoDialog) {
  office::Document& d = Document({{u"   ", Font(u"ZK2000 Main")}, {u"\rabc", Font(u"ZK2000 Main")}});
  d.Selection().SetRange(0, 3);
  cli::FormCommands commands(forms, shown);
  ConvertSelection(word);
  EXPECT_EQ(forms.Find(u"frmFonts"), nullptr);
  d.Selection().SetRange(1, 1);
  ConvertSelection(word);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(d.Text(), u"   \rabc\r");
  office::WordApplication none(forms);
  ConvertSelection(none);  // no document
}

TEST_F(ConvertSelectionTest, WordByWordLeavesTextInOtherFontsAndLatinUnicodeWordsAlone) {
  const std::u16string legacy = Encoded(u"ሰላም", convsort::eZK2000);
  office::Document& d = Document({{legacy + u" ", Font(u"ZK2000 Main")},
                             {legacy + u" ", Font(u"Times New Roman")},
                             {legacy + u"  ", Font(u"ZK2000 Title")},
                             {legacy, Font(u"ZK2000 Agazian")}});
  Convert(d, Choose("Zanvik 2000/2002", "Unicode"));
  // Runs in the family's three fonts are converted; the spaces in its applied font take the
  // target font; the same bytes in another font stay.
  EXPECT_EQ(Runs(d), (std::vector<TextRun>{{u"ሰላም ", Font(u"Zanvik Unicode")},
                                           {legacy + u" ", Font(u"Times New Roman")},
                                           {u"ሰላም", Font(u"Zanvik Unicode")},
                                           {u"  ", Font(u"ZK2000 Title")},
                                           {u"ሰላም", Font(u"Zanvik Unicode")}}));
  office::Document& u = Document({{u"Hello ሰላም world", Font(u"Zanvik Unicode")}});
  Convert(u, Choose("Unicode", "Zanvik 2000/2002"));
  EXPECT_EQ(Runs(u), (std::vector<TextRun>{{u"Hello", Font(u"Zanvik Unicode")},
                                           {u" " + legacy + u" ", Font(u"ZK2000 Main")},
                                           {u"world", Font(u"Zanvik Unicode")}}));
}

TEST_F(ConvertSelectionTest, DoubleSpacesInTheSourceFontBecomeOne) {
  const std::u16string a = Encoded(u"ሰላም", convsort::eZK2000), b = Encoded(u"ቤት", convsort::eZK2000);
  office::Document& d = Document({{a + u"  " + b + u"    " + a, Font(u"ZK2000 Main")}});
  Convert(d, Choose("Zanvik 2000/2002", "Unicode"));
  EXPECT_EQ(Runs(d), (std::vector<TextRun>{{u"ሰላም ቤት  ሰላም", Font(u"Zanvik Unicode")}}));
}

// A word that holds "^" is found literally (Word's find would read "^p" and the like).
TEST_F(ConvertSelectionTest, WordsWithACaretAreReplacedLiterally) {
  const std::u16string caret = Encoded(u"ኀ", convsort::eZK2000);
  ASSERT_EQ(caret, u"^");
  const std::u16string p = Encoded(u"ፐ", convsort::eZK2000), t = Encoded(u"ት", convsort::eZK2000);
  ASSERT_EQ(p, u"p");
  office::Document& d = Document({{caret + p + u" " + caret + t + u" " + caret, Font(u"ZK2000 Main")}});
  Convert(d, Choose("Zanvik 2000/2002", "Unicode"));
  EXPECT_EQ(Runs(d), (std::vector<TextRun>{{u"ኀፐ ኀት ኀ", Font(u"Zanvik Unicode")}}));
}

}  // namespace
}  // namespace zk::word_addin::testing
