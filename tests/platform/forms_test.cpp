// The controls of the dialogs and the command line that drives every form: what a user can
// reach, what each control takes, modal forms fed from the command line, the rendering.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "base/error.h"
#include "cli/form_commands.h"
#include "platform/forms.h"
#include "base/text.h"
#include "platform/typeface.h"
#include "platform/windows.h"

namespace zk::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using cli::CommandAction;
using cli::FormCommands;

// A settings dialog in the manner of the program's own: option groups in frames, a list with
// an edit field, a check box, a hidden pair and a disabled frame.
class DialogForm : public Form {
 public:
  // The two start options share the name opStartup, so the Index set on each is what lets them be
  // rendered and addressed as opStartup(0) and opStartup(1). opHidden stays in the tree but
  // hidden, and fraLocked is disabled, so the tests can check that these states pass to what they
  // hold. The second argument of AddControl is the containing frame, and the order of the calls is
  // the order of the rendering.
  explicit DialogForm(Forms& forms) : Form(forms, u"frmDialog", 6225, 4035) {
    Caption = u"Options";
    lblHeading.Caption = u"Heading";
    fraStart.Caption = u"Startup";
    opStart0.Index = 0;
    opStart0.Caption = u"Automatic";
    opStart1.Index = 1;
    opStart1.Caption = u"Manual";
    fraMode.Caption = u"Mode";
    opGeez.Caption = u"Geez";
    opLatin.Caption = u"Latin";
    opHidden.Caption = u"Hidden one";
    opHidden.Visible = false;
    fraLocked.Caption = u"Locked";
    fraLocked.Enabled = false;
    chkInLocked.Caption = u"Inside";
    chkToolbar.Caption = u"No toolbar";
    cmdOK.Caption = u"&OK";
    cmdCancel.Caption = u"&Cancel";
    AddControl(lblHeading);
    AddControl(fraStart);
    AddControl(opStart0, &fraStart);
    AddControl(opStart1, &fraStart);
    AddControl(fraMode);
    AddControl(opGeez, &fraMode);
    AddControl(opLatin, &fraMode);
    AddControl(opHidden, &fraMode);
    AddControl(cboKBD, &fraMode);
    AddControl(fraLocked);
    AddControl(chkInLocked, &fraLocked);
    AddControl(chkToolbar);
    AddControl(txtName);
    AddControl(cmdOK);
    AddControl(cmdCancel);
    // Only these four options log their clicks, as "click " plus FullName. An indexed control gets
    // its index in brackets, as in "click opStartup(0)"; the others get the bare name, as in
    // "click opGeez".
    for (OptionButton* o : {&opStart0, &opStart1, &opGeez, &opLatin}) {
      o->Click = [this, o] { log.push_back("click " + ToUtf8(o->FullName())); };
    }
    // Logs the chosen position, so the command-line set cboKBD=1 shows up as "list 1".
    cboKBD.Click = [this] { log.push_back("list " + std::to_string(cboKBD.ListIndex())); };
    // Hides the form without unloading it, so a modal Show ends as ModalEnd::Hidden and the caller
    // can still read the controls.
    cmdOK.Click = [this] {
      log.push_back("ok");
      Hide();
    };
    // Unloading rather than hiding makes a modal Show end as ModalEnd::Unloaded and raises
    // Form_QueryUnload with vbFormCode.
    cmdCancel.Click = [this] { Unload(); };
  }

  Label lblHeading{u"lblHeading"};
  Frame fraStart{u"fraStart"}, fraMode{u"fraMode"}, fraLocked{u"fraLocked"};
  OptionButton opStart0{u"opStartup"}, opStart1{u"opStartup"}, opGeez{u"opGeez"}, opLatin{u"opLatin"},
      opHidden{u"opHidden"};
  ComboBox cboKBD{u"cboKBD"};
  CheckBox chkInLocked{u"chkInLocked"}, chkToolbar{u"chkToolbar"};
  TextBox txtName{u"txtName"};
  Button cmdOK{u"cmdOK"}, cmdCancel{u"cmdCancel"};
  // Every handler call in order; the tests compare the whole sequence.
  std::vector<std::string> log;
  // The unloadMode of each Form_QueryUnload call in order, so the tests can tell an unload by code
  // from a close by the user.
  std::vector<int32_t> queryUnloads;

