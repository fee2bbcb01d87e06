// Builds the conversion table and the sort table from the embedded data files:
//   row-order.tsv         the Unicode cell of each row
//   telling-rows.tsv      rows given in all thirteen columns
//   zk2000-column.tsv     the eZK2000 column
//   zk-rules.tsv          the eZK column, derived from the eZK2000 column
//   repeat-rows.tsv       the second eZK codes of the rows that repeat a letter
//   hahu-rules.tsv        the eHaHuData column, computed from its numbering rule
//   legacy-font-cells.tsv the other fonts' code charts (known rows always win)
//   conv-corrections.tsv  corrected cells
//   encodings.tsv         the second-glyph sets
//   sort-keys.tsv, sort-extra-rows.tsv, sort-key-corrections.tsv   the sort table
#include <algorithm>
#include <bitset>
#include <stdexcept>
#include <unordered_map>

#include "convsort/convsort.h"
#include "convsort/data.h"
#include "base/text.h"

namespace zk::convsort {

namespace {

[[noreturn]] void DataError(const std::string& what) {
  throw std::logic_error("conversion data: " + what);
}

std::string RowText(int row, int column) {
  return "row " + std::to_string(row) + " column " + std::to_string(column);
}

std::u16string Ascii(std::string_view text) { return FromUtf8(text); }

// Calls fn with each blank-separated token of a field.
template <class F>
void ForEachToken(std::string_view field, F&& fn) {
  while (!field.empty()) {
    const std::size_t blank = field.find(' ');
    const std::string_view token = field.substr(0, blank);
    field = blank == std::string_view::npos ? std::string_view() : field.substr(blank + 1);
    if (!token.empty()) fn(token);
  }
}

// The values of a field of values and ranges ("86-8C 91-9C", "33 35 239-255"), each value read
// by parse.
template <class Parse>
std::vector<int> ParseRanges(std::string_view field, Parse&& parse) {
  std::vector<int> values;
  ForEachToken(field, [&](std::string_view token) {
    const std::size_t dash = token.find('-');
    const int from = parse(token.substr(0, dash));
    const int to = dash == std::string_view::npos ? from : parse(token.substr(dash + 1));
    if (from < 0 || to < from || to > 255) DataError("bad byte range");
    for (int v = from; v <= to; ++v) values.push_back(v);
  });
  return values;
}

int ParseByte(std::string_view hex) {
  const std::u16string cell = ParseCell(hex);
  if (cell.size() != 1) DataError("not one byte");
  return UnicodeToCp1252(cell[0]);
}

class ConvTableBuilder {
 public:
  ConvTableBuilder() : rows_(kConvTableRows) {}

  std::u16string& Cell(int row, int column) {
    if (row < 1 || row > kConvTableRows || column < 0 || column >= kConvColumns) {
      DataError("no cell at " + RowText(row, column));
    }
    return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)];
  }

  // A cell stated by the tables: two statements of one cell must agree.
  void Known(int row, int column, const std::u16string& value) {
    std::u16string& cell = Cell(row, column);
    if (!cell.empty() && cell != value) DataError("conflicting cells at " + RowText(row, column));
    cell = value;
  }

  // A cell from a font chart: a cell already known wins.
  void Chart(int row, int column, const std::u16string& value) {
    std::u16string& cell = Cell(row, column);
    if (cell.empty()) cell = value;
  }

  // The finished table, filled as it always was in two steps: FillConvTable1 rows 1 to 250,
  // then FillConvTable2 rows 251 to 328.  Every cell must have a value.
  std::vector<ConvRow> Finish() {
    std::vector<ConvRow> ConvTable;
    ConvTable.reserve(kConvTableRows);
    FillConvTable1(ConvTable);
    FillConvTable2(ConvTable);
    return ConvTable;
  }

 private:
  static constexpr int kConvTable1Rows = 250;

  void FillConvTable1(std::vector<ConvRow>& ConvTable) { FillRows(ConvTable, 1, kConvTable1Rows); }
  void FillConvTable2(std::vector<ConvRow>& ConvTable) {
    FillRows(ConvTable, kConvTable1Rows + 1, kConvTableRows);
  }
  void FillRows(std::vector<ConvRow>& ConvTable, int first, int last) {
    for (int row = first; row <= last; ++row) {
      for (int column = 0; column < kConvColumns; ++column) {
        if (Cell(row, column).empty()) DataError("no value for " + RowText(row, column));
      }
      ConvTable.push_back(std::move(rows_[static_cast<std::size_t>(row - 1)]));
    }
  }

