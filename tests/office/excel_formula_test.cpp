// Formulas moved as Excel moves a copied formula: the cases of a sort (rows only) and of a
// shared formula filled down and right (rows and columns).
#include <gtest/gtest.h>

#include "base/text.h"
#include "office/excel_formula.h"

namespace zk::office {
namespace {

struct Case {
  const char* formula;
  int32_t rows, columns;
  const char* moved;
};

TEST(MoveFormula, ReferencesMoveAsInACopy) {
  const Case cases[] = {
      // Relative, absolute, mixed.
      {"B2*2", 15, 0, "B17*2"},
      {"$B$2*2", 15, 0, "$B$2*2"},
      {"B$2+$B2", 3, 2, "D$2+$B5"},
      {"b2*2", 1, 0, "B3*2"},
      // Ranges, whole columns and rows.
      {"SUM(C5:E5*2)", -3, 0, "SUM(C2:E2*2)"},
      {"SUM($C$2:C5)", 2, 0, "SUM($C$2:C7)"},
      {"SUM(A:A,$B:C)", 9, 1, "SUM(B:B,$B:D)"},
      {"SUM(2:2,$3:4)", 2, 5, "SUM(4:4,$3:6)"},
      // Other sheets and workbooks.
      {"Rates!B2+Rates!$B$1", 4, 0, "Rates!B6+Rates!$B$1"},
      {"'My rates'!B2*'It''s'!C3", 1, 0, "'My rates'!B3*'It''s'!C4"},
      {"[1]Rates!B2", 1, 0, "[1]Rates!B3"},
      {"SUM(Jan:Mar!B2)", 1, 0, "SUM(Jan:Mar!B3)"},
      {"ሉህ!A1&\"ሀ\"", 2, 0, "ሉህ!A3&\"ሀ\""},
      // Off the sheet: #REF!, a range as a whole.
      {"C1+C2", -1, 0, "#REF!+C1"},
      {"SUM(C1:C9)", -1, 0, "SUM(#REF!)"},
      {"Rates!A1", -1, 0, "Rates!#REF!"},
      {"XFD1", 0, 1, "#REF!"},
      {"A1048576", 1, 0, "#REF!"},
      {"$A$1048576+A1048575", 1, 0, "$A$1048576+A1048576"},
      // Not references: strings, functions, names, numbers, booleans, tables, arrays, errors.
      {"\"B2\"&B2", 1, 0, "\"B2\"&B3"},
      {"\"say \"\"A1\"\"\"&A1", 1, 0, "\"say \"\"A1\"\"\"&A2"},
      {"LOG10(A1)+ATAN2(A1,B1)", 1, 0, "LOG10(A2)+ATAN2(A2,B2)"},
      {"_xlfn.XLOOKUP(A1,B:B,C:C)", 1, 0, "_xlfn.XLOOKUP(A2,B:B,C:C)"},
      {"Tax_2020*A1+TRUE+1.5E+3", 1, 0, "Tax_2020*A2+TRUE+1.5E+3"},
      {"TABLE1*2+ABCD1", 1, 1, "TABLE1*2+ABCD1"},
      {"SUM(Table1[[#This Row],[B2]])+A1", 1, 0, "SUM(Table1[[#This Row],[B2]])+A2"},
      {"SUM({1,2;\"A1}\",4})+A1", 1, 0, "SUM({1,2;\"A1}\",4})+A2"},
      {"IF(ISERROR(#N/A),#REF!,A1)", 1, 0, "IF(ISERROR(#N/A),#REF!,A2)"},
      {"A1#", 1, 0, "A2#"},
      {"A1 B1", 1, 0, "A2 B2"},
      // Not moved at all: the text as it stands.
      {"a1 + 'x'!b2", 0, 0, "a1 + 'x'!b2"},
      // Broken text is carried, not read past.
      {"\"open", 1, 0, "\"open"},
      {"SUM([1", 1, 0, "SUM([1"},
      {"A1:", 1, 0, "A2:"},
      {"$", 1, 0, "$"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(MoveFormula(FromUtf8(c.formula), c.rows, c.columns)), c.moved) << c.formula << " by " << c.rows << "," << c.columns;
  }
}

// Moving there and back gives the formula again, for every reference kind that stays on the
// sheet.
TEST(MoveFormula, ThereAndBack) {
  const char* formulas[] = {"B2*$C$3+D$4+$E5", "SUM(A2:B9)+COUNT(C:C)+SUM(5:6)", "'a b'!Z99&\"Z99\""};
  for (const char* f : formulas) {
    const std::u16string there = MoveFormula(FromUtf8(f), 100, 3);
    EXPECT_NE(ToUtf8(there), f);
    EXPECT_EQ(ToUtf8(MoveFormula(there, -100, -3)), f);
  }
}

}  // namespace
}  // namespace zk::office
