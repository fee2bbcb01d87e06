// Reading an .xlsx file into an Excel workbook: its cell formats, and every sheet's cells with
// their types, formulas and styles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/text.h"
#include "office/xlsx_escapes.h"
#include "office/xml_scan.h"
#include "office/xlsx.h"

namespace zk::office {

namespace {

// Read accepts the workbook only when one of its root's attributes has exactly this value. Any
// attribute qualifies, whether it is a default or a prefixed namespace declaration.
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Gives the name with any prefix dropped, so "r:id" gives "id". A name without a colon is given
// whole.
std::string_view LocalAttr(const pugi::xml_attribute& a) {
  std::string_view s = a.name();
  const size_t c = s.find(':');
  return c == std::string_view::npos ? s : s.substr(c + 1);
}

// The text of a shared or inline string: its t elements, without phonetic runs.
std::u16string StringItem(const pugi::xml_node& si) {
  // Run texts are joined first and unescaped once at the end. Children of other names, such as
  // phonetic runs, add nothing.
  std::string out;
  for (pugi::xml_node c : si.children()) {
    // Text and whitespace lying between elements are passed over.
    if (c.type() != pugi::node_element) continue;
    if (Local(c) == "t") out += c.text().get();
    else if (Local(c) == "r") out += Child(c, "t").text().get();
  }
  return UnescapeCellText(FromUtf8(out));
}

// Reads a cell reference such as "AB12": uppercase letters give the column, then only digits give
// the row. There must be at least one digit and at most 7, so row * 10 cannot overflow. The row
// must be in 1..kMaxRows. `col` is set even when the result is false.
bool ParseRef(std::string_view s, int32_t& row, int32_t& col) {
  size_t i = 0;
  while (i < s.size() && s[i] >= 'A' && s[i] <= 'Z') ++i;
  // Each byte of the letters is widened to a char16_t.
  std::u16string letters(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(i));
  col = ColumnNumber(letters);
  if (!col || i == s.size() || s.size() - i > 7) return false;
  row = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    row = row * 10 + (s[i] - '0');
  }
  return row >= 1 && row <= kMaxRows;
}

// "A1:C4" (or "B2") as an area; false when it is not one.
bool ParseArea(std::string_view s, Area& a) {
  const size_t colon = s.find(':');
  // Without a colon, substr(0, npos) is the whole text.
  if (!ParseRef(s.substr(0, colon), a.row1, a.col1)) return false;
  if (colon == std::string_view::npos) {
    a.row2 = a.row1, a.col2 = a.col1;
    return true;
  }
  if (!ParseRef(s.substr(colon + 1), a.row2, a.col2)) return false;
  if (a.row2 < a.row1) std::swap(a.row1, a.row2);
  if (a.col2 < a.col1) std::swap(a.col1, a.col2);
  return true;
}

// Gives `dflt` when the attribute is missing, empty, has anything after its digits (as in "12px"),
// is negative or is over 1e9. That bound keeps the value within int32_t.
int32_t IntAttr(const pugi::xml_node& n, const char* name, int32_t dflt) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return dflt;
  char* end = nullptr;
  const long v = std::strtol(a.value(), &end, 10);
  if (end == a.value() || *end || v < 0 || v > 1000000000) return dflt;
  return static_cast<int32_t>(v);
}

void Load(pugi::xml_document& doc, const Package& pkg, const std::string& part) {
  LoadXml(doc, pkg, part, kXlsxParse);
}

// Read fills the strings, styles and sheets. The Take methods then move them out, so each is
// meaningful once and only after Read.
class XlsxReader {
 public:
  // Keeps references only: the workbook, the file data and the path must outlive the reader.
  XlsxReader(Workbook& b, XlsxFile& fd, const std::filesystem::path& file) : b_(b), fd_(fd), file_(file) {}