 protected:
  // Clear comes first so that loading the form again does not add the items twice. The item data
  // (3 and 4) differ from the positions (0 and 1), so the two cannot be mistaken for each other.
  void Form_Load() override {
    cboKBD.Clear();
    cboKBD.AddItem(u"Typewriter", 3);
    cboKBD.AddItem(u"Phonetic", 4);
  }
  // The cancel argument is left as it is, so no unload is ever stopped; only the mode is recorded.
  void Form_QueryUnload(int32_t&, int32_t unloadMode) override { queryUnloads.push_back(unloadMode); }
};

// Members are built in declaration order, so forms already exists when dlg registers with it under
// frmDialog. The out stream collects what the command line writes.
class FormsTest : public ::testing::Test {
 protected:
  WindowManager windows;
  MessageBoxes boxes;
  App app;
  Forms forms{windows, boxes, app};
  DialogForm dlg{forms};
  std::ostringstream out;
};

TEST_F(FormsTest, OptionButtonsFormOneGroupPerContainer) {
  dlg.Show();
  // Setting Value from code also raises Click, which is where the first two log entries come from.
  dlg.opStart0.Value(true);
  dlg.opGeez.Value(true);
  // A user click in fraStart clears opStart0 only; opGeez keeps its value because each frame forms
  // its own group.
  dlg.opStart1.UserClick();
  EXPECT_FALSE(dlg.opStart0.Value());
  EXPECT_TRUE(dlg.opStart1.Value());
  EXPECT_TRUE(dlg.opGeez.Value());  // another frame, another group
  dlg.opStart1.UserClick();         // already chosen: no second Click
  EXPECT_THAT(dlg.log, ElementsAre("click opStartup(0)", "click opGeez", "click opStartup(1)"));
}

TEST_F(FormsTest, HiddenOrDisabledControlsCannotBeReached) {
  dlg.Show();
  // UserClick reports whether the click reached the control; a refused click changes no value.
  EXPECT_FALSE(dlg.opHidden.UserClick());
  EXPECT_FALSE(dlg.opHidden.Value());
  EXPECT_FALSE(dlg.chkInLocked.UserClick());  // disabled with its frame
  EXPECT_EQ(dlg.chkInLocked.Value(), vbUnchecked);
  // Hiding the frame after Show hides opGeez too: Shown() is false even though opGeez's own
  // Visible was never touched.
  dlg.fraMode.Visible = false;
  EXPECT_FALSE(dlg.opGeez.UserClick());  // hidden with its frame
  EXPECT_FALSE(dlg.opGeez.Shown());
  dlg.cmdOK.Enabled = false;
  EXPECT_FALSE(dlg.cmdOK.UserClick());
  // None of the refused clicks reached a handler.
  EXPECT_TRUE(dlg.log.empty());
  // A reachable check box goes from unchecked to checked on a user click.
  EXPECT_TRUE(dlg.chkToolbar.UserClick());
  EXPECT_EQ(dlg.chkToolbar.Value(), vbChecked);
}

TEST(ComboBox, ItemsChoiceTextAndSorting) {
  ComboBox c{u"cbo"};
  c.Sorted = true;
  // The item data is ListCount at the time of adding, which records the order of adding: Zanvik 0,
  // agafari 1, Alpas New 2, Alpas 3, NCI 4.
  for (const auto* t : {u"Zanvik", u"agafari", u"Alpas New", u"Alpas", u"NCI"}) c.AddItem(t, static_cast<int32_t>(c.ListCount()));
  std::vector<std::u16string> order;
  for (int32_t i = 0; i < c.ListCount(); ++i) order.push_back(c.List(i));
  // Sorting ignores case ("agafari" comes before "Alpas") and puts a text before its longer form
  // ("Alpas" before "Alpas New").
  EXPECT_THAT(order, ElementsAre(u"agafari", u"Alpas", u"Alpas New", u"NCI", u"Zanvik"));
  // NewIndex is where the last added item landed after sorting: NCI, at position 3.
  EXPECT_EQ(c.NewIndex(), 3);
  int clicks = 0;
  c.Click = [&] { ++clicks; };
  c.ListIndex(2);
  EXPECT_EQ(c.Text(), u"Alpas New");
  // Alpas New was the third item added (data 2) and also sorts to position 2, so its data and
  // position agree.
  EXPECT_EQ(c.ItemData(2), 2);
  c.Text(u"typed");  // the edit field takes any text; no item is chosen
  EXPECT_EQ(c.ListIndex(), -1);
  EXPECT_EQ(c.Text(), u"typed");
  c.Text(u"NCI");
  EXPECT_EQ(c.ListIndex(), 3);
  // Only ListIndex(2) and the Text that matches an item ("NCI") raise Click. Free text raises
  // none.
  EXPECT_EQ(clicks, 2);
  c.RemoveItem(0);
  // Removing the item in front of the chosen NCI moves the choice from 3 to 2.
  EXPECT_EQ(c.ListIndex(), 2);
  // Out of range: the errors the toolkit raises.
  EXPECT_THROW(c.ListIndex(9), ZkError);
  EXPECT_THROW((void)c.List(-1), ZkError);
  // After the removal only positions 0 to 3 remain, so 4 is past the end.
  EXPECT_THROW(c.RemoveItem(4), ZkError);
  c.style = ComboBox::Style::DropdownList;
  // A drop-down list has no edit field, so it refuses text that names no item.
  EXPECT_THROW(c.Text(u"typed"), ZkError);
  c.Clear();
  EXPECT_EQ(c.ListIndex(), -1);
  EXPECT_EQ(c.Text(), u"");
}

