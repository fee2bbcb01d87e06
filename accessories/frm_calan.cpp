/*
 * Drives the Ethiopian calendar window. The constructor builds and wires every control. Form_Load
 * fills the year box with kFirstYear to kLastYear and the month box with the Ethiopic names, picks
 * today's Ethiopian month, writes today into both converter sides, and then has FillCalendar lay
 * that month over the 42 day labels. The month and year boxes, the four arrows and a click on a
 * day all end in FillCalendar or in ToGC and ToEC, which check one side and write the other
 * through Put. Keys reach the date boxes through KeyDown and Char, which edit them by hand and
 * take digits only.
 */
#include "accessories/frm_calan.h"

#include <algorithm>

#include "accessories/c_date_class.h"
#include "accessories/calendar_labels.h"
#include "accessories/pictures.h"
#include "base/error.h"
#include "base/text.h"

namespace zk::accessories {

using namespace zk::platform;

namespace {

constexpr int32_t kWidth = 4665, kHeight = 5340;
// Twip positions of the 42 day labels inside picCal: label i sits in column i % 7 and row i / 7,
// so label 8 is at 840, 860.
constexpr int32_t kRowTops[6] = {460, 860, 1340, 1800, 2200, 2590};
constexpr int32_t kColumnLefts[7] = {240, 840, 1320, 1800, 2280, 2760, 3240};
// The weekday headers start 480 apart and are 480 wide, so each spans a whole grid column.
constexpr int32_t kHeaderLefts[7] = {240, 720, 1200, 1680, 2160, 2640, 3120};
// The grid's lines in picCal: across and down, twips.
constexpr int32_t kLinesAcross[6] = {360, 720, 1200, 1680, 2100, 2520};
constexpr int32_t kLinesDown[6] = {720, 1200, 1680, 2160, 2640, 3120};
// Used only by FillEnglishMonths.
constexpr const char16_t* kEnglishMonths[12] = {u"January", u"February", u"March",     u"April",
                                                u"May",     u"June",     u"July",      u"August",
                                                u"September", u"October", u"November", u"December"};

// Decimal text of a value, a minus sign included, so a negative year keeps its sign in a box.
std::u16string Number(int64_t v) { return FromUtf8(std::to_string(v)); }

// A column of the text rendering: the text centred in `width` characters.
std::string Centred(const std::u16string& text, size_t width) {
  const size_t len = text.size();
  // A text as wide as the column or wider comes back uncut, so its row grows past seven columns.
  if (len >= width) return ToUtf8(text);
  // For "12" in 6 columns there are 2 spaces on each side; for "5" there are 2 on the left, and
  // the odd third space goes on the right.
  const size_t left = (width - len) / 2;
  return std::string(left, ' ') + ToUtf8(text) + std::string(width - len - left, ' ');
}

}  // namespace

// Nothing here reads the clock or fills the combo boxes; that waits for Form_Load.
frmCalan::frmCalan(Forms& forms, const IClock& clock, InputFocus* focus)
    : Form(forms, u"frmCalan", kWidth, kHeight), clock_(clock), focus_(focus) {
  InstallLegacyFont();
  Caption = u"Ethiopian Calendar ";
  BorderStyle = vbFixedDialog;
  MinButton = MaxButton = ShowInTaskbar = false;
  StartUpPosition = vbStartUpScreen;
  BackColor = kCalendarBackColour;
  // The Ethiopic captions are text in the legacy font's encoding, which is why they get the
  // "ZK2000 Main" font and why Render passes them through LegacyToUnicode.
  const CalendarLabels& labels = TheCalendarLabels();
  const Font legacy{u"ZK2000 Main", 9.75, false};
  lblMonth.Caption = labels.lblMonth;
  lblMonth.font = legacy;
  lblMonth.ForeColor = kMonthLabelColour;
  lblYear.Caption = labels.lblYear;
  lblYear.font = legacy;
  lblYear.ForeColor = kMonthLabelColour;
  cboMonth.style = ComboBox::Style::DropdownList;
  cboMonth.font = legacy;
  cboMonth.ForeColor = kChoiceColour;
  cboYear.style = ComboBox::Style::DropdownList;
  cboYear.font = {u"Verdana", 9.75, true};
  cboYear.ForeColor = kChoiceColour;
  MonthDn.Picture = YearDown.Picture = Picture("arrow-down");
  Monthup.Picture = YearUp.Picture = Picture("arrow-up");
  picCal.BackColor = kWhite;
  AddControl(lblMonth);
  AddControl(cboMonth);
  AddControl(MonthDn);
  AddControl(Monthup);
  AddControl(lblYear);
  AddControl(cboYear);
  AddControl(YearDown);
  AddControl(YearUp);
  AddControl(picCal);
  for (size_t i = 0; i < 7; ++i) {
    const WeekdayHeader& w = labels.weekdays[i];
    weekdayLabels[i] = std::make_unique<DayLabel>(w.control, kHeaderLefts[i], 90, 480, 250);
    weekdayLabels[i]->Caption = w.text;
    weekdayLabels[i]->ForeColor = w.colour;
    weekdayLabels[i]->BackColor = kWhite;
    weekdayLabels[i]->Alignment = vbCenter;
    weekdayLabels[i]->font = legacy;
    AddControl(*weekdayLabels[i], &picCal);
  }
  for (size_t i = 0; i < dateLabel.size(); ++i) {
    auto& d = dateLabel[i];
    // Every day label is named "dateLabel" and told apart by Index, its place in the grid.
    d = std::make_unique<DayLabel>(u"dateLabel", kColumnLefts[i % 7], kRowTops[i / 7], 330, 250);
    d->Index = static_cast<int32_t>(i);
    d->font = {u"MS Sans Serif", 8.25, true};
    d->Alignment = vbCenter;
    d->BackColor = kWhite;
    d->BorderStyle = 0;
    // The first column is Sunday's, shown in red; the other days get the system window-text
    // colour.
    d->ForeColor = i % 7 == 0 ? kSundayRed : kWindowText;
    // i is captured by value, so each label reports its own cell index.
    d->Click = [this, i] { DayClick(static_cast<int32_t>(i)); };
    AddControl(*d, &picCal);
  }
  Label10.Caption = u"Date Converter";
  Label10.font = {u"Verdana", 12, true};
  Label10.ForeColor = kConverterTitleColour;
  AddControl(Label10);
  Frame1.Caption = u"Ethiopian";
  Frame2.Caption = u"Gregorian";
  for (Frame* f : {&Frame1, &Frame2}) {
    f->font = {u"Verdana", 9, true};
    f->ForeColor = kFrameColour;
  }
  lblDay.Caption = labels.lblDay;
  Label9.Caption = labels.Label9;
  Label8.Caption = labels.Label8;
  for (Label* l : {&lblDay, &Label9, &Label8}) l->font = legacy;
  lblDay1.Caption = u"Day";
  lblMonth1.Caption = u"Month ";
  lblYear1.Caption = u"Year";
  for (Label* l : {&lblDay1, &lblMonth1, &lblYear1}) l->font = {u"Arial", 8.25, false};
  AddControl(Frame1);
  for (Control* c : std::initializer_list<Control*>{&lblDay, &Label9, &Label8, &txtDay, &txtMonth, &txtYear}) {
    AddControl(*c, &Frame1);
  }
  AddControl(Frame2);
  for (Control* c :
       std::initializer_list<Control*>{&lblDay1, &lblMonth1, &lblYear1, &txtDay1, &txtMonth1, &txtYear1}) {
    AddControl(*c, &Frame2);
  }
  cmdToEC.Caption = u"To EC";
  cmdToGC.Caption = u"To GC";
  cmdToEC.font = cmdToGC.font = {u"Verdana", 8.25, false};
  AddControl(cmdToEC);
  AddControl(cmdToGC);

  // Enter moves on from day to month to year, and Enter in a year box converts that side: the
  // Ethiopian one with ToGC, the Gregorian one with ToEC.
  DateBox(txtDay, 2, true, [this] { txtMonth.SetFocus(); });
  DateBox(txtMonth, 2, true, [this] { txtYear.SetFocus(); });
  DateBox(txtYear, 4, false, [this] { ToGC(); });
  DateBox(txtDay1, 2, true, [this] { txtMonth1.SetFocus(); });
  DateBox(txtMonth1, 2, true, [this] { txtYear1.SetFocus(); });
  DateBox(txtYear1, 4, false, [this] { ToEC(); });
  DrawGrid();

  cboMonth.Click = [this] {
    // While Form_Load sets the boxes, bLoading keeps this from filling the grid; Form_Load fills
    // it once at the end.
    if (bLoading) return;
    FillCalendar();
    ClearSelection();
  };
  // This has no bLoading check, so a year set during Form_Load may fill the grid at once;
  // FillCalendar itself skips while either box has no choice. Each step runs in its own
  // SkipOnError call.
  cboYear.Click = [this] {
    SkipOnError([&] { FillCalendar(); });
    SkipOnError([&] { ClearSelection(); });
  };
  MonthDn.Click = [this] {
    // Month 1 wraps to the 13th month of the year before. At kFirstYear the year stays, so 1900
    // month 1 goes to 1900 month 13.
    if (ShownMonth() == 1) {
      cboMonth.ListIndex(12);
      SetYear(std::max(kFirstYear, ShownYear() - 1));
    } else {
      cboMonth.ListIndex(cboMonth.ListIndex() - 1);
    }
    cboMonth.SetFocus();
  };
  Monthup.Click = [this] {
    // Month 13 wraps to month 1 of the next year, capped at kLastYear, so 2100 month 13 goes to
    // 2100 month 1.
    if (ShownMonth() == 13) {
      cboMonth.ListIndex(0);
      SetYear(std::min(kLastYear, ShownYear() + 1));
    } else {
      cboMonth.ListIndex(cboMonth.ListIndex() + 1);
    }
    cboMonth.SetFocus();
  };
  YearDown.Click = [this] {
    SetYear(std::max(kFirstYear, ShownYear() - 1));
    cboYear.SetFocus();
  };
  YearUp.Click = [this] {
    SetYear(std::min(kLastYear, ShownYear() + 1));
    cboYear.SetFocus();
  };
  cmdToGC.Click = [this] { ToGC(); };
  cmdToEC.Click = [this] { ToEC(); };
  // A click into a date box puts the focus there.
  for (TextBox* box : DateBoxes()) box->Click = [box] { box->SetFocus(); };
}

// Tab order: the Ethiopian day, month and year, then the Gregorian ones.
std::array<TextBox*, 6> frmCalan::DateBoxes() { return {&txtDay, &txtMonth, &txtYear, &txtDay1, &txtMonth1, &txtYear1}; }

TextBox* frmCalan::FocusedDateBox() {
  for (TextBox* box : DateBoxes()) {
    if (box->HasFocus()) return box;
  }
  return nullptr;
}

// Tab is handled first. Other keys go to the focused box's own KeyDown handler (its Enter action),
// then to the editing keys below, and last, as a typed character, to KeyPress.
void frmCalan::KeyDown(uint16_t key, Modifiers mods, bool capsLock) {
  TextBox* box = FocusedDateBox();
  if (key == vk::Tab && !mods.ctrl && !mods.alt) {
    // Tab goes from box to box, round; into the first box when none has the focus.
    const auto boxes = DateBoxes();
    size_t next = 0;
    if (box) {
      const size_t at = static_cast<size_t>(std::find(boxes.begin(), boxes.end(), box) - boxes.begin());
      // Shift+Tab adds size - 1, which is one step back modulo 6: from box 0 it goes to (0 + 5) %
      // 6 = 5, txtYear1; Tab from box 5 goes to (5 + 1) % 6 = 0.
      next = (at + (mods.shift ? boxes.size() - 1 : 1)) % boxes.size();
    }
    boxes[next]->SetFocus();
    return;
  }
  if (!box) return;
  int32_t keyCode = key;
  // The handler takes a mask of 1 for Shift, 2 for Ctrl and 4 for Alt, and gets keyCode by
  // reference.
  if (box->KeyDown) box->KeyDown(keyCode, (mods.shift ? 1 : 0) | (mods.ctrl ? 2 : 0) | (mods.alt ? 4 : 0));
  // Editing stops here if the handler changed keyCode, if the focus left the box (Enter moves it
  // on, and a failed check puts it in the faulty box), or if Ctrl or Alt is held.
  if (keyCode != key || !box->HasFocus() || mods.ctrl || mods.alt) return;
  const std::u16string& text = box->Text();
  const int32_t start = box->SelStart(), length = box->SelLength();
  if (key == vk::Back || key == vk::Delete) {
    // The selection goes; without one, the character before the caret (Backspace) or after it.
    int32_t from = start, count = length;
    if (count == 0) {
      // With "12" and the caret at 2, Backspace gives from 1 and count 1, leaving "1". Delete at
      // the end of the text leaves count 0, and nothing changes.
      if (key == vk::Back && start > 0) from = start - 1, count = 1;
      if (key == vk::Delete && static_cast<size_t>(start) < text.size()) count = 1;
    }
    if (count == 0) return;
    std::u16string kept = text;
    kept.erase(static_cast<size_t>(from), static_cast<size_t>(count));
    box->Text(std::move(kept));
    box->SelStart(from);
    return;
  }
  if (key == vk::Left || key == vk::Right || key == vk::Home || key == vk::End) {
    const int32_t size = static_cast<int32_t>(text.size());
    // A selection collapses to its start (Left) or to its end (Right); without one, the caret
    // moves by one.
    box->SelStart(key == vk::Home ? 0 : key == vk::End ? size : key == vk::Left ? (length > 0 ? start : start - 1)
                                                                              : (length > 0 ? start + length : start + 1));
    return;
  }
  // Any other key becomes the character it types, given Shift and Caps Lock, and passes the same
  // digit filter as Char.
  if (const auto c = CharForKey(key, mods.shift, capsLock)) KeyPress(*box, *c);
}

void frmCalan::Char(char16_t ch) {
  // A character typed while no date box has the focus is dropped.
  if (TextBox* box = FocusedDateBox()) KeyPress(*box, ch);
}

void frmCalan::KeyPress(TextBox& box, char16_t ch) {
  if (ch < u'0' || ch > u'9') return;
  const size_t start = static_cast<size_t>(box.SelStart());
  std::u16string text = box.Text();
  // The digit replaces the selection, or is inserted at the caret when nothing is selected.
  text.replace(start, static_cast<size_t>(box.SelLength()), 1, ch);
  // The edit is refused when it would overflow: with MaxLength 2, "12" and the caret at 2, "3"
  // would make "123", so the box keeps "12". With the whole text selected, as on getting the
  // focus, "3" replaces it.
  if (box.MaxLength > 0 && text.size() > static_cast<size_t>(box.MaxLength)) return;
  box.Text(std::move(text));
  box.SelStart(static_cast<int32_t>(start + 1));
}

std::u16string frmCalan::WindowText() const {
  // Same boxes and order as DateBoxes, written out here because this method is const.
  for (const TextBox* box : {&txtDay, &txtMonth, &txtYear, &txtDay1, &txtMonth1, &txtYear1}) {
    if (box->HasFocus()) return box->Text();
  }
  return {};
}

void frmCalan::Form_Activate() {
  // Only a window registered in Form_Load (a focus was given) takes the desktop's focus.
  if (onDesktop_) focus_->SetFocus(*this);
}

// After this TakesKeys is false until the next Form_Load registers the window again.
void frmCalan::Form_Unload(int32_t& /*cancel*/) { onDesktop_.reset(); }

void frmCalan::DateBox(TextBox& box, int32_t maxLength, bool rightAligned, std::function<void()> onEnter) {
  box.MaxLength = maxLength;
  box.font = {u"Verdana", 8.25, true};
  box.BackColor = kWhite;
  box.ForeColor = kBlack;
  box.Alignment = rightAligned ? vbRightJustify : vbLeftJustify;
  // Digits only, typed or pasted (what the form writes itself stays whole).
  box.Change = [this, &box, maxLength] {
    // Text the form writes through Put skips the filter, so a signed or five-digit year stays
    // whole.
    if (putting_) return;
    const std::u16string kept = DateBoxText(box.Text(), static_cast<size_t>(maxLength));
    // Only a text that changes is written back, so a second Change raised by that write finds
    // nothing to alter.
    if (kept != box.Text()) box.Text(kept);
  };
  // The whole text is selected when the box gets the focus.
  box.GotFocus = [&box] {
    box.SelStart(0);
    box.SelLength(static_cast<int32_t>(std::min<size_t>(box.Text().size(), INT32_MAX)));
  };
  box.KeyDown = [onEnter = std::move(onEnter)](int32_t& keyCode, int32_t) {
    // Key code 13 is Enter; the modifier mask is ignored.
    if (keyCode == 13) onEnter();
  };
}

void frmCalan::Put(TextBox& box, std::u16string text) {
  putting_ = true;
  // The destructor clears putting_ however Text returns, even if it throws, so later typing is
  // filtered again.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{putting_};
  box.Text(std::move(text));
}

void frmCalan::DrawGrid() {
  Canvas& grid = picCal.canvas;
  // Twips become pixels for the canvas and for each line position; a line at 720 twips lands at
  // 720 / kTwipsPerPixel.
  grid.Reset(picCal.Width / kTwipsPerPixel, picCal.Height / kTwipsPerPixel, kWhite);
  for (int32_t y : kLinesAcross) grid.Line(0, y / kTwipsPerPixel, grid.Width(), y / kTwipsPerPixel, kGridLineColour);
  for (int32_t x : kLinesDown) grid.Line(x / kTwipsPerPixel, 0, x / kTwipsPerPixel, grid.Height(), kGridLineColour);
}

void frmCalan::FillEthiopianMonths(ComboBox& combo) {
  combo.Clear();
  for (const auto& name : TheCalendarLabels().months) combo.AddItem(name);
}

void frmCalan::FillEnglishMonths(ComboBox& combo) {
  SkipOnError([&] { combo.Clear(); });
  for (const char16_t* name : kEnglishMonths) SkipOnError([&] { combo.AddItem(name); });
}

int32_t frmCalan::ShownYear() const {
  const int32_t i = cboYear.ListIndex();
  // Form_Load gives each item its year as ItemData; with no choice made this falls back to
  // kFirstYear.
  return i < 0 ? kFirstYear : cboYear.ItemData(i);
}

void frmCalan::SetYear(int32_t year) {
  // Form_Load adds the years in order, so the index is year - kFirstYear: 2016 gives 116. A year
  // outside the range clamps, so 2150 selects 2100.
  const int32_t index = std::clamp(year, kFirstYear, kLastYear) - kFirstYear;
  if (index != cboYear.ListIndex()) cboYear.ListIndex(index);
}

void frmCalan::Form_Load() {
  // The order matters: both boxes get their choices and the converter gets today before the single
  // FillCalendar below.
  bLoading = true;
  cboYear.Clear();
  // The item data is the year itself, which ShownYear reads back.
  for (int32_t y = kFirstYear; y <= kLastYear; ++y) cboYear.AddItem(Number(y), y);
  FillEthiopianMonths(cboMonth);
  SetCurrentMonth();
  ShowToday();
  bLoading = false;
  FillCalendar();
  // Keeps the window above other windows without moving or resizing it.
  forms_.windows.SetWindowPos(hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The window registers only when a focus was given and only once per load.
  if (focus_ && !onDesktop_) onDesktop_.emplace(*focus_, *this);
}

void frmCalan::SetCurrentMonth() {
  const CivilDate today = clock_.Today();
  CDateClass dates;
  int32_t d, m, y;
  dates.ConvToEthDate(today.day, today.month, today.year, d, m, y);
  // Ethiopian months run 1 to 13, so month m is list index m - 1.
  cboMonth.ListIndex(m - 1);
  // A year the box does not hold (a clock far off) shows the nearest one it holds.
  SetYear(y);
}

void frmCalan::ShowToday() {
  const CivilDate today = clock_.Today();
  CDateClass dates;
  int32_t d, m, y;
  dates.ConvToEthDate(today.day, today.month, today.year, d, m, y);
  Put(txtDay, Number(d));
  Put(txtMonth, Number(m));
  Put(txtYear, Number(y));
  Put(txtDay1, Number(today.day));
  Put(txtMonth1, Number(today.month));
  Put(txtYear1, Number(today.year));
}

void frmCalan::FillCalendar() {
  if (cboMonth.ListIndex() < 0 || cboYear.ListIndex() < 0) return;
  // The month grid holds a day number for each of the 42 cells, or 0 for a blank one, and the
  // column where the month starts.
  const MonthGrid grid = FillMonthGrid(ShownMonth(), ShownYear());
  iFirstColumn = grid.firstColumn;
  for (size_t i = 0; i < dateLabel.size(); ++i) {
    DayLabel& l = *dateLabel[i];
    const int32_t d = grid.cells[i];
    l.Visible = d != 0;
    if (d == 0) continue;
    l.BackColor = kWhite;
    // One-digit days get a trailing space, so " 5 " and " 15" are equally wide; DayClick and
    // Render strip the spaces again.
    l.Caption = u" " + Number(d) + (d < 10 ? u" " : u"");
  }
  MarkToday();
}

void frmCalan::MarkToday() {
  const CivilDate today = clock_.Today();
  CDateClass dates;
  int32_t d, m, y;
  dates.ConvToEthDate(today.day, today.month, today.year, d, m, y);
  // Today is marked only when the grid shows today's Ethiopian month and year.
  if (m != ShownMonth() || y != ShownYear()) return;
  // This puts day 1 at index iFirstColumn - 1: with iFirstColumn 3, day 1 is label 2 and day 10 is
  // label 11, which is row 1, column 4.
  const int32_t element = d + iFirstColumn - 2;
  if (element >= 0 && element < 42) dateLabel[static_cast<size_t>(element)]->BackColor = kTodayColour;
}

void frmCalan::ClearSelection() {
  for (auto& l : dateLabel) {
    // Only a framed visible day, the one SelectDay chose, is reset.
    if (!l->Visible || l->BorderStyle != 1) continue;
    l->BorderStyle = 0;
    l->BackColor = kWhite;
    l->ForeColor = kBlack;
  }
}

void frmCalan::SelectDay(const std::u16string& caption) {
  for (auto& l : dateLabel) {
    if (!l->Visible) continue;
    // Each visible caption holds a different day number, so at most one label is chosen; an empty
    // caption chooses none and clears the frame.
    const bool chosen = l->Caption == caption;
    l->BorderStyle = chosen ? 1 : 0;
    l->BackColor = chosen ? kSelectedColour : kWhite;
    l->ForeColor = chosen ? kWhite : kBlack;
  }
}

void frmCalan::DayClick(int32_t index) {
  if (index < 0 || index >= 42) return;
  sClickedDay = dateLabel[static_cast<size_t>(index)]->Caption;
  if (!sClickedDay.empty()) {
    std::u16string day;
    for (char16_t c : sClickedDay) {
      // The padding goes, so " 5 " becomes "5".
      if (c != u' ') day.push_back(c);
    }
    Put(txtDay, day);
    Put(txtMonth, Number(ShownMonth()));
    // The year is the combo box's text, the same number as ShownYear.
    Put(txtYear, cboYear.Text());
    // ToGC checks the fields, so an invalid day shows its message before the label is framed.
    ToGC();
  }
  SelectDay(sClickedDay);
}

bool frmCalan::Reported(const DateCheck& check, TextBox& day, TextBox& month, TextBox& year) {
  // A check gives either the parsed fields or one problem; only a problem is reported.
  const auto* p = std::get_if<DateFieldProblem>(&check);
  if (!p) return false;
  forms_.MsgBox(p->message, p->icon | vbOKOnly);
  (p->focus == DateBox::Day ? day : p->focus == DateBox::Month ? month : year).SetFocus();
  return true;
}

bool frmCalan::ValidateEthiopian() {
  return !Reported(CheckEthiopianFields(txtDay.Text(), txtMonth.Text(), txtYear.Text()), txtDay, txtMonth, txtYear);
}

bool frmCalan::ValidateGregorian() {
  return !Reported(CheckGregorianFields(txtDay1.Text(), txtMonth1.Text(), txtYear1.Text()), txtDay1, txtMonth1,
                   txtYear1);
}

void frmCalan::ToGC() {
  if (!ValidateEthiopian()) return;
  // ValidateEthiopian has just found no problem in these texts, so the same check here yields
  // DateFields.
  const DateFields e = std::get<DateFields>(CheckEthiopianFields(txtDay.Text(), txtMonth.Text(), txtYear.Text()));
  CDateClass dates;
  // The whole Gregorian year, five digits from the Ethiopian 22/2/9992 on.
  const DateValue g = dates.GetGrgDate(e.day, e.month, e.year);
  Put(txtDay1, Number(g.date.day));
  Put(txtMonth1, Number(g.date.month));
  Put(txtYear1, Number(g.date.year));
}

void frmCalan::ToEC() {
  if (!ValidateGregorian()) return;
  const DateFields g = std::get<DateFields>(CheckGregorianFields(txtDay1.Text(), txtMonth1.Text(), txtYear1.Text()));
  ShowEthiopianFields(g.day, g.month, g.year);
}

void frmCalan::ShowEthiopianFields(int32_t gDay, int32_t gMonth, int32_t gYear) {
  CDateClass dates;
  // A year before the Ethiopian year 0 (Gregorian dates of the first years of the era) keeps
  // its sign.
  Put(txtDay, Number(dates.GetEthDay(gDay, gMonth, gYear)));
  Put(txtMonth, Number(dates.GetEthMonth(gDay, gMonth, gYear)));
  Put(txtYear, Number(dates.GetEthYear(gDay, gMonth, gYear)));
}

std::string frmCalan::Render() const {
  const CalendarLabels& labels = TheCalendarLabels();
  // Each weekday and day column is 6 characters wide.
  constexpr size_t kColumn = 6;
  std::string out = "frmCalan \"" + ToUtf8(Caption) + "\"" + (Visible() ? "" : " (hidden)") + "\n";
  out += RenderWindow();
  if (cboMonth.ListIndex() >= 0 && cboYear.ListIndex() >= 0) {
    const int32_t m = ShownMonth();
    out += "  " + ToUtf8(LegacyToUnicode(labels.months[static_cast<size_t>(m - 1)])) + " (month " +
           std::to_string(m) + ") " + std::to_string(ShownYear()) + "\n  ";
    for (const auto& w : weekdayLabels) out += Centred(LegacyToUnicode(w->Caption), kColumn);
    out += "\n";
    for (size_t row = 0; row < 6; ++row) {
      std::string line;
      for (size_t col = 0; col < 7; ++col) {
        const DayLabel& l = *dateLabel[row * 7 + col];
        std::u16string cell;
        if (l.Visible) {
          std::u16string day;
          for (char16_t c : l.Caption) {
            if (c != u' ') day.push_back(c);
          }
          // The clicked-day marker wins over the today marker when both fall on one day.
          cell = l.BorderStyle == 1 ? u"<" + day + u">" : l.BackColor == kTodayColour ? u"[" + day + u"]" : day;
        }
        line += Centred(cell, kColumn);
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (!line.empty()) out += "  " + line + "\n";
    }
    out += "  [d] today, <d> the day clicked\n";
  }
  out += "Date Converter\n";
  out += "  Ethiopian: day " + ToUtf8(txtDay.Text()) + ", month " + ToUtf8(txtMonth.Text()) + ", year " +
         ToUtf8(txtYear.Text()) + "   [To GC]\n";
  out += "  Gregorian: day " + ToUtf8(txtDay1.Text()) + ", month " + ToUtf8(txtMonth1.Text()) + ", year " +
         ToUtf8(txtYear1.Text()) + "   [To EC]\n";
  return out + "Controls\n" + RenderControls();
}

}  // namespace zk::accessories
