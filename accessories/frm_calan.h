// frmCalan: the Ethiopian calendar window.  Its upper half shows one Ethiopian month as a
// grid of days under the Ethiopic weekday names, chosen with a month box, a year box and four
// arrow buttons, today marked; its lower half converts a date either way ("To GC", "To EC").
// A click on a day converts that day.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "accessories/date_fields.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/focus.h"
#include "platform/forms.h"

namespace zk::accessories {

inline constexpr platform::COLORREF kCalendarBackColour = 0xFBDBC4;
inline constexpr platform::COLORREF kTodayColour = 0x80C0FF;
inline constexpr platform::COLORREF kSelectedColour = 0xFF0000;
inline constexpr platform::COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000, kSundayRed = 0x0000C0;
inline constexpr int32_t kFirstYear = 1900, kLastYear = 2100;

inline constexpr int64_t kWindowText = 0x80000008;
inline constexpr platform::COLORREF kMonthLabelColour = 0x555555, kChoiceColour = 0x800000,
                                    kConverterTitleColour = 0x404000, kFrameColour = 0x808080,
                                    kGridLineColour = 0xE0E0E0;

// A day of the grid or a weekday header: a label with its colours and border (BorderStyle 1,
// a single line, frames the day clicked).
class DayLabel : public platform::Label {
 public:
  using platform::Label::Label;
};

// While it is loaded the window takes the keyboard focus (given a desktop's focus): the keys
// go to the date box that has the focus, as a user types into it.
class frmCalan : public platform::Form, public platform::IFocusWindow {
 public:
  frmCalan(platform::Forms& forms, const platform::IClock& clock, platform::InputFocus* focus = nullptr);

  platform::Label lblMonth{u"lblMonth", 240, 120, 1000, 240};
  platform::ComboBox cboMonth{u"cboMonth", 240, 360, 1605, 360};
  platform::Button MonthDn{u"MonthDn", 1920, 555, 195, 195};
  platform::Button Monthup{u"Monthup", 1920, 360, 195, 195};
  platform::Label lblYear{u"lblYear", 2520, 120, 1000, 240};
  platform::ComboBox cboYear{u"cboYear", 2520, 360, 1455, 360};
  platform::Button YearDown{u"YearDown", 4080, 555, 195, 195};
  platform::Button YearUp{u"YearUp", 4080, 360, 195, 195};
  platform::PictureBox picCal{u"picCal", 240, 840, 4095, 2940};
  std::array<std::unique_ptr<DayLabel>, 7> weekdayLabels;  // Label1 (Sunday) to Label7
  std::array<std::unique_ptr<DayLabel>, 42> dateLabel;
  platform::Label Label10{u"Label10", 1320, 3840, 2400, 300};
  platform::Frame Frame1{u"Frame1", 0, 4080, 1815, 975};
  platform::Label lblDay{u"lblDay", 120, 240, 400, 240};
  platform::Label Label9{u"Label9", 600, 240, 400, 240};
  platform::Label Label8{u"Label8", 1080, 240, 600, 240};
  platform::TextBox txtDay{u"txtDay", 120, 480, 400, 300};
  platform::TextBox txtMonth{u"txtMonth", 600, 480, 400, 300};
  platform::TextBox txtYear{u"txtYear", 1080, 480, 600, 300};
  platform::Frame Frame2{u"Frame2", 2760, 4080, 1815, 975};
  platform::Label lblDay1{u"lblDay1", 120, 240, 400, 240};
  platform::Label lblMonth1{u"lblMonth1", 600, 240, 480, 240};
  platform::Label lblYear1{u"lblYear1", 1080, 240, 600, 240};
  platform::TextBox txtDay1{u"txtDay1", 120, 480, 400, 300};
  platform::TextBox txtMonth1{u"txtMonth1", 600, 480, 400, 300};
  platform::TextBox txtYear1{u"txtYear1", 1080, 480, 600, 300};
  platform::Button cmdToEC{u"cmdToEC", 1920, 4320, 795, 300};
  platform::Button cmdToGC{u"cmdToGC", 1920, 4680, 795, 300};

  bool bLoading = false;
  int32_t iFirstColumn = 1;
  std::u16string sClickedDay;

  // The month and year on show.
  int32_t ShownMonth() const { return cboMonth.ListIndex() + 1; }
  int32_t ShownYear() const;
  // The month grid under its weekday names, today and the selected day marked, and the
  // converter's fields.
  std::string Render() const override;

  void FillCalendar();
  // Empties a combo box and adds the 13 Ethiopian month names in order.
  static void FillEthiopianMonths(platform::ComboBox& combo);
  // Empties a combo box and adds the English month names "January" to "December" (nothing in
  // the program calls it).
  static void FillEnglishMonths(platform::ComboBox& combo);
  // The checks of the two sides of the converter: true when the fields may be converted,
  // else one message and the focus in one box.
  bool ValidateEthiopian();
  bool ValidateGregorian();
  // The Ethiopian date of a Gregorian one in the Ethiopian boxes.
  void ShowEthiopianFields(int32_t gDay, int32_t gMonth, int32_t gYear);
  void MarkToday();
  void ClearSelection();
  void SelectDay(const std::u16string& caption);
  void DayClick(int32_t index);
  void ToGC();
  void ToEC();

  // IFocusWindow: keys edit the date box that has the focus; Tab (and Shift+Tab) moves the
  // focus from box to box; a date box takes digits only.
  void KeyDown(uint16_t vk, platform::Modifiers mods, bool capsLock) override;
  void Char(char16_t ch) override;
  std::u16string WindowText() const override;
  bool TakesKeys() const override { return onDesktop_.has_value(); }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int32_t& cancel) override;

 private:
  void SetCurrentMonth();
  void ShowToday();
  // A message of the checks, shown with the focus put into its box: whether there was one.
  bool Reported(const DateCheck& check, platform::TextBox& day, platform::TextBox& month, platform::TextBox& year);
  void SetYear(int32_t year);
  void DateBox(platform::TextBox& box, int32_t maxLength, bool rightAligned, std::function<void()> onEnter);
  // A date box's text as the form writes it: whole, not filtered or cut as what a user types
  // (a year before the Ethiopian year 1 keeps its sign, a five-digit one all its digits).
  void Put(platform::TextBox& box, std::u16string text);
  void DrawGrid();
  // The date boxes in the order Tab moves through them; the one with the focus, if any.
  std::array<platform::TextBox*, 6> DateBoxes();
  platform::TextBox* FocusedDateBox();
  // A character a user types into a date box: only the digits are taken, as many as it holds.
  void KeyPress(platform::TextBox& box, char16_t ch);

  bool putting_ = false;
  const platform::IClock& clock_;
  platform::InputFocus* focus_;
  std::optional<platform::FocusWindowEntry> onDesktop_;
};

}  // namespace zk::accessories
