// A forward reader of XML text, one tag or one run of text at a time, for parts too large to
// be built as a tree (a sheet's cells): it gives each tag with its place in the text, keeps
// nothing but the names of the open elements, and refuses markup that is not well formed.
// Comments, processing instructions and a document type are passed over, as the tree parser
// passes over them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zk::office {

struct XmlToken {
  enum class Kind { Start, End, Empty, Text, EndOfText };
  Kind kind = Kind::EndOfText;
  std::string_view name;   // a tag's element name, with its prefix
  std::string_view attributes;  // a start or empty tag's attributes as written
  std::string_view text;   // a run of text as written (a CDATA section's content)
  bool cdata = false;
  size_t begin = 0, end = 0;  // where the token lies in the text
};

// An attribute as written: its name and its value between its quotes.
struct XmlAttribute {
  std::string_view name, raw;
  char quote = '"';
};

class XmlScanner {
 public:
  // Reads text[begin, end).
  XmlScanner(std::string_view text, size_t begin, size_t end);
  explicit XmlScanner(std::string_view text) : XmlScanner(text, 0, text.size()) {}
  // Reads text[begin, end) of the same text from the start, as a new scanner would.
  void Restart(size_t begin, size_t end);
  // The next token; false with Error() set when the markup is not well formed.  Once the text
  // ends it gives EndOfText (an element still open there is an error).
  bool Next(XmlToken& token);
  const std::string& Error() const { return error_; }
  size_t ErrorOffset() const { return errorAt_; }
  std::string_view Text() const { return text_; }
  // Elements open now.
  size_t Depth() const { return open_.size(); }

 private:
  bool Fail(const char* why, size_t at);
  bool Skip(std::string_view close, const char* why);
  std::string_view text_;
  size_t pos_, end_;
  std::vector<std::string_view> open_;
  std::string error_;
  size_t errorAt_ = 0;
};

// The next attribute of a tag's attributes, `rest` moved past it; false at their end.  Call on
// attributes the scanner gave (well formed).
bool NextAttribute(std::string_view& rest, XmlAttribute& attribute);
// A name without its prefix.
std::string_view LocalName(std::string_view name);
// Appends what text as written means: the five entities and character references decoded (an
// unknown entity kept as written), line ends made line feeds; in an attribute's value, tabs and
// line ends are spaces.
void AppendXmlText(std::string_view raw, bool attribute, std::string& out);
// Appends text escaped for XML: as an element's text, or as an attribute's value in double
// quotes.
void AppendXmlEscaped(std::string_view text, bool attribute, std::string& out);

}  // namespace zk::office
