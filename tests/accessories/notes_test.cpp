/*
 * Checks the notes text's fixed start and ending, some inner pieces and its number of CRLF breaks.
 * Then checks that the calendar's month, weekday and year labels, stored as legacy-encoded text,
 * read as Ethiopic Unicode, and that the weekday colours are set.
 */
#include "accessories/m_notes.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace zk::accessories {
namespace {

TEST(mNotes, TextStartsEndsAndHoldsItsPieces) {
  const std::string text = ToUtf8(mNotes::NotesText());
  // rfind from position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("This version of Zanvik provides both Unicode and Non-unicode options. \r\n\r\n", 0), 0u);
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text.substr(text.size() - 6), "\r\n\r\n\r\n");
  // The last 73 characters are the closing sentence and its three CRLFs.
  EXPECT_EQ(text.substr(text.size() - 73), "   You can also access this option from the Tools Menu of MS Word. \r\n\r\n\r\n");
  // A line of fourteen spaces between the conditions and the important note.
  EXPECT_NE(text.find("Windows 95/98/Me\r\n" + std::string(14, ' ') + "\r\n Important Note: \r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n               -older versions of Photoshop, PageMaker and CorelDraw.\r\n"), std::string::npos);
  EXPECT_NE(text.find("-ZK2000 Main, ZK2000 Agazian, or ZK2000 Title\r\n\r\nThis version has a Converter"),
            std::string::npos);
  size_t lines = 0;
  // Counts non-overlapping CRLF pairs, going on two characters past each find.
  for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++lines;
  // The sum matches the breaks in the text piece by piece, so an added or lost line changes the
  // count.
  EXPECT_EQ(lines, 2u + 2 + 2 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 2 + 1 + 2 + 1 + 1 + 1 + 3);
}

}  // namespace
}  // namespace zk::accessories

#include "accessories/calendar_labels.h"

namespace zk::accessories {
namespace {

TEST(CalendarLabels, ReadAsUnicodeEthiopic) {
  const CalendarLabels& l = TheCalendarLabels();
  // The label is kept as text taken from CP1252 bytes; only LegacyToUnicode turns it into
  // Ethiopic.
  EXPECT_EQ(l.months[0], FromCp1252("\x6D\x53\x6B\x72\x4D"));
  EXPECT_EQ(ToUtf8(LegacyToUnicode(l.months[0])), "መስከረም");
  EXPECT_EQ(ToUtf8(LegacyToUnicode(l.months[3])), "ታሕሳስ");
  EXPECT_EQ(ToUtf8(LegacyToUnicode(l.months[12])), "ጳጉሜን");
  EXPECT_EQ(ToUtf8(LegacyToUnicode(l.weekdays[0].text)), "እሁድ");
  EXPECT_EQ(ToUtf8(LegacyToUnicode(l.weekdays[6].text)), "ቅዳሜ");
  // In COLORREF order red is the low byte: Sunday's header is red, Monday's blue.
  EXPECT_EQ(l.weekdays[0].colour, 0x0000C0u);
  EXPECT_EQ(l.weekdays[1].colour, 0xC00000u);
  EXPECT_EQ(ToUtf8(LegacyToUnicode(l.lblYear)), "ዓ.ም.");
}

}  // namespace
}  // namespace zk::accessories
