// Values of any type, as the general modules' collections and arrays hold them, and the
// platform's rules for comparing and printing them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zk::general {

// Empty, Boolean, 32-bit integer, double, text.
using Value = std::variant<std::monostate, bool, int32_t, double, std::u16string>;

// What a variable of any type holds when it may hold an array as well: one value, or an array
// of values.
using VariantValue = std::variant<Value, std::vector<Value>>;

bool IsText(const Value& v);

// The value as text: Empty is "", a Boolean "True" or "False", numbers in decimal (the shortest
// form that reads back as the same double).
std::u16string ValueText(const Value& v);

// -1, 0 or 1 by the platform's comparison of values: numbers (Booleans as -1 and 0) by value,
// texts by their code units, a number before any text; Empty counts as 0 beside a number and
// as "" beside a text.
int CompareValues(const Value& a, const Value& b);

// -1, 0 or 1 comparing texts by code units, or with letter case ignored.
int CompareBinary(std::u16string_view a, std::u16string_view b);
int CompareIgnoringCase(std::u16string_view a, std::u16string_view b);
// The text with each character's letter case folded (for comparisons that ignore it).
std::u16string FoldCase(std::u16string_view text);

}  // namespace zk::general