  std::vector<ConvRow> rows_;
};

void LoadRowOrder(ConvTableBuilder& table) {
  for (const TsvRecord& r : ParseTsv(DataFile("row-order.tsv"))) {
    const int row = ParseNumber(r.Field(0));
    const std::u16string cell = ParseCell(r.Field(1));
    if (r.Field(2) == "all") {
      for (int column = 0; column < kConvColumns; ++column) table.Known(row, column, cell);
    } else {
      table.Known(row, eZKUnicode, cell);
    }
  }
}

void LoadTellingRows(ConvTableBuilder& table) {
  for (const TsvRecord& r : ParseTsv(DataFile("telling-rows.tsv"))) {
    const int row = ParseNumber(r.Field(0));
    for (int column = 0; column < kConvColumns; ++column) {
      table.Known(row, column, ParseCell(r.Field(static_cast<std::size_t>(column) + 1)));
    }
  }
}

void LoadZK2000Column(ConvTableBuilder& table) {
  for (const TsvRecord& r : ParseTsv(DataFile("zk2000-column.tsv"))) {
    table.Known(ParseNumber(r.Field(0)), eZK2000, ParseCell(r.Field(1)));
  }
}

// The eZK column of rows 1-284: the eZK2000 cell with its base byte and its mark replaced by
// their eZK counterparts; a few rows are given whole.
void DeriveZKColumn(ConvTableBuilder& table) {
  std::array<int, 256> base{};
  std::array<int, 256> mark{};
  base.fill(-1);
  mark.fill(-1);
  for (const TsvRecord& r : ParseTsv(DataFile("zk-rules.tsv"))) {
    const std::string_view kind = r.Field(0);
    if (kind == "row") {
      table.Known(ParseNumber(r.Field(1)), eZK, ParseCell(r.Field(2)));
      continue;
    }
    if (kind != "base" && kind != "mark") DataError("eZK rule kind");
    (kind == "base" ? base : mark)[static_cast<std::size_t>(ParseByte(r.Field(1)))] =
        ParseByte(r.Field(2));
  }
  for (const TsvRecord& r : ParseTsv(DataFile("repeat-rows.tsv"))) {
    table.Known(ParseNumber(r.Field(0)), eZK, ParseCell(r.Field(2)));
  }
  for (int row = 1; row <= 284; ++row) {
    if (!table.Cell(row, eZK).empty()) continue;
    std::u16string cell = table.Cell(row, eZK2000);
    if (cell.empty() || cell == u".." || cell.size() > 2) {
      DataError("no eZK rule for " + RowText(row, eZK));
    }
    for (std::size_t k = 0; k < cell.size(); ++k) {
      const int byte = UnicodeToCp1252(cell[k]);
      if (byte < 0) DataError("eZK2000 cell is not a byte at row " + std::to_string(row));
      const int replaced = (k == 0 ? base : mark)[static_cast<std::size_t>(byte)];
      if (replaced >= 0) cell[k] = Cp1252ToUnicode(static_cast<unsigned char>(replaced));
    }
    table.Known(row, eZK, cell);
  }
}

