// The checks a part passes before it is parsed, on any bytes: the encoding conversion either
// refuses or gives text the limits check can scan; the cell-text escapes read back what they
// wrote.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "office/package.h"
#include "office/read_limits.h"
#include "office/xlsx_escapes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  zk::office::ReadLimits limits;
  limits.xmlDepth = 8;
  limits.xmlElements = 64;
  limits.xmlValueBytes = 32;
  try {
    const std::optional<std::string> utf8 = zk::office::XmlAsUtf8(bytes, "fuzz.docx", "part.xml");
    zk::office::CheckXmlLimits(utf8 ? *utf8 : bytes, limits, "fuzz.docx", "part.xml");
  } catch (const zk::office::FileFormatError&) {
  }
  const std::u16string text = zk::FromUtf8(bytes);
  if (zk::office::UnescapeCellText(zk::office::EscapeCellText(text)) != text) __builtin_trap();
  return 0;
}