TEST(ComboBox, TheUserChoosesByTextBeforePosition) {
  ComboBox years{u"cboYear"};
  years.style = ComboBox::Style::DropdownList;
  // The items are "3", "2", "1", "0" at positions 0 to 3, so each text differs from its position.
  for (int y = 0; y <= 3; ++y) years.AddItem(FromUtf8(std::to_string(3 - y)), y);
  years.UserSet(u"1");  // the item "1", not the position 1
  EXPECT_EQ(years.ListIndex(), 2);
  years.UserSet(u"0");
  EXPECT_EQ(years.ListIndex(), 3);
  years.AddItem(u"x");
  // No item reads "4", so the value is taken as a position, and position 4 is the "x" just added.
  years.UserSet(u"4");  // no such text: the position
  EXPECT_EQ(years.Text(), u"x");
  // "9" is neither an item's text nor a position, and "nothing" is not a number. UserSet reports
  // these as command errors, not ZkError.
  EXPECT_THROW(years.UserSet(u"9"), FormCommandError);
  EXPECT_THROW(years.UserSet(u"nothing"), FormCommandError);
}

TEST(Controls, TextBoxCheckBoxAndTabStripValues) {
  TextBox t{u"txtDay"};
  t.MaxLength = 2;
  int changes = 0;
  t.Change = [&] { ++changes; };
  t.UserSet(u"123");
  // UserSet cuts the text at MaxLength, so "123" becomes "12".
  EXPECT_EQ(t.Text(), u"12");  // a user types no more than the box takes
  t.Text(u"12");
  // Only one Change across both calls; the second call sets the text the box already holds.
  EXPECT_EQ(changes, 1);
  CheckBox c{u"chk"};
  c.UserSet(u"1");
  EXPECT_EQ(c.Value(), vbChecked);
  EXPECT_THROW(c.UserSet(u"yes"), FormCommandError);
  EXPECT_THROW(c.Value(3), ZkError);
  TabStrip tabs{u"tbQuorvel"};
  tabs.Tabs = {u"Find", u"Replace"};
  std::vector<int32_t> clicked;
  tabs.TabClick = [&](int32_t i) { clicked.push_back(i); };
  // A tab is chosen by its caption first ("Replace" is 1) and otherwise by its position ("0").
  tabs.UserSet(u"Replace");
  tabs.UserSet(u"0");
  EXPECT_THAT(clicked, ElementsAre(1, 0));
  EXPECT_THROW(tabs.UserSet(u"2"), FormCommandError);
  // Past the last tab is refused, and so is a bare click, since a tab strip needs a tab to be
  // named.
  EXPECT_THROW(tabs.UserClick(), FormCommandError);
}

