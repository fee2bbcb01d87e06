// What an Excel cell holds: empty, a number (dates are numbers), text, a boolean or an error.
#pragma once

#include "base/export.h"

#include <string>

namespace zk::office {

enum class CellType { Empty, Number, Text, Boolean, Error };

struct Value {
  CellType type = CellType::Empty;
  double number = 0;    // numbers, dates, booleans (1/0)
  std::u16string text;  // text, error literal
  bool operator==(const Value&) const = default;
};

// A number as Excel writes it in a file and as VB's CStr reads it: the shortest of 15 to 17
// significant digits that reads back as the same number.
ZK_HOST_API std::u16string NumberText(double v);

}  // namespace zk::office
