/*
 * Turns a Variant into text by visiting whichever alternative it holds, and into a number only for
 * a Boolean, an integer, or a text whose whole trimmed content parses as a decimal; an empty value
 * or a byte array has no number.
 */
#include "shell/variant.h"

#include <charconv>
#include <string>

#include "base/text.h"

namespace zk::shell {

std::u16string CStr(const Variant& v) {
  struct Visitor {
    std::u16string operator()(std::monostate) const { return u""; }
    std::u16string operator()(bool b) const { return b ? u"True" : u"False"; }
    std::u16string operator()(int16_t n) const { return FromUtf8(std::to_string(n)); }
    std::u16string operator()(int32_t n) const { return FromUtf8(std::to_string(n)); }
    std::u16string operator()(const std::u16string& s) const { return s; }
    // The bytes are copied into a std::string and decoded as Windows-1252, not as UTF-8.
    std::u16string operator()(const std::vector<uint8_t>& b) const {
      return FromCp1252(std::string(b.begin(), b.end()));
    }
  };
  return std::visit(Visitor{}, v);
}

std::optional<double> AsNumber(const Variant& v) {
  if (const auto* b = std::get_if<bool>(&v)) return *b ? -1.0 : 0.0;
  if (const auto* n = std::get_if<int16_t>(&v)) return *n;
  if (const auto* n = std::get_if<int32_t>(&v)) return *n;
  const auto* s = std::get_if<std::u16string>(&v);
  if (!s) return std::nullopt;
  std::string text = ToUtf8(*s);
  size_t a = text.find_first_not_of(" \t");
  size_t e = text.find_last_not_of(" \t");
  if (a == std::string::npos) return std::nullopt;
  text = text.substr(a, e - a + 1);
  // from_chars does not accept a leading '+', so it is dropped first; the character filter turns
  // away hex, "inf" and "nan", and the end check turns away partial parses: " +12.5 " gives 12.5,
  // but "1-2" stops at '-' and gives nothing.
  if (text.front() == '+') text.erase(0, 1);
  if (text.empty() || text.find_first_not_of("0123456789.-eE+") != std::string::npos) return std::nullopt;
  double d = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return d;
}

}  // namespace zk::shell
