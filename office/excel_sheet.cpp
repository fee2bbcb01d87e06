/*
 * Stores a sheet's cells compactly and keeps them consistent under writes, loads and row moves.
 * Each row is a vector of StoredCell sorted by column. A cell holds either a double's bits or a
 * span into the shared texts_ buffer, and it reaches its formula through an index into formulas_.
 * A promoted cell instead uses that index into promoted_, which holds a heap Cell. Freed formula
 * and promoted slots are reused through free lists, and texts_ only grows until PackTexts compacts
 * it. Reads go through ViewOf or CellOf. Writes usually run Slot, then ExpandSharedGroupAt, then
 * Put, then PackTexts. Shared formulas are read from their group's first cell, recorded in
 * sharedFirst_, and are turned into single formulas before anything that could disturb that first
 * cell.
 */
#include "office/excel_sheet.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "base/text.h"
#include "office/errors.h"
#include "office/excel_formula.h"
#include "office/excel_input.h"
#include "office/excel_workbook.h"

namespace zk::office {

namespace {

// Where the column is, or would be, in a row's cells.
template <class Cells>
auto ColumnAt(Cells& cells, int32_t col) {
  // Binary search, so the row must stay sorted by column; it yields the first cell at or after
  // col.
  return std::lower_bound(cells.begin(), cells.end(), col, [](const StoredCell& c, int32_t k) { return c.Col() < k; });
}

uint32_t StoredColumn(int32_t col) {
  if (col < 1 || col > kMaxColumns) ThrowExcelError(kExcelErrBadArgument, "The cell is outside the sheet.");
  return static_cast<uint32_t>(col);
}

// Errors keep their text like text cells do, so both are stored as spans.
bool IsTextType(CellType t) { return t == CellType::Text || t == CellType::Error; }

// Whether a cell (or a view of one) has anything of a formula to keep.
template <class C>
bool KeepsFormula(const C& c) {
  // Formula text may be empty yet still need a slot when the form, group or extent is not the
  // default.
  return !c.formula.empty() || c.form != FormulaForm::Single || c.group != -1 || c.extentRows != 1 || c.extentColumns != 1;
}

}  // namespace

StoredCell StoredCell::Number(int32_t col, CellType type, double number) {
  StoredCell c;
  c.col_ = StoredColumn(col);
  // value_ holds a double here, so a text or error type is stored as Empty rather than let its
  // bits be read as a span.
  c.type_ = static_cast<uint32_t>(IsTextType(type) ? CellType::Empty : type);
  c.value_ = std::bit_cast<uint64_t>(number);
  return c;
}

StoredCell StoredCell::Text(int32_t col, CellType type, TextSpan text) {
  StoredCell c;
  c.col_ = StoredColumn(col);
  c.type_ = static_cast<uint32_t>(IsTextType(type) ? type : CellType::Text);
  // Offset in the low 32 bits, length in the high 32: offset 100 and length 5 give 100 | 5<<32.
  c.value_ = text.at | uint64_t{text.size} << 32;
  return c;
}

const std::vector<StoredCell>& Worksheet::RowCells(int32_t row) const {
  // Rows below 1 or past the stored ones read as this shared empty row, so callers need no bounds
  // check.
  static const std::vector<StoredCell> kNone;
  if (row < 1 || static_cast<size_t>(row) > rows_.size()) return kNone;
  return rows_[static_cast<size_t>(row) - 1];
}

const StoredCell* Worksheet::Stored(int32_t row, int32_t col) const {
  const auto& cells = RowCells(row);
  const auto it = ColumnAt(cells, col);
  return it == cells.end() || it->Col() != col ? nullptr : &*it;
}

CellView Worksheet::ViewOf(const StoredCell& c) const {
  // For a promoted cell formula_ indexes promoted_, and the view's strings point into that Cell.
  if (c.promoted_) {
    const Cell& p = *promoted_.at(c.formula_);
    return {p.value.type, p.value.number, p.value.text, p.formula, p.form, p.group, p.extentRows, p.extentColumns, p.style, p.node, p.dirty};
  }
  CellView v;
  v.type = static_cast<CellType>(c.type_);
  if (c.HasText()) {
    // The view points into texts_, so any later AddText or PackTexts can leave it dangling.
    v.text = std::u16string_view(texts_).substr(static_cast<uint32_t>(c.value_), static_cast<uint32_t>(c.value_ >> 32));
  } else {
    v.number = std::bit_cast<double>(c.value_);
  }
  if (c.formula_ != StoredCell::kNoFormula) {
    const CellFormula& f = formulas_.at(c.formula_);
    v.formula = f.text, v.form = f.form, v.group = f.group, v.extentRows = f.extentRows, v.extentColumns = f.extentColumns;
  }
  v.style = c.style_, v.node = c.node_, v.dirty = c.dirty_;
  return v;
}

Cell Worksheet::CellOf(const StoredCell& c) const {
  if (c.promoted_) return *promoted_.at(c.formula_);
  const CellView v = ViewOf(c);
  Cell cell;
  cell.value.type = v.type;
  cell.value.number = v.number;
  cell.value.text = v.text;
  cell.formula = v.formula;
  cell.form = v.form, cell.group = v.group, cell.extentRows = v.extentRows, cell.extentColumns = v.extentColumns;
  cell.style = v.style, cell.node = v.node, cell.dirty = v.dirty;
  return cell;
}

TextSpan Worksheet::AddText(std::u16string_view text) {
  // Offsets must fit in 32 bits: with texts_ at UINT32_MAX-3 characters, a 4-character text
  // throws.
  if (text.size() > UINT32_MAX - texts_.size()) ThrowExcelError(kExcelErrBadArgument, "The sheet holds more text than it can.");
  const TextSpan span{static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(text.size())};
  texts_.append(text);
  return span;
}

// Overwrites the cell's own formula slot, else reuses a freed one, else appends one. An index may
// not reach kNoFormula, which marks a cell without a formula.
void Worksheet::GiveFormula(StoredCell& c, CellFormula formula) {
  if (c.promoted_) {
    Cell& p = *promoted_.at(c.formula_);
    p.formula = std::move(formula.text);
    p.form = formula.form, p.group = formula.group, p.extentRows = formula.extentRows, p.extentColumns = formula.extentColumns;
    return;
  }
  if (c.formula_ != StoredCell::kNoFormula) {
    formulas_.at(c.formula_) = std::move(formula);
  } else if (!freeFormulas_.empty()) {
    c.formula_ = freeFormulas_.back();
    freeFormulas_.pop_back();
    formulas_.at(c.formula_) = std::move(formula);
  } else {
    if (formulas_.size() >= StoredCell::kNoFormula) ThrowExcelError(kExcelErrBadArgument, "The sheet holds more formulas than it can.");
    c.formula_ = static_cast<uint32_t>(formulas_.size());
    formulas_.push_back(std::move(formula));
  }
}

template <class F>
void Worksheet::EditFormula(StoredCell& c, F f) {
  if (c.promoted_) {
    Cell& p = *promoted_.at(c.formula_);
    f(p.formula, p.form, p.group);
    return;
  }
  if (c.formula_ == StoredCell::kNoFormula) GiveFormula(c, {});
  CellFormula& r = formulas_.at(c.formula_);
  f(r.text, r.form, r.group);
}

void Worksheet::SetStyle(StoredCell& c, int32_t style) {
  if (c.promoted_) promoted_.at(c.formula_)->style = style;
  else c.style_ = style;
}

// Hands a promoted Cell and a formula slot back to their free lists and leaves the cell Empty. The
// column, style, node and dirty flag are left as they were. Old text stays in texts_ and is only
// counted in textsDropped_, which PackTexts uses to decide when to compact.
void Worksheet::Release(StoredCell& c) {
  if (c.promoted_) {
    promoted_.at(c.formula_).reset();
    freePromoted_.push_back(c.formula_);
    c.promoted_ = 0;
    c.formula_ = StoredCell::kNoFormula;
  }
  if (c.HasText()) textsDropped_ += c.value_ >> 32;
  c.type_ = static_cast<uint32_t>(CellType::Empty);
  c.value_ = 0;
  if (c.formula_ != StoredCell::kNoFormula) {
    formulas_.at(c.formula_) = {};
    freeFormulas_.push_back(c.formula_);
    c.formula_ = StoredCell::kNoFormula;
  }
}

void Worksheet::Put(StoredCell& c, const Cell& cell) {
  // A promoted cell is overwritten in place, so references to its Cell stay valid.
  if (c.promoted_) {
    *promoted_.at(c.formula_) = cell;
    return;
  }
  Release(c);
  const int32_t col = c.Col();
  // Text is always appended again, never reused from the cell's old span.
  c = IsTextType(cell.value.type) ? StoredCell::Text(col, cell.value.type, AddText(cell.value.text))
                                  : StoredCell::Number(col, cell.value.type, cell.value.number);
  c.style_ = cell.style, c.node_ = cell.node, c.dirty_ = cell.dirty;
  if (KeepsFormula(cell)) GiveFormula(c, {cell.formula, cell.form, cell.group, cell.extentRows, cell.extentColumns});
}

// Moves the cell into a heap Cell whose address stays fixed while promoted_ or the row's vector
// grows, so At can hand out a Cell& for editing. It stays promoted until Release.
Cell& Worksheet::Promote(StoredCell& c) {
  if (c.promoted_) return *promoted_.at(c.formula_);
  auto whole = std::make_unique<Cell>(CellOf(c));
  Release(c);
  uint32_t at;
  if (!freePromoted_.empty()) {
    at = freePromoted_.back();
    freePromoted_.pop_back();
  } else {
    // The promoted index lives in formula_, so it shares the kNoFormula limit.
    if (promoted_.size() >= StoredCell::kNoFormula) ThrowExcelError(kExcelErrBadArgument, "The sheet holds more cells than it can.");
    at = static_cast<uint32_t>(promoted_.size());
    promoted_.emplace_back();
  }
  promoted_.at(at) = std::move(whole);
  c.promoted_ = 1;
  c.formula_ = at;
  return *promoted_.at(at);
}

void Worksheet::PackTexts() {
  // Compaction runs only when texts_ holds at least 65536 characters and at least half of them are
  // dropped: 100000 characters with 40000 dropped are left alone.
  if (texts_.size() < (size_t{1} << 16) || textsDropped_ < texts_.size() / 2) return;
  // Each text copied once: the first cell to hold it leaves its new place where it was (a text
  // of one character is copied for each cell).
  std::u16string packed;
  packed.reserve(texts_.size() - std::min<uint64_t>(textsDropped_, texts_.size()));
  std::vector<bool> moved(texts_.size());
  for (auto& cells : rows_) {
    for (StoredCell& c : cells) {
      if (c.promoted_ || !c.HasText()) continue;
      const uint32_t at = static_cast<uint32_t>(c.value_), size = static_cast<uint32_t>(c.value_ >> 32);
      uint32_t to;
      // Cells that share an old span find its new offset in the span's first two old characters: a
      // new offset of 70000 is stored as 4464 and 1.
      if (size >= 2 && moved.at(at)) {
        to = static_cast<uint32_t>(texts_.at(at)) | static_cast<uint32_t>(texts_.at(at + 1)) << 16;
      } else {
        to = static_cast<uint32_t>(packed.size());
        packed.append(texts_, at, size);
        if (size >= 2) {
          moved.at(at) = true;
          texts_.at(at) = static_cast<char16_t>(to & 0xffff);
          texts_.at(at + 1) = static_cast<char16_t>(to >> 16);
        }
      }
      c.value_ = to | uint64_t{size} << 32;
    }
  }
  // After the swap every earlier view of cell text is invalid.
  texts_.swap(packed);
  textsDropped_ = 0;
}

const Cell* Worksheet::Get(int32_t row, int32_t col) const {
  const StoredCell* c = Stored(row, col);
  if (!c) return nullptr;
  if (c->promoted_) return promoted_.at(c->formula_).get();
  // A stored, unpromoted cell is copied into a ring of got_ slots, so the pointer holds only until
  // got_.size() more such Get calls reuse that slot.
  Cell& got = got_.at(nextGot_++ % got_.size());
  got = CellOf(*c);
  return &got;
}

// Creates an empty stored cell when none is there and keeps the row sorted, appending directly
// when col lies past the row's last cell. count_ counts stored cells. An insert can reallocate the
// row, which moves every StoredCell in it.
StoredCell& Worksheet::Slot(int32_t row, int32_t col) {
  if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns) ThrowExcelError(kExcelErrBadArgument, "The cell is outside the sheet.");
  if (static_cast<size_t>(row) > rows_.size()) rows_.resize(static_cast<size_t>(row));
  auto& cells = rows_[static_cast<size_t>(row) - 1];
  if (cells.empty() || cells.back().Col() < col) {
    ++count_;
    return cells.emplace_back(StoredCell::Number(col, CellType::Empty, 0));
  }
  auto it = ColumnAt(cells, col);
  if (it == cells.end() || it->Col() != col) {
    it = cells.insert(it, StoredCell::Number(col, CellType::Empty, 0));
    ++count_;
  }
  return *it;
}