TEST_F(FormsTest, TheRenderingShowsControlsInOrderWithTheirState) {
  dlg.Show();
  dlg.opStart1.Value(true);
  dlg.cboKBD.ListIndex(1);
  dlg.chkToolbar.Value(vbChecked);
  dlg.txtName.Text(u"ሰላም");
  dlg.cmdOK.SetFocus();
  FormCommands cmd(forms, out);
  // --show writes the form's rendering to out. Frames indent what they hold, option buttons show (
  // ) or (o), check boxes [ ] or [x], and the combo box shows its text, the chosen position and
  // all items. The window line shows the defaults, since nothing on the window was set.
  cmd.RunFormAction({"--show", "frmDialog"});
  EXPECT_EQ(out.str(),
            "form frmDialog \"Options\" (shown)\n"
            "  window: sizable border, caption, close box, minimise and maximise buttons, in the taskbar, placed by the "
            "system; back button face, fore button text, font \"MS Sans Serif\" 8.25\n"
            "  label lblHeading: \"Heading\"\n"
            "  frame fraStart: \"Startup\"\n"
            "    option button opStartup(0): \"Automatic\" ( )\n"
            "    option button opStartup(1): \"Manual\" (o)\n"
            "  frame fraMode: \"Mode\"\n"
            "    option button opGeez: \"Geez\" ( )\n"
            "    option button opLatin: \"Latin\" ( )\n"
            "    option button opHidden: \"Hidden one\" ( ) (hidden)\n"
            "    combo box cboKBD: \"Phonetic\" (item 1) of [\"Typewriter\", \"Phonetic\"]\n"
            "  frame fraLocked: \"Locked\" (disabled)\n"
            "    check box chkInLocked: \"Inside\" [ ] (disabled with its frame)\n"
            "  check box chkToolbar: \"No toolbar\" [x]\n"
            "  text box txtName: \"ሰላም\"\n"
            "  button cmdOK: \"&OK\" (focus)\n"
            "  button cmdCancel: \"&Cancel\"\n");
}

// The window's frame, colours and font as set, and each control's own look: a text in a legacy
// font is shown as what it reads, its font named, and a user chooses its items by that reading.
TEST_F(FormsTest, TheRenderingShowsTheWindowAndTheLookOfItsControls) {
  // Under this encoding 'a' reads as ሀ and 'b' as በ, and every other character stays as it is. A
  // text set in this font is therefore shown as what it reads.
  Typefaces::InstallEncoding("Test Legacy Forms", [](std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) out += c == u'a' ? u"ሀ" : c == u'b' ? u"በ" : std::u16string(1, c);
    return out;
  });
  dlg.BorderStyle = vbFixedToolWindow;
  dlg.MinButton = dlg.MaxButton = dlg.ShowInTaskbar = false;
  dlg.StartUpPosition = vbStartUpScreen;
  dlg.BackColor = 0xFBDBC4;
  // Every window setting here appears in the window line below. The back colour is written as
  // &H00FBDBC4&.
  dlg.font = {u"Verdana", 9, true};
  const Font legacy{u"Test Legacy Forms", 9.75, false};
  dlg.lblHeading.Caption = u"ab";
  dlg.lblHeading.font = legacy;
  dlg.lblHeading.ForeColor = 0x80000008;
  dlg.lblHeading.Alignment = vbRightJustify;
  dlg.cboKBD.font = legacy;
  dlg.txtName.BorderStyle = 0;
  // The screen size is set before Show because the form is centred when it loads.
  windows.screenWidthPx = 800;
  windows.screenHeightPx = 600;
  dlg.Show();
  // These replace the items that Form_Load added during Show.
  dlg.cboKBD.Clear();
  dlg.cboKBD.AddItem(u"a");
  dlg.cboKBD.AddItem(u"b");
  // Centred on the screen when it loads (to the pixel).
  EXPECT_NEAR(dlg.Left(), (800 * kTwipsPerPixel - dlg.Width()) / 2, kTwipsPerPixel);
  EXPECT_NEAR(dlg.Top(), (600 * kTwipsPerPixel - dlg.Height()) / 2, kTwipsPerPixel);
  FormCommands cmd(forms, out);
  // The user types the reading "በ", and it picks item 1, whose stored text is "b".
  cmd.RunFormAction({"--set", "frmDialog.cboKBD=በ"});
  EXPECT_EQ(dlg.cboKBD.ListIndex(), 1);
  cmd.RunFormAction({"--show", "frmDialog"});
  const std::string shown = out.str();
  EXPECT_THAT(shown, HasSubstr("form frmDialog \"Options\" (shown)\n"
                               "  window: fixed tool-window border, tool-window caption, close box, not in the taskbar, "
                               "centred on the screen; back &H00FBDBC4&, fore button text, font \"Verdana\" 9 bold\n"
                               "  label lblHeading: \"ሀበ\" [font \"Test Legacy Forms\" 9.75, fore &H80000008&, right aligned]\n"));
  // The items are listed by their readings, and the legacy font is named in the look of the
  // control.
  EXPECT_THAT(shown, HasSubstr("combo box cboKBD: \"በ\" (item 1) of [\"ሀ\", \"በ\"] [font \"Test Legacy Forms\" 9.75]\n"));
  EXPECT_THAT(shown, HasSubstr("text box txtName: \"\" [no border]\n"));

  // Without a border, or without a caption and a control box, there is no caption bar.
  dlg.ControlBox = false;
  // ControlBox was turned off first, so with an empty caption nothing is left to put in a caption
  // bar.
  dlg.Caption.clear();
  EXPECT_FALSE(dlg.HasCaptionBar());
  dlg.Caption = u"Options";
  EXPECT_TRUE(dlg.HasCaptionBar());
  // With no border there is no caption bar, even though a caption is set.
  dlg.BorderStyle = vbBSNone;
  EXPECT_FALSE(dlg.HasCaptionBar());
  EXPECT_THAT(dlg.Render(), HasSubstr("  window: no border, no caption bar, not in the taskbar,"));
}

