// Text at the edges: UTF-8 for files, the command line and test output; UTF-16 inside;
// legacy-font text as one code unit per byte in its Windows-1252 reading.
#pragma once

#include "base/export.h"

#include <string>
#include <string_view>

namespace zk {

// UTF-8 to UTF-16; malformed sequences become U+FFFD.
ZK_HOST_API std::u16string FromUtf8(std::string_view utf8);
// One character appended as UTF-8.
ZK_HOST_API void AppendUtf8(std::string& out, char32_t cp);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
ZK_HOST_API std::string ToUtf8(std::u16string_view utf16);

// Bytes read as Windows-1252.  The five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand as U+0081, U+008D, U+008F, U+0090, U+009D.
ZK_HOST_API char16_t Cp1252ToUnicode(unsigned char byte);
ZK_HOST_API std::u16string FromCp1252(std::string_view bytes);
// The byte a character stands for in Windows-1252, or -1 when it has none.
ZK_HOST_API int UnicodeToCp1252(char16_t ch);
// Characters without a byte become '?'.
ZK_HOST_API std::string ToCp1252(std::u16string_view text);

// The text without its leading and trailing blanks (only U+0020 counts, as the system's Trim).
ZK_HOST_API std::u16string_view TrimSpaces(std::u16string_view text);

// Code units as "1230 1233" (upper-case hex, separated by a blank).
std::string HexUnits(std::u16string_view text);
// Legacy-font text as its bytes: "DF 41" (upper-case hex, separated by a blank; a character
// without a Windows-1252 byte counts as '?').
std::string HexBytes(std::u16string_view legacyText);

}  // namespace zk
