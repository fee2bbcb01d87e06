// The form in which a workbook's XML carries characters that XML 1.0 cannot hold (control
// characters other than tab, line feed and carriage return, U+FFFE, U+FFFF and unpaired
// surrogates): "_xHHHH_", the character's code in four hexadecimal digits, as Excel writes
// it.  A text that itself holds "_xHHHH_" keeps it by escaping its underscore ("_x005F_").
#pragma once

#include <string>
#include <string_view>

namespace zk::office {

// The text as it is written into a cell's or a shared string's XML.
std::u16string EscapeCellText(std::u16string_view text);
// The text a cell's or a shared string's XML means: every "_xHHHH_" read back as its character.
std::u16string UnescapeCellText(std::u16string_view text);

}  // namespace zk::office
