/*
 * Tests the reader's guards on package parts. CheckXmlLimits measures nesting depth, element count
 * and value length against a ReadLimits, and throws a FileFormatError that names both file and
 * part. ReadLimits::FromEnvironment reads ZK_ variables and keeps the defaults for values it
 * cannot use. XmlAsUtf8 converts parts that declare or mark another encoding and rewrites the
 * declaration to match. EscapeCellText and UnescapeCellText carry characters XML cannot hold as
 * _xHHHH_ and must round-trip.
 */
#include "office/read_limits.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "office/package.h"
#include "office/xlsx_escapes.h"

namespace {

using zk::office::CheckXmlLimits;
using zk::office::FileFormatError;
using zk::office::ReadLimits;
using zk::office::XmlAsUtf8;

// Nested(n) is n elements, each inside the last, so its depth and element count are both n. For
// example, Nested(4) is 4 deep.
std::string Nested(size_t depth) {
  std::string s;
  for (size_t i = 0; i < depth; ++i) s += "<a>";
  for (size_t i = 0; i < depth; ++i) s += "</a>";
  return s;
}

// The refusal's text, or "" when the part is within the limits.
std::string Refusal(std::string_view xml, const ReadLimits& limits) {
  try {
    CheckXmlLimits(xml, limits, "in.docx", "word/document.xml");
    return "";
  } catch (const FileFormatError& e) {
    return e.what();
  }
}

// The limits are depth 4, 6 elements and 5 bytes per value, and each is inclusive. Nested(4)
// passes while Nested(5) fails, and "12345" passes while "123456" fails. The root plus six
// children is 7 elements, one over the limit. Attribute values and text both count as values.
TEST(CheckXmlLimits, DepthElementsAndValuesAreBounded) {
  ReadLimits small;
  small.xmlDepth = 4;
  small.xmlElements = 6;
  small.xmlValueBytes = 5;
  struct Case {
    std::string xml;
    const char* refusal;  // a piece of the message, or "" when accepted
  } cases[] = {
      {Nested(4), ""},
      {Nested(5), "nested deeper than the limit of 4 elements (ZK_MAX_XML_DEPTH)"},
      {"<a><b/><b/><b/><b/><b/></a>", ""},                                      // empty elements add no depth
      {"<a><b/><b/><b/><b/><b/><b/></a>", "more elements than the limit of 6"},  // 7 elements
      {"<a><b></b><b></b><b></b></a>", ""},                                     // end tags close
      {"<a x='12345'>12345</a>", ""},
      {"<a x='123456'/>", "holds a value longer than the limit of 5 bytes"},
      {"<a x=\"1>2>3\">ok</a>", ""},  // '>' inside a value
      {"<a>123456</a>", "holds a value longer"},
      {"<a><![CDATA[<b><b><b><b><b>]]></a>", "holds a value longer"},  // CDATA is text, not elements
      {"<a><!--<b><b><b><b><b>--></a>", ""},                           // nor are comments
      {"<?xml version='1.0'?><!DOCTYPE a [<!ELEMENT a ANY>]><a/>", ""},
      {"<a><b", ""},  // malformed: left to the parser
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    const std::string r = Refusal(c.xml, small);
    // An empty refusal in the table means the part must be accepted.
    if (*c.refusal == '\0') {
      EXPECT_EQ(r, "");
    } else {
      // A refusal must carry the expected piece as well as the file and part names given to
      // CheckXmlLimits.
      EXPECT_NE(r.find(c.refusal), std::string::npos) << r;
      EXPECT_NE(r.find("in.docx"), std::string::npos) << r;
      EXPECT_NE(r.find("word/document.xml"), std::string::npos) << r;
    }
  }
}

// The defaults refuse 200000 levels but accept 100 levels and 100000 sibling empty elements, so
// flat breadth is not mistaken for depth.
TEST(CheckXmlLimits, TheHostileNestingIsRefusedByTheDefaults) {
  EXPECT_NE(Refusal(Nested(200000), ReadLimits{}).find("nested deeper"), std::string::npos);
  EXPECT_EQ(Refusal(Nested(100), ReadLimits{}), "");
  std::string many = "<w:body>";
  for (int i = 0; i < 100000; ++i) many += "<w:p/>";
  many += "</w:body>";
  EXPECT_EQ(Refusal(many, ReadLimits{}), "");
}

// setenv overwrites any existing value (third argument 1). The variables are unset at once so
// later tests read the defaults.
TEST(ReadLimits, SetThroughTheEnvironment) {
  ::setenv("ZK_MAX_XML_DEPTH", "12", 1);
  ::setenv("ZK_MAX_PART_BYTES", "not a number", 1);
  ::setenv("ZK_MAX_PARTS", "-3", 1);
  const ReadLimits l = ReadLimits::FromEnvironment();
  ::unsetenv("ZK_MAX_XML_DEPTH");
  ::unsetenv("ZK_MAX_PART_BYTES");
  ::unsetenv("ZK_MAX_PARTS");
  // "12" is taken, while "not a number" and "-3" leave the defaults in place.
  EXPECT_EQ(l.xmlDepth, 12u);
  EXPECT_EQ(l.partBytes, ReadLimits{}.partBytes);
  EXPECT_EQ(l.parts, ReadLimits{}.parts);
}

// Latin-1 text in UTF-16, with or without its byte order mark.
std::string Utf16(std::string_view latin1, bool bigEndian, bool mark) {
  std::string out;
  auto unit = [&](unsigned u) {
    // Each Latin-1 byte becomes one 16-bit unit with a zero high byte. For example, 'A' big-endian
    // is 0x00 0x41, and the mark is 0xFEFF written in the same order.
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  };
  if (mark) unit(0xFEFF);
  for (char c : latin1) unit(static_cast<unsigned char>(c));
  return out;
}

// value_or(c.in) lets "no conversion" compare as the unchanged input. The declared encoding is
// replaced in place, keeping its quote style. A UTF-16 part with no mark is read big-endian in the
// case shown.
TEST(XmlAsUtf8, ConvertsAndDeclaresWhatItHolds) {
  const std::string utf8Doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>caf\xC3\xA9</t>";
  struct Case {
    std::string in, out;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>caf\xE9</t>", utf8Doc},
      {"<?xml version=\"1.0\" encoding='latin1'?><t>caf\xE9</t>",
       "<?xml version=\"1.0\" encoding='UTF-8'?><t>caf\xC3\xA9</t>"},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><t>caf\xE9 \x80</t>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>caf\xC3\xA9 \xE2\x82\xAC</t>"},
      {utf8Doc, utf8Doc},
      {"<t>caf\xC3\xA9</t>", "<t>caf\xC3\xA9</t>"},  // no declaration: UTF-8
      {Utf16("<?xml encoding=\"UTF-16\"?><t>\xE9</t>", false, true), "<?xml encoding=\"UTF-8\"?><t>\xC3\xA9</t>"},
      {Utf16("<?xml?><t>\xE9</t>", true, false), "<?xml?><t>\xC3\xA9</t>"},
      {Utf16("<?xml?><t>\xE9</t>", true, true), "<?xml?><t>\xC3\xA9</t>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XmlAsUtf8(c.in, "f.xlsx", "xl/sharedStrings.xml").value_or(c.in), c.out);
  }
  // An empty result means the input was already UTF-8 and is used as it is.
  EXPECT_FALSE(XmlAsUtf8(utf8Doc, "f.xlsx", "xl/sharedStrings.xml"));  // used as it is
  try {
    XmlAsUtf8("<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?><t/>", "f.xlsx", "xl/sharedStrings.xml");
    ADD_FAILURE() << "an unknown encoding was read";
  } catch (const FileFormatError& e) {
    // The refusal of an unknown encoding names that encoding.
    EXPECT_NE(std::string(e.what()).find("EBCDIC-US"), std::string::npos) << e.what();
  }
}

// Tab, newline, carriage return and surrogate pairs pass unchanged. Other control characters, lone
// surrogates and 0xFFFE/0xFFFF become _x plus four uppercase hex digits plus _. Text that would
// read as an escape gets its underscore written as _x005F_, while patterns that are not four hex
// digits are left alone.
TEST(CellTextEscapes, ControlCharactersTravelAsExcelWritesThem) {
  struct Case {
    std::u16string text, written;
  } cases[] = {
      {u"a\x01" u"b", u"a_x0001_b"},
      {u"tab\tline\nret\r", u"tab\tline\nret\r"},  // XML holds these
      {u"\x1F\x0B", u"_x001F__x000B_"},
      {u"\uFFFE\uFFFF", u"_xFFFE__xFFFF_"},
      {u"lone \xD800 high", u"lone _xD800_ high"},
      {u"pair \xD83D\xDE00", u"pair \xD83D\xDE00"},
      {u"literal _x0041_", u"literal _x005F_x0041_"},  // the text itself looks like an escape
      {u"_x12_ _xZZZZ_ _x", u"_x12_ _xZZZZ_ _x"},
      {u"_x0001\x01", u"_x005F_x0001_x0001_"},  // the escape after it would close it
      {u"\x12\x1A\x1B\x1C\x1D\x1E", u"_x0012__x001A__x001B__x001C__x001D__x001E_"},
  };
  for (const Case& c : cases) {
    // Both directions are checked, so unescaping what was written must give back the original text
    // exactly.
    EXPECT_EQ(zk::office::EscapeCellText(c.text), c.written);
    EXPECT_EQ(zk::office::UnescapeCellText(c.written), c.text);
  }
  // Unescaping also accepts lowercase hex digits.
  EXPECT_EQ(zk::office::UnescapeCellText(u"_x0041_b_x00e9_"), u"Ab\u00E9");
}

}  // namespace
