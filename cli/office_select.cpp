/*
 * Turns a --select argument into a selection in the active Word document or Excel sheet.
 * SelectWord splits the argument at its first colon into a kind and its argument, and parses
 * numbers through Number and Numbers. It checks each number against the document before setting
 * the selection. SelectExcel passes anything but "all" to the sheet's own range parser.
 */
#include "cli/office_select.h"

#include <stdexcept>
#include <vector>

#include "base/text.h"

namespace zk::cli {

using namespace zk::office;

namespace {

// Nine digits at most keep std::stoi within int32 (999999999 < 2^31). Signs, blanks and an empty
// field are rejected, so "12a" and "-1" both throw.
int32_t Number(const std::string& s) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) {
    throw std::runtime_error("not a number: " + s);
  }
  return std::stoi(s);
}

// Every field between separators must be a number: "3-5" gives {3, 5}, while "3-" and "" throw on
// their empty field.
std::vector<int32_t> Numbers(const std::string& s, char sep) {
  std::vector<int32_t> out;
  size_t at = 0;
  while (true) {
    const size_t next = s.find(sep, at);
    out.push_back(Number(s.substr(at, next == std::string::npos ? std::string::npos : next - at)));
    if (next == std::string::npos) break;
    at = next + 1;
  }
  return out;
}

}  // namespace

void SelectWord(WordApplication& w, const std::string& what) {
  Document& d = w.ActiveDocument();
  auto& sel = d.Selection();
  const size_t colon = what.find(':');
  // Without a colon the kind is the whole text and arg is empty, so a bare "para" throws in
  // Number.
  const std::string kind = what.substr(0, colon), arg = colon == std::string::npos ? "" : what.substr(colon + 1);
  if (kind == "all") {
    sel.SetRange(0, d.Length());
  } else if (kind == "para") {
    const auto paras = d.Paragraphs();
    const int32_t n = Number(arg);
    if (n < 1 || n > static_cast<int32_t>(paras.size())) throw std::runtime_error("there is no paragraph " + arg);
    paras[static_cast<size_t>(n - 1)].Select();
  } else if (kind == "chars") {
    const auto v = Numbers(arg, '-');
    // Both ends are positions with S <= E <= Length; "4-4" is accepted as an empty range at 4.
    if (v.size() != 2 || v[0] > v[1] || v[1] > d.Length()) throw std::runtime_error("bad character range " + arg);
    sel.SetRange(v[0], v[1]);
  } else if (kind == "text") {
    const std::u16string t = FromUtf8(arg);
    // Only the first occurrence is used, and an empty text is rejected even though find returns 0
    // for it.
    const size_t at = d.Text().find(t);
    if (t.empty() || at == office::Story::npos) throw std::runtime_error("the document has no text " + arg);
    sel.SetRange(static_cast<int32_t>(at), static_cast<int32_t>(at + t.size()));
  } else if (kind == "column" || kind == "cell") {
    const auto v = Numbers(arg, ',');
    const auto tables = d.Tables();
    // Tables are numbered from 1. A column needs exactly two numbers and a cell three; the column
    // and cell indexes go to Table unchecked here.
    if (v.empty() || v[0] < 1 || v[0] > static_cast<int32_t>(tables.size())) throw std::runtime_error("there is no table " + arg);
    const Table& t = tables[static_cast<size_t>(v[0] - 1)];
    if (kind == "column" && v.size() == 2) {
      // A column: from its first cell to its last, as one range.
      const auto cells = t.Column(v[1]);
      if (cells.empty()) throw std::runtime_error("there is no column " + arg);
      sel.SetRange(cells.front().Range().Start(), cells.back().Range().End());
    } else if (kind == "cell" && v.size() == 3) {
      t.CellAt(v[1], v[2]).Range().Select();
    } else {
      throw std::runtime_error("bad selection " + what);
    }
  } else {
    throw std::runtime_error("bad selection " + what);
  }
}

void SelectExcel(ExcelApplication& x, const std::string& what) {
  Worksheet& ws = x.ActiveSheet();
  if (what == "all") {
    ws.UsedRange().Select();
  } else {
    ws.ParseRange(FromUtf8(what)).Select();
  }
}

}  // namespace zk::cli
