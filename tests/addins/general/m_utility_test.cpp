// The utility, error and debug modules: texts, memory read within its bounds, dumps, wrapping,
// searches, paths, arrays and collections, and the error numbers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>

#include "addins/general/m_debug.h"
#include "addins/general/m_errors.h"
#include "addins/general/m_utility.h"
#include "base/text.h"
#include "platform/last_error.h"
#include "tests/base/raised.h"

namespace zk::general {
namespace {

using namespace MUtility;

using testing::Raised;

// PadText with true keeps the start and pads on the right, and with false keeps the end and pads
// on the left. A width of zero or below gives an empty text.
TEST(MUtility, PaddingAndHex) {
  EXPECT_EQ(PadText(u"ab", 4, true), u"ab  ");
  EXPECT_EQ(PadText(u"ab", 4, false), u"  ab");
  EXPECT_EQ(PadText(u"abcdef", 4, true), u"abcd");
  EXPECT_EQ(PadText(u"abcdef", 4, false), u"cdef");
  EXPECT_EQ(PadText(u"ab", 0, true), u"");
  EXPECT_EQ(PadText(u"ab", -3, false), u"");
  // The flag of PadNumber works the other way round from PadText: true right-aligns the number, so
  // 7 in three columns becomes two spaces then 7, and a minus sign counts as one of the columns.
  EXPECT_EQ(PadNumber(7, 3, true), u"  7");
  EXPECT_EQ(PadNumber(7, 3, false), u"7  ");
  EXPECT_EQ(PadNumber(-12, 5, true), u"  -12");
  EXPECT_EQ(HexPadded(255, 4), u"00FF");
  EXPECT_EQ(HexPadded(0, 2), u"00");
  // HexPadded keeps only the lowest digits when the number has more than the width, so 0x12345 in
  // two digits is 45.
  EXPECT_EQ(HexPadded(0x12345, 2), u"45");
  // -1 is written as its 32-bit pattern, FFFFFFFF, and then padded with zeros to ten digits.
  EXPECT_EQ(HexPadded(-1, 10), u"00FFFFFFFF");
  EXPECT_EQ(WithoutTrailingNewLine(u"ab\r\n"), u"ab");
  // Only a CR LF pair is removed. A lone LF stays, and of two pairs only the last one goes.
  EXPECT_EQ(WithoutTrailingNewLine(u"ab\n"), u"ab\n");
  EXPECT_EQ(WithoutTrailingNewLine(u"\r\n\r\n"), u"\r\n");
}

// Offsets count from 0 into the buffer. Reading stops at the first 0 or at the end of the buffer.
// Byte 0x80 comes back as the euro sign.
TEST(MUtility, MemoryIsReadWithinItsBounds) {
  const std::array<uint8_t, 6> ansi = {'a', 'b', 0x80, 0, 'z', 'y'};
  EXPECT_EQ(AnsiPointerText(ansi), u"ab\u20AC");
  EXPECT_EQ(PointerText(ansi, 4), u"zy");  // no 0 before the end: the text stops there
  // An offset equal to the size is the end of the buffer and gives an empty text. One past it, 7
  // here, raises error 5 instead of reading outside the array.
  EXPECT_EQ(AnsiPointerText(ansi, 6), u"");
  EXPECT_EQ(Raised([&] { AnsiPointerText(ansi, 7); }).Number(), 5);
  const std::array<char16_t, 4> wide = {u'\u1230', u'x', 0, u'q'};
  EXPECT_EQ(WidePointerText(wide), u"\u1230x");
  // The wide reader counts its offset in char16_t units: offset 3 is the q after the 0.
  EXPECT_EQ(WidePointerText(wide, 3), u"q");
  EXPECT_EQ(Raised([&] { WidePointerText(wide, 5); }).Number(), 5);
  // WideLength counts up to the first NUL, not the whole string: the five-unit string gives 2.
  EXPECT_EQ(WideLength(std::u16string(u"ab\0cd", 5)), 2);
  EXPECT_EQ(TextToNul(std::u16string(u"ab\0cd", 5)), u"ab");
  EXPECT_EQ(WideLength(u"abc"), 3);
}

// Positions are 1-based. Position 2 of abc is the b, which becomes U+1230.
TEST(MUtility, CharactersInPlaceOnlyInsideTheText) {
  std::u16string text = u"abc";
  PutCharCode(text, 0x1230, 2);
  EXPECT_EQ(text, u"a\u1230c");
  EXPECT_EQ(GetCharCode(text, 2), 0x1230);
  PutChar(text, u"z", 3);
  EXPECT_EQ(text, u"a\u1230z");
  for (int32_t position : {0, 4, -1}) {
    EXPECT_EQ(Raised([&] { PutCharCode(text, 65, position); }).Number(), 5) << position;
    EXPECT_EQ(Raised([&] { GetCharCode(text, position); }).Number(), 5) << position;
    EXPECT_EQ(Raised([&] { PutChar(text, u"q", position); }).Number(), 5) << position;
  }
  // PutChar needs exactly one character. Both a two-character text and an empty one raise 5.
  EXPECT_EQ(Raised([&] { PutChar(text, u"qq", 1); }).Number(), 5);
  EXPECT_EQ(Raised([&] { PutChar(text, u"", 1); }).Number(), 5);
  EXPECT_EQ(text, u"a\u1230z");
  // The texts change places without being copied.
  std::u16string a(100, u'a'), b(200, u'b');
  const char16_t* a_data = a.data();
  SwapReferences(a, b);
  EXPECT_EQ(a, std::u16string(200, u'b'));
  EXPECT_EQ(b, std::u16string(100, u'a'));
  EXPECT_EQ(b.data(), a_data);
  // U+1230 has no ANSI byte and becomes '?'. The euro sign maps to 0x80 in both directions.
  EXPECT_EQ(ToAnsi(u"a\u20AC\u1230"), std::string("a\x80?"));
  EXPECT_EQ(FromAnsi("a\x80"), u"a\u20AC");
}

// In mode 0 each line holds 8 bytes: hex, three spaces, then the bytes as characters, with '.' for
// unprintable ones. A full line ends in CR LF; the final, partial line does not.
TEST(MUtility, HexDumps) {
  const std::array<uint8_t, 10> bytes = {'A', 'B', 0, 1, 'x', 0xFF, ' ', '~', 'z', 0x7F};
  EXPECT_EQ(ToUtf8(HexDump(bytes, 0)),
            "41 42 00 01 78 FF 20 7E   AB..x. ~\r\n"
            "7A 7F                     z.");
  // The last, shorter line: its hex padded to 26 (8 bytes a line) or 53 (16) columns.
  EXPECT_EQ(ToUtf8(HexDump(bytes, 1)),
            "41 42 00 01 78 FF 20 7E  7A 7F " + std::string(53 - 31, ' ') + "AB..x. ~z.");
  // Mode 2 is the hex part of mode 1 alone: 16 bytes a line with a second space after the eighth
  // byte.
  EXPECT_EQ(ToUtf8(HexDump(bytes, 2)), "41 42 00 01 78 FF 20 7E  7A 7F ");
  // Mode 3 shows only the first eight bytes and then "...". Mode 4 here shows all ten and still
  // ends with "...".
  EXPECT_EQ(ToUtf8(HexDump(bytes, 3)), "41 42 00 01 78 FF 20 7E  ...");
  EXPECT_EQ(ToUtf8(HexDump(bytes, 4)), "41 42 00 01 78 FF 20 7E  7A 7F ...");
  EXPECT_EQ(ToUtf8(HexDump(std::span(bytes).first(8), 0)), "41 42 00 01 78 FF 20 7E   AB..x. ~\r\n");
  // An empty span gives an empty text, and so does an unknown mode such as 5.
  EXPECT_EQ(HexDump({}, 0), u"");
  EXPECT_EQ(HexDump(bytes, 5), u"");
  // Each UTF-16 code unit is dumped low byte first, so U+1230 appears as 30 12.
  EXPECT_EQ(ToUtf8(HexDumpText(u"A\u1230", 2)), "41 00 30 12 ");
  EXPECT_EQ(ToUtf8(HexDumpAnsiText(u"A\u20AC", 2)), "41 80 ");
  // Here the arguments are offset 8, count 2 and mode 2, which dump the last two bytes.
  EXPECT_EQ(ToUtf8(HexDumpMemory(bytes, 8, 2, 2)), "7A 7F ");
  // Offset 8 plus 3 bytes runs past the 10-byte array and raises 5. Offset 11 raises even with a
  // count of 0.
  EXPECT_EQ(Raised([&] { HexDumpMemory(bytes, 8, 3, 2); }).Number(), 5);
  EXPECT_EQ(Raised([&] { HexDumpMemory(bytes, 11, 0, 2); }).Number(), 5);
}

// A line breaks after its spaces, and the trailing space counts toward the width. With width 9,
// "the quick " is 10 long, so the first break comes after "the ". Whitespace that does not fit
// before a break is dropped, like the tab and space in the fourth case.
TEST(MUtility, WordWrap) {
  const struct {
    std::u16string text;
    int32_t width;
    std::u16string wrapped;
  } cases[] = {
      {u"the quick brown fox", 10, u"the quick \r\nbrown fox"},
      {u"the quick brown fox", 9, u"the \r\nquick \r\nbrown fox"},
      {u"short", 10, u"short"},
      {u"a  \t b", 3, u"a  \r\nb"},
      {u"", 0, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(WordWrap(kWordAddInFile, c.text, c.width)), ToUtf8(c.wrapped));
  }
  // A word wider than the line raises 13005 over 0x80040000. The source is the add-in's file name
  // followed by ".Utility".
  const ZkError e = Raised([] { WordWrap(kWordAddInFile, u"a verylongword", 5); });
  EXPECT_EQ(e.Number(), static_cast<int32_t>(0x80040000u + 13005u));
  EXPECT_EQ(e.Source(), "ZK2004W.Utility");
  EXPECT_EQ(e.Description(), "WordWrap: Words are longer than lines");
  // An empty text with width 0 wraps to empty without an error (last case above). A non-empty text
  // with width 0 raises the same error as an overlong word.
  EXPECT_EQ(Raised([] { WordWrap(kWordAddInFile, u"ab", 0); }).Number(),
            static_cast<int32_t>(0x80040000u + 13005u));
  // WordWrapValue returns the wrapped text inside a variant.
  EXPECT_EQ(std::get<std::u16string>(WordWrapValue(kWordAddInFile, u"ab cd", 3)), u"ab \r\ncd");
}

// The state keeps the text it was given. An empty argument continues with the rest, and each line
// comes back with a CR LF, which is added to the last line if it has none.
TEST(MUtility, NextLine) {
  NextLineState state;
  EXPECT_EQ(NextLine(state, u"one\r\ntwo\r\nthree"), u"one\r\n");
  EXPECT_EQ(NextLine(state, u""), u"two\r\n");
  EXPECT_EQ(NextLine(state, u""), u"three\r\n");
  // Once the text is used up, each further call returns empty. A non-empty argument starts over
  // with the new text.
  EXPECT_EQ(NextLine(state, u""), u"");
  EXPECT_EQ(NextLine(state, u""), u"");
  EXPECT_EQ(NextLine(state, u"new\r\n"), u"new\r\n");
  EXPECT_EQ(NextLine(state, u""), u"");
}

// Positions are 1-based and 0 means not found. Searching backwards, a match must end at or before
// the start: from 15, the cat at 14 runs to 16 and is passed over, the one in scatter is no whole
// word, and Cat at 1 is found.
TEST(MUtility, FindText) {
  const std::u16string text = u"Cat scatter, cat. CAT";
  const struct {
    std::u16string find;
    int32_t start, options, position;
  } cases[] = {
      {u"cat", 0, 0, 1},
      {u"cat", 2, 0, 6},
      {u"cat", 2, kFindMatchCase, 6},
      {u"Cat", 2, kFindMatchCase, 0},
      {u"cat", 2, kFindWholeWord, 14},             // "scatter" is skipped
      {u"CAT", 1, kFindMatchCase | kFindWholeWord, 19},
      {u"cat", 21, kFindBackwards, 19},
      {u"cat", 18, kFindBackwards, 14},
      {u"cat", 16, kFindBackwards | kFindWholeWord, 14},
      {u"cat", 15, kFindBackwards | kFindWholeWord, 1},
      {u"cat", 15, kFindBackwards | kFindWholeWord | kFindMatchCase, 0},
      {u"dog", 0, 0, 0},
      {u"cat", 40, 0, 0},
      {u"", 3, kFindWholeWord, 13},  // the first place between two word breaks
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindText(text, c.find, c.start, c.options), c.position)
        << ToUtf8(c.find) << " from " << c.start << " options " << c.options;
  }
  // The arguments are a 1-based start and a length. The text at that place must be bounded by the
  // text's ends or by characters that are not letters, such as ! and ;.
  EXPECT_FALSE(IsWholeWordAt(u"ab", 1, 1));
  EXPECT_TRUE(IsWholeWordAt(u"ab", 1, 2));
  EXPECT_TRUE(IsWholeWordAt(u"x!ab;", 3, 2));
  EXPECT_FALSE(IsWholeWordAt(u"ab", 2, 2));  // past the end
  EXPECT_FALSE(IsWholeWordAt(u"ab", 0, 1));
}

// InStrR returns the 1-based start of the last match. From position 4, the match at 5 is passed
// over and 2 is returned.
TEST(MUtility, InStrR) {
  EXPECT_EQ(InStrR(kWordAddInFile, std::nullopt, u"abcabc", u"bc"), 5);
  EXPECT_EQ(InStrR(kWordAddInFile, 4, u"abcabc", u"bc"), 2);
  // The last argument chooses the comparison: 1 ignores case and finds the BC at 5, while 0 finds
  // only the bc at 2.
  EXPECT_EQ(InStrR(kWordAddInFile, std::nullopt, u"abcABC", u"bc", 1), 5);
  EXPECT_EQ(InStrR(kWordAddInFile, std::nullopt, u"abcABC", u"bc", 0), 2);
  // A start beyond the text's length gives 0.
  EXPECT_EQ(InStrR(kWordAddInFile, 9, u"abc", u"b"), 0);
  // Leaving out the text to search raises 13004. With the Excel file name, the source becomes
  // ZK2004E.Utility.
  const ZkError e = Raised([] { InStrR(kExcelAddInFile, std::nullopt, std::nullopt, u"x"); });
  EXPECT_EQ(e.Number(), static_cast<int32_t>(0x80040000u + 13004u));
  EXPECT_EQ(e.Source(), "ZK2004E.Utility");
  EXPECT_EQ(e.Description(), "InStrR: One or more parameters are missing");
}

TEST(MUtility, Paths) {
  std::u16string root = u"C:\\", folder = u"C:\\dir\\", plain = u"C:\\dir";
  // A root keeps its backslash; only longer paths lose a trailing one.
  TrimTrailingBackslash(root);
  TrimTrailingBackslash(folder);
  TrimTrailingBackslash(plain);
  EXPECT_EQ(root, u"C:\\");
  EXPECT_EQ(folder, u"C:\\dir");
  EXPECT_EQ(plain, u"C:\\dir");
  EXPECT_EQ(WithTrailingBackslash(u"C:\\dir"), u"C:\\dir\\");
  EXPECT_EQ(WithTrailingBackslash(u"C:\\dir\\"), u"C:\\dir\\");
  // The dot is 1-based and only counts in the name after the last backslash. The dot in a.b is
  // ignored, and 0 means the name has no extension.
  EXPECT_EQ(ExtensionDotPosition(u"C:\\a.b\\file.txt"), 12);
  EXPECT_EQ(ExtensionDotPosition(u"C:\\a.b\\file"), 0);
  EXPECT_EQ(ExtensionDotPosition(u"x:.y"), 3);

  const struct {
    std::u16string path;
    int32_t root_end, name_start, extension_start;
  } cases[] = {
      {u"C:\\dir\\file.txt", 3, 8, 12},
      {u"C:\\file.tar.gz", 3, 4, 12},
      {u"C:\\my.folder\\file", 3, 14, 18},  // a dot in a folder's name is no extension
      {u"C:\\my.folder\\", 3, 14, 14},
      {u"C:\\", 3, 4, 4},
      {u"\\\\server\\share\\docs\\a.doc", 15, 21, 22},
      {u"\\\\server\\share", 14, 15, 15},
      {u"c:\\.profile", 3, 4, 4},
  };
  for (const auto& c : cases) {
    const PathParts parts = PathPositions(kWordAddInFile, c.path);
    EXPECT_EQ(parts.root_end, c.root_end) << ToUtf8(c.path);
    EXPECT_EQ(parts.name_start, c.name_start) << ToUtf8(c.path);
    EXPECT_EQ(parts.extension_start, c.extension_start) << ToUtf8(c.path);
  }
  // A relative path, an empty one, a drive without a backslash, a server without a share, and
  // three leading backslashes all raise 29161 over 0x80040000. Its source ends in ".Windows", and
  // its description is the system's text for that number.
  for (const char16_t* bad : {u"dir\\file", u"", u"C:file", u"\\\\server", u"\\\\\\x"}) {
    const ZkError e = Raised([&] { PathPositions(kWordAddInFile, bad); });
    EXPECT_EQ(e.Number(), static_cast<int32_t>(0x80040000u + 29000u + 161u)) << ToUtf8(bad);
    EXPECT_EQ(e.Source(), "ZK2004W.Windows");
    EXPECT_EQ(e.Description(), "The specified path is invalid.");
  }
}

TEST(MUtility, PartsOfFullPaths) {
  const struct {
    std::u16string path, full, folder, name, extension, base;
  } cases[] = {
      {u"C:\\dir\\file.txt", u"C:\\dir\\file.txt", u"C:\\dir\\", u"file.txt", u".txt", u"file"},
      {u"C:/a.b/./c/../file", u"C:\\a.b\\file", u"C:\\a.b\\", u"file", u"", u"file"},
      {u"C:\\", u"C:\\", u"C:\\", u"", u"", u""},
      {u"C:\\x\\..", u"C:\\", u"C:\\", u"", u"", u""},
      {u"C:\\dir\\sub\\", u"C:\\dir\\sub\\", u"C:\\dir\\sub\\", u"", u"", u""},
      {u"\\\\srv\\share\\x\\y.tar.gz", u"\\\\srv\\share\\x\\y.tar.gz", u"\\\\srv\\share\\x\\",
       u"y.tar.gz", u".gz", u"y.tar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.path));
    EXPECT_EQ(ToUtf8(FullPath(kWordAddInFile, c.path)), ToUtf8(c.full));
    EXPECT_EQ(ToUtf8(FolderOfPath(kWordAddInFile, c.path)), ToUtf8(c.folder));
    EXPECT_EQ(ToUtf8(FileNameOfPath(kWordAddInFile, c.path)), ToUtf8(c.name));
    EXPECT_EQ(ToUtf8(ExtensionOfPath(kWordAddInFile, c.path)), ToUtf8(c.extension));
    EXPECT_EQ(ToUtf8(BaseNameOfPath(kWordAddInFile, c.path)), ToUtf8(c.base));
  }
  // An empty path gives an empty result rather than an error, unlike the relative and above-root
  // paths below.
  EXPECT_EQ(FullPath(kWordAddInFile, u""), u"");
  for (const char16_t* bad : {u"relative\\file", u"C:\\..", u"C:\\a\\..\\..\\b"}) {
    EXPECT_EQ(Raised([&] { FullPath(kWordAddInFile, bad); }).Number(),
              MErrors::NumberFromWindowsError(161))
        << ToUtf8(bad);
  }
}

TEST(MUtility, ArraysAndCollections) {
  const std::vector<Value> values = {1, u"two", 3.5};
  // The values are compared by type as well: u"1" is not found even though the number 1 is in the
  // array.
  EXPECT_TRUE(ArrayContains(u"two", values));
  EXPECT_TRUE(ArrayContains(3.5, values));
  EXPECT_FALSE(ArrayContains(u"1", values));
  EXPECT_EQ(ReversedArray(values), (std::vector<Value>{3.5, u"two", 1}));
  const std::vector<std::u16string> texts = {u"apple", u"grape", u"plum"};
  // FilterArray with true keeps the texts that contain "ap", and with false keeps the others.
  EXPECT_EQ(FilterArray(texts, u"ap", true), (std::vector<std::u16string>{u"apple", u"grape"}));
  EXPECT_EQ(FilterArray(texts, u"ap", false), (std::vector<std::u16string>{u"plum"}));
  Collection c;
  c.Add(std::u16string(u"a"), u"ka");
  c.Add(std::u16string(u"b"), u"kb");
  c.Add(std::u16string(u"c"));
  // After the change the order is b, c, A, with A still under ka. Replacing by index then changes
  // item 2 in place, giving b, C, A.
  ReplaceCollectionItem(c, u"ka", std::u16string(u"A"));  // goes to the end, under its key
  EXPECT_EQ(ValueText(c.Item(3)), u"A");
  EXPECT_EQ(c.IndexOfKey(u"ka"), 3);
  ReplaceCollectionItem(c, 2, std::u16string(u"C"));
  EXPECT_EQ(ValueText(c.Item(1)), u"b");
  EXPECT_EQ(ValueText(c.Item(2)), u"C");
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(Raised([&] { ReplaceCollectionItem(c, u"nokey", 1); }).Number(), 5);
  EXPECT_EQ(Raised([&] { ReplaceCollectionItem(c, 4, 1); }).Number(), 5);
  // A key that differs only in letter case from kb is a duplicate and raises 457.
  EXPECT_EQ(Raised([&] { c.Add(1, u"KB"); }).Number(), 457);
  EXPECT_EQ(PassLong(-9), -9);
  int16_t i1 = 4, i2 = 5;
  ClearIntegerPair(i1, i2);
  EXPECT_EQ(i1 + i2, 0);
}

// For each of these numbers the error becomes an object error number, with the module's source and
// the module's description. For 13000 the description is empty.
TEST(MUtility, ErrorsOfTheModule) {
  const struct {
    int32_t number;
    std::string description;
  } cases[] = {
      {13000, ""},
      {13001, "HourGlass: Object doesn't have mouse pointer"},
      {13002, "GetOption: None of the options are True"},
      {13003, "GetOption: Argument is not a control array of OptionButtons"},
      {13004, "InStrR: One or more parameters are missing"},
      {13005, "WordWrap: Words are longer than lines"},
  };
  for (const auto& c : cases) {
    const ZkError e = Raised([&] { MUtility::RaiseError(kWordAddInFile, c.number); });
    EXPECT_EQ(e.Number(), MErrors::ObjectErrorNumber(c.number));
    EXPECT_EQ(e.Source(), "ZK2004W.Utility");
    EXPECT_EQ(e.Description(), c.description);
  }
  // A small number is raised unchanged, under the ".VBError" source.
  const ZkError small = Raised([] { MUtility::RaiseError(kWordAddInFile, 53); });
  EXPECT_EQ(small.Number(), 53);
  EXPECT_EQ(small.Source(), "ZK2004W.VBError");
}

TEST(MUtility, OptionsRandomNumbersAndPlacement) {
  // The result is the 0-based index of the first true option.
  EXPECT_EQ(GetOption(kWordAddInFile, {false, true, true}), 1);
  const ZkError none = Raised([] { GetOption(kWordAddInFile, {false, false}); });
  EXPECT_EQ(none.Number(), MErrors::ObjectErrorNumber(13002));
  EXPECT_EQ(none.Description(), "GetOption: None of the options are True");
  // The platform's own sequence: 0.7055475, 0.533424, 0.5795186 ...
  RndState rnd;
  EXPECT_FLOAT_EQ(rnd.Next(), 0.7055475f);
  EXPECT_FLOAT_EQ(rnd.Next(), 0.533424f);
  RndState between;
  // The second draw, 0.533424, gives Int(1 + 5.33424) = 6. The loop that follows checks that both
  // bounds are inclusive.
  EXPECT_EQ(RandomBetween(between, 1, 10), 8);  // Int(1 + 0.7055475 * 10)
  EXPECT_EQ(RandomBetween(between, 1, 10), 6);
  for (int n = 0; n < 1000; ++n) {
    const int32_t r = RandomBetween(between, -3, 3);
    ASSERT_GE(r, -3);
    ASSERT_LE(r, 3);
  }
  // The right edge is the first value plus the third, 10 + 30 = 40. The bottom edge is the second
  // plus the fourth, 20 + 40 = 60.
  EXPECT_FLOAT_EQ(RightEdge({10, 20, 30, 40}), 40);
  EXPECT_FLOAT_EQ(BottomEdge({10, 20, 30, 40}), 60);
  EXPECT_EQ(ArrayDimensions({}), 0);
  EXPECT_EQ(ArrayDimensions({1}), 1);
  EXPECT_TRUE(IsArrayEmpty({}));
  // One Empty element still makes the array non-empty.
  EXPECT_FALSE(IsArrayEmpty({Value()}));
}

TEST(MUtility, SystemVersionAndEnvironment) {
  for (const auto& [name, nt, four] : {std::tuple{"98", false, true}, std::tuple{"XP", true, true},
                                       std::tuple{"10", true, true}}) {
    const auto version = platform::FindWindowsVersion(name);
    ASSERT_TRUE(version.has_value()) << name;
    const platform::OsVersion os(*version);
    // 98 is outside the NT family but still counts as version 4 or later.
    EXPECT_EQ(IsNTFamily(os), nt) << name;
    EXPECT_EQ(IsVersion4OrLater(os), four) << name;
  }
  platform::Environment environment;
  environment.Set("ZKDIR", "C:\\Zanvik");
  // Unknown variables such as %NOSUCH% are left as written.
  EXPECT_EQ(ExpandEnvironment(environment, u"%ZKDIR%\\ZK2009.exe %NOSUCH%"),
            u"C:\\Zanvik\\ZK2009.exe %NOSUCH%");
}

TEST(MUtility, ReadingFiles) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "zk_mutility";
  std::filesystem::create_directories(dir);
  const std::string text_file = (dir / "lines.txt").string();
  const std::string rtf_file = (dir / "doc.rtf").string();
  // The file is written in binary mode, so the line ends are exactly CR LF, a lone CR and a lone
  // LF, followed by the ANSI byte 0x80.
  std::ofstream(text_file, std::ios::binary) << "one\r\ntwo\rthree\nfour \x80";
  std::ofstream(rtf_file, std::ios::binary) << "{\\rtf1}";
  EXPECT_EQ(ReadFileText(kWordAddInFile, text_file), u"one\r\ntwo\rthree\nfour \u20AC");
  // Each of the three kinds of line end splits a line, and the ends themselves are removed.
  EXPECT_EQ(ReadFileLines(kWordAddInFile, text_file),
            (std::vector<std::u16string>{u"one", u"two", u"three", u"four \u20AC"}));
  EXPECT_TRUE(FileExists(text_file));
  EXPECT_FALSE(FileExists((dir / "none").string()));
  // FileExists is false for a folder, and PathExists is false for a file.
  EXPECT_FALSE(FileExists(dir.string()));
  EXPECT_TRUE(IsRtfFile(rtf_file));
  EXPECT_FALSE(IsRtfFile(text_file));
  EXPECT_TRUE(PathExists(dir.string()));
  EXPECT_FALSE(PathExists(text_file));
  // Both a missing file and a folder raise 53, under the source of the add-in that was passed in.
  for (const std::string& missing : {(dir / "none").string(), dir.string()}) {
    const ZkError e = Raised([&] { ReadFileText(kExcelAddInFile, missing); });
    EXPECT_EQ(e.Number(), 53);
    EXPECT_EQ(e.Source(), "ZK2004E.VBError");
    EXPECT_EQ(Raised([&] { ReadFileLines(kWordAddInFile, missing); }).Number(), 53);
  }
  std::filesystem::remove_all(dir);
}

TEST(MErrors, Numbers) {
  // 13221 is 0x33A5, so the object error number is 0x80040000 + 0x33A5. LowWord takes those 16
  // bits back.
  EXPECT_EQ(MErrors::ObjectErrorNumber(13221), static_cast<int32_t>(0x800433A5u));
  EXPECT_EQ(MErrors::LowWord(static_cast<int32_t>(0x800433A5u)), 13221);
  // The bound keeps 29000 plus the code within 16 bits. Every code up to 36535 must survive the
  // round trip.
  for (int32_t code = 0; code + 29000 < 65536; ++code) {
    ASSERT_EQ(MErrors::WindowsErrorFromNumber(MErrors::NumberFromWindowsError(code)), code);
  }
  EXPECT_EQ(MErrors::NumberFromWindowsError(2), static_cast<int32_t>(0x80040000u + 29002u));
  EXPECT_EQ(MErrors::MessageOfNumber(MErrors::NumberFromWindowsError(2)),
            "The system cannot find the file specified.");
  // A code the system has no message for gives an empty text.
  EXPECT_EQ(MErrors::WindowsMessage(12345), "");
  // A last error of 0 raises nothing. Code 87 raises with a ".Windows" source and the system's
  // message as its description.
  EXPECT_NO_THROW(MErrors::CheckLastDllError(kWordAddInFile, 0));
  const ZkError e = Raised([] { MErrors::CheckLastDllError(kExcelAddInFile, 87); });
  EXPECT_EQ(e.Number(), MErrors::NumberFromWindowsError(87));
  EXPECT_EQ(e.Source(), "ZK2004E.Windows");
  EXPECT_EQ(e.Description(), "The parameter is incorrect.");
}

TEST(MErrors, LastDllErrorMessageIsTheTextOfTheThreadsLastError) {
  const struct {
    uint32_t code;
    const char* message;
  } cases[] = {{2, "The system cannot find the file specified."},
               {3, "The system cannot find the path specified."},
               {80, "The file exists."},
               {0, ""},
               {99999, ""}};
  // 0 and a code with no system message both give an empty text.
  for (const auto& c : cases) {
    platform::SetLastError(c.code);
    EXPECT_EQ(MErrors::LastDllErrorMessage(), c.message) << c.code;
  }
  // Each thread has its own last error.
  platform::SetLastError(5);
  std::string other;
  // A new thread that has set no error of its own gets an empty message, while this thread still
  // sees 5.
  std::thread([&] { other = MErrors::LastDllErrorMessage(); }).join();
  EXPECT_EQ(other, "");
  EXPECT_EQ(MErrors::LastDllErrorMessage(), "Access is denied.");
}

TEST(MDebug, Timing) {
  // A false assertion neither raises nor stops the test.
  MDebug::AssertTrue(false, "does nothing");
  EXPECT_TRUE(MDebug::HasPerformanceCounter());
  MDebug::TimingState state;
  int64_t start = 0, end = 0;
  EXPECT_EQ(MDebug::StopTiming(state, 0, end), 0.0);  // the frequency was never read
  MDebug::StartTiming(state, start);
  // StartTiming reads the counter's frequency into the state, and StopTiming needs it to turn
  // ticks into seconds.
  EXPECT_GT(state.frequency, 0);
  const double seconds = MDebug::StopTiming(state, start, end);
  EXPECT_GE(end, start);
  EXPECT_GE(seconds, 0.0);
  // The seconds are rounded to four decimal places.
  EXPECT_EQ(seconds, std::round(seconds * 10000.0) / 10000.0);
}

}  // namespace
}  // namespace zk::general
