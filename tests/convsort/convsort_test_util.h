// Helpers shared by the engine's tests.
#pragma once

#include <string>
#include <string_view>

#include "convsort/convsort.h"
#include "convsort/data.h"
#include "base/text.h"

namespace zk::convsort::testing {

// Legacy text from hexadecimal bytes ("6C F9"), as the data files write cells.
inline std::u16string Bytes(std::string_view hex) { return ParseCell(hex); }

// One conversion run as the convert command does it: a fresh converter, FillDic, ConvertValue.
inline std::u16string Convert(std::u16string_view text, eConvertType from, eConvertType to) {
  clsConvert converter;
  converter.FillDic(from, to);
  return converter.ConvertValue(text, from);
}

// The space that ConvertValue appends, as the target encoding writes it.
inline std::u16string TrailingSpace(eConvertType to) {
  return to == eHaHuData ? std::u16string(1, Cp1252ToUnicode(0x85)) : u" ";
}

}  // namespace zk::convsort::testing
