/*
 * Converts text between UTF-8, UTF-16 and Windows-1252, and prints code units as hex. FromUtf8
 * decodes one sequence at a time into a code point, and AppendUtf16 writes it out, as a surrogate
 * pair above U+FFFF. ToUtf8 joins pairs back into code points and AppendUtf8 writes one to four
 * bytes. The kHigh table serves both Windows-1252 directions for 0x80..0x9F; every other byte is
 * its own code point. HexBytes goes through ToCp1252, so a character with no byte shows as 3F.
 */
#include "base/text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <type_traits>

namespace zk {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 0x80..0x9F; the undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Example: U+1F600 less 0x10000 is 0xF600, giving 0xD800+0x3D = D83D and 0xDC00+0x200 = DE00. The
// caller must pass at most 0x10FFFF, which FromUtf8 ensures.
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

}  // namespace

// Example: U+1200 takes three bytes, E1 88 80.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::u16string FromUtf8(std::string_view in) {
  std::u16string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const auto b0 = static_cast<unsigned char>(in[i]);
    int len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
      len = 1;
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      len = 2;
      cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3;
      cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
      len = 4;
      cp = b0 & 0x07;
    }
    // len stays 0 for a stray continuation byte or a byte of 0xF8 and above. A sequence cut short
    // by the end of the input also fails here.
    bool ok = len > 0 && i + static_cast<size_t>(len) <= in.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(in[i + static_cast<size_t>(k)]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
      } else {
        cp = (cp << 6) | (b & 0x3F);
      }
    }
    // Indexed by len, this rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      AppendUtf16(out, kReplacement);
      // Only one byte is skipped, so each leftover continuation byte becomes its own U+FFFD. A
      // valid sequence right after a truncated lead is still decoded.
      ++i;
      continue;
    }
    AppendUtf16(out, cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string ToUtf8(std::u16string_view in) {
  std::string out;
  // A unit alone takes at most three bytes, and a pair takes four for its two units.
  out.reserve(in.size() * 3);
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
        in[i + 1] <= 0xDFFF) {
      // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

char16_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

std::u16string FromCp1252(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char c : bytes) out.push_back(Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

int UnicodeToCp1252(char16_t ch) {
  // U+0080..U+009F fall through to the search. Only the five undefined ones stored as themselves
  // in kHigh get a byte.
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
  for (size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == ch) return static_cast<int>(0x80 + i);
  }
  return -1;
}

std::string ToCp1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t ch : text) {
    const int b = UnicodeToCp1252(ch);
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

std::u16string_view TrimSpaces(std::u16string_view text) {
  const auto first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  // Example: "  ab " gives first 2 and last 3, so the result is "ab".
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

namespace {
template <typename Unit>
std::string Hex(const char* format, std::basic_string_view<Unit> units) {
  std::string out;
  char buf[8];
  for (size_t i = 0; i < units.size(); ++i) {
    // Without make_unsigned, a char byte such as 0xDF would sign-extend and print as FFFFFFDF, too
    // long for buf.
    std::snprintf(buf, sizeof buf, format, static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(units[i])));
    if (i) out.push_back(' ');
    out += buf;
  }
  return out;
}
}  // namespace

std::string HexUnits(std::u16string_view text) { return Hex("%04X", text); }

std::string HexBytes(std::u16string_view legacyText) {
  const std::string bytes = ToCp1252(legacyText);
  return Hex("%02X", std::string_view(bytes));
}

}  // namespace zk