TEST_F(FormsTest, CommandLineClicksAndSetsWhatAUserCanReachOnly) {
  FormCommands cmd(forms, out);
  // Forms that are loaded but not shown are refused.
  EXPECT_THROW(cmd.RunFormAction({"--click", "frmDialog.cmdOK"}), FormCommandError);  // not shown yet
  dlg.Show();
  // An indexed control is addressed as its name followed by the index in brackets.
  cmd.RunFormAction({"--set", "frmDialog.opStartup(1)=1"});
  cmd.RunFormAction({"--set", "frmDialog.cboKBD=Typewriter"});
  cmd.RunFormAction({"--set", "frmDialog.chkToolbar=1"});
  // The value is split at the first '=', so the text box gets "a=b".
  cmd.RunFormAction({"--set", "frmDialog.txtName=a=b"});
  cmd.RunFormAction({"--click", "frmDialog.opGeez"});
  EXPECT_TRUE(dlg.opStart1.Value());
  EXPECT_EQ(dlg.cboKBD.ListIndex(), 0);
  EXPECT_EQ(dlg.chkToolbar.Value(), vbChecked);
  EXPECT_EQ(dlg.txtName.Text(), u"a=b");
  EXPECT_TRUE(dlg.opGeez.Value());
  struct Refused {
    CommandAction action;
    std::string message;
  };
  // Each action is paired with a part of the error it must raise. The disabled check lies inside a
  // disabled frame, and opStartup(2) names an index that was never added.
  const std::vector<Refused> refused = {
      {{"--click", "frmNothing.cmdOK"}, "there is no form frmNothing"},
      {{"--click", "frmDialog.cmdNothing"}, "frmDialog has no control cmdNothing"},
      {{"--click", "frmDialog.opStartup(2)"}, "has no control opStartup(2)"},
      {{"--click", "frmDialog.opHidden"}, "frmDialog.opHidden is hidden"},
      {{"--set", "frmDialog.opHidden=1"}, "frmDialog.opHidden is hidden"},
      {{"--set", "frmDialog.chkInLocked=1"}, "frmDialog.chkInLocked is disabled"},
      {{"--set", "frmDialog.chkToolbar=2"}, "frmDialog.chkToolbar: a check box takes 0 or 1"},
      {{"--set", "frmDialog.cmdOK=1"}, "a button takes no value"},
      {{"--set", "frmDialog.opGeez=0"}, "an option button is chosen with 1"},
      {{"--click", "frmDialog.cboKBD"}, "a combo box is not clicked"},
  };
  // An action that returns without throwing counts as a failure.
  for (const auto& r : refused) {
    try {
      cmd.RunFormAction(r.action);
      ADD_FAILURE() << r.action.value << " was not refused";
    } catch (const FormCommandError& e) {
      EXPECT_THAT(e.what(), HasSubstr(r.message));
    }
  }
  // The refused actions changed nothing: chkInLocked is still unchecked, and the refused "=2" left
  // chkToolbar checked.
  EXPECT_FALSE(dlg.chkInLocked.Value());
  EXPECT_EQ(dlg.chkToolbar.Value(), vbChecked);
}