Cell& Worksheet::At(int32_t row, int32_t col) { return Promote(Slot(row, col)); }

void Worksheet::LoadRow(int32_t row, std::vector<StoredCell>& cells) {
  // A strictly ascending, in-range batch for an empty row is copied in whole. Anything else goes
  // cell by cell through Slot, which replaces cells already there and throws on a column off the
  // sheet.
  const bool ordered = std::adjacent_find(cells.begin(), cells.end(), [](const StoredCell& a, const StoredCell& b) { return a.Col() >= b.Col(); }) == cells.end();
  if (ordered && !cells.empty() && cells.front().Col() >= 1 && cells.back().Col() <= kMaxColumns && row >= 1 && row <= kMaxRows &&
      RowCells(row).empty()) {
    if (static_cast<size_t>(row) > rows_.size()) rows_.resize(static_cast<size_t>(row));
    rows_[static_cast<size_t>(row) - 1].assign(cells.begin(), cells.end());
    count_ += cells.size();
  } else {
    for (const StoredCell& c : cells) {
      StoredCell& to = Slot(row, c.Col());
      Release(to);
      to = c;
    }
  }
  // The batch is emptied either way.
  cells.clear();
}

void Worksheet::Set(int32_t row, int32_t col, const Value& v) {
  // The first Slot makes the cell exist, so the shared-group check sees it. Expanding before the
  // write keeps the group's other cells intact when this cell is the first cell they read their
  // formula from.
  Slot(row, col);
  ExpandSharedGroupAt(row, col);
  StoredCell& c = Slot(row, col);
  Cell cell = CellOf(c);
  cell.value = v;
  // Style and node carry over; any formula, array form or extent is dropped and the cell is marked
  // written.
  cell.formula.clear();
  cell.form = FormulaForm::Single;
  cell.extentRows = cell.extentColumns = 1;
  cell.dirty = true;
  Put(c, cell);
  dirty_ = true;
  PackTexts();
}

