/*
 * XmlScanner walks a window of the text with pos_ moving forward and a stack of open element names
 * that each end tag must match. Next gives one token per call and, once Fail has stored an error,
 * keeps returning false until Restart. Tokens and open names are views into the scanned text, so
 * that text must outlive them. The free functions work on those views: NextAttribute splits a
 * tag's attribute text, AppendXmlText decodes a value as written, and AppendXmlEscaped encodes one
 * for writing.
 */
#include "office/xml_scan.h"

#include "base/text.h"

#include <cstdint>

namespace zk::office {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool EndsName(char c) { return IsSpace(c) || c == '/' || c == '>'; }

// A loose check on names: only these markup characters are refused, not the full rules for XML
// names.
bool BadNameChar(char c) { return c == '<' || c == '"' || c == '\'' || c == '=' || c == '&'; }

// The character of a reference's body ("#233", "#xE9", "amp"); 0 when it is not one.
uint32_t Reference(std::string_view body) {
  if (body == "lt") return '<';
  if (body == "gt") return '>';
  if (body == "amp") return '&';
  if (body == "apos") return '\'';
  if (body == "quot") return '"';
  // A numeric reference needs '#' and at least one more character; "#" alone gives 0.
  if (body.size() < 2 || body[0] != '#') return 0;
  // Only a lowercase 'x' marks hex: "#xE9" gives 0xE9, while "#XE9" is refused at 'X'.
  const bool hex = body[1] == 'x';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  // At most 8 digits, so the value cannot overflow 32 bits: 99999999 and 0xFFFFFFFF both fit.
  if (digits.empty() || digits.size() > 8) return 0;
  uint32_t cp = 0;
  for (char c : digits) {
    uint32_t d;
    if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
    else if (hex && c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
    else return 0;
    cp = cp * (hex ? 16 : 10) + d;
  }
  // 0 is the failure value, so a reference to 0 is refused too, as are surrogate values and values
  // beyond U+10FFFF.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return cp;
}

}  // namespace

XmlScanner::XmlScanner(std::string_view text, size_t begin, size_t end) : text_(text) { Restart(begin, end); }

void XmlScanner::Restart(size_t begin, size_t end) {
  // The end is clamped to the text and the start to the end, so an out-of-range window reads as
  // empty.
  end_ = end < text_.size() ? end : text_.size();
  pos_ = begin > end_ ? end_ : begin;
  // A UTF-8 byte order mark at the start position is passed over.
  if (text_.substr(pos_).starts_with("\xEF\xBB\xBF")) pos_ += 3;
  open_.clear();
  error_.clear();
  errorAt_ = 0;
}

bool XmlScanner::Fail(const char* why, size_t at) {
  error_ = why;
  errorAt_ = at;
  return false;
}

bool XmlScanner::Skip(std::string_view close, const char* why) {
  // The search stops at end_; when no close is found, the error points at where the construct
  // began.
  const size_t at = text_.substr(0, end_).find(close, pos_);
  if (at == std::string_view::npos) return Fail(why, pos_);
  pos_ = at + close.size();
  return true;
}

bool XmlScanner::Next(XmlToken& token) {
  // An error is sticky: every later call fails until Restart.
  if (!error_.empty()) return false;
  const std::string_view all = text_.substr(0, end_);
  for (;;) {
    // Reset on each pass, so skipped comments or declarations leave nothing in the token.
    token = XmlToken{};
    token.begin = pos_;
    // At the end the token keeps its default EndOfText kind, unless an element is still open.
    if (pos_ >= end_) {
      if (!open_.empty()) return Fail("an element is not closed", end_);
      token.end = end_;
      return true;
    }
    // A text run lasts up to the next '<' or to end_, with no decoding.
    if (all[pos_] != '<') {
      size_t lt = all.find('<', pos_);
      if (lt == std::string_view::npos) lt = end_;
      token.kind = XmlToken::Kind::Text;
      token.text = all.substr(pos_, lt - pos_);
      pos_ = token.end = lt;
      return true;
    }
    const std::string_view at = all.substr(pos_);
    if (at.starts_with("<!--")) {
      if (!Skip("-->", "a comment is not closed")) return false;
      continue;
    }
    if (at.starts_with("<![CDATA[")) {
      // 9 is the length of "<![CDATA[", so the text excludes both markers.
      const size_t close = all.find("]]>", pos_ + 9);
      if (close == std::string_view::npos) return Fail("a CDATA section is not closed", pos_);
      token.kind = XmlToken::Kind::Text;
      token.cdata = true;
      token.text = all.substr(pos_ + 9, close - pos_ - 9);
      pos_ = token.end = close + 3;
      return true;
    }
    // This also passes over the XML declaration.
    if (at.starts_with("<?")) {
      if (!Skip("?>", "a processing instruction is not closed")) return false;
      continue;
    }
    if (at.starts_with("<!")) {
      // A document type, with its internal subset in brackets.
      if (!open_.empty()) return Fail("a declaration inside an element", pos_);
      // Quoted strings are skipped whole, and '>' ends the declaration only outside brackets: in
      // <!DOCTYPE a [<!ENTITY e 'x>'>]> only the last '>' counts.
      int brackets = 0;
      size_t i = pos_ + 2;
      for (; i < end_; ++i) {
        const char c = all[i];
        if (c == '[') ++brackets;
        else if (c == ']') --brackets;
        else if ((c == '"' || c == '\'')) {
          const size_t q = all.find(c, i + 1);
          if (q == std::string_view::npos) break;
          i = q;
        } else if (c == '>' && brackets <= 0) {
          break;
        }
      }
      if (i >= end_) return Fail("a declaration is not closed", pos_);
      pos_ = i + 1;
      continue;
    }
    const bool closing = at.starts_with("</");
    size_t i = pos_ + (closing ? 2 : 1);
    const size_t nameBegin = i;
    // A name runs up to whitespace, '/' or '>'.
    while (i < end_ && !EndsName(all[i])) {
      if (BadNameChar(all[i])) return Fail("a tag's name is not a name", i);
      ++i;
    }
    if (i == nameBegin) return Fail("a tag without a name", pos_);
    token.name = all.substr(nameBegin, i - nameBegin);
    if (closing) {
      while (i < end_ && IsSpace(all[i])) ++i;
      if (i >= end_ || all[i] != '>') return Fail("an end tag is not closed", pos_);
      // End tags must match the innermost open element exactly, prefix included.
      if (open_.empty() || open_.back() != token.name) return Fail("an end tag does not match its start tag", pos_);
      open_.pop_back();
      token.kind = XmlToken::Kind::End;
      pos_ = token.end = i + 1;
      return true;
    }
    // The attribute text starts right after the name, so it keeps its leading whitespace.
    const size_t attributesBegin = i;
    // Each pass skips whitespace, then ends the tag or reads one attribute.
    for (;;) {
      const size_t before = i;
      while (i < end_ && IsSpace(all[i])) ++i;
      if (i >= end_) return Fail("a tag is not closed", pos_);
      // "/>" makes an Empty token, which opens no element.
      if (all[i] == '>' || (all[i] == '/' && i + 1 < end_ && all[i + 1] == '>')) {
        token.attributes = all.substr(attributesBegin, i - attributesBegin);
        token.kind = all[i] == '>' ? XmlToken::Kind::Start : XmlToken::Kind::Empty;
        pos_ = token.end = i + (all[i] == '>' ? 1 : 2);
        break;
      }
      // Attributes must be separated by whitespace: in a="1"b="2" the scan fails at b.
      if (i == before) return Fail("attributes are not apart", i);
      const size_t n = i;
      while (i < end_ && !IsSpace(all[i]) && all[i] != '=' && all[i] != '>' && all[i] != '/') {
        if (BadNameChar(all[i])) return Fail("an attribute's name is not a name", i);
        ++i;
      }
      if (i == n) return Fail("an attribute without a name", i);
      while (i < end_ && IsSpace(all[i])) ++i;
      if (i >= end_ || all[i] != '=') return Fail("an attribute without a value", i);
      ++i;
      while (i < end_ && IsSpace(all[i])) ++i;
      if (i >= end_ || (all[i] != '"' && all[i] != '\'')) return Fail("an attribute's value is not quoted", i);
      // The value ends at the next quote of the same kind, so the other kind may appear inside it.
      const size_t close = all.find(all[i], i + 1);
      if (close == std::string_view::npos) return Fail("an attribute's value is not closed", i);
      if (all.substr(i + 1, close - i - 1).find('<') != std::string_view::npos) return Fail("'<' in an attribute's value", i);
      i = close + 1;
    }
    // Only a Start tag pushes its name, to be popped by its matching end tag.
    if (token.kind == XmlToken::Kind::Start) open_.push_back(token.name);
    return true;
  }
}

// It relies on the scanner's checks: a name runs to whitespace or '=', then everything up to the
// first quote is passed over.
bool NextAttribute(std::string_view& rest, XmlAttribute& attribute) {
  size_t i = 0;
  while (i < rest.size() && IsSpace(rest[i])) ++i;
  if (i >= rest.size()) {
    // At the end, or on malformed input, rest is emptied so later calls also return false.
    rest = {};
    return false;
  }
  const size_t n = i;
  while (i < rest.size() && !IsSpace(rest[i]) && rest[i] != '=') ++i;
  attribute.name = rest.substr(n, i - n);
  while (i < rest.size() && rest[i] != '"' && rest[i] != '\'') ++i;
  if (i >= rest.size()) {
    rest = {};
    return false;
  }
  attribute.quote = rest[i];
  const size_t close = rest.find(attribute.quote, i + 1);
  if (close == std::string_view::npos) {
    rest = {};
    return false;
  }
  // The value is kept undecoded; AppendXmlText gives its meaning.
  attribute.raw = rest.substr(i + 1, close - i - 1);
  rest.remove_prefix(close + 1);
  return true;
}

std::string_view LocalName(std::string_view name) {
  // Only the first colon counts: "w:p" gives "p".
  const size_t c = name.find(':');
  return c == std::string_view::npos ? name : name.substr(c + 1);
}

void AppendXmlText(std::string_view raw, bool attribute, std::string& out) {
  size_t i = 0;
  while (i < raw.size()) {
    size_t plain = i;
    // Runs without anything to translate are copied in one append.
    while (plain < raw.size() && raw[plain] != '&' && raw[plain] != '\r' && !(attribute && (raw[plain] == '\n' || raw[plain] == '\t'))) {
      ++plain;
    }
    out.append(raw, i, plain - i);
    i = plain;
    if (i >= raw.size()) break;
    const char c = raw[i];
    if (c == '&') {
      const size_t semi = raw.find(';', i + 1);
      // A body longer than 11 characters is not looked up. "&#x10FFFF;" has its ';' 9 characters
      // after '&' and is decoded.
      const uint32_t cp = semi == std::string_view::npos || semi - i > 12 ? 0 : Reference(raw.substr(i + 1, semi - i - 1));
      if (cp) {
        AppendUtf8(out, cp);
        i = semi + 1;
      } else {
        // For an unknown entity only the '&' is emitted; the rest of it is then copied as plain
        // text.
        out.push_back('&');
        ++i;
      }
    } else if (c == '\r') {
      out.push_back(attribute ? ' ' : '\n');
      // A CR LF pair counts as one line end, so it becomes one line feed, or one space in an
      // attribute.
      i += i + 1 < raw.size() && raw[i + 1] == '\n' ? 2 : 1;
    } else {
      // Only a tab or line feed in an attribute reaches here, and each becomes a space.
      out.push_back(' ');
      ++i;
    }
  }
}

void AppendXmlEscaped(std::string_view text, bool attribute, std::string& out) {
  size_t i = 0;
  while (i < text.size()) {
    size_t plain = i;
    while (plain < text.size()) {
      const char c = text[plain];
      // Line feeds and tabs in an attribute are written as character references, so reading the
      // value back does not turn them into spaces. A single quote is not escaped, so the value
      // must go in double quotes.
      if (c == '&' || c == '<' || c == '>' || c == '\r' || (attribute && (c == '"' || c == '\n' || c == '\t'))) break;
      ++plain;
    }
    out.append(text, i, plain - i);
    i = plain;
    if (i >= text.size()) break;
    switch (text[i]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r': out += "&#13;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "&#10;"; break;
      // Only a tab can reach the default, because every other character that stops the run has its
      // own case.
      default: out += "&#9;"; break;
    }
    ++i;
  }
}

}  // namespace zk::office
