// The value a setting or a property holds when its type is "any type": empty, a Boolean, a
// 16-bit or 32-bit integer, a text or an array of bytes; with the conversions the shell
// relies on (to text, and to a number when it is one).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zk::shell {

using Variant = std::variant<std::monostate, bool, int16_t, int32_t, std::u16string, std::vector<uint8_t>>;

// The value as text: numbers in decimal, Booleans "True"/"False", empty as "", bytes read as
// Windows-1252.
std::u16string CStr(const Variant& v);

// The value as a number when it is one: integers, Booleans (True is -1) and texts that hold a
// decimal number (blanks around it allowed); nothing otherwise.
std::optional<double> AsNumber(const Variant& v);

}  // namespace zk::shell