// The cell's current value stays as the formula's last calculated value.
void Worksheet::SetFormula(int32_t row, int32_t col, const std::u16string& formula) {
  Slot(row, col);
  ExpandSharedGroupAt(row, col);
  StoredCell& c = Slot(row, col);
  Cell cell = CellOf(c);
  cell.formula = formula;
  cell.form = FormulaForm::Single;
  cell.extentRows = cell.extentColumns = 1;
  cell.dirty = true;
  Put(c, cell);
  dirty_ = true;
  PackTexts();
}

std::u16string Worksheet::FormulaText(int32_t row, int32_t col) const {
  const StoredCell* c = Stored(row, col);
  if (!c) return {};
  const CellView v = ViewOf(*c);
  // A cell of a shared group reads the first cell's formula moved by its offset from it. For first
  // cell (2,3) and this cell (5,3), that is MoveFormula(text, 3, 0). It falls back to its own text
  // when the first cell is gone or no longer in the group.
  if (v.form != FormulaForm::Shared) return std::u16string(v.formula);
  auto it = sharedFirst_.find(v.group);
  if (it == sharedFirst_.end()) return std::u16string(v.formula);
  const StoredCell* f = Stored(it->second.first, it->second.second);
  if (!f) return std::u16string(v.formula);
  const CellView first = ViewOf(*f);
  if (first.form != FormulaForm::Shared || first.group != v.group) return std::u16string(v.formula);
  return MoveFormula(first.formula, row - it->second.first, col - it->second.second);
}