TEST(FormCommandSyntax, MalformedActionsAreNamed) {
  for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
           {"--set", "frmA.txt"}, {"--set", "frmA=1"}, {"--click", ".cmd"}, {"--click", "frmA."},
           {"--show", "frmA.cmd"}, {"--show", ""}, {"--click", "frmA.op(x)"}, {"--click", "frmA.op()"},
           {"--click", "frmA.(1)"}}) {
    // A malformed action makes CheckSyntax return a value that tests true. Examples: --set with no
    // '=', a --set or --click that names no control, --show with a control, and an index in
    // brackets that is empty or not a number.
    EXPECT_TRUE(FormCommands::CheckSyntax({option, value})) << option << " " << value;
  }
  for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
           {"--set", "frmA.txt="}, {"--click", "frmA.op(12)"}, {"--show", "frmA"}, {"--click", "cbGeez"}}) {
    EXPECT_FALSE(FormCommands::CheckSyntax({option, value})) << option << " " << value;
  }
  EXPECT_FALSE(FormCommands::IsFormAction({"--click", "cbGeez"}));  // a toolbar button, the program's own
}

// A modal Show takes the actions that follow it and are aimed at its form; once it is hidden
// the next one is the outer run's again.
TEST_F(FormsTest, AModalFormRunsTheActionsAimedAtItUntilItHides) {
  FormCommands cmd(forms, out);
  std::vector<std::string> others;
  // The callback gets every action that is not a form action. On "open" it shows the dialog
  // modally and blocks until the dialog ends.
  auto other = [&](const CommandAction& a) {
    others.push_back(a.value);
    if (a.value == "open") {
      EXPECT_EQ(dlg.Show(true), ModalEnd::Hidden);
      EXPECT_EQ(dlg.cboKBD.Text(), u"Phonetic");  // what the caller reads after the dialog
    }
  };
  // While the modal Show runs, the set and the click go to the dialog. The click ends the modal
  // Show, and the outer run goes on with --set, which throws because the dialog is now hidden. So
  // "never" is not reached.
  try {
    cmd.Run({{"--other", "open"},
             {"--set", "frmDialog.cboKBD=1"},
             {"--click", "frmDialog.cmdOK"},
             {"--set", "frmDialog.txtName=after"},  // the dialog is hidden now: refused
             {"--other", "never"}},
            other);
    ADD_FAILURE() << "a value for the hidden dialog was taken";
  } catch (const FormCommandError& e) {
    EXPECT_THAT(e.what(), HasSubstr("frmDialog is not shown"));
  }
  EXPECT_THAT(others, ElementsAre("open"));
  // Setting cboKBD=1 raised Click ("list 1") before OK logged and hid the form.
  EXPECT_THAT(dlg.log, ElementsAre("list 1", "ok"));
}

TEST_F(FormsTest, AModalFormEndsAsItsCodeOrTheUserEndsIt) {
  FormCommands cmd(forms, out);
  std::vector<ModalEnd> ends;
  std::vector<std::string> others;
  auto other = [&](const CommandAction& a) {
    others.push_back(a.value);
    if (a.value == "open") ends.push_back(dlg.Show(true));
  };
  // First open: OK hides the dialog, so that Show returns Hidden, and the --show after it renders
  // "(hidden)". Second open: Cancel unloads it, so that Show returns Unloaded. Third open: the
  // next action is not aimed at the dialog, so it is closed as if by the user, that Show returns
  // Closed, and "next" then runs in the outer run.
  cmd.Run({{"--other", "open"},
           {"--set", "frmDialog.cboKBD=1"},
           {"--show", "frmDialog"},
           {"--click", "frmDialog.cmdOK"},  // hides it: still loaded, for its caller to read
           {"--show", "frmDialog"},
           {"--other", "open"},
           {"--click", "frmDialog.cmdCancel"},  // unloads it
           {"--other", "open"},
           {"--other", "next"}},  // aimed elsewhere: the user closes the dialog first
          other);
  EXPECT_THAT(ends, ElementsAre(ModalEnd::Hidden, ModalEnd::Unloaded, ModalEnd::Closed));
  EXPECT_THAT(others, ElementsAre("open", "open", "open", "next"));
  // Hiding raised no QueryUnload. Cancel's Unload gives vbFormCode, and the close before "next"
  // gives vbFormControlMenu.
  EXPECT_THAT(dlg.queryUnloads, ElementsAre(vbFormCode, vbFormControlMenu));
  EXPECT_FALSE(dlg.Loaded());
  const std::string shown = out.str();
  EXPECT_THAT(shown, HasSubstr("form frmDialog \"Options\" (shown modal)\n"));
  EXPECT_THAT(shown, HasSubstr("form frmDialog \"Options\" (hidden)\n"));
}

}  // namespace
}  // namespace zk::platform

