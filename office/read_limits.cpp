/*
 * Builds the read limits from the environment and holds the text of XML parts to them. XmlAsUtf8
 * picks the encoding from a byte order mark, the first characters or the declaration, converts
 * what it can to UTF-8 and rewrites the declared name. CheckXmlLimits then scans the UTF-8 text
 * once, without building a tree: it counts elements, tracks nesting depth and measures text runs
 * and quoted attribute values. Both report through Refuse, which throws a FileFormatError naming
 * the file and the part.
 */
#include "office/read_limits.h"

#include <cstdlib>

#include "base/text.h"
#include "office/package.h"

namespace zk::office {

namespace {

void FromVariable(const char* name, uint64_t& limit) {
  const char* v = std::getenv(name);
  // An unset or empty variable keeps the default.
  if (!v || !*v) return;
  char* end = nullptr;
  errno = 0;
  const unsigned long long n = std::strtoull(v, &end, 10);
  // Accepted only when the whole text is decimal digits that fit: "1000" sets 1000, while "10k",
  // an overflowing number (errno set) or a leading '-', which strtoull would negate into a huge
  // value, leave the default; "0" sets the limit to zero.
  if (errno == 0 && end && *end == '\0' && v[0] != '-') limit = n;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Where the encoding name of a leading declaration is: [begin, end) in `xml`, or nothing.
bool FindDeclaredEncoding(std::string_view xml, size_t& begin, size_t& end) {
  // Only a declaration at the very start counts; any byte before "<?xml" means there is no
  // declared encoding.
  if (xml.substr(0, 5) != "<?xml") return false;
  const size_t close = xml.find("?>");
  if (close == std::string_view::npos) return false;
  // The text is cut before "?>", so the search for "encoding" stays inside the declaration.
  const std::string_view decl = xml.substr(0, close);
  size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return false;
  at += 8;
  while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n')) ++at;
  if (at >= decl.size() || decl[at] != '=') return false;
  ++at;
  while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n')) ++at;
  if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\'')) return false;
  const char quote = decl[at];
  // For encoding='latin1' the range covers latin1 between the quotes; either quote character
  // works, but it must be closed by the same one.
  const size_t closeQuote = decl.find(quote, at + 1);
  if (closeQuote == std::string_view::npos) return false;
  begin = at + 1;
  end = closeQuote;
  return true;
}

std::string WithUtf8Declaration(std::string xml) {
  size_t b = 0, e = 0;
  // Text with no declaration is returned unchanged.
  if (FindDeclaredEncoding(xml, b, e)) xml.replace(b, e - b, "UTF-8");
  return xml;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  // The reservation assumes about one byte in eight needs two bytes.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      // Each byte from 0x80 up becomes two bytes: 0xE9 gives 0xC3 then 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  // A trailing odd byte is dropped.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  std::u16string_view view(units);
  // The mark is removed after decoding, so it does not reach the UTF-8 text.
  if (!view.empty() && view.front() == u'\uFEFF') view.remove_prefix(1);
  return ToUtf8(view);
}

[[noreturn]] void Refuse(const std::filesystem::path& file, const std::string& part, const std::string& why) {
  throw FileFormatError(file, part + " " + why);
}

}  // namespace

ReadLimits ReadLimits::FromEnvironment() {
  ReadLimits l;
  FromVariable("ZK_MAX_FILE_BYTES", l.fileBytes);
  FromVariable("ZK_MAX_PART_BYTES", l.partBytes);
  FromVariable("ZK_MAX_UNPACKED_BYTES", l.unpackedBytes);
  FromVariable("ZK_MAX_PARTS", l.parts);
  FromVariable("ZK_MAX_XML_DEPTH", l.xmlDepth);
  FromVariable("ZK_MAX_XML_ELEMENTS", l.xmlElements);
  FromVariable("ZK_MAX_XML_VALUE_BYTES", l.xmlValueBytes);
  FromVariable("ZK_MAX_CELLS", l.cells);
  return l;
}

std::optional<std::string> XmlAsUtf8(std::string_view v, const std::filesystem::path& file, const std::string& part) {
  // Checked first, so a UTF-8 mark wins over any declaration; nothing is returned and the caller
  // uses the bytes as they are.
  if (v.substr(0, 3) == "\xEF\xBB\xBF") return std::nullopt;  // UTF-8 by its mark, whatever it declares
  // "<\0?\0" is the start of a declaration in UTF-16 little-endian with no mark; "\0<\0?" below is
  // the big-endian form.
  if (v.substr(0, 2) == "\xFF\xFE" || v.substr(0, 4) == std::string_view("<\0?\0", 4)) {
    return WithUtf8Declaration(Utf16ToUtf8(v, false));
  }
  if (v.substr(0, 2) == "\xFE\xFF" || v.substr(0, 4) == std::string_view("\0<\0?", 4)) {
    return WithUtf8Declaration(Utf16ToUtf8(v, true));
  }
  size_t b = 0, e = 0;
  if (!FindDeclaredEncoding(v, b, e)) return std::nullopt;  // no declaration: UTF-8
  const std::string name = Lower(v.substr(b, e - b));
  // Names are compared in lower case, so "UTF-8" and "utf-8" both match.
  if (name == "utf-8" || name == "utf8") return std::nullopt;
  if (name == "iso-8859-1" || name == "latin1" || name == "iso_8859-1" || name == "l1" || name == "us-ascii" ||
      name == "ascii") {
    // The ASCII names take the Latin-1 path, which leaves every byte below 0x80 as it is.
    return WithUtf8Declaration(Latin1ToUtf8(v));
  }
  if (name == "windows-1252" || name == "cp1252") return WithUtf8Declaration(ToUtf8(FromCp1252(v)));
  // Any other encoding is refused, its name quoted as written in the declaration.
  Refuse(file, part, "is written in the encoding " + std::string(v.substr(b, e - b)) + ", which cannot be read");
}

