// What the accessories paint, pixel by pixel: the notepad's title band, footer, grip and line,
// its layout, its grip and background under the mouse and its placement kept however the
// program ends; the calendar's colours, grid lines, fonts and alignment, its date boxes; the
// notes window's heading.
#include <gtest/gtest.h>

#include "accessories/f_notes.h"
#include "accessories/frm_calan.h"
#include "accessories/frm_zk_editor.h"
#include "accessories/pictures.h"
#include "base/text.h"
#include "tests/accessories/calendar_fixture.h"
#include "platform/form_painter.h"
#include "platform/machine.h"
#include "shell/frm_zk.h"
#include "shell/zk2009.h"

namespace zk::accessories {
namespace {

using namespace zk::platform;

constexpr COLORREF kPaper = RGB(255, 255, 255), kBand = RGB(0xE0, 0xE0, 0xE0), kTeal = RGB(0, 0x80, 0x80),
                   kNavyRgb = RGB(0, 0, 0x80), kGreyRgb = RGB(0x80, 0x80, 0x80);

// Whether some pixel of a rectangle satisfies `test`.
template <typename Test>
bool Any(const Canvas& c, const PixelRect& r, Test test) {
  for (int32_t y = std::max(0, r.top); y < std::min(r.bottom, c.Height()); ++y) {
    for (int32_t x = std::max(0, r.left); x < std::min(r.right, c.Width()); ++x) {
      if (test(c.Pixel(x, y))) return true;
    }
  }
  return false;
}
bool Any(const Canvas& c, const PixelRect& r, COLORREF colour) {
  return Any(c, r, [colour](COLORREF p) { return p == colour; });
}
int Inked(const Canvas& c, const PixelRect& r, COLORREF background) {
  int n = 0;
  for (int32_t y = std::max(0, r.top); y < std::min(r.bottom, c.Height()); ++y) {
    for (int32_t x = std::max(0, r.left); x < std::min(r.right, c.Width()); ++x) n += c.Pixel(x, y) != background;
  }
  return n;
}

// The program with its notepad, as the toolbars open it.
class NotepadTest : public ::testing::Test {
 protected:
  shell::ZK2009& Start(bool legacy = false) {
    if (legacy) m.registry.Put(HKEY_CURRENT_USER, shell::kSettingsKey, u"Encoding", {REG_SZ, std::string("1") + '\0'});
    app = std::make_unique<App>();
    app->Path = u"C:\\Program Files\\Zanvik";
    program = std::make_unique<shell::ZK2009>(m.Seams(), *app);
    program->Main();
    return *program;
  }
  frmZKEditor& Open(std::function<std::optional<Bitmap>(const std::u16string&)> loader = nullptr) {
    program->ToggleEditor();
    frmZKEditor& ed = *program->Editor();
    if (loader) {
      // A notepad whose program folder has another set of files: loaded afresh.
      ed.Unload();
      ed.loadPicture = std::move(loader);
      ed.Show();
    }
    return ed;
  }
  std::optional<std::string> Stored(const std::u16string& name) {
    auto v = m.registry.Peek(HKEY_CURRENT_USER, kEditorSettingsKey, name);
    if (!v) return std::nullopt;
    return v->data.substr(0, v->data.empty() ? 0 : v->data.size() - 1);
  }
  void TearDown() override {
    if (program) program->Close();
  }
  Machine m;
  std::unique_ptr<App> app;
  std::unique_ptr<shell::ZK2009> program;
};

TEST_F(NotepadTest, PaintsTitleFooterGripAndLine) {
  Start();
  frmZKEditor& ed = Open();
  ed.Refresh();
  const Canvas& c = ed.canvas;
  ASSERT_EQ(c.Width(), 213);
  ASSERT_EQ(c.Height(), 116);
  EXPECT_EQ(ed.TitleBand(), (frmZKEditor::Rect{0, 0, 213, 20}));
  EXPECT_EQ(ed.FooterBand(), (frmZKEditor::Rect{0, 98, 213, 116}));
  EXPECT_EQ(ed.GripRect(), (frmZKEditor::Rect{199, 102, 213, 116}));
  // The title band in light grey, "Geez Notepad" in navy from 20 pixels in.
  EXPECT_EQ(c.Pixel(150, 1), kBand);
  EXPECT_EQ(c.Pixel(150, 19), kBand);
  EXPECT_EQ(c.Pixel(150, 20), kPaper);
  EXPECT_TRUE(Any(c, {20, 2, 110, 18}, kNavyRgb));
  EXPECT_EQ(Inked(c, {18, 0, 20, 20}, kBand), 0);
  // The footer's line in grey from 30 pixels in, under a teal line from 5 to 5 pixels short.
  EXPECT_TRUE(Any(c, {30, 100, 190, 116}, [](COLORREF p) { return p != kPaper && p != kTeal; }));
  EXPECT_EQ(Inked(c, {0, 99, 29, 116}, kPaper), 0);
  EXPECT_EQ(c.Pixel(5, 98), kTeal);
  EXPECT_EQ(c.Pixel(207, 98), kTeal);
  EXPECT_EQ(c.Pixel(4, 98), kPaper);
  EXPECT_EQ(c.Pixel(208, 98), kPaper);
  // The grip icon at the grip rectangle's corner, 12 x 12: its grey dots.
  const Bitmap& grip = Picture("sizegrip.ico");
  ASSERT_EQ(grip.width, 12);
  for (int32_t y = 0; y < 12; ++y) {
    for (int32_t x = 0; x < 12; ++x) {
      const COLORREF want = grip.At(x, y) == Bitmap::kTransparent ? kPaper : grip.At(x, y);
      EXPECT_EQ(c.Pixel(199 + x, 102 + y), want) << x << "," << y;
    }
  }
  EXPECT_EQ(c.Pixel(210, 105), kGreyRgb);
  // The drag handle with its picture, over the title band; the hide button at the right.
  EXPECT_EQ(c.Pixel(9, 9), kNavyRgb);
  EXPECT_EQ(c.Pixel(2, 2), kBand);
  EXPECT_TRUE(Any(c, {195, 4, 211, 19}, [](COLORREF p) { return GetRValue(p) < 80 && GetBValue(p) < 80; }));
}

TEST_F(NotepadTest, WithoutItsIconTheGripIsNotDrawnButStillSizes) {
  Start();
  frmZKEditor& ed = Open([](const std::u16string&) { return std::nullopt; });
  EXPECT_FALSE(ed.GripIcon());
  ed.Refresh();
  EXPECT_EQ(Inked(ed.canvas, {199, 102, 213, 116}, kPaper), 0);
  m.windows.nextDragBy = Point{30, 20};
  ed.UserMouseDown(1, 212, 115);
  EXPECT_EQ(ed.Width(), 243 * 15);
  EXPECT_EQ(ed.Height(), 136 * 15);
  // The program folder's file is found whatever the case of its name.
  EXPECT_TRUE(ProgramFolderPicture(u"C:\\Zanvik", u"c:\\zanvik\\SIZEGRIP.ICO"));
  EXPECT_FALSE(ProgramFolderPicture(u"C:\\Zanvik", u"C:\\Other\\sizegrip.ico"));
}

TEST_F(NotepadTest, ResizeLaysOutTheTextAndTheButtonUnderARedrawLock) {
  Start();
  frmZKEditor& ed = Open();
  EXPECT_EQ(ed.txtNote.Left, 10 * 15);
  EXPECT_EQ(ed.txtNote.Top, 25 * 15);
  EXPECT_EQ(ed.txtNote.Width, (213 - 15) * 15);
  EXPECT_EQ(ed.txtNote.Height, (98 - 17 - 12) * 15);
  EXPECT_EQ(ed.cbHide.Left, (213 - 36 + 18 - 1) * 15);
  EXPECT_EQ(ed.cbHide.Top, 3 * 15);
  m.windows.log.clear();
  ed.Width(4500);
  const std::string h = std::to_string(ed.hWnd());
  EXPECT_EQ(m.windows.log, (std::vector<std::string>{"Lock " + h, "Unlock", "Update " + h}));
  EXPECT_EQ(ed.txtNote.Width, (300 - 15) * 15);
  EXPECT_EQ(ed.cbHide.Left, (300 - 19) * 15);
  EXPECT_EQ(ed.GripRect(), (frmZKEditor::Rect{286, 102, 300, 116}));
  // Minimised or maximised, the controls stay where they are.
  for (int32_t state : {vbMinimized, vbMaximized}) {
    ed.WindowState = state;
    ed.Width(6000);
    EXPECT_EQ(ed.txtNote.Width, (300 - 15) * 15) << state;
    EXPECT_EQ(ed.cbHide.Left, (300 - 19) * 15) << state;
    ed.Width(4500);
  }
}

TEST_F(NotepadTest, TheGripSizesTheBackgroundMovesAndThePlacementIsKept) {
  Start();
  frmZKEditor& ed = Open();
  struct Case {
    int32_t x, y;
    bool inGrip;
  };
  for (const Case& k : {Case{199, 102, true}, Case{213, 116, true}, Case{205, 110, true}, Case{198, 110, false},
                        Case{205, 101, false}, Case{214, 116, false}}) {
    EXPECT_EQ(frmZKEditor::PointInRect(ed.GripRect(), k.x, k.y), k.inGrip) << k.x << "," << k.y;
  }
  // One pixel inside the lower right corner: the window is sized, laid out, painted, and its
  // new size is in the settings at once.
  m.windows.log.clear();
  m.windows.nextDragBy = Point{30, 20};
  ed.UserMouseDown(1, 212, 115);
  EXPECT_EQ(ed.Width(), 243 * 15);
  EXPECT_EQ(ed.Height(), 136 * 15);
  EXPECT_EQ(ed.txtNote.Width, (243 - 15) * 15);
  EXPECT_EQ(ed.canvas.Width(), 243);
  EXPECT_EQ(ed.canvas.Pixel(237, 118), kTeal);
  EXPECT_EQ(Stored(u"Width"), "3645");
  EXPECT_EQ(Stored(u"Height"), "2040");
  // Anywhere else on the background (the title band, the footer): the window moves.
  const int32_t left = ed.Left(), top = ed.Top();
  m.windows.nextDragBy = Point{10, 5};
  ed.UserMouseDown(1, 100, 5);
  m.windows.nextDragBy = Point{10, 5};
  ed.UserMouseDown(1, 40, 130);
  EXPECT_EQ(ed.Left(), left + 20 * 15);
  EXPECT_EQ(ed.Top(), top + 10 * 15);
  EXPECT_EQ(Stored(u"Left"), std::to_string(left + 300));
  const std::string h = std::to_string(ed.hWnd());
  EXPECT_EQ(std::count(m.windows.log.begin(), m.windows.log.end(), "Drag " + h + " by 10,5"), 2);
  EXPECT_EQ(std::count(m.windows.log.begin(), m.windows.log.end(), "Size " + h + " by 30,20"), 1);
  // The right button, and the text (a control), start nothing.
  m.windows.log.clear();
  ed.UserMouseDown(2, 100, 5);
  ed.UserMouseDown(1, 100, 50);
  EXPECT_TRUE(m.windows.log.empty());
}

TEST_F(NotepadTest, ThePlacementHoldsWhenTheProgramEndsFromTheTray) {
  Start(true);
  frmZKEditor& ed = Open();
  m.windows.nextDragBy = Point{40, 30};
  ed.UserMouseDown(1, 100, 5);
  m.windows.nextDragBy = Point{15, 10};
  ed.UserMouseDown(1, 212, 115);
  const int32_t left = ed.Left(), top = ed.Top();
  // The tray's Exit ends the program at once: no form is unloaded.
  m.messageBoxes.answers = {vbYes};
  m.popupMenus.choices = {u"keyExit"};
  EXPECT_THROW(m.notifyArea.UserClick(0, 2), ProgramEnd);
  program.reset();  // ended, as the process would: no form is unloaded
  EXPECT_EQ(Stored(u"Left"), std::to_string(left));
  EXPECT_EQ(Stored(u"Top"), std::to_string(top));
  EXPECT_EQ(Stored(u"Width"), "3420");
  EXPECT_EQ(Stored(u"Height"), "1890");
}

TEST_F(NotepadTest, HideButtonComesToTheFrontAndAClickSelectsTheText) {
  Start();
  frmZKEditor& ed = Open();
  ed.txtNote.ZOrder();
  ASSERT_EQ(ed.Controls().back(), &ed.txtNote);
  // The mouse comes over the hide button (its event number 10): it comes to the front.
  ed.UserMouseDown(2, 200, 10);
  EXPECT_EQ(ed.Controls().back(), &ed.cbHide);
  EXPECT_TRUE(ed.Visible());
  ed.txtNote.UserSet(u"abc");
  ed.txtNote.UserClick();
  EXPECT_EQ(ed.txtNote.SelStart(), 0);
  EXPECT_EQ(ed.txtNote.SelLength(), 3);
}

TEST(CalendarPainting, ColoursGridLinesFontsAndAlignment) {
  Calendar cal({2026, 9, 10});  // Pagume 5, 2018
  frmCalan& f = *cal.form;
  f.Refresh();
  const Canvas& c = f.canvas;
  ASSERT_EQ(c.Width(), 311);
  ASSERT_EQ(c.Height(), 356);
  const COLORREF back = RGB(0xC4, 0xDB, 0xFB);
  EXPECT_EQ(c.Pixel(3, 3), back);
  EXPECT_EQ(c.Pixel(305, 350), back);
  // The grid in picCal (at 16, 56, inside a border of 2): white, grey lines across and down.
  const PixelRect grid = PlaceOnForm(f.picCal);
  ASSERT_EQ(grid.left, 16);
  ASSERT_EQ(grid.top, 56);
  const COLORREF line = RGB(0xE0, 0xE0, 0xE0);
  for (int32_t y : {24, 48, 80, 112, 140, 168}) EXPECT_EQ(c.Pixel(18 + 30, 58 + y), line) << y;
  for (int32_t x : {48, 80, 112, 144, 176, 208}) EXPECT_EQ(c.Pixel(18 + x, 58 + 100), line) << x;
  EXPECT_EQ(c.Pixel(18 + 100, 58 + 150), kPaper);
  // Today's day on its orange mark; the other days white.
  const auto today = PlaceOnForm(*f.dateLabel[static_cast<size_t>(5 + f.iFirstColumn - 2)]);
  EXPECT_EQ(c.Pixel(today.left + 1, today.top + 1), RGB(0xFF, 0xC0, 0x80));
  const auto other = PlaceOnForm(*f.dateLabel[static_cast<size_t>(4 + f.iFirstColumn - 2)]);
  EXPECT_EQ(c.Pixel(other.left + 1, other.top + 1), kPaper);
  // Sunday's header in red, the others in blue, on white; the day numbers of Sunday in red.
  const auto isRed = [](COLORREF p) { return GetRValue(p) == 0xC0 && GetGValue(p) == 0 && GetBValue(p) == 0; };
  const auto isBlue = [](COLORREF p) { return GetBValue(p) == 0xC0 && GetGValue(p) == 0 && GetRValue(p) == 0; };
  EXPECT_TRUE(Any(c, PlaceOnForm(*f.weekdayLabels[0]), isRed));
  EXPECT_FALSE(Any(c, PlaceOnForm(*f.weekdayLabels[0]), isBlue));
  EXPECT_TRUE(Any(c, PlaceOnForm(*f.weekdayLabels[3]), isBlue));
  // The month and year boxes in navy, "Date Converter" in dark teal, the frames' captions grey.
  EXPECT_TRUE(Any(c, PlaceOnForm(f.cboYear), kNavyRgb));
  EXPECT_TRUE(Any(c, PlaceOnForm(f.cboMonth), kNavyRgb));
  EXPECT_TRUE(Any(c, PlaceOnForm(f.lblMonth), RGB(0x55, 0x55, 0x55)));
  EXPECT_TRUE(Any(c, PlaceOnForm(f.Label10), RGB(0, 0x40, 0x40)));
  const PixelRect frame = PlaceOnForm(f.Frame1);
  EXPECT_TRUE(Any(c, {frame.left, frame.top, frame.right, frame.top + 14}, kGreyRgb));
  // The day box's "5" stands at its right; the year box's "2018" from its left.
  const PixelRect day = PlaceOnForm(f.txtDay);
  EXPECT_EQ(Inked(c, {day.left + 3, day.top + 3, day.left + day.Width() / 2, day.bottom - 3}, kPaper), 0);
  EXPECT_GT(Inked(c, {day.left + day.Width() / 2, day.top + 3, day.right - 2, day.bottom - 3}, kPaper), 10);
  const PixelRect year = PlaceOnForm(f.txtYear);
  EXPECT_GT(Inked(c, {year.left + 3, year.top + 3, year.left + 12, year.bottom - 3}, kPaper), 5);
  // The arrows: black triangles on the buttons.
  EXPECT_TRUE(Any(c, PlaceOnForm(f.Monthup), RGB(0, 0, 0)));
  EXPECT_EQ(f.Monthup.Picture.height, 4);
}

TEST(CalendarPainting, DateBoxesSelectTheirWholeTextOnFocus) {
  Calendar cal({2026, 9, 10});
  frmCalan& f = *cal.form;
  f.txtYear.SetFocus();
  EXPECT_EQ(f.txtYear.SelStart(), 0);
  EXPECT_EQ(f.txtYear.SelLength(), 4);
  // Enter in the day box moves on to the month box, its text selected.
  f.txtDay.SetFocus();
  int32_t enter = 13;
  f.txtDay.KeyDown(enter, 0);
  ASSERT_TRUE(f.txtMonth.HasFocus());
  EXPECT_EQ(f.txtMonth.SelLength(), 2);
  EXPECT_EQ(f.txtMonth.Text(), u"13");
}

TEST(CalendarPainting, EnglishMonthNames) {
  ComboBox box{u"cbo"};
  box.AddItem(u"old");
  frmCalan::FillEnglishMonths(box);
  ASSERT_EQ(box.ListCount(), 12);
  EXPECT_EQ(box.List(0), u"January");
  EXPECT_EQ(box.List(8), u"September");
  EXPECT_EQ(box.List(11), u"December");
  frmCalan::FillEthiopianMonths(box);
  EXPECT_EQ(box.ListCount(), 13);
}

// The converter never shows a cut number: a year before the Ethiopian year 0 keeps its sign,
// a Gregorian year past 9999 all its digits; typed text is still digits only.
TEST(CalendarPainting, YearsKeepTheirSignAndAllTheirDigits) {
  Calendar cal({2026, 9, 10});
  frmCalan& f = *cal.form;
  struct Case {
    const char16_t *day, *month, *year;
    bool toGC;
    const char16_t *outDay, *outMonth, *outYear;
  };
  for (const Case& k : {Case{u"1", u"1", u"0001", false, u"8", u"5", u"-7"},
                        Case{u"26", u"8", u"0007", false, u"5", u"13", u"-1"},
                        Case{u"1", u"1", u"9999", true, u"10", u"11", u"10006"},
                        Case{u"22", u"2", u"9992", true, u"1", u"1", u"10000"},
                        Case{u"21", u"2", u"9992", true, u"31", u"12", u"9999"}}) {
    TextBox& d = k.toGC ? f.txtDay : f.txtDay1;
    TextBox& m = k.toGC ? f.txtMonth : f.txtMonth1;
    TextBox& y = k.toGC ? f.txtYear : f.txtYear1;
    d.UserSet(k.day);
    m.UserSet(k.month);
    y.UserSet(k.year);
    (k.toGC ? f.cmdToGC : f.cmdToEC).UserClick();
    TextBox& od = k.toGC ? f.txtDay1 : f.txtDay;
    TextBox& om = k.toGC ? f.txtMonth1 : f.txtMonth;
    TextBox& oy = k.toGC ? f.txtYear1 : f.txtYear;
    EXPECT_EQ(ToUtf8(od.Text() + u"/" + om.Text() + u"/" + oy.Text()),
              ToUtf8(std::u16string(k.outDay) + u"/" + k.outMonth + u"/" + k.outYear))
        << ToUtf8(k.day) << "/" << ToUtf8(k.month) << "/" << ToUtf8(k.year);
  }
  EXPECT_TRUE(cal.m.messageBoxes.shown.empty());
  // The five-digit year cannot go back: the form's message, nothing converted.
  f.txtDay1.UserSet(u"1");
  f.txtMonth1.UserSet(u"1");
  f.txtYear1.UserSet(u"10000");  // typed: four digits kept
  EXPECT_EQ(f.txtYear1.Text(), u"1000");
  f.txtYear.UserSet(u"-7");
  EXPECT_EQ(f.txtYear.Text(), u"7");
}

// The options dialog: its heading on a white band across the top, the dialog's own colour below.
TEST_F(NotepadTest, OptionsHeadingOnAWhiteBandAcrossTheTop) {
  shell::ZK2009& p = Start();
  COLORREF face = 0;
  ASSERT_TRUE(TranslateColor(0x8000000F, face));
  ASSERT_NE(face, kPaper);
  bool seen = false;
  p.forms.modalUser = [&](Form& f) {
    const Canvas& c = f.canvas;
    EXPECT_EQ(c.Pixel(2, 2), kPaper);
    EXPECT_EQ(c.Pixel(c.Width() - 3, 35), kPaper);
    EXPECT_EQ(c.Pixel(2, 36), face);
    EXPECT_TRUE(Any(c, {112, 2, 300, 36}, [](COLORREF x) { return x != kPaper; }));  // the heading's ink
    seen = true;
  };
  p.ShowOptions(nullptr);
  p.forms.modalUser = nullptr;
  EXPECT_TRUE(seen);
}

TEST(NotesPainting, TheHeadingInTheSystemColourOne) {
  Machine m;
  App app;
  Forms forms{m.windows, m.messageBoxes, app};
  fNotes notes(forms, m.desktop.focus);
  notes.Load();
  notes.Visible(true);
  notes.Refresh();
  EXPECT_EQ(notes.heading.ForeColor, 0x80000001);
  COLORREF desktop = 0;
  ASSERT_TRUE(TranslateColor(0x80000001, desktop));
  EXPECT_TRUE(Any(notes.canvas, PlaceOnForm(notes.heading), desktop));
  EXPECT_EQ(notes.canvas.Pixel(3, 3), kPaper);
  EXPECT_TRUE(Any(notes.canvas, PlaceOnForm(notes.lblNotes), RGB(0, 0, 0)));
}

}  // namespace
}  // namespace zk::accessories