CellContents Worksheet::Contents(int32_t row, int32_t col) const {
  CellContents out;
  out.sheet = this, out.row = row, out.column = col;
  const StoredCell* c = Stored(row, col);
  // An unstored cell comes back with held false and no formula.
  if (!c) return out;
  const CellView v = ViewOf(*c);
  out.held = true;
  out.dirty = v.dirty;
  out.type = v.type;
  out.style = v.style;
  out.node = v.node;
  out.number = v.number;
  out.text = v.text;
  if (v.form == FormulaForm::Shared) {
    // A shared formula is taken written out as a single formula, so the contents do not depend on
    // the group.
    out.formula = std::make_shared<const CellFormula>(CellFormula{FormulaText(row, col), FormulaForm::Single, -1, 1, 1});
  } else if (KeepsFormula(v)) {
    out.formula = std::make_shared<const CellFormula>(CellFormula{std::u16string(v.formula), v.form, v.group, v.extentRows, v.extentColumns});
  }
  return out;
}

void Worksheet::Contents(int32_t row, int32_t col, const CellContents& contents) {
  if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns) ThrowExcelError(kExcelErrBadArgument, "The cell is outside the sheet.");
  ExpandSharedGroupAt(row, col);
  dirty_ = true;
  // Empty contents remove the stored cell altogether rather than storing an Empty one.
  if (!contents.held) {
    if (static_cast<size_t>(row) <= rows_.size()) {
      auto& cells = rows_[static_cast<size_t>(row) - 1];
      const auto it = ColumnAt(cells, col);
      if (it != cells.end() && it->Col() == col) {
        Release(*it);
        cells.erase(it);
        --count_;
      }
    }
    PackTexts();
    return;
  }
  Cell c;
  c.value = Value{contents.type, contents.number, contents.text};
  c.style = contents.style;
  c.node = contents.node;
  c.dirty = contents.dirty;
  if (const CellFormula* f = contents.formula.get()) {
    c.formula = f->text;
    c.form = f->form == FormulaForm::Shared ? FormulaForm::Single : f->form;  // only ever taken written out
    c.group = f->group;
    c.extentRows = f->extentRows;
    c.extentColumns = f->extentColumns;
  }
  // The formula moves by the distance between where it was taken and where it goes: from (2,2) to
  // (4,5) is MoveFormula(f, 2, 3).
  if (!c.formula.empty() && (contents.row != row || contents.column != col)) {
    c.formula = MoveFormula(c.formula, row - contents.row, col - contents.column);
  }
  // What another sheet held is written from the model.
  if (contents.sheet != this) {
    // node -1 and dirty make the cell written from the model rather than from what the file held.
    c.node = -1;
    c.dirty = true;
  }
  Put(Slot(row, col), c);
  PackTexts();
}