uint64_t CheckXmlLimits(std::string_view xml, const ReadLimits& limits, const std::filesystem::path& file,
                        const std::string& part, uint64_t elementsBefore) {
  uint64_t depth = 0, elements = elementsBefore;
  const size_t n = xml.size();
  auto checkValue = [&](size_t length) {
    if (length > limits.xmlValueBytes) {
      Refuse(file, part, "holds a value longer than the limit of " + std::to_string(limits.xmlValueBytes) +
                             " bytes (ZK_MAX_XML_VALUE_BYTES)");
    }
  };
  // The end of what starts at `from` and ends with `close` (npos when it never ends).
  auto skipPast = [&](size_t from, std::string_view close) {
    const size_t at = xml.find(close, from);
    return at == std::string_view::npos ? at : at + close.size();
  };
  size_t i = 0;
  while (i < n) {
    // A text run reaches up to the next '<' or the end and counts as one value, whitespace and
    // entity references included as raw bytes.
    if (xml[i] != '<') {
      size_t next = xml.find('<', i);
      if (next == std::string_view::npos) next = n;
      checkValue(next - i);
      i = next;
      continue;
    }
    const std::string_view rest = xml.substr(i);
    if (rest.substr(0, 4) == "<!--") {
      // Comments and processing instructions count as no element; an unterminated one sets i to
      // npos, which ends the scan.
      i = skipPast(i + 4, "-->");
    } else if (rest.substr(0, 9) == "<![CDATA[") {
      const size_t end = skipPast(i + 9, "]]>");
      // For "<![CDATA[ab]]>" at i=0, end is 14 and the value is 14-0-12=2 bytes: the 9 opening and
      // 3 closing characters are left out.
      if (end != std::string_view::npos) checkValue(end - i - 12);
      i = end;
    } else if (rest.substr(0, 2) == "<?") {
      i = skipPast(i + 2, "?>");
    } else if (rest.substr(0, 2) == "<!") {
      // A document type declaration: up to its '>' outside quotes and its internal subset.
      int brackets = 0;
      char quote = 0;
      size_t j = i + 2;
      for (; j < n; ++j) {
        const char c = xml[j];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '[') {
          ++brackets;
        } else if (c == ']') {
          --brackets;
        } else if (c == '>' && brackets <= 0) {
          break;
        }
      }
      // An unterminated declaration sets npos, which ends the scan.
      i = j < n ? j + 1 : std::string_view::npos;
    } else if (rest.substr(0, 2) == "</") {
      // Depth never drops below zero, so a stray end tag cannot offset later nesting.
      if (depth > 0) --depth;
      i = skipPast(i + 2, ">");
    } else {
      // The element is counted as soon as its '<' is seen, before its attributes are read, in a
      // running total that starts from elementsBefore.
      if (++elements > limits.xmlElements) {
        Refuse(file, part,
               "has more elements than the limit of " + std::to_string(limits.xmlElements) + " (ZK_MAX_XML_ELEMENTS)" +
                   (elementsBefore ? " together with the file's other XML parts" : ""));
      }
      size_t j = i + 1;
      bool closed = false, empty = false;
      while (j < n) {
        const char c = xml[j];
        // Each quoted attribute value is held to the value limit, and a '>' inside quotes does not
        // close the tag.
        if (c == '"' || c == '\'') {
          const size_t close = xml.find(c, j + 1);
          // An unclosed quote stops the scan and returns the count so far.
          if (close == std::string_view::npos) return elements - elementsBefore;  // malformed: the parser says so
          checkValue(close - j - 1);
          j = close + 1;
        } else if (c == '>') {
          closed = true;
          // A '/' just before '>' marks an empty element such as "<b/>", which adds no depth.
          empty = xml[j - 1] == '/';
          ++j;
          break;
        } else {
          ++j;
        }
      }
      if (!closed) return elements - elementsBefore;
      // For "<a><b/></a>", a raises the depth to 1, b leaves it, and </a> returns it to 0: 2
      // elements, depth 1.
      if (!empty && ++depth > limits.xmlDepth) {
        Refuse(file, part, "is nested deeper than the limit of " + std::to_string(limits.xmlDepth) +
                               " elements (ZK_MAX_XML_DEPTH)");
      }
      i = j;
    }
    if (i == std::string_view::npos) return elements - elementsBefore;
  }
  // Only this part's elements are returned, without elementsBefore.
  return elements - elementsBefore;
}

}  // namespace zk::office
