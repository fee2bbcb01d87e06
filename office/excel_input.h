// Typed input: what text typed into an Excel cell becomes (the rules are written in
// office/excel.h), and the date serials it makes.
#pragma once

#include <cstdint>
#include <string>

#include "office/excel_value.h"

namespace zk::office {

// Coerces typed text; `year` is used when a date has none.
Value CoerceText(const std::u16string& text, int32_t year, bool* isDate = nullptr, bool* isTime = nullptr);
// The year now (for dates typed without one).
int32_t CurrentYear();
// A whole date serial (days since 1899-12-30) as m/d/yyyy.
std::u16string DateText(int64_t serial);

}  // namespace zk::office