namespace zk::platform {
namespace {

// A form with a popup menu (hidden itself, as popup menus are) holding a submenu.
class MenuForm : public Form {
 public:
  // Only mnuPop is registered with AddMenu; the other items are reached through its items lists,
  // and mnuDeep sits one level down inside mnuMore. Only the four items that can be clicked log
  // their names; mnuMore, which holds a submenu, has none.
  explicit MenuForm(Forms& forms) : Form(forms, u"frmMenu", 1500, 300) {
    mnuPop.Visible = false;
    mnuPop.items = {&mnuOpen, &mnuMore, &mnuOff, &mnuGone};
    mnuMore.items = {&mnuDeep};
    mnuOff.Enabled = false;
    mnuGone.Visible = false;
    mnuOpen.Checked = true;
    AddMenu(mnuPop);
    for (MenuItem* m : {&mnuOpen, &mnuDeep, &mnuOff, &mnuGone}) {
      m->Click = [this, m] { log.push_back(ToUtf8(m->Name)); };
    }
  }
  MenuItem mnuPop{u"mnuPop", u"Popup"}, mnuOpen{u"mnuOpen", u"&Open"}, mnuMore{u"mnuMore", u"More"},
      mnuDeep{u"mnuDeep", u"Deep"}, mnuOff{u"mnuOff", u"Off"}, mnuGone{u"mnuGone", u"Gone"};
  std::vector<std::string> log;
};

TEST_F(FormsTest, MenuItemsAreChosenByNameWhenAUserCanReachThem) {
  MenuForm f(forms);
  FormCommands cmd(forms, out);
  EXPECT_THROW(cmd.RunFormAction({"--click", "frmMenu.mnuOpen"}), FormCommandError);  // not shown yet
  f.Show();
  // The popup itself is hidden, yet its visible, enabled items can still be clicked by name,
  // mnuDeep included.
  cmd.RunFormAction({"--click", "frmMenu.mnuOpen"});
  cmd.RunFormAction({"--click", "frmMenu.mnuDeep"});
  EXPECT_THAT(f.log, ElementsAre("mnuOpen", "mnuDeep"));
  // The popup itself, a disabled item and a hidden item are all refused. A menu item takes no
  // value and is not indexed.
  for (const auto& [action, message] : std::vector<std::pair<CommandAction, std::string>>{
           {{"--click", "frmMenu.mnuPop"}, "mnuPop is hidden or disabled"},
           {{"--click", "frmMenu.mnuOff"}, "mnuOff is hidden or disabled"},
           {{"--click", "frmMenu.mnuGone"}, "mnuGone is hidden or disabled"},
           {{"--set", "frmMenu.mnuOpen=1"}, "mnuOpen is a menu item: it takes no value"},
           {{"--click", "frmMenu.mnuOpen(0)"}, "frmMenu has no control mnuOpen(0)"}}) {
    try {
      cmd.RunFormAction(action);
      ADD_FAILURE() << action.value << " was not refused";
    } catch (const FormCommandError& e) {
      EXPECT_THAT(e.what(), HasSubstr(message));
    }
  }
  f.mnuMore.Enabled = false;  // the submenu's items go with it
  // A disabled parent makes the items under it unreachable even though mnuDeep itself is enabled;
  // the log gains nothing.
  EXPECT_THROW(cmd.RunFormAction({"--click", "frmMenu.mnuDeep"}), FormCommandError);
  EXPECT_THAT(f.log, ElementsAre("mnuOpen", "mnuDeep"));
  cmd.RunFormAction({"--show", "frmMenu"});
  // The popup's items are listed in order, each with its caption and any checked, disabled or
  // hidden state.
  EXPECT_THAT(out.str(), HasSubstr("  menu mnuPop: mnuOpen \"&Open\" (checked) mnuMore \"More\" (disabled) mnuOff \"Off\" "
                                   "(disabled) mnuGone \"Gone\" (hidden)\n"));
  // A menu that holds itself is walked to a bounded depth.
  f.mnuDeep.items = {&f.mnuMore};
  // With mnuDeep now holding mnuMore, the menu tree is a cycle, and a search for a name that is
  // absent must still return.
  EXPECT_EQ(f.FindMenuItem(u"mnuNothing"), nullptr);
}

}  // namespace
}  // namespace zk::platform