void Worksheet::Load(std::vector<Area> merged, std::map<int32_t, std::pair<int32_t, int32_t>> sharedFirst) {
  merged_ = std::move(merged);
  sharedFirst_ = std::move(sharedFirst);
}

void Worksheet::ExpandSharedGroupAt(int32_t row, int32_t col) {
  const StoredCell* c = Stored(row, col);
  if (!c) return;
  const CellView v = ViewOf(*c);
  if (v.form == FormulaForm::Shared) ExpandSharedGroup(v.group);
}

// Every stored cell of the group gets the first cell's formula moved by its offset from that cell,
// and then becomes a single formula. The group is then forgotten. A missing or mismatched first
// cell throws before anything changes.
void Worksheet::ExpandSharedGroup(int32_t group) {
  auto first = sharedFirst_.find(group);
  if (first == sharedFirst_.end()) ThrowExcelError(kExcelErrBadArgument, "A shared formula has lost its first cell.");
  const auto [fr, fc] = first->second;
  const StoredCell* f = Stored(fr, fc);
  const CellView fv = f ? ViewOf(*f) : CellView{};
  if (!f || fv.form != FormulaForm::Shared || fv.group != group) ThrowExcelError(kExcelErrBadArgument, "A shared formula has lost its first cell.");
  const std::u16string text(fv.formula);
  for (size_t r = 0; r < rows_.size(); ++r) {
    for (StoredCell& c : rows_[r]) {
      const CellView v = ViewOf(c);
      if (v.form != FormulaForm::Shared || v.group != group) continue;
      const std::u16string moved = MoveFormula(text, static_cast<int32_t>(r + 1) - fr, c.Col() - fc);
      EditFormula(c, [&](std::u16string& formula, FormulaForm& form, int32_t& g) {
        formula = moved;
        form = FormulaForm::Single;
        g = -1;
      });
    }
  }
  sharedFirst_.erase(first);
  dirty_ = true;
}

