// The sheet's tag reader on any bytes: it gives tokens inside the text, in order, until the
// text ends or it refuses; every attribute of a tag it gave reads back, and text escaped for
// XML reads back as itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "office/xml_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zk::office;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  XmlScanner sc(text);
  XmlToken t;
  size_t last = 0;
  std::string decoded;
  while (sc.Next(t) && t.kind != XmlToken::Kind::EndOfText) {
    if (t.begin < last || t.end <= t.begin || t.end > text.size()) __builtin_trap();
    last = t.end;
    XmlAttribute a;
    for (std::string_view rest = t.attributes; NextAttribute(rest, a);) AppendXmlText(a.raw, true, decoded);
    if (t.kind == XmlToken::Kind::Text) AppendXmlText(t.text, false, decoded);
    if (decoded.size() > (1u << 20)) decoded.clear();
  }
  for (bool attribute : {false, true}) {
    std::string escaped, back;
    AppendXmlEscaped(text, attribute, escaped);
    AppendXmlText(escaped, attribute, back);
    if (back != text) __builtin_trap();
  }
  return 0;
}
