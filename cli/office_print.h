// What zkoffice prints of the host's document or workbook: --print, and the text of a
// selection, with the marks and objects of Word's text made visible.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "office/excel.h"
#include "office/word.h"

namespace zk::cli {

// Word's text for printing: \t, \v (a line break), \f (a page break), \o (an object); other
// control characters as '?'.
std::string Visible(std::u16string_view text);
// Each paragraph, "P1", with its place in a table ("P2 T1 R1 C2"), then its runs of one font:
// their text and the font (name, size, bold, italic, underline, colour).
void PrintDocument(office::Document& d, std::ostream& out);
// The sheet's name, then each cell: its address, its formula, its type and value, its font.
void PrintSheet(office::Worksheet& ws, std::ostream& out);

}  // namespace zk::cli