// Returns the message Excel shows when the sort is refused, or nothing when it may go ahead.
std::optional<std::string> Worksheet::SortRefusal(int32_t first, int32_t last, int32_t col1, int32_t col2) const {
  const Area sorted{first, col1, last, col2};
  // Merged areas: each sorted row may have the same ones, within the row; nothing else.
  constexpr const char* kMerged = "To do this, all the merged cells need to be the same size.";
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> byRow;
  for (const Area& m : merged_) {
    if (!m.Intersects(sorted)) continue;
    if (m.row1 != m.row2 || m.col1 < col1 || m.col2 > col2) return kMerged;
    byRow[m.row1].push_back({m.col1, m.col2});
  }
  if (!byRow.empty()) {
    // Every sorted row must have merged areas, all with the same column spans: rows 2..4 with B:C
    // merged only in rows 2 and 3 give 2 rows of merges where 3 are needed, so the sort is
    // refused.
    if (byRow.size() != static_cast<size_t>(last - first + 1)) return kMerged;
    for (auto& [row, spans] : byRow) std::sort(spans.begin(), spans.end());
    for (const auto& [row, spans] : byRow) {
      if (spans != byRow.begin()->second) return kMerged;
    }
  }
  // Arrays and data tables: each within one sorted row and the sorted columns, or outside.
  for (size_t r = 0; r < rows_.size(); ++r) {
    for (const StoredCell& c : rows_[r]) {
      const CellView cell = ViewOf(c);
      if (cell.form != FormulaForm::Array && cell.form != FormulaForm::DataTable) continue;
      const int32_t row = static_cast<int32_t>(r + 1);
      const Area extent{row, c.Col(), row + cell.extentRows - 1, c.Col() + cell.extentColumns - 1};
      if (!extent.Intersects(sorted)) continue;
      // A data table touching the sorted area always refuses; an array passes only when it lies in
      // one row within col1..col2.
      if (cell.form == FormulaForm::DataTable || extent.row1 != extent.row2 || extent.col1 < col1 || extent.col2 > col2) {
        return "You can't change part of an array.";
      }
    }
  }
  return std::nullopt;
}

// order[i] is the offset from first of the row that ends up at position i: first 5 and order
// {2,0,1} move row 7 to 5, row 5 to 6 and row 6 to 7. A repeated offset is rejected by MoveRows.
void Worksheet::ReorderRows(int32_t first, int32_t col1, int32_t col2, const std::vector<size_t>& order) {
  const size_t n = order.size();
  if (first < 1 || n > static_cast<size_t>(kMaxRows - first + 1)) ThrowExcelError(kExcelErrBadArgument, "The rows are outside the sheet.");
  std::vector<int32_t> from(n), to(n);
  for (size_t i = 0; i < n; ++i) {
    if (order[i] >= n) ThrowExcelError(kExcelErrBadArgument, "Not an order of the rows.");
    from[i] = first + static_cast<int32_t>(order[i]);
    to[i] = first + static_cast<int32_t>(i);
  }
  MoveRows(col1, col2, from, to);
}

