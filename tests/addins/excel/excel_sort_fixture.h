// Excel with one workbook in memory, its forms driven as from the command line, and a
// readable picture of the sheet's cells (value, type, formula and number format of each).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "addins/excel/sort_command.h"
#include "convsort/convsort.h"
#include "office/excel.h"
#include "cli/form_commands.h"
#include "platform/forms.h"
#include "base/text.h"
#include "platform/windows.h"

namespace zk::excel_addin::testing {


struct ExcelFixture : ::testing::Test {
  platform::WindowManager windows;
  platform::MessageBoxes boxes;
  platform::App app;
  platform::Forms forms{windows, boxes, app};
  office::ExcelApplication excel{forms};
  office::Workbook& book = excel.Add();
  office::Worksheet& ws = book.Sheet(1);
  std::vector<ZkError> reported;
  std::ostringstream shown;

  // A row of typed input, from column A on ("" leaves the cell alone).
  void Row(int32_t row, std::initializer_list<const char16_t*> typed) {
    int32_t col = 1;
    for (const char16_t* t : typed) {
      if (*t) ws.SetText(row, col, t);
      ++col;
    }
  }
  // A text cell whose text comes from a formula (the value last calculated).
  void FormulaText(int32_t row, int32_t col, const std::u16string& formula, const std::u16string& value) {
    office::Value v;
    v.type = office::CellType::Text;
    v.text = value;
    ws.Cells(row, col).Value(v);
    ws.Cells(row, col).Formula(formula);
  }

  // Every stored cell of a row: "text:ሰላም", "number:7 fmt14", "=A1 text:x", ...
  std::string Cell(int32_t row, int32_t col) const {
    const office::Cell* c = ws.Get(row, col);
    if (!c) return "-";
    std::string s;
    if (!c->formula.empty()) s += "=" + ToUtf8(c->formula) + " ";
    switch (c->value.type) {
      case office::CellType::Empty: s += "empty"; break;
      case office::CellType::Number: s += "number:" + ToUtf8(office::NumberText(c->value.number)); break;
      case office::CellType::Text: s += "text:" + ToUtf8(c->value.text); break;
      case office::CellType::Boolean: s += c->value.number != 0 ? "TRUE" : "FALSE"; break;
      case office::CellType::Error: s += "error:" + ToUtf8(c->value.text); break;
    }
    if (c->style != 0) s += " style" + std::to_string(c->style);
    return s;
  }
  std::vector<std::string> Column(int32_t col, int32_t first, int32_t last) const {
    std::vector<std::string> out;
    for (int32_t r = first; r <= last; ++r) out.push_back(Cell(r, col));
    return out;
  }
  std::vector<std::string> Rows(int32_t first, int32_t last, int32_t columns) const {
    std::vector<std::string> out;
    for (int32_t r = first; r <= last; ++r) {
      std::string line;
      for (int32_t c = 1; c <= columns; ++c) line += (c > 1 ? " | " : "") + Cell(r, c);
      out.push_back(line);
    }
    return out;
  }

  // Selects the range and runs the command; the dialog takes the actions (as the command line
  // gives them: {"--set", "frmSort.cboSortField=B"}, {"--click", "frmSort.cmdOK"} ...).
  void Sort(const std::u16string& selection, std::deque<cli::CommandAction> dialog) {
    ws.ParseRange(selection).Select();
    cli::FormCommands commands(forms, shown);
    dialog.push_front({"--sort", ""});
    commands.Run(std::move(dialog), [&](const cli::CommandAction&) {
      SortSelectedRange(excel, excel.Selection(), [&](const ZkError& e) { reported.push_back(e); });
    });
  }
};

// A Unicode word in the ZK2000 font's bytes (each letter's glyph from the sort table).
inline std::u16string LegacyText(std::u16string_view word) {
  static const std::map<char16_t, std::u16string> glyph = [] {
    std::map<char16_t, std::u16string> g;
    for (int row = 1; row <= convsort::kSortTableRows; ++row) {
      const convsort::SortRow& r = convsort::SortTable(row);
      if (r[3].size() == 1 && r[2] != u".." && !g.count(r[3][0])) g[r[3][0]] = r[2];
    }
    return g;
  }();
  std::u16string out;
  for (char16_t c : word) out += glyph.at(c);
  return out;
}

inline cli::CommandAction Set(const std::string& what) { return {"--set", "frmSort." + what}; }
inline cli::CommandAction Click(const std::string& what) { return {"--click", "frmSort." + what}; }
inline const cli::CommandAction kOK{"--click", "frmSort.cmdOK"};

}  // namespace zk::excel_addin::testing