  // Shared strings and styles are loaded before any sheet, because ReadValue indexes strings_ and
  // ReadCells checks a cell's style against styles_.cellFormats.
  void Read() {
    const Package& pkg = fd_.package;
    const auto main = pkg.RelationshipTarget("", "/officeDocument");
    if (!main || !pkg.Part(*main)) throw FileFormatError(file_, "is not an Excel workbook (no workbook part)");
    fd_.workbookPart = *main;
    pugi::xml_document wb;
    Load(wb, pkg, *main);
    pugi::xml_node root = wb.document_element();
    if (Local(root) != "workbook") throw FileFormatError(file_, "is not an Excel workbook");
    // The namespace may be bound to any prefix, so every attribute's value is compared, not its
    // name.
    bool nsOk = false;
    for (pugi::xml_attribute a : root.attributes()) {
      if (std::strcmp(a.value(), kMainNs) == 0) nsOk = true;
    }
    if (!nsOk) throw FileFormatError(file_, "uses a form of spreadsheet XML this host does not read");
    // Only "1" or "true" turns on the 1904 date system; a missing attribute leaves it off.
    const std::string d1904 = Child(root, "workbookPr").attribute("date1904").value();
    b_.date1904 = d1904 == "1" || d1904 == "true";
    const auto rels = pkg.Relationships(*main);
    // Gives the target of the workbook relationship whose type ends with `suffix`, or "" when
    // there is none.
    auto target = [&](std::string_view suffix) { return TargetOfType(rels, suffix).value_or(""); };
    // A workbook may have no shared strings; then any "s" cell fails in ReadValue. A cell's index
    // is the position of its si element.
    if (std::string sst = target("/sharedStrings"); !sst.empty() && pkg.Part(sst)) {
      pugi::xml_document d;
      Load(d, pkg, sst);
      Children(d.document_element(), "si", [&](pugi::xml_node si) { strings_.push_back(StringItem(si)); });
    }
    fd_.stylesPart = target("/styles");
    if (!fd_.stylesPart.empty() && pkg.Part(fd_.stylesPart)) {
      pugi::xml_document st;
      Load(st, pkg, fd_.stylesPart);
      pugi::xml_node sroot = st.document_element();
      // A missing or bad numFmtId gives the key -1, and a later code with the same id overwrites
      // an earlier one.
      Children(Child(sroot, "numFmts"), "numFmt", [&](pugi::xml_node n) {
        styles_.numFmtCodes[IntAttr(n, "numFmtId", -1)] = FromUtf8(n.attribute("formatCode").value());
      });
      Children(Child(sroot, "fonts"), "font", [&](pugi::xml_node f) { styles_.fonts.push_back(FromUtf8(Child(f, "name").attribute("val").value())); });
      // A cell's s attribute indexes this list, in file order. Missing ids count as 0.
      Children(Child(sroot, "cellXfs"), "xf", [&](pugi::xml_node x) {
        styles_.cellFormats.push_back({IntAttr(x, "numFmtId", 0), IntAttr(x, "fontId", 0)});
      });
    }
    Children(Child(root, "sheets"), "sheet", [&](pugi::xml_node s) {
      std::string id;
      // The relationship id is an attribute whose local name is "id", usually "r:id"; the last one
      // found wins.
      for (pugi::xml_attribute a : s.attributes()) {
        if (LocalAttr(a) == "id" && std::string_view(a.name()) != "sheetId") id = a.value();
      }
      std::string part;
      // Only internal relationships name a part, and the last matching one wins.
      for (const auto& r : rels) {
        if (r.id == id && !r.external) part = r.target;
      }
      if (part.empty() || !pkg.Part(part)) throw FileFormatError(file_, "is damaged (a sheet's part is missing)");
      auto sheet = std::make_unique<Worksheet>(b_, FromUtf8(s.attribute("name").value()));
      // Set before ReadSheet appends the part, so Source is this sheet's index in fd_.sheets.
      sheet->Source(static_cast<int32_t>(fd_.sheets.size()));
      ReadSheet(*sheet, part);
      sheets_.push_back(std::move(sheet));
    });
    if (sheets_.empty()) throw FileFormatError(file_, "is damaged (the workbook has no sheets)");
    // activeTab counts from 0 and active_ from 1, so activeTab="2" gives 3; without a view the
    // first sheet is active. It is not checked against the number of sheets.
    active_ = IntAttr(Child(Child(root, "bookViews"), "workbookView"), "activeTab", 0) + 1;
  }