// Moves only columns col1..col2 of each listed row. Every row and every destination must be
// distinct and on the sheet.
void Worksheet::MoveRows(int32_t col1, int32_t col2, const std::vector<int32_t>& from, const std::vector<int32_t>& to) {
  if (from.size() != to.size()) ThrowExcelError(kExcelErrBadArgument, "Not an order of the rows.");
  const size_t n = from.size();
  // Each row named once, each destination once, all in the sheet.
  auto distinct = [](std::vector<int32_t> rows) {
    std::sort(rows.begin(), rows.end());
    return std::adjacent_find(rows.begin(), rows.end()) == rows.end() && (rows.empty() || (rows.front() >= 1 && rows.back() <= kMaxRows));
  };
  if (!distinct(from) || !distinct(to)) ThrowExcelError(kExcelErrBadArgument, "Not an order of the rows.");
  auto cellsOf = [&](int32_t row) {
    auto& cells = rows_[static_cast<size_t>(row) - 1];
    return std::pair{ColumnAt(cells, col1), ColumnAt(cells, col2 + 1)};
  };
  if (n == 0) return;
  const int32_t most = std::max(*std::max_element(from.begin(), from.end()), *std::max_element(to.begin(), to.end()));
  // rows_ must reach the highest row before cellsOf indexes into it.
  if (static_cast<size_t>(most) > rows_.size()) rows_.resize(static_cast<size_t>(most));
  // A shared formula the move touches stands alone from now on (its whole group does).
  std::vector<int32_t> groups;
  for (int32_t row : from) {
    const auto [lo, hi] = cellsOf(row);
    for (auto it = lo; it != hi; ++it) {
      const CellView v = ViewOf(*it);
      if (v.form == FormulaForm::Shared) groups.push_back(v.group);
    }
  }
  std::sort(groups.begin(), groups.end());
  groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
  for (int32_t g : groups) ExpandSharedGroup(g);
  // Take the rows' cells out, then put them in their new rows, their formulas moved along.
  std::vector<std::vector<StoredCell>> moved(n);
  for (size_t i = 0; i < n; ++i) {
    auto& cells = rows_[static_cast<size_t>(from[i]) - 1];
    const auto [lo, hi] = cellsOf(from[i]);
    if (lo == cells.begin() && hi == cells.end()) {
      // A row moved whole is swapped out without copying.
      moved[i].swap(cells);
    } else {
      moved[i].assign(lo, hi);
      cells.erase(lo, hi);
    }
    if (to[i] == from[i]) continue;
    for (StoredCell& c : moved[i]) {
      if (ViewOf(c).formula.empty()) continue;
      // Only the row offset changes, since cells keep their columns.
      EditFormula(c, [&](std::u16string& formula, FormulaForm&, int32_t&) { formula = MoveFormula(formula, to[i] - from[i], 0); });
    }
  }
  for (size_t i = 0; i < n; ++i) {
    auto& cells = rows_[static_cast<size_t>(to[i]) - 1];
    if (cells.empty()) {
      cells.swap(moved[i]);
    } else {
      // The moved cells go in where col1 falls, keeping the destination row sorted by column.
      cells.insert(ColumnAt(cells, col1), moved[i].begin(), moved[i].end());
    }
  }
  dirty_ = true;
}

void Worksheet::SetText(int32_t row, int32_t col, const std::u16string& text) {
  const int32_t style = ViewOf(Slot(row, col)).style;
  // Under a text format the text is stored as typed, and empty text clears the value.
  if (book_.IsTextFormat(style)) {
    Value v;
    if (!text.empty()) {
      v.type = CellType::Text;
      v.text = text;
    }
    Set(row, col, v);
    return;
  }
  if (!text.empty() && text[0] == u'=' && text.size() > 1) {
    // The value is cleared first, so the new formula is not left holding the cell's old value.
    Set(row, col, Value{});
    SetFormula(row, col, text.substr(1));
    return;
  }
  bool isDate = false, isTime = false;
  // A date typed without a year takes the book's defaultYear, or the current year when that is
  // zero.
  const Value v = CoerceText(text, book_.defaultYear ? book_.defaultYear : CurrentYear(), &isDate, &isTime);
  Set(row, col, v);
  // A date typed into a cell without a date format gets number format 20 when the text had a time,
  // else 14.
  if (isDate && !book_.IsDateFormat(style)) SetStyle(Slot(row, col), book_.WithNumberFormat(style, isTime ? 20 : 14));
}

