/*
 * Drives the Ethiopian calendar form through the Calendar fixture, built on a given Gregorian
 * "today", and checks what its labels, lists, date boxes and message boxes hold after clicks, keys
 * and typed text. Shown() gives the month and year on view as "month/year". Fields() gives both
 * converter sides as "Ethiopian = Gregorian". Each test, and each case of the key test, builds its
 * own fixture, so no focus or text carries between them. The last test checks the modal notes
 * window: while it is up it holds the keyboard, and afterwards the keys go back to the desktop's
 * application.
 */
#include "accessories/frm_calan.h"

#include <gtest/gtest.h>

#include "accessories/f_notes.h"
#include "accessories/m_notes.h"
#include "platform/machine.h"
#include "base/text.h"
#include "tests/accessories/calendar_fixture.h"

namespace zk::accessories {
namespace {

using namespace zk::platform;

// 12 September 2007 is day 1 of month 1 of 2000. A day's label is day + iFirstColumn - 2, so day 1
// sits in label 3 (1 + 4 - 2), day 30 in label 32, and label 7 holds day 5 in the Sunday column.
TEST(frmCalan, OpensOnTodaysMonthWithTodayMarked) {
  Calendar c({2007, 9, 12});
  EXPECT_EQ(c.Shown(), "1/2000");
  EXPECT_EQ(c.form->iFirstColumn, 4);  // day 1 is a Wednesday
  EXPECT_FALSE(c.form->dateLabel[2]->Visible);
  EXPECT_EQ(c.form->dateLabel[3]->Caption, u" 1 ");
  EXPECT_EQ(c.form->dateLabel[3]->BackColor, kTodayColour);
  EXPECT_EQ(c.form->dateLabel[4]->BackColor, kWhite);
  EXPECT_EQ(c.form->dateLabel[32]->Caption, u" 30");
  EXPECT_FALSE(c.form->dateLabel[33]->Visible);
  EXPECT_EQ(c.form->dateLabel[7]->ForeColor, kSundayRed);
  EXPECT_EQ(c.Fields(), "1/1/2000 = 12/9/2007");
  EXPECT_TRUE(c.m.windows.IsTopmost(c.form->hWnd()));
  EXPECT_EQ(c.form->Caption, u"Ethiopian Calendar ");
  // 201 entries: the years 1900 to 2100, the two ends the next test runs into.
  EXPECT_EQ(c.form->cboYear.ListCount(), 201);
  EXPECT_EQ(c.form->cboMonth.ListCount(), 13);
}

// The month arrows cross year ends. At 1900 and 2100, the ends of the year list, a step that would
// leave the list leaves the view as it was.
TEST(frmCalan, ArrowsAcrossYearEndsAndAtTheEndsOfTheList) {
  Calendar c({2008, 9, 10});  // Pagume 5 of 2000
  EXPECT_EQ(c.Shown(), "13/2000");
  // Today is Pagume 5, so its label is 5 + iFirstColumn - 2.
  EXPECT_EQ(c.form->dateLabel[static_cast<size_t>(5 + c.form->iFirstColumn - 2)]->BackColor, kTodayColour);
  c.form->Monthup.UserClick();
  EXPECT_EQ(c.Shown(), "1/2001");
  EXPECT_TRUE(c.form->cboMonth.HasFocus());
  c.form->MonthDn.UserClick();
  EXPECT_EQ(c.Shown(), "13/2000");
  // Month 13 of a leap year has 6 days, of a common year 5.
  c.form->YearDown.UserClick();
  EXPECT_EQ(c.Shown(), "13/1999");
  int shown = 0;
  for (const auto& l : c.form->dateLabel) shown += l->Visible;
  EXPECT_EQ(shown, 6);
  c.form->cboYear.UserSet(u"1900");
  c.form->cboMonth.ListIndex(0);
  // From month 1 of 1900 the down arrow gives 13/1900, not a year below the list.
  c.form->MonthDn.UserClick();
  EXPECT_EQ(c.Shown(), "13/1900");
  c.form->YearDown.UserClick();
  EXPECT_EQ(c.Shown(), "13/1900");
  c.form->cboYear.UserSet(u"2100");
  c.form->Monthup.UserClick();
  EXPECT_EQ(c.Shown(), "1/2100");
  c.form->YearUp.UserClick();
  EXPECT_EQ(c.Shown(), "1/2100");
  // Today's mark comes back when its month is drawn again.
  c.form->cboYear.UserSet(u"2000");
  c.form->cboMonth.ListIndex(12);
  EXPECT_EQ(c.form->dateLabel[static_cast<size_t>(5 + c.form->iFirstColumn - 2)]->BackColor, kTodayColour);
}

TEST(frmCalan, ClickingADayConvertsAndFramesIt) {
  Calendar c({2007, 9, 12});
  // Day 7 of the month starting in column 4: 7 + 4 - 2 = 9.
  const size_t seventh = 7 + 4 - 2;
  ASSERT_TRUE(c.form->dateLabel[seventh]->UserClick());
  EXPECT_EQ(c.Fields(), "7/1/2000 = 18/9/2007");
  EXPECT_EQ(c.form->sClickedDay, u" 7 ");
  EXPECT_EQ(c.form->dateLabel[seventh]->BorderStyle, 1);
  EXPECT_EQ(c.form->dateLabel[seventh]->BackColor, kSelectedColour);
  EXPECT_EQ(c.form->dateLabel[seventh]->ForeColor, kWhite);
  EXPECT_EQ(c.form->dateLabel[3]->BackColor, kWhite);  // today's mark is replaced
  EXPECT_EQ(c.form->dateLabel[7]->ForeColor, kBlack);  // and the Sunday red
  // An empty element converts nothing.
  EXPECT_FALSE(c.form->dateLabel[0]->UserClick());
  c.form->DayClick(0);
  EXPECT_EQ(c.Fields(), "7/1/2000 = 18/9/2007");
  // Drawing a month again clears the frame.
  c.form->Monthup.UserClick();
  for (const auto& l : c.form->dateLabel) EXPECT_EQ(l->BorderStyle, 0);
}

// Each case types one side and clicks its button. On a refused date the typed side shows the input
// and the other side keeps the previous result. "0999" counts as four digits, "999" does not.
TEST(frmCalan, ConverterBothWaysWithItsMessages) {
  Calendar c({2007, 9, 12});
  struct Case {
    bool toEthiopian;
    const char16_t *day, *month, *year;
    const char* fields;   // after the click
    const char* message;  // "" for none
  } cases[] = {
      {true, u"29", u"2", u"2008", "21/6/2000 = 29/2/2008", ""},
      {true, u"29", u"2", u"2007", "21/6/2000 = 29/2/2007", "Please enter valid day."},
      {true, u"1", u"1", u"2100", "22/4/2092 = 1/1/2100", ""},
      {false, u"6", u"13", u"2000", "6/13/2000 = 1/1/2100", "Please enter a valid day, between 1 and 5."},
      {false, u"6", u"13", u"1999", "6/13/1999 = 11/9/2007", ""},
      {false, u"1", u"1", u"2093", "1/1/2093 = 12/9/2100", ""},
      {false, u"31", u"5", u"2000", "31/5/2000 = 12/9/2100", "Please enter a valid day between 1 and 30."},
      {false, u"1", u"1", u"0999", "1/1/0999 = 4/9/1006", ""},
      {false, u"1", u"1", u"999", "1/1/999 = 4/9/1006", "Please enter a four digit year."},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(ToUtf8(k.day) + "/" + ToUtf8(k.month) + "/" + ToUtf8(k.year));
    c.m.messageBoxes.shown.clear();
    if (k.toEthiopian) {
      c.form->txtDay1.UserSet(k.day);
      c.form->txtMonth1.UserSet(k.month);
      c.form->txtYear1.UserSet(k.year);
      c.form->cmdToEC.UserClick();
    } else {
      c.form->txtDay.UserSet(k.day);
      c.form->txtMonth.UserSet(k.month);
      c.form->txtYear.UserSet(k.year);
      c.form->cmdToGC.UserClick();
    }
    EXPECT_EQ(c.Fields(), k.fields);
    EXPECT_EQ(c.LastMessage(), k.message);
  }
  // The failing box gets the focus; Enter in a year box converts.
  c.form->txtDay.UserSet(u"31");
  c.form->txtYear.UserSet(u"2000");
  // 13 is the Enter key code, held in a variable because KeyDown takes it by reference.
  int32_t enter = 13;
  c.form->txtYear.KeyDown(enter, 0);
  EXPECT_EQ(c.LastMessage(), "Please enter a valid day between 1 and 30.");
  EXPECT_TRUE(c.form->txtDay.HasFocus());
  c.form->txtDay.KeyDown(enter, 0);
  EXPECT_TRUE(c.form->txtMonth.HasFocus());
}

// Keys typed into the date box that has the focus: a case is the box clicked, the keys, then
// that box's text and caret and the box with the focus afterwards.
TEST(frmCalan, KeysEditTheFocusedDateBox) {
  using platform::Modifiers;
  constexpr Modifiers kNone{}, kShift{true, false, false};
  struct Key {
    uint16_t vk;
    Modifiers mods = {};
  };
  struct Case {
    const char* what;
    // Pointers to members pick the box, so one loop serves every box.
    platform::TextBox frmCalan::*box;
    std::vector<Key> keys;
    const char16_t* text;
    int32_t caret;
    platform::TextBox frmCalan::*focused;
  };
  namespace vk = platform::vk;
  const Case cases[] = {
      {"typing replaces the selected text", &frmCalan::txtYear1, {{'1'}, {'9'}, {'9'}, {'9'}}, u"1999", 4,
       &frmCalan::txtYear1},
      {"a fifth digit is not taken", &frmCalan::txtYear1, {{'1'}, {'9'}, {'9'}, {'9'}, {'8'}}, u"1999", 4,
       &frmCalan::txtYear1},
      {"shifted digits are no digits", &frmCalan::txtDay1, {{'1', kShift}, {'3'}}, u"3", 1, &frmCalan::txtDay1},
      {"Home, Delete, End, Backspace", &frmCalan::txtYear1, {{vk::Right}, {vk::Home}, {vk::Delete}, {vk::End}, {vk::Back}},
       u"00", 2, &frmCalan::txtYear1},
      {"Left and a digit", &frmCalan::txtMonth1, {{vk::End}, {vk::Left}, {'1'}}, u"19", 1, &frmCalan::txtMonth1},
      {"Tab goes round to the first box", &frmCalan::txtYear1, {{vk::Tab, kNone}}, u"2007", 0, &frmCalan::txtDay},
      {"Shift+Tab goes back", &frmCalan::txtDay, {{vk::Tab, kShift}}, u"1", 0, &frmCalan::txtYear1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Calendar c({2007, 9, 12});
    frmCalan& f = *c.form;
    platform::TextBox& box = f.*k.box;
    ASSERT_TRUE(box.UserClick());
    // The click selects the whole text, so the first digit typed replaces it: "2007" becomes
    // "1999".
    EXPECT_EQ(box.SelLength(), static_cast<int32_t>(box.Text().size()));  // the whole text selected
    for (const Key& key : k.keys) f.KeyDown(key.vk, key.mods, false);
    EXPECT_EQ(box.Text(), k.text);
    // The caret is checked only when the focus stays in the clicked box.
    if (&box == &(f.*k.focused)) {
      EXPECT_EQ(box.SelStart(), k.caret);
    }
    EXPECT_TRUE((f.*k.focused).HasFocus());
  }
  // Characters typed as such: digits only.
  Calendar c({2007, 9, 12});
  c.form->txtDay.UserClick();
  // Char takes characters one by one; the non-ASCII character and the letter are dropped, only "2"
  // is kept.
  for (char16_t ch : std::u16string_view(u"\u1369a2")) c.form->Char(ch);
  EXPECT_EQ(c.form->txtDay.Text(), u"2");
  EXPECT_EQ(c.form->WindowText(), u"2");
}

TEST(frmCalan, DateBoxesHoldDigitsOnly) {
  Calendar c({2007, 9, 12});
  c.form->txtDay.UserSet(u"1x");
  EXPECT_EQ(c.form->txtDay.Text(), u"1");
  // Non-digits are stripped on entry, but the leading zero stays, so "07" is refused as a year.
  c.form->txtYear1.UserSet(u"0a7");
  EXPECT_EQ(c.form->txtYear1.Text(), u"07");
  c.form->cmdToEC.UserClick();
  EXPECT_EQ(c.LastMessage(), "please enter a four digit year");
}

// 14 December 2026 is 5 Tahsas 2019.
TEST(frmCalan, TextRenderingShowsTheMonthGrid) {
  Calendar c({2026, 12, 14});
  const std::string r = c.form->Render();
  EXPECT_NE(r.find("ታሕሳስ (month 4) 2019"), std::string::npos) << r;
  EXPECT_NE(r.find(" እሁድ    ሰኞ "), std::string::npos) << r;
  EXPECT_NE(r.find("[5]"), std::string::npos) << r;
  EXPECT_NE(r.find("Ethiopian: day 5, month 4, year 2019"), std::string::npos) << r;
  EXPECT_NE(r.find("Gregorian: day 14, month 12, year 2026"), std::string::npos) << r;
  // 1 Tahsas 2019 is a Thursday: the first row has four empty columns.
  EXPECT_NE(r.find("\n" + std::string(2 + 4 * 6 + 2, ' ') + "1     2     3"), std::string::npos) << r;
}

// modalUser runs while the window is modal. There the notes window has the focus and swallows
// "abc"; once Show returns it is hidden, and "d" reaches the application.
TEST(fNotes, ShowsTheNotesAndHoldsTheFocusWhileUp) {
  Machine m;
  App app;
  Forms forms(m.windows, m.messageBoxes, app);
  fNotes notes(forms, m.desktop.focus);
  bool ran = false;
  notes.modalUser = [&](Form& f) {
    ran = true;
    EXPECT_EQ(&m.desktop.focus.Focused(), static_cast<IFocusWindow*>(&notes));
    EXPECT_TRUE(f.Visible());
    m.desktop.keyboard.UserType(u"abc");
  };
  notes.Show(true);
  EXPECT_TRUE(ran);
  EXPECT_EQ(notes.lblNotes.Caption, mNotes::NotesText());
  EXPECT_EQ(m.desktop.app.Text(), u"");  // the keys went to the notes window
  EXPECT_FALSE(notes.Visible());
  m.desktop.keyboard.UserType(u"d");
  EXPECT_EQ(m.desktop.app.Text(), u"d");
}

}  // namespace
}  // namespace zk::accessories
