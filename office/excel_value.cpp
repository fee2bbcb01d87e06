/*
 * Formats a double with the fewest of 15, 16 or 17 significant digits that read back equal.
 */
#include "office/excel_value.h"

#include <cstdio>
#include <cstdlib>

#include "base/text.h"

namespace zk::office {

std::u16string NumberText(double v) {
  char buf[40];
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return FromUtf8(buf);
}

}  // namespace zk::office
