// The Excel stand-in's object model: workbooks of sheets with typed cells, ranges, the
// selection, values, fonts, column widths and the range sort.
//
// How this host behaves where the add-in relies on it (tested in tests/office/excel_test.cpp):
//
// Cells are empty, numbers, text, booleans or errors; a date is a number whose cell has a date
// format; a formula keeps its text and the value last calculated (the host does not
// calculate).
// Writing text into a cell (Value) coerces it as Excel does with typed input (United States
// conventions): in a text-formatted cell ("@") it stays text; "" empties the cell; a leading
// apostrophe keeps the rest as text; "=..." becomes a formula (no value until calculated);
// TRUE and FALSE (any case) become booleans; the error literals (#N/A, #DIV/0! ...) errors;
// numbers with sign, thousands separators, decimals, exponent, a leading $, a trailing % or
// parentheses become numbers ("007" is 7); dates m/d, m/d/y, y-m-d, d-mmm and d-mmm-y and
// times h:mm[:ss] become date serials (days since 1899-12-30; without a year the current
// year) and the cell gets the date format m/d/yyyy (or h:mm for times) unless it has a date
// format; anything else is text.
// Range.Sort sorts the rows of the range by one column: numbers (and dates) before text before
// booleans before errors, each ascending or descending; text without regard to case
// (case-folded code units); blank cells last in both directions; equal keys keep their order;
// with Header 1 (xlYes) the first row stays.  Whole rows of the range move with their values,
// formulas and formats.  Only rows are sorted (Orientation 1); a shared formula in the range
// refuses the sort.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "office/host.h"

namespace zk::office {
class Package;
}

namespace zk::office::excel {

inline constexpr int32_t kMaxRows = 1048576, kMaxColumns = 16384;
inline constexpr int32_t xlAscending = 1, xlDescending = 2;
inline constexpr int32_t xlGuess = 0, xlYes = 1, xlNo = 2;
inline constexpr int32_t xlTopToBottom = 1;
inline constexpr int32_t kErrTypeMismatch = 13, kErrBadArgument = 1004;

enum class CellType { Empty, Number, Text, Boolean, Error };

struct Value {
  CellType type = CellType::Empty;
  double number = 0;    // numbers, dates, booleans (1/0)
  std::u16string text;  // text, error literal
  bool operator==(const Value&) const = default;
};

struct Cell {
  Value value;               // the value (a formula's last calculated value)
  std::u16string formula;    // without "="; empty when none
  bool sharedFormula = false;
  int32_t style = 0;         // index into the cell formats
  int32_t node = -1;         // the cell as read from the file
  bool dirty = false;        // changed since read
};

class Workbook;
class Worksheet;
class Application;

class Range {
 public:
  Range() = default;
  Range(Worksheet* sheet, int32_t row1, int32_t col1, int32_t row2, int32_t col2);
  Worksheet& Sheet() const;
  int32_t Row() const { return r1_; }
  int32_t Column() const { return c1_; }
  int32_t LastRow() const { return r2_; }
  int32_t LastColumn() const { return c2_; }
  int32_t RowsCount() const { return r2_ - r1_ + 1; }
  int32_t ColumnsCount() const { return c2_ - c1_ + 1; }
  // "$B$2:$D$20", "$B$2"; a whole column "$B:$B".
  std::u16string Address() const;
  Range EntireColumn() const;
  std::vector<Range> Columns() const;
  // The cells in Excel's order (row by row).
  std::vector<Range> Cells() const;
  Range CellAt(int32_t row, int32_t column) const;  // 1-based within the range
  // The first cell's value; writing sets every cell of the range (text is coerced).
  excel::Value Value() const;
  void Value(const std::u16string& text);
  void Value(const excel::Value& v);
  // The first cell's value as text (as VB's CStr reads it).
  std::u16string ValueText() const;
  // Whether the first cell holds a formula.
  bool HasFormula() const;
  // The first cell's formula with its "=" ("=A1&B1"); a cell without one gives its value as
  // text (as Excel does).  A formula shared with other cells in the file cannot be read on its
  // own here: error 1004.
  std::u16string Formula() const;
  // Gives every cell of the range the formula ("=" and the formula; other text is written as
  // Value).  The host does not calculate: each cell keeps the value it holds as the formula's
  // last calculated value, so writing a cell's former value and then its former formula gives
  // it back as it was.
  void Formula(const std::u16string& formula);
  std::u16string FontName() const;
  double ColumnWidth() const;
  void ColumnWidth(double width);
  void Select();
  void Sort(const Range& key1, int32_t order1 = xlAscending, int32_t header = xlNo, int32_t orientation = xlTopToBottom);
  bool Valid() const { return sheet_ != nullptr; }