  WorkbookStyles TakeStyles() { return std::move(styles_); }
  std::vector<std::unique_ptr<Worksheet>> TakeSheets() { return std::move(sheets_); }
  int32_t Active() const { return active_; }

 private:
  // The next token of a sheet's text; a sheet that is not well formed is damaged.
  void Next(XmlScanner& sc, XmlToken& t, const std::string& part) {
    // Any scanning error ends the read, naming the part, the scanner's message and its offset.
    if (!sc.Next(t)) {
      throw FileFormatError(file_, "is damaged (" + part + ": " + sc.Error() + " at offset " + std::to_string(sc.ErrorOffset()) + ")");
    }
  }

  // Calls f with each child element of the element whose start tag was read last; what f
  // leaves of a child is passed over.  Gives the element's end tag.
  template <class F>
  XmlToken EachChild(XmlScanner& sc, const std::string& part, F f) {
    // The depth after the parent's start tag, so the parent must have been read as a start tag,
    // not an empty one. The token that drops below this depth is the parent's end tag, and it is
    // returned.
    const size_t depth = sc.Depth();
    XmlToken t;
    for (;;) {
      Next(sc, t, part);
      if (sc.Depth() < depth) return t;
      // Text, comments and end tags between children are skipped.
      if (t.kind != XmlToken::Kind::Start && t.kind != XmlToken::Kind::Empty) continue;
      const XmlToken child = t;
      // f may read into the child or not. The loop after it skips what f left, so the next f again
      // starts at a direct child.
      f(child);
      while (sc.Depth() > depth) Next(sc, t, part);
    }
  }

  // The text of the element whose start tag was read last (its own, not its children's).
  std::string ElementText(XmlScanner& sc, const std::string& part) {
    // Only text at the element's own depth is kept. CDATA is taken as it stands; other text goes
    // through AppendXmlText for its entities. The element's end tag is consumed.
    std::string out;
    const size_t depth = sc.Depth();
    XmlToken t;
    for (;;) {
      Next(sc, t, part);
      if (sc.Depth() < depth) return out;
      if (t.kind != XmlToken::Kind::Text || sc.Depth() != depth) continue;
      if (t.cdata) out.append(t.text);
      else AppendXmlText(t.text, false, out);
    }
  }

  // The text of a shared or inline string whose start tag was read last: its t elements,
  // without phonetic runs.
  std::u16string InlineString(XmlScanner& sc, const std::string& part) {
    // Mirrors StringItem for the streaming scanner: every t child, and the first t of each run.
    std::string out;
    EachChild(sc, part, [&](const XmlToken& c) {
      // An empty <t/> or <r/> adds nothing.
      if (c.kind != XmlToken::Kind::Start) return;
      const std::string_view name = LocalName(c.name);
      if (name == "t") {
        out += ElementText(sc, part);
      } else if (name == "r") {
        bool first = true;
        EachChild(sc, part, [&](const XmlToken& rt) {
          // An empty first <t/> still counts as the run's first t, so a later t in that run is
          // ignored.
          if (LocalName(rt.name) != "t" || !first) return;
          first = false;
          if (rt.kind == XmlToken::Kind::Start) out += ElementText(sc, part);
        });
      }
    });
    return UnescapeCellText(FromUtf8(out));
  }

