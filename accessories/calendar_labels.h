// The calendar's legacy-font labels (data/accessories/calendar-*.tsv): the month names, the
// weekday headers and the other Ethiopic labels, as LegacyFontText, and their Unicode reading
// for the text rendering.
#pragma once

#include <array>
#include <string>

#include "platform/canvas.h"

namespace zk::accessories {

struct WeekdayHeader {
  std::u16string control;  // Label1 (Sunday) to Label7
  std::u16string text;     // LegacyFontText
  platform::COLORREF colour = 0;
};

struct CalendarLabels {
  std::array<std::u16string, 13> months;  // LegacyFontText, month 1 first
  std::array<WeekdayHeader, 7> weekdays;  // Sunday first
  std::u16string lblMonth, lblYear, lblDay, Label9, Label8;
};

// Read and checked once.
const CalendarLabels& TheCalendarLabels();

// "ZK2000 Main" text as Unicode Ethiopic, without its leading and trailing blanks.
std::u16string LegacyToUnicode(std::u16string_view legacy);

// Installs "ZK2000 Main" on the desktop, so that its text is drawn and shown as the Ethiopic it
// stands for.
void InstallLegacyFont();

}  // namespace zk::accessories