 private:
  Worksheet* sheet_ = nullptr;
  int32_t r1_ = 1, c1_ = 1, r2_ = 1, c2_ = 1;
};

class Worksheet {
 public:
  Worksheet(Workbook& book, std::u16string name) : book_(book), name_(std::move(name)) {}
  const std::u16string& Name() const { return name_; }
  Workbook& Book() { return book_; }
  // The cell, or nullptr when nothing is stored there.
  const Cell* Get(int32_t row, int32_t col) const;
  Cell& At(int32_t row, int32_t col);
  void Set(int32_t row, int32_t col, const Value& v);
  // Writes typed text as Excel coerces it.
  void SetText(int32_t row, int32_t col, const std::u16string& text);
  const std::map<std::pair<int32_t, int32_t>, Cell>& CellsMap() const { return cells_; }
  Range Cells(int32_t row, int32_t col) { return Range(this, row, col, row, col); }
  Range ParseRange(std::u16string_view a1);
  Range Columns(int32_t col) { return Range(this, 1, col, kMaxRows, col); }
  Range Columns(std::u16string_view letters);
  Range UsedRange();
  double ColumnWidth(int32_t col) const;
  void ColumnWidth(int32_t col, double width);
  bool IsDate(const Cell& c) const;
  bool Dirty() const { return dirty_; }

 private:
  friend class Range;
  friend class XlsxReader;
  friend class XlsxWriter;
  friend std::unique_ptr<Workbook> ReadXlsx(office::Package package, const std::filesystem::path& file);
  friend std::string WriteXlsx(const Workbook& book);
  Workbook& book_;
  std::u16string name_;
  std::map<std::pair<int32_t, int32_t>, Cell> cells_;
  std::map<int32_t, double> widths_;
  bool dirty_ = false;
  int32_t part_ = -1;  // the file's sheet
};

class Workbook {
 public:
  Workbook();  // a new workbook with one sheet
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  static std::unique_ptr<Workbook> Open(const std::filesystem::path& file);
  static std::unique_ptr<Workbook> FromBytes(std::string_view bytes, const std::filesystem::path& file);
  void Save();
  void SaveAs(const std::filesystem::path& file);
  std::string ToBytes() const;
  const std::filesystem::path& FullName() const { return file_; }

  int32_t Count() const { return static_cast<int32_t>(sheets_.size()); }
  Worksheet& Sheet(int32_t index);  // 1-based
  Worksheet& ActiveSheet() { return Sheet(active_); }
  void Activate(int32_t index);

  // Cell formats: whether one is text or a date, and a format like it with a date format.
  bool IsTextFormat(int32_t style) const;
  bool IsDateFormat(int32_t style) const;
  int32_t WithNumberFormat(int32_t style, int32_t numFmtId);
  std::u16string FontName(int32_t style) const;
  Application* App() const { return app_; }
  bool date1904 = false;
  // The year for dates typed without one (the current year unless set).
  int32_t defaultYear = 0;

  struct FileData;

 private:
  friend class XlsxReader;
  friend class XlsxWriter;
  friend std::unique_ptr<Workbook> ReadXlsx(office::Package package, const std::filesystem::path& file);
  friend std::string WriteXlsx(const Workbook& book);
  friend class Worksheet;
  friend class Application;
  Application* app_ = nullptr;
  std::vector<std::unique_ptr<Worksheet>> sheets_;
  int32_t active_ = 1;
  std::filesystem::path file_;
  struct Format {
    int32_t numFmt = 0;
    int32_t font = 0;
  };
  std::vector<Format> xfs_;
  std::vector<std::u16string> fonts_;
  std::map<int32_t, std::u16string> numFmtCodes_;
  std::vector<std::pair<int32_t, int32_t>> addedXfs_;  // (base style, numFmt) appended when saved
  std::unique_ptr<FileData> data_;
};

class Application : public Host {
 public:
  explicit Application(platform::Forms& forms);
  ~Application() override;
  std::u16string RegistryName() const override { return u"Excel"; }
  Application* Excel() override { return this; }

  Workbook& Open(const std::filesystem::path& file);
  Workbook& Add();
  Workbook& ActiveWorkbook();
  bool HasWorkbook() const { return !books_.empty(); }
  Worksheet& ActiveSheet() { return ActiveWorkbook().ActiveSheet(); }
  Range Selection();
  void Select(const Range& r) { selection_ = r; }
  Range Columns(int32_t col) { return ActiveSheet().Columns(col); }
  bool DisplayFormulaBar = true;

 private:
  std::vector<std::unique_ptr<Workbook>> books_;
  Range selection_;
};

// "B" -> 2, "AA" -> 27 (0 when not a column); 2 -> "B".
int32_t ColumnNumber(std::u16string_view letters);
std::u16string ColumnLetters(int32_t col);
// Coerces typed text; `year` is used when a date has none.
Value CoerceText(const std::u16string& text, int32_t year, bool* isDate = nullptr, bool* isTime = nullptr);
// The order of two values in an ascending sort (-1, 0, 1); blanks after everything.
int CompareForSort(const Value& a, const Value& b);
std::u16string NumberText(double v);

}  // namespace zk::office::excel