// The eHaHuData column: a code for every syllable of orders one to seven, numbered in Unicode
// order through the sequence lead x trail, unless a code is given outright.
void DeriveHaHuColumn(ConvTableBuilder& table) {
  std::unordered_map<char16_t, std::u16string> codes;
  char16_t first = 0;
  char16_t last = 0;
  std::vector<char16_t> skipped;
  std::vector<int> leads;
  std::vector<int> trails;
  std::vector<std::pair<char16_t, std::u16string>> given;
  for (const TsvRecord& r : ParseTsv(DataFile("hahu-rules.tsv"))) {
    const std::string_view kind = r.Field(0);
    if (kind == "range") {
      first = ParseCell(r.Field(1)).at(0);
      last = ParseCell(r.Field(2)).at(0);
    } else if (kind == "skip") {
      ForEachToken(r.Field(1), [&](std::string_view token) {
        skipped.push_back(ParseCell(token).at(0));
      });
    } else if (kind == "lead") {
      leads = ParseRanges(r.Field(1), ParseByte);
    } else if (kind == "trail") {
      trails = ParseRanges(r.Field(1), ParseByte);
    } else if (kind == "code") {
      given.emplace_back(ParseCell(r.Field(1)).at(0), ParseCell(r.Field(2)));
    } else {
      DataError("eHaHuData rule kind");
    }
  }
  if (first == 0 || last < first || leads.empty() || trails.empty()) {
    DataError("incomplete eHaHuData rule");
  }
  std::size_t k = 0;
  for (char32_t series = first; series <= last; series += 8) {
    if (std::find(skipped.begin(), skipped.end(), series) != skipped.end()) continue;
    for (char32_t ch = series; ch < series + 7 && ch <= last; ++ch, ++k) {
      const std::size_t lead = k / trails.size();
      if (lead >= leads.size()) DataError("eHaHuData codes run out");
      codes[static_cast<char16_t>(ch)] = {Cp1252ToUnicode(static_cast<unsigned char>(leads[lead])),
                                          Cp1252ToUnicode(static_cast<unsigned char>(
                                              trails[k % trails.size()]))};
    }
  }
  for (const auto& [ch, code] : given) codes[ch] = code;
  for (int row = 1; row <= kConvTableRows; ++row) {
    if (!table.Cell(row, eHaHuData).empty()) continue;
    const std::u16string& unicode = table.Cell(row, eZKUnicode);
    const auto it = unicode.size() == 1 ? codes.find(unicode[0]) : codes.end();
    if (it == codes.end()) DataError("no eHaHuData code for row " + std::to_string(row));
    table.Known(row, eHaHuData, it->second);
  }
}

void LoadFontCharts(ConvTableBuilder& table) {
  for (const TsvRecord& r : ParseTsv(DataFile("legacy-font-cells.tsv"))) {
    const int column = ParseNumber(r.Field(1));
    if (column == eZK || column == eZK2000 || column >= eHaHuData) {
      DataError("font chart for a column of its own rule: " + std::to_string(column));
    }
    table.Chart(ParseNumber(r.Field(0)), column, ParseCell(r.Field(2)));
  }
}

void ApplyConvCorrections(ConvTableBuilder& table) {
  for (const TsvRecord& r : ParseTsv(DataFile("conv-corrections.tsv"))) {
    const int row = ParseNumber(r.Field(0));
    const int column = ParseNumber(r.Field(1));
    std::u16string& cell = table.Cell(row, column);
    if (cell != ParseCell(r.Field(2))) {
      DataError("correction does not match " + RowText(row, column));
    }
    cell = ParseCell(r.Field(3));
  }
}

// modDat: the conversion table, from the data files.
std::vector<ConvRow> BuildConvTable() {
  ConvTableBuilder table;
  LoadRowOrder(table);
  LoadTellingRows(table);
  LoadZK2000Column(table);
  DeriveZKColumn(table);
  DeriveHaHuColumn(table);
  LoadFontCharts(table);
  ApplyConvCorrections(table);
  return table.Finish();
}

// A sort key is one character that begins no letter's key, or a letter's key: a lower-case
// letter and one or two characters above the fill (so that filled keys keep their order).
bool IsSortKeyShape(const std::u16string& key) {
  auto lower = [](char16_t ch) { return ch >= u'a' && ch <= u'z'; };
  if (key.size() == 1) return !lower(key[0]);
  if (key.size() > kSortLetterKeyWidth || !lower(key[0])) return false;
  return std::all_of(key.begin() + 1, key.end(), [&](char16_t ch) {
    return lower(ch) || (ch > kSortKeyFill && ch <= u'9');
  });
}

