/*
 * Checks the UTF-8 and Windows-1252 conversions between byte strings and UTF-16 text: round trips,
 * what malformed input turns into, and the hex listing of code units.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(Text, Utf8RoundTripsEthiopicAndAstral) {
  const std::u16string s = u"ሰላም abc \U0001F600";
  EXPECT_EQ(FromUtf8(ToUtf8(s)), s);
  EXPECT_EQ(ToUtf8(u"ሰ"), "\xE1\x88\xB0");
}

TEST(Text, MalformedUtf8BecomesReplacement) {
  EXPECT_EQ(FromUtf8("a\xFF" "b"), u"a\uFFFDb");
  // A truncated sequence gives one replacement character per byte, so two bytes give two.
  EXPECT_EQ(FromUtf8("\xE1\x88"), u"\uFFFD\uFFFD");
  EXPECT_EQ(FromUtf8("\xC0\x80"), u"\uFFFD\uFFFD");  // overlong NUL
}

TEST(Text, Cp1252BothWaysKeepsUndefinedBytes) {
  EXPECT_EQ(FromCp1252("\x80\x81\x9F\xE6"), u"\u20AC\u0081\u0178\u00E6");
  for (int b = 0; b < 256; ++b) {
    // Every byte 0 to 255 must come back as itself, including undefined bytes such as 0x81, which
    // map to U+0081.
    EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(static_cast<unsigned char>(b))), b);
  }
  EXPECT_EQ(UnicodeToCp1252(u'ሰ'), -1);
  EXPECT_EQ(ToCp1252(u"aሰ"), "a?");
}

TEST(Text, HexUnits) { EXPECT_EQ(HexUnits(u"ሰa"), "1230 0061"); }

}  // namespace
}  // namespace zk