  void ReadSheet(Worksheet& ws, const std::string& part) {
    // TextSpans come from this sheet's AddText, so spans kept from the previous sheet must not be
    // reused here.
    sharedSpans_.clear();  // a sheet holds its own texts
    auto sp = std::make_unique<XlsxFile::SheetPart>();
    sp->part = part;
    const std::string* bytes = fd_.package.Part(part);
    if (!bytes) throw FileFormatError(file_, "is damaged (" + part + " is missing)");
    // When the part is not UTF-8, the converted copy is kept in the part. The offsets recorded in
    // sp->rows and sp->cells point into whichever text is scanned.
    sp->converted = XmlAsUtf8(*bytes, file_, part);
    const std::string_view text = sp->converted ? std::string_view(*sp->converted) : std::string_view(*bytes);
    // The cells are held to the limit of cells as they are read, the rest of the part to the
    // limit of elements.
    ReadLimits whole = fd_.package.Limits();
    // Other limits still apply to the whole text.
    whole.xmlElements = UINT64_MAX;
    CheckXmlLimits(text, whole, file_, part);
    // The cells are read from the text as it goes, in the root's sheetData.
    XmlScanner sc(text);
    XmlToken t;
    // Only the first sheetData that is a direct child of the root is streamed. cellsBegin is just
    // after its start tag, and cellsEnd is where its end tag begins.
    size_t cellsBegin = std::string_view::npos, cellsEnd = std::string_view::npos;
    std::map<int32_t, std::pair<int32_t, int32_t>> sharedFirst;
    for (bool root = false; cellsBegin == std::string_view::npos;) {
      Next(sc, t, part);
      if (t.kind == XmlToken::Kind::EndOfText) break;
      if (t.kind != XmlToken::Kind::Start && t.kind != XmlToken::Kind::Empty) continue;
      // A start tag has already raised the depth, so 1 is taken off. For example, <worksheet>
      // gives 0 and its <sheetData> gives 1.
      const size_t depth = sc.Depth() - (t.kind == XmlToken::Kind::Start ? 1 : 0);
      if (!root) {
        root = true;
      } else if (depth == 1 && LocalName(t.name) == "sheetData") {
        cellsBegin = t.end;
        // For <sheetData/>, nothing lies between the two offsets, so nothing is cut.
        cellsEnd = t.kind == XmlToken::Kind::Start ? ReadCells(sc, *sp, ws, sharedFirst) : t.end;
      }
    }
    // The next sheet's limit check includes this sheet's cells and rows.
    cellsAndRowsBefore_ += sp->cells.size() + sp->rows.size();
    // The rest of the part, a tree small enough to keep.
    std::string rest;
    if (cellsBegin == std::string_view::npos) {
      rest = text;
    } else {
      // The sheetData's contents are cut and its tags kept. For example,
      // "<w><sheetData>X</sheetData></w>" becomes "<w><sheetData></sheetData></w>".
      rest.reserve(text.size() - (cellsEnd - cellsBegin));
      rest.append(text.substr(0, cellsBegin)).append(text.substr(cellsEnd));
    }
    fd_.package.CheckXml(rest, part);
    const pugi::xml_parse_result ok = sp->xml.load_buffer(rest.data(), rest.size(), kXlsxParse, pugi::encoding_utf8);
    if (!ok) {
      // An error at or after the cut is moved back by the cut's length into the part's own text.
      // For example, with 1000 bytes cut at offset 50, an error at 70 is reported at 1070.
      const size_t at = static_cast<size_t>(ok.offset) + (cellsBegin != std::string_view::npos && static_cast<size_t>(ok.offset) >= cellsBegin ? cellsEnd - cellsBegin : 0);
      throw FileFormatError(file_, "is damaged (" + part + ": " + ok.description() + " at offset " + std::to_string(at) + ")");
    }
    pugi::xml_node root = sp->xml.document_element();
    const std::string_view rn = root.name();
    // The root's prefix with its colon, such as "x:" for "x:worksheet", or "" when there is none.
    sp->prefix = rn.find(':') == std::string_view::npos ? "" : std::string(rn.substr(0, rn.find(':') + 1));
    std::vector<Area> merged;
    Children(Child(root, "mergeCells"), "mergeCell", [&](pugi::xml_node m) {
      Area a;
      // Merged ranges that are not a valid area are dropped.
      if (ParseArea(m.attribute("ref").value(), a)) merged.push_back(a);
    });
    Children(Child(root, "cols"), "col", [&](pugi::xml_node c) {
      // max is capped at kMaxColumns, and a range of 256 or more columns is skipped entirely. For
      // example, min=1 max=3 width=12 sets columns 1 to 3 to 12. A col without a width gets 8.43.
      const int32_t lo = IntAttr(c, "min", 0), hi = std::min(IntAttr(c, "max", 0), kMaxColumns);
      const double w = c.attribute("width").as_double(8.43);
      if (lo >= 1 && hi >= lo && hi - lo < 256) {
        for (int32_t i = lo; i <= hi; ++i) ws.ColumnWidth(i, w);
      }
    });
    // A row read twice is its last reading.
    std::stable_sort(sp->rows.begin(), sp->rows.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
    std::vector<XlsxFile::ReadRow> rows;
    rows.reserve(sp->rows.size());
    for (const auto& r : sp->rows) {
      if (!rows.empty() && rows.back().row == r.row) rows.back() = r;
      else rows.push_back(r);
    }
    sp->rows = std::move(rows);
    // A shared formula's cells read their formula from its first cell.
    for (int32_t r = 1; static_cast<size_t>(r) <= ws.RowCount(); ++r) {
      for (const StoredCell& c : ws.RowCells(r)) {
        const CellView cell = ws.ViewOf(c);
        if (cell.form != FormulaForm::Shared) continue;
        auto first = sharedFirst.find(cell.group);
        const StoredCell* f = first == sharedFirst.end() ? nullptr : ws.Stored(first->second.first, first->second.second);
        const CellView fv = f ? ws.ViewOf(*f) : CellView{};
        if (!f || fv.form != FormulaForm::Shared || fv.group != cell.group || fv.formula.empty()) {
          throw FileFormatError(file_, "is damaged (a shared formula without its first cell in " + part + ")");
        }
      }
    }
    // Hands over the merged areas and each group's first cell; both are moved from afterwards.
    ws.Load(std::move(merged), std::move(sharedFirst));
    fd_.sheets.push_back(std::move(sp));
  }

  // Reads the rows and cells of the sheetData whose start tag was read last; gives where its
  // end tag begins.
  size_t ReadCells(XmlScanner& sc, XlsxFile::SheetPart& sp, Worksheet& ws, std::map<int32_t, std::pair<int32_t, int32_t>>& sharedFirst) {
    // Offsets recorded here are relative to sc.Text(), the same text the part keeps.
    const std::string& part = sp.part;
    std::string value;  // an attribute's value
    // Finds the first attribute whose name matches exactly, prefix included, and decodes it into
    // `value`. The next call overwrites `value`, so each result is used or copied before the next
    // lookup.
    auto attribute = [&value](std::string_view attributes, std::string_view name) {
      value.clear();
      XmlAttribute a;
      while (NextAttribute(attributes, a)) {
        if (a.name == name) {
          AppendXmlText(a.raw, true, value);
          return true;
        }
      }
      return false;
    };
    auto number = [](const std::string& s, int32_t dflt) {
      char* end = nullptr;
      const long v = std::strtol(s.c_str(), &end, 10);
      if (end == s.c_str() || *end || v < 0 || v > 1000000000) return dflt;
      return static_cast<int32_t>(v);
    };
    // A row's attributes are recorded with a 32-bit size.
    auto size32 = [&](size_t size) {
      if (size > UINT32_MAX) throw FileFormatError(file_, "is damaged (an element too large in " + part + ")");
      return static_cast<uint32_t>(size);
    };
    // Counted with the sheets read before, so that many sheets each within the limit do not
    // pass it together.
    const uint64_t most = fd_.package.Limits().cells, before = cellsAndRowsBefore_;
    auto checkCount = [&] {
      if (before + sp.cells.size() + sp.rows.size() > most) {
        throw FileFormatError(file_, part + " has more cells and rows than the limit of " + std::to_string(most) +
                                         " (ZK_MAX_CELLS)" + (before ? " together with the workbook's other sheets" : ""));
      }
    };
    int32_t row = 0;
    std::vector<StoredCell> rowCells;  // the cells of the row being read, put in the sheet at its end
    return EachChild(sc, part, [&](const XmlToken& r) {
      if (LocalName(r.name) != "row") return;
      // A row without r follows the previous one: after r="10", the next gives 11. A bad r gives 0
      // and fails the range check.
      row = attribute(r.attributes, "r") ? number(value, 0) : row + 1;
      if (row < 1 || row > kMaxRows) throw FileFormatError(file_, "is damaged (a row number out of range in " + part + ")");
      // Where the row's attributes begin in the scanned text, so they can be copied back as
      // written.
      const size_t attributesAt = static_cast<size_t>(r.attributes.data() - sc.Text().data());
      sp.rows.push_back({row, size32(r.attributes.size()), attributesAt});
      checkCount();
      // An empty <row/> is recorded even though it has no cells.
      if (r.kind != XmlToken::Kind::Start) return;
      int32_t col = 0;
      EachChild(sc, part, [&](const XmlToken& c) {
        if (LocalName(c.name) != "c") return;
        // A cell without r takes the next column in its row. For example, after C5 it is D5. A
        // reference may also name another row.
        int32_t cr = row, cc = col + 1;
        if (attribute(c.attributes, "r")) {
          if (!ParseRef(value, cr, cc)) throw FileFormatError(file_, "is damaged (cell reference " + value + ")");
        }
        // ParseRef does not bound the column, and col + 1 can pass the last column.
        if (cc > kMaxColumns) throw FileFormatError(file_, "is damaged (a column out of range in " + part + ")");
        col = cc;
        int32_t style = attribute(c.attributes, "s") ? number(value, 0) : 0;
        // An index past the cell formats falls back to format 0.
        if (static_cast<size_t>(style) >= styles_.cellFormats.size()) style = 0;
        const std::string type = attribute(c.attributes, "t") ? value : std::string();
        std::string vs;
        std::u16string inlineText;
        std::optional<CellFormula> formula;
        bool hasV = false, hasIs = false;
        // The form the f element names, kept for the writer. The model's form may differ, for
        // example when an array's ref fails to parse.
        FormulaForm written = FormulaForm::Single;  // as the file has it
        size_t cellEnd = c.end;
        if (c.kind == XmlToken::Kind::Start) {
          // Only the first f, v and is of a cell count. cellEnd becomes the end of the cell's end
          // tag.
          cellEnd = EachChild(sc, part, [&](const XmlToken& k) {
            const std::string_view name = LocalName(k.name);
            const bool start = k.kind == XmlToken::Kind::Start;
            if (name == "f" && !formula) {
              written = ReadFormula(k, start ? ElementText(sc, part) : std::string(), cr, cc, formula.emplace(), sharedFirst, part);
            } else if (name == "v" && !hasV) {
              hasV = true;
              if (start) vs = ElementText(sc, part);
            } else if (name == "is" && !hasIs) {
              hasIs = true;
              if (start) inlineText = InlineString(sc, part);
            }
          }).end;
        }
        StoredCell cell = ReadValue(ws, cc, type, vs, inlineText);
        cell.Style(style);
        if (formula) ws.GiveFormula(cell, std::move(*formula));
        // The index of the entry appended just below, which links the model's cell to its text in
        // the part.
        cell.Node(static_cast<int32_t>(sp.cells.size()));
        const size_t cellAt = c.begin;
        // Offsets above kMostBegin cannot be recorded in a ReadCell.
        if (cellAt > XlsxFile::ReadCell::kMostBegin) throw FileFormatError(file_, "is damaged (" + part + " is too large)");
        sp.cells.emplace_back(cellAt, cellEnd - cellAt, cr, cc, written, formula.has_value());
        checkCount();
        // A cell naming another row is loaded on its own at once. The row's own cells are
        // collected and loaded when the row's element ends.
        if (cr == row) {
          rowCells.push_back(cell);
        } else {
          std::vector<StoredCell> elsewhere{cell};
          ws.LoadRow(cr, elsewhere);
        }
      });
      ws.LoadRow(row, rowCells);
    }).begin;
  }

  // Gives the formula element's formula; gives the form the element names.
  FormulaForm ReadFormula(const XmlToken& f, std::string text, int32_t cr, int32_t cc, CellFormula& cell,
                   std::map<int32_t, std::pair<int32_t, int32_t>>& sharedFirst, const std::string& part) {
    std::string kind, si, ref;
    XmlAttribute a;
    for (std::string_view rest = f.attributes; NextAttribute(rest, a);) {
      std::string* to = a.name == "t" ? &kind : a.name == "si" ? &si : a.name == "ref" ? &ref : nullptr;
      // Only the first occurrence of t, si and ref is decoded.
      if (to && to->empty()) AppendXmlText(a.raw, true, *to);
    }
    cell.text = FromUtf8(text);
    Area extent;
    if (kind == "shared") {
      cell.form = FormulaForm::Shared;
      char* end = nullptr;
      // si must be a whole number from 0 to 1e9; otherwise the formula fails as damaged.
      const long g = si.empty() ? -1 : std::strtol(si.c_str(), &end, 10);
      cell.group = si.empty() || *end || g < 0 || g > 1000000000 ? -1 : static_cast<int32_t>(g);
      if (cell.group < 0) throw FileFormatError(file_, "is damaged (a shared formula without its group in " + part + ")");
      // Only a cell with formula text can start a group, and the first such cell wins. For
      // example, si="0" with text at B2 records (2, 2) for group 0.
      if (!cell.text.empty()) sharedFirst.try_emplace(cell.group, cr, cc);
    } else if ((kind == "array" || kind == "dataTable") && ParseArea(ref, extent)) {
      if (extent.row1 != cr || extent.col1 != cc) throw FileFormatError(file_, "is damaged (an array formula's range in " + part + ")");
      cell.form = kind == "array" ? FormulaForm::Array : FormulaForm::DataTable;
      cell.extentRows = extent.row2 - extent.row1 + 1;
      cell.extentColumns = extent.col2 - extent.col1 + 1;
    }
    // A non-shared formula without text gets a single space, so it still counts as a formula. The
    // writer writes no text for it.
    if (cell.text.empty() && cell.form != FormulaForm::Shared) cell.text.assign(1, u' ');
    if (kind == "shared") return FormulaForm::Shared;
    if (kind == "array") return FormulaForm::Array;
    if (kind == "dataTable") return FormulaForm::DataTable;
    return FormulaForm::Single;
  }

  // A cell of column `col` with its value from its type, its v element's text and its inline
  // string; its text put in the sheet (a shared string once for all its cells).
  StoredCell ReadValue(Worksheet& ws, int32_t col, const std::string& t, const std::string& vs, const std::u16string& inlineText) {
    if (t == "s") {
      char* end = nullptr;
      const long i = std::strtol(vs.c_str(), &end, 10);
      // An empty index, trailing characters or an index past the shared strings fails as damaged.
      if (vs.empty() || *end || i < 0 || static_cast<size_t>(i) >= strings_.size()) {
        throw FileFormatError(file_, "is damaged (a shared string index out of range)");
      }
      // A long shared string named by many cells would make a small file fill the memory of
      // whatever copies the cells' texts (as the add-ins do), so what the cells hold together
      // is held to the limit of what the parts may unpack to.
      const std::u16string& text = strings_[static_cast<size_t>(i)];
      // This total runs over every sheet and every use. For example, a 1000-character string named
      // by 500 cells adds 1,000,000 bytes.
      sharedTextBytes_ += text.size() * sizeof(char16_t);
      const uint64_t limit = fd_.package.Limits().unpackedBytes;
      if (sharedTextBytes_ > limit) {
        throw FileFormatError(file_, "repeats its shared strings in cells to more than the limit of " +
                                         std::to_string(limit) + " bytes (ZK_MAX_UNPACKED_BYTES)");
      }
      // Sized lazily here because ReadSheet clears it for each sheet.
      if (sharedSpans_.size() != strings_.size()) sharedSpans_.assign(strings_.size(), std::nullopt);
      std::optional<TextSpan>& span = sharedSpans_[static_cast<size_t>(i)];
      // Each shared string is added to this sheet's texts once, on its first use; later cells
      // reuse the span.
      if (!span) span = ws.AddText(text);
      return StoredCell::Text(col, CellType::Text, *span);
    }
    // These formula results and dates are kept as text; an empty one makes the cell empty.
    if (t == "str" || t == "d") {
      if (vs.empty()) return StoredCell::Number(col, CellType::Empty, 0);
      return StoredCell::Text(col, CellType::Text, ws.AddText(UnescapeCellText(FromUtf8(vs))));
    }
    // With no is element, the text is empty.
    if (t == "inlineStr") return StoredCell::Text(col, CellType::Text, ws.AddText(inlineText));
    // Only "1" or "true" is true.
    if (t == "b") return StoredCell::Number(col, CellType::Boolean, vs == "1" || vs == "true" ? 1 : 0);
    // The error's text is kept without unescaping.
    if (t == "e") return StoredCell::Text(col, CellType::Error, ws.AddText(FromUtf8(vs)));
    // Any other type, or none, is read as a number.
    if (vs.empty()) return StoredCell::Number(col, CellType::Empty, 0);
    char* end = nullptr;
    const double d = std::strtod(vs.c_str(), &end);
    // Trailing characters, infinities and NaN fail as damaged. The message shows at most the first
    // 40 bytes.
    if (*end || !std::isfinite(d)) throw FileFormatError(file_, "is damaged (a number cell holds " + vs.substr(0, 40) + ")");
    return StoredCell::Number(col, CellType::Number, d);
  }

  Workbook& b_;
  XlsxFile& fd_;
  const std::filesystem::path& file_;
  // Shared by all sheets, in the order of the si elements.
  std::vector<std::u16string> strings_;
  uint64_t sharedTextBytes_ = 0;  // the shared strings the cells read so far hold
  std::vector<std::optional<TextSpan>> sharedSpans_;  // each shared string in the sheet being read
  uint64_t cellsAndRowsBefore_ = 0;  // of the sheets read so far
  WorkbookStyles styles_;
  std::vector<std::unique_ptr<Worksheet>> sheets_;
  // From 1; stays at the first sheet until Read sets it.
  int32_t active_ = 1;
};

}  // namespace

std::unique_ptr<Workbook> ReadXlsx(Package package, const std::filesystem::path& file) {
  auto b = std::make_unique<Workbook>();
  auto fd = std::make_unique<XlsxFile>();
  fd->package = std::move(package);
  // The reader refers to *b and *fd. Its results are taken before Load moves the file data into
  // the workbook.
  XlsxReader reader(*b, *fd, file);
  reader.Read();
  b->Load(reader.TakeStyles(), reader.TakeSheets(), reader.Active(), std::move(fd), file);
  return b;
}

}  // namespace zk::office