// modSortData: the sort table, its ZK2, ZK2000 and Unicode cells from the conversion table's
// first 295 rows and its keys from the data files.
std::vector<SortRow> FillSortTable(const std::vector<ConvRow>& conv) {
  constexpr int kConvRowsInSort = 295;
  std::vector<SortRow> rows(kSortTableRows);
  auto row_at = [&rows](int row) -> SortRow& {
    if (row < 1 || row > kSortTableRows) DataError("no sort row " + std::to_string(row));
    return rows[static_cast<std::size_t>(row - 1)];
  };
  for (int row = 1; row <= kConvRowsInSort; ++row) {
    const ConvRow& from = conv[static_cast<std::size_t>(row - 1)];
    row_at(row) = {from[eZK], u"", from[eZK2000], from[eZKUnicode], u""};
  }
  for (const TsvRecord& r : ParseTsv(DataFile("sort-keys.tsv"))) {
    const int row = ParseNumber(r.Field(0));
    if (row > kConvRowsInSort) DataError("sort key beyond the conversion rows");
    SortRow& sort_row = row_at(row);
    if (!sort_row[1].empty()) DataError("sort keys twice for row " + std::to_string(row));
    sort_row[1] = Ascii(r.Field(1));
    sort_row[4] = Ascii(r.Field(2));
  }
  for (const TsvRecord& r : ParseTsv(DataFile("sort-key-corrections.tsv"))) {
    const int row = ParseNumber(r.Field(0));
    const std::string_view language = r.Field(1);
    const std::size_t cell = language == "amharic" ? 1 : language == "tigrigna" ? 4 : 0;
    if (cell == 0 || row_at(row)[cell] != Ascii(r.Field(2))) {
      DataError("sort key correction does not match row " + std::to_string(row));
    }
    row_at(row)[cell] = Ascii(r.Field(3));
  }
  for (const TsvRecord& r : ParseTsv(DataFile("sort-extra-rows.tsv"))) {
    const int row = ParseNumber(r.Field(0));
    if (row <= kConvRowsInSort) DataError("extra sort row inside the conversion rows");
    row_at(row) = {ParseCell(r.Field(1)), Ascii(r.Field(2)), ParseCell(r.Field(3)),
                   ParseCell(r.Field(4)), Ascii(r.Field(5))};
  }
  for (int row = 1; row <= kSortTableRows; ++row) {
    for (const std::u16string& cell : row_at(row)) {
      if (cell.empty() || cell == u"*") DataError("incomplete sort row " + std::to_string(row));
    }
    for (std::size_t cell : {1, 4}) {
      if (!IsSortKeyShape(row_at(row)[cell])) {
        DataError("sort-keys.tsv: the key of sort row " + std::to_string(row) +
                  " is neither one character but a lower-case letter nor a letter's key");
      }
    }
  }
  return rows;
}

std::array<std::bitset<256>, kConvColumns> BuildSecondGlyphSets() {
  std::array<std::bitset<256>, kConvColumns> sets;
  for (const TsvRecord& r : ParseTsv(DataFile("encodings.tsv"))) {
    const int value = ParseNumber(r.Field(0));
    if (r.Field(2).empty()) continue;
    if (value < 0 || value >= kConvColumns) DataError("second glyphs of an unknown encoding");
    for (int b : ParseRanges(r.Field(2), ParseNumber)) {
      sets[static_cast<std::size_t>(value)].set(static_cast<std::size_t>(b));
    }
  }
  return sets;
}

struct Tables {
  std::vector<ConvRow> conv = BuildConvTable();
  std::vector<SortRow> sort = FillSortTable(conv);
  std::array<std::bitset<256>, kConvColumns> second_glyphs = BuildSecondGlyphSets();
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

const ConvRow& ConvTable(int row) {
  if (row < 1 || row > kConvTableRows) throw std::out_of_range("conversion table row");
  return GetTables().conv[static_cast<std::size_t>(row - 1)];
}

const SortRow& SortTable(int row) {
  if (row < 1 || row > kSortTableRows) throw std::out_of_range("sort table row");
  return GetTables().sort[static_cast<std::size_t>(row - 1)];
}

bool IsSecondGlyph(char16_t ch, int32_t encoding) {
  if (encoding < 0 || encoding >= kConvColumns) return false;
  const int byte = UnicodeToCp1252(ch);
  return byte >= 0 && GetTables().second_glyphs[static_cast<std::size_t>(encoding)].test(
                          static_cast<std::size_t>(byte));
}

}  // namespace zk::convsort
