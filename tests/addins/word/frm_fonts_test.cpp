// The font dialog frmFonts, driven as from the command line: its lists and what it preselects,
// the checks of OK, Cancel and the close button, and the choices it remembers.
#include "addins/word/frm_fonts.h"

#include <gtest/gtest.h>

#include "convert_fixture.h"
#include "platform/program_settings.h"

namespace zk::word_addin::testing {
namespace {

using cli::CommandAction;

// Fixture for the dialog tests. Setting falls back to "(none)", so a test can tell a key that was
// never written from one holding an empty string.
class FontDialogTest : public ConvertTest {
 protected:
  std::u16string Setting(std::u16string_view key) {
    return platform::GetSetting(registry, kSettingsApp, kSettingsSection, key, u"(none)");
  }
  // Writes the raw string as given, which lets a test plant values the dialog would never store
  // itself, such as "x", "-1" or " 4".
  void Remember(std::u16string_view key, std::u16string_view value) {
    platform::SaveSetting(registry, kSettingsApp, kSettingsSection, key, value);
  }
  // Binds the command-line form driver to the fixture's forms, so every --show writes its
  // description into shown.
  cli::FormCommands commands{forms, shown};
};

TEST_F(FontDialogTest, ListsEveryEncodingSortedAndPreselectsUnicodeFromZanvik2000) {
  frmFonts f(forms, &registry);
  f.Show();
  // The lists are zero-based and sorted, so Zanvik 2000/2002 is item 11 and Unicode is item 9 of
  // the twelve.
  commands.RunFormAction({"--show", "frmFonts"});
  EXPECT_EQ(shown.str(),
            "form frmFonts \"Zanvik Converter\" (shown)\n"
            "  window: fixed tool-window border, tool-window caption, close box, not in the taskbar, centred on the screen; "
            "back button face, fore button text, font \"MS Sans Serif\" 8.25\n"
            "  label lblHeading: \"Zanvik Converter\" [font \"MS Sans Serif\" 12 bold]\n"
            "  label lblFrom: \"Convert From:\" (hidden)\n"
            "  combo box cboFrom: \"Zanvik 2000/2002\" (item 11) of [\"Agafari\", \"Alex Ethiopia\", \"Alpas\", \"Alpas New\", "
            "\"Geez\", \"GeezType\", \"NCI\", \"Power Geez\", \"Samawarfa\", \"Unicode\", \"Zanvik 2.X\", \"Zanvik 2000/2002\"] (hidden)\n"
            "  label lblTo: \"Convert To:\"\n"
            "  combo box cboTO: \"Unicode\" (item 9) of [\"Agafari\", \"Alex Ethiopia\", \"Alpas\", \"Alpas New\", "
            "\"Geez\", \"GeezType\", \"NCI\", \"Power Geez\", \"Samawarfa\", \"Unicode\", \"Zanvik 2.X\", \"Zanvik 2000/2002\"]\n"
            "  check box chkFormat: \"Keep Document Formatting\" [x]\n"
            "  button cmdOK: \"&OK\"\n"
            "  button cmdCancel: \"&Cancel\"\n");
}

TEST_F(FontDialogTest, RemembersChoicesWhenUnloadedByCodeEvenAfterCancel) {
  {
    frmFonts f(forms, &registry);
    f.Show();
    // cboFrom is hidden in the dialog as shown; making it visible lets --set drive it as it drives
    // cboTO.
    f.cboFrom.Visible = true;
    commands.RunFormAction({"--set", "frmFonts.cboFrom=GeezType"});
    commands.RunFormAction({"--set", "frmFonts.cboTO=Geez"});
    commands.RunFormAction({"--click", "frmFonts.cmdCancel"});
    EXPECT_TRUE(f.bCancel);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(Setting(kSourceSetting), u"(none)");  // nothing is written before the unload
    // Unload called by code returns true, and this is the step that stores both choices, whether
    // or not the dialog was cancelled.
    EXPECT_TRUE(f.Unload());
  }
  // The source is stored as its encoding number (GeezType gives 6), not as its list position (5).
  EXPECT_EQ(Setting(kSourceSetting), u"6");   // the encoding
  EXPECT_EQ(Setting(kTargetSetting), u"10");  // Geez comes after the ten items of the earlier versions
  // A fresh form reading the same registry finds both choices again, by their meaning and not by
  // their list positions.
  frmFonts again(forms, &registry);
  again.Load();
  EXPECT_EQ(again.cboFrom.Text(), u"GeezType");
  EXPECT_EQ(again.cboTO.Text(), u"Geez");
}

// "Default" keeps the meaning the earlier versions gave it: the place in their ten-item list.
TEST_F(FontDialogTest, StoredChoicesOfEarlierVersionsAndDamagedOnes) {
  // Traced from the rows: a target is its place in the ten-item list (0 Agafari, 7 Unicode, 9
  // Zanvik 2000/2002, 11 GeezType). A source is an encoding number (0 Zanvik 2.X, 5 Geez, 8 Zanvik
  // 2000/2002, 12 Unicode). Values that are out of range, not a number, negative, empty or padded
  // with a space give the defaults.
  const struct {
    std::u16string target, source;
    std::u16string to, from;
  } cases[] = {
      {u"7", u"8", u"Unicode", u"Zanvik 2000/2002"},
      {u"9", u"12", u"Zanvik 2000/2002", u"Unicode"},
      {u"0", u"0", u"Agafari", u"Zanvik 2.X"},
      {u"11", u"5", u"GeezType", u"Geez"},
      {u"12", u"11", u"Unicode", u"Zanvik 2000/2002"},  // no such item: the defaults
      {u"x", u"-1", u"Unicode", u"Zanvik 2000/2002"},
      {u"", u" 4", u"Unicode", u"Zanvik 2000/2002"},
  };
  for (const auto& c : cases) {
    // Each pass overwrites both keys before the form is built, so Load sees only that row's pair.
    Remember(kTargetSetting, c.target);
    Remember(kSourceSetting, c.source);
    frmFonts f(forms, &registry);
    f.Load();
    EXPECT_EQ(f.cboTO.Text(), c.to) << ToUtf8(c.target);
    EXPECT_EQ(f.cboFrom.Text(), c.from) << ToUtf8(c.source);
  }
}

// OK checks three things in order: no source, then no destination, then both the same. The first
// two show a critical box and put the focus on the empty list. In every failing case the form
// stays shown with bCancel still true.
TEST_F(FontDialogTest, OKChecksTheChoices) {
  frmFonts f(forms, &registry);
  f.Show();
  f.cboFrom.ListIndex(-1);
  commands.RunFormAction({"--click", "frmFonts.cmdOK"});
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(f.cboFrom.HasFocus());
  f.cboFrom.ListIndex(0);
  f.cboTO.ListIndex(-1);
  commands.RunFormAction({"--click", "frmFonts.cmdOK"});
  EXPECT_TRUE(f.cboTO.HasFocus());
  // Agafari is item 0, which is what cboFrom was set to above, so this choice trips the "same"
  // check.
  commands.RunFormAction({"--set", "frmFonts.cboTO=Agafari"});
  commands.RunFormAction({"--click", "frmFonts.cmdOK"});
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(f.bCancel);
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[0].prompt, u"Please select the source!");
  EXPECT_EQ(boxes.shown[0].buttons, platform::vbCritical);
  EXPECT_EQ(boxes.shown[1].prompt, u"Please select the destination!");
  EXPECT_EQ(boxes.shown[1].buttons, platform::vbCritical);
  EXPECT_EQ(boxes.shown[2].prompt, u"The source and destination are the same!");
  EXPECT_EQ(boxes.shown[2].buttons, platform::vbOKOnly);
  commands.RunFormAction({"--set", "frmFonts.cboTO=Unicode"});
  commands.RunFormAction({"--click", "frmFonts.cmdOK"});
  // A valid OK hides the form and clears bCancel but leaves it loaded, so the caller can still
  // read the choices.
  EXPECT_FALSE(f.Visible());
  EXPECT_FALSE(f.bCancel);
  EXPECT_TRUE(f.Loaded());
}

TEST_F(FontDialogTest, TheCloseButtonCancelsAndKeepsTheFormLoaded) {
  frmFonts f(forms, &registry);
  f.Show();
  // Unload from the control menu returns false, meaning the unload is refused. The form is only
  // hidden and counts as cancelled, and no setting is written.
  EXPECT_FALSE(f.Unload(platform::vbFormControlMenu));
  EXPECT_TRUE(f.Loaded());
  EXPECT_FALSE(f.Visible());
  EXPECT_TRUE(f.bCancel);
  EXPECT_EQ(Setting(kTargetSetting), u"(none)");
}

TEST_F(FontDialogTest, WithoutASettingsStoreNothingIsRemembered) {
  // With a null registry, Load falls back to the default choices and Unload still succeeds.
  frmFonts f(forms, nullptr);
  f.Load();
  EXPECT_EQ(f.cboTO.Text(), u"Unicode");
  EXPECT_TRUE(f.Unload());
}

}  // namespace
}  // namespace zk::word_addin::testing
