/*
 * Renders a Word document and an Excel sheet as plain text lines on a stream. PrintDocument walks
 * the layout's paragraphs and finds each one's table cell by containment. It then cuts the
 * paragraph's text into runs wherever the font differs from the font at the run's start, and
 * prints each run through Visible and FontText. PrintSheet walks the sheet's cell map and prints
 * each cell's address, formula, typed value and font, read through a range fetched for that cell.
 */
#include "cli/office_print.h"

#include <cstdio>
#include <ostream>

#include "base/text.h"

namespace zk::cli {

using namespace zk::office;

// Works code unit by code unit, so u"a\tb\x02" becomes the six characters a, backslash, t, b and
// ?; characters at or above 0x20 pass unchanged.
std::string Visible(std::u16string_view t) {
  std::u16string s;
  for (char16_t c : t) {
    switch (c) {
      case u'\t': s += u"\\t"; break;
      case u'\v': s += u"\\v"; break;
      case u'\f': s += u"\\f"; break;
      case u'\x01': s += u"\\o"; break;
      default: s.push_back(c < 0x20 ? u'?' : c);
    }
  }
  return ToUtf8(s);
}

namespace {

// %g drops trailing zeros, so size 11.0 prints " 11" and 10.5 prints " 10.5".
std::string FontText(const FontProps& f) {
  std::string s = ToUtf8(f.name);
  char size[32];
  std::snprintf(size, sizeof size, " %g", f.size);
  s += size;
  if (f.bold) s += " bold";
  if (f.italic) s += " italic";
  if (f.underline) s += " underline";
  if (f.color != wdColorAutomatic) {
    char c[16];
    // The colour is read with red in the low byte, so 0x0000FF prints as #FF0000; wdColorAutomatic
    // prints nothing.
    std::snprintf(c, sizeof c, " #%02X%02X%02X", f.color & 0xFF, (f.color >> 8) & 0xFF, (f.color >> 16) & 0xFF);
    s += c;
  }
  return s;
}

}  // namespace

void PrintDocument(Document& d, std::ostream& out) {
  const auto& l = d.GetLayout();
  const auto& text = d.Text();
  for (size_t i = 0; i < l.paras.size(); ++i) {
    const auto& p = l.paras[i];
    out << "P" << i + 1;
    // A paragraph gets a label for every cell of its table whose start and end enclose it.
    if (p.table >= 0) {
      const auto& t = l.tables[static_cast<size_t>(p.table)];
      for (size_t r = 0; r < t.rows.size(); ++r) {
        for (size_t c = 0; c < t.rows[r].cells.size(); ++c) {
          const auto& cell = t.rows[r].cells[c];
          if (p.start >= cell.start && p.end <= cell.end) out << " T" << p.table + 1 << " R" << r + 1 << " C" << c + 1;
        }
      }
    }
    out << ":";
    // The paragraph's end mark is not printed: one character, or two when the last is kCellMark.
    // For start 0 and end 6 with an ordinary last character, markPos is 5 and positions 0 to 4
    // print. p.end must be at least 1.
    const int32_t markPos = text[static_cast<size_t>(p.end) - 1] == kCellMark ? p.end - 2 : p.end - 1;
    int32_t runStart = p.start;
    // The loop reaches markPos so the last run is flushed there; an empty paragraph (markPos ==
    // p.start) prints no run.
    for (int32_t pos = p.start; pos <= markPos; ++pos) {
      if (pos == markPos || d.FormatAt(pos).font != d.FormatAt(runStart).font) {
        if (pos > runStart) {
          out << " \"" << Visible(text.substr(static_cast<size_t>(runStart), static_cast<size_t>(pos - runStart)))
                    << "\" [" << FontText(d.FormatAt(runStart).font) << "]";
        }
        runStart = pos;
      }
    }
    out << "\n";
  }
}

void PrintSheet(Worksheet& ws, std::ostream& out) {
  out << "sheet " << ToUtf8(ws.Name()) << "\n";
  // Cells print in the map's own order; pos.first is the row and pos.second the column, printed as
  // column letters then row number.
  for (const auto& [pos, cell] : ws.CellsMap()) {
    const ExcelRange r = ws.Cells(pos.first, pos.second);
    out << ToUtf8(ColumnLetters(pos.second)) << pos.first << " ";
    if (!cell.formula.empty()) out << "formula =" << ToUtf8(cell.formula) << " -> ";
    switch (cell.value.type) {
      case CellType::Empty: out << "empty"; break;
      case CellType::Number:
        // A date shows the range's display text with the stored serial number after it.
        if (ws.IsDate(cell)) out << "date " << ToUtf8(r.ValueText()) << " (" << ToUtf8(NumberText(cell.value.number)) << ")";
        else out << "number " << ToUtf8(NumberText(cell.value.number));
        break;
      case CellType::Text: out << "text \"" << ToUtf8(cell.value.text) << "\""; break;
      // Booleans keep their value in the number field: any nonzero is TRUE.
      case CellType::Boolean: out << "boolean " << (cell.value.number != 0 ? "TRUE" : "FALSE"); break;
      case CellType::Error: out << "error " << ToUtf8(cell.value.text); break;
    }
    out << " [" << ToUtf8(r.FontName()) << "]\n";
  }
}

}  // namespace zk::cli