ExcelRange Worksheet::ParseRange(std::u16string_view a1) {
  auto cell = [](std::u16string_view s, int32_t& r, int32_t& c) {
    size_t i = 0;
    if (i < s.size() && s[i] == u'$') ++i;
    const size_t ls = i;
    while (i < s.size() && ((s[i] >= u'A' && s[i] <= u'Z') || (s[i] >= u'a' && s[i] <= u'z'))) ++i;
    c = ColumnNumber(s.substr(ls, i - ls));
    if (i < s.size() && s[i] == u'$') ++i;
    // At least one and at most 7 row digits, so r cannot overflow int32.
    if (i == s.size() || s.size() - i > 7) return false;
    r = 0;
    for (; i < s.size(); ++i) {
      if (s[i] < u'0' || s[i] > u'9') return false;
      r = r * 10 + (s[i] - u'0');
    }
    return c > 0 && r >= 1 && r <= kMaxRows;
  };
  const size_t colon = a1.find(u':');
  int32_t r1, c1, r2, c2;
  if (colon == std::u16string_view::npos) {
    if (!cell(a1, r1, c1)) ThrowExcelError(kExcelErrBadArgument, "Not a cell reference: " + ToUtf8(a1));
    return ExcelRange(this, r1, c1, r1, c1);
  }
  const auto a = a1.substr(0, colon), b = a1.substr(colon + 1);
  if (cell(a, r1, c1) && cell(b, r2, c2)) return ExcelRange(this, r1, c1, r2, c2);
  // When the parts are not cells, "B:D" or "$B:$D" names whole columns from row 1 to kMaxRows.
  auto strip = [](std::u16string_view s) { return s.size() > 0 && s[0] == u'$' ? s.substr(1) : s; };
  c1 = ColumnNumber(strip(a));
  c2 = ColumnNumber(strip(b));
  if (c1 && c2) return ExcelRange(this, 1, c1, kMaxRows, c2);
  ThrowExcelError(kExcelErrBadArgument, "Not a range reference: " + ToUtf8(a1));
}

ExcelRange Worksheet::Columns(std::u16string_view letters) {
  const int32_t c = ColumnNumber(letters);
  if (!c) ThrowExcelError(kExcelErrBadArgument, "Not a column: " + ToUtf8(letters));
  return Columns(c);
}

ExcelRange Worksheet::UsedRange() {
  // An empty sheet reports A1. Otherwise the result spans every row with stored cells and the
  // first and last stored column of each, so stored Empty cells count.
  if (count_ == 0) return ExcelRange(this, 1, 1, 1, 1);
  int32_t r1 = kMaxRows, c1 = kMaxColumns, r2 = 1, c2 = 1;
  for (size_t r = 0; r < rows_.size(); ++r) {
    const auto& cells = rows_[r];
    if (cells.empty()) continue;
    r1 = std::min(r1, static_cast<int32_t>(r + 1));
    r2 = std::max(r2, static_cast<int32_t>(r + 1));
    c1 = std::min(c1, cells.front().Col());
    c2 = std::max(c2, cells.back().Col());
  }
  return ExcelRange(this, r1, c1, r2, c2);
}

double Worksheet::ColumnWidth(int32_t col) const {
  auto it = widths_.find(col);
  // A column with no width set reads 8.43.
  return it == widths_.end() ? 8.43 : it->second;
}

void Worksheet::ColumnWidth(int32_t col, double width) { widths_[col] = width; }

bool Worksheet::IsDate(const Cell& c) const { return book_.IsDateFormat(c.style); }

}  // namespace zk::office
