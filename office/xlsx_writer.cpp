// Writing an Excel workbook as an .xlsx file: only sheets with changes get new cell data
// (cells that did not change are written back as they were read), cell formats added since
// reading are appended to the styles, and everything else in the package is kept.
#include <algorithm>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "office/xlsx_escapes.h"
#include "office/xlsx.h"

namespace zk::office {

namespace {

std::string Ref(int32_t row, int32_t col) { return ToUtf8(ColumnLetters(col)) + std::to_string(row); }

class XlsxWriter {
 public:
  // `fresh`: the workbook was not read from `fd` (a new one written into the template): its
  // sheets go into the file's sheets in order, every cell written anew.
  XlsxWriter(const Workbook& b, const XlsxFile& fd, bool fresh) : b_(b), fd_(fd), fresh_(fresh) {}

  std::string Write() {
    Package pkg = fd_.package;
    bool anyDirty = false;
    for (int32_t i = 1; i <= b_.Count(); ++i) {
      const Worksheet& ws = b_.Sheet(i);
      const int32_t part = fresh_ ? i - 1 : ws.Source();
      if ((!fresh_ && !ws.Dirty()) || part < 0 || static_cast<size_t>(part) >= fd_.sheets.size()) continue;
      const auto& sp = *fd_.sheets[static_cast<size_t>(part)];
      if (!fresh_ && AsRead(ws, sp)) continue;
      anyDirty = true;
      pkg.SetPart(sp.part, Sheet(ws, sp));
    }
    pugi::xml_document st;
    if (!b_.AddedCellFormats().empty() && !fd_.stylesPart.empty() &&
        TryLoadXml(st, pkg, fd_.stylesPart, fd_.stylesPart, kXlsxParse)) {
      pugi::xml_node xfs = Child(st.document_element(), "cellXfs");
      std::vector<pugi::xml_node> list;
      Children(xfs, "xf", [&](pugi::xml_node x) { list.push_back(x); });
      for (const auto& [base, fmt] : b_.AddedCellFormats()) {
        if (base < 0 || static_cast<size_t>(base) >= list.size()) continue;
        pugi::xml_node x = xfs.append_copy(list[static_cast<size_t>(base)]);
        x.remove_attribute("numFmtId");
        x.append_attribute("numFmtId").set_value(fmt);
        x.remove_attribute("applyNumberFormat");
        x.append_attribute("applyNumberFormat").set_value("1");
        list.push_back(x);
      }
      xfs.remove_attribute("count");
      xfs.prepend_attribute("count").set_value(static_cast<unsigned>(list.size()));
      std::ostringstream s;
      st.save(s, "", pugi::format_raw, pugi::encoding_utf8);
      pkg.SetPart(fd_.stylesPart, s.str());
    }
    if (anyDirty) DropCalcChain(pkg);
    if (formulasMoved_) CalculateOnLoad(pkg);
    return pkg.ToBytes();
  }

 private:
  // The values cached with formulas that moved may be another row's: the workbook asks to be
  // calculated when it is opened, as Excel would have calculated it after the sort.
  void CalculateOnLoad(Package& pkg) {
    pugi::xml_document d;
    if (!TryLoadXml(d, pkg, fd_.workbookPart, fd_.workbookPart, kXlsxParse)) return;
    pugi::xml_node root = d.document_element();
    pugi::xml_node calc = Child(root, "calcPr");
    if (!calc) {
      // In its place among the workbook's elements: after the sheets and the names.
      pugi::xml_node after;
      for (pugi::xml_node c : root.children()) {
        const std::string_view n = c.type() == pugi::node_element ? Local(c) : "";
        for (std::string_view before : {"fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets",
                                        "functionGroups", "externalReferences", "definedNames"}) {
          if (n == before) after = c;
        }
      }
      const std::string_view rn = root.name();
      const std::string name = (rn.find(':') == std::string_view::npos ? "" : std::string(rn.substr(0, rn.find(':') + 1))) + "calcPr";
      calc = after ? root.insert_child_after(name.c_str(), after) : root.prepend_child(name.c_str());
    }
    if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad");
    calc.attribute("fullCalcOnLoad").set_value("1");
    std::ostringstream out;
    d.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    pkg.SetPart(fd_.workbookPart, out.str());
  }

  // Whether every cell is the one read from the file, in its place: a sheet whose edits were
  // all undone is the part it was.
  static bool AsRead(const Worksheet& ws, const XlsxFile::SheetPart& sp) {
    size_t read = 0;
    for (const auto& [pos, cell] : ws.CellsMap()) {
      if (cell.node < 0 || static_cast<size_t>(cell.node) >= sp.places.size()) {
        if (cell.value.type != CellType::Empty || cell.HasFormula() || cell.style != 0) return false;
        continue;
      }
      if (cell.dirty || sp.places[static_cast<size_t>(cell.node)] != pos || cell.form != ReadForm(sp, cell.node)) return false;
      ++read;
    }
    return read == sp.cells.size();
  }

  // How the cell read as `node` kept its formula in the file.
  static FormulaForm ReadForm(const XlsxFile::SheetPart& sp, int32_t node) {
    const std::string_view kind = Child(sp.cells[static_cast<size_t>(node)], "f").attribute("t").value();
    if (kind == "shared") return FormulaForm::Shared;
    if (kind == "array") return FormulaForm::Array;
    if (kind == "dataTable") return FormulaForm::DataTable;
    return FormulaForm::Single;
  }

  // The formula element of a cell as the model has it (never shared: the writer writes no
  // groups); an array formula or data table gets its range from the cell.
  static void WriteFormula(pugi::xml_node f, int32_t r, int32_t col, const Cell& cell) {
    for (const char* a : {"t", "si", "ref"}) f.remove_attribute(a);
    if (cell.form == FormulaForm::Array || cell.form == FormulaForm::DataTable) {
      std::string ref = Ref(r, col);
      if (cell.extentRows > 1 || cell.extentColumns > 1) ref.append(1, ':').append(Ref(r + cell.extentRows - 1, col + cell.extentColumns - 1));
      f.prepend_attribute("ref").set_value(ref.c_str());
      f.prepend_attribute("t").set_value(cell.form == FormulaForm::Array ? "array" : "dataTable");
    }
    f.text().set(cell.formula == u" " ? "" : ToUtf8(cell.formula).c_str());
  }

  // The calculation chain lists the formulas' cells in the order of the last calculation; the
  // sheets changed, so it goes (Excel builds it again).  Only the part whose content type says
  // it is the chain: a relationship of that type naming any other part changes nothing.
  void DropCalcChain(Package& pkg) {
    static constexpr char kCalcChainType[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml";
    auto isChainRelationship = [](std::string_view type) {
      return type.size() >= 10 && type.compare(type.size() - 10, 10, "/calcChain") == 0;
    };
    std::string chain, chainId;
    for (const auto& r : pkg.Relationships(fd_.workbookPart)) {
      if (!r.external && isChainRelationship(r.type) && pkg.Has(r.target) && pkg.ContentType(r.target) == kCalcChainType) {
        chain = r.target;
        chainId = r.id;
      }
    }
    if (chain.empty()) return;
    auto edit = [&](const std::string& part, auto keep) {
      pugi::xml_document d;
      if (!TryLoadXml(d, pkg, part, part, kXlsxParse)) return false;
      std::vector<pugi::xml_node> gone;
      for (pugi::xml_node n : d.document_element().children()) {
        if (n.type() == pugi::node_element && !keep(n)) gone.push_back(n);
      }
      for (auto& n : gone) d.document_element().remove_child(n);
      std::ostringstream s;
      d.save(s, "", pugi::format_raw, pugi::encoding_utf8);
      pkg.SetPart(part, s.str());
      return true;
    };
    if (!edit(RelationshipsPart(fd_.workbookPart), [&](pugi::xml_node n) {
          return !(chainId == n.attribute("Id").value() && isChainRelationship(n.attribute("Type").value()));
        })) {
      return;
    }
    pkg.RemovePart(chain);
    edit("[Content_Types].xml", [&](pugi::xml_node n) { return std::string(n.attribute("PartName").value()) != "/" + chain; });
  }

  std::string Sheet(const Worksheet& ws, const XlsxFile::SheetPart& sp) {
    pugi::xml_document out;
    out.reset(sp.xml);
    pugi::xml_node root = out.document_element();
    pugi::xml_node data = Child(root, "sheetData");
    const std::string& px = sp.prefix;
    if (!data) data = root.append_child((px + "sheetData").c_str());
    while (data.first_child()) data.remove_child(data.first_child());
    std::set<int32_t> rows;
    for (const auto& [r, n] : sp.rows) rows.insert(r);
    for (const auto& [pos, c] : ws.CellsMap()) rows.insert(pos.first);
    const auto& cells = ws.CellsMap();
    for (int32_t r : rows) {
      pugi::xml_node row = data.append_child((px + "row").c_str());
      row.append_attribute("r").set_value(r);
      if (auto it = sp.rows.find(r); it != sp.rows.end()) {
        for (pugi::xml_attribute a : it->second.attributes()) {
          const std::string_view n = a.name();
          if (n != "r" && n != "spans") row.append_copy(a);
        }
      }
      for (auto it = cells.lower_bound({r, 0}); it != cells.end() && it->first.first == r; ++it) {
        Emit(row, it->first.first, it->first.second, it->second, sp);
      }
      if (!row.first_child() && sp.rows.find(r) == sp.rows.end()) data.remove_child(row);
    }
    if (pugi::xml_node dim = Child(root, "dimension")) {
      int32_t r1 = kMaxRows, c1 = kMaxColumns, r2 = 0, c2 = 0;
      for (const auto& [pos, c] : cells) {
        r1 = std::min(r1, pos.first), r2 = std::max(r2, pos.first);
        c1 = std::min(c1, pos.second), c2 = std::max(c2, pos.second);
      }
      dim.remove_attribute("ref");
      std::string ref = "A1";
      if (r2) {
        ref = Ref(r1, c1);
        if (r1 != r2 || c1 != c2) ref.append(1, ':').append(Ref(r2, c2));
      }
      dim.append_attribute("ref").set_value(ref.c_str());
    }
    std::ostringstream s;
    out.save(s, "", pugi::format_raw, pugi::encoding_utf8);
    return s.str();
  }

  void Emit(pugi::xml_node row, int32_t r, int32_t col, const Cell& cell, const XlsxFile::SheetPart& sp) {
    const std::string ref = Ref(r, col);
    if (!fresh_ && !cell.dirty && cell.node >= 0 && static_cast<size_t>(cell.node) < sp.cells.size()) {
      pugi::xml_node c = row.append_copy(sp.cells[static_cast<size_t>(cell.node)]);
      c.remove_attribute("r");
      c.prepend_attribute("r").set_value(ref.c_str());
      // A formula moved, or written out of its shared group: the text it reads here.
      pugi::xml_node f = Child(c, "f");
      if (f && (sp.places[static_cast<size_t>(cell.node)] != std::pair{r, col} || cell.form != ReadForm(sp, cell.node))) {
        WriteFormula(f, r, col, cell);
        formulasMoved_ = true;
      }
      return;
    }
    const Value& v = cell.value;
    if (v.type == CellType::Empty && cell.formula.empty() && cell.style == 0) return;
    const std::string& px = sp.prefix;
    pugi::xml_node c = row.append_child((px + "c").c_str());
    c.append_attribute("r").set_value(ref.c_str());
    if (cell.style) c.append_attribute("s").set_value(cell.style);
    const bool formula = !cell.formula.empty();
    switch (v.type) {
      case CellType::Text: c.append_attribute("t").set_value(formula ? "str" : "inlineStr"); break;
      case CellType::Boolean: c.append_attribute("t").set_value("b"); break;
      case CellType::Error: c.append_attribute("t").set_value("e"); break;
      default: break;
    }
    if (formula) WriteFormula(c.append_child((px + "f").c_str()), r, col, cell);
    switch (v.type) {
      case CellType::Empty: break;
      case CellType::Number: c.append_child((px + "v").c_str()).text().set(ToUtf8(NumberText(v.number)).c_str()); break;
      case CellType::Boolean: c.append_child((px + "v").c_str()).text().set(v.number != 0 ? "1" : "0"); break;
      case CellType::Error: c.append_child((px + "v").c_str()).text().set(ToUtf8(v.text).c_str()); break;
      case CellType::Text:
        if (formula) {
          c.append_child((px + "v").c_str()).text().set(ToUtf8(EscapeCellText(v.text)).c_str());
        } else {
          pugi::xml_node t = c.append_child((px + "is").c_str()).append_child((px + "t").c_str());
          t.append_attribute("xml:space").set_value("preserve");
          t.text().set(ToUtf8(EscapeCellText(v.text)).c_str());
        }
        break;
    }
  }

  const Workbook& b_;
  const XlsxFile& fd_;
  const bool fresh_;
  bool formulasMoved_ = false;
};

Package Template() {
  Package p;
  const char* decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
  auto put = [&](const char* name, const std::string& xml) { p.SetPart(name, decl + xml); };
  put("[Content_Types].xml",
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "</Types>");
  put("_rels/.rels",
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
      "</Relationships>");
  put("xl/_rels/workbook.xml.rels",
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
      "</Relationships>");
  put("xl/workbook.xml",
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  put("xl/styles.xml",
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
      "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
      "<borders count=\"1\"><border/></borders>"
      "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
      "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
      "</styleSheet>");
  put("xl/worksheets/sheet1.xml",
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData/></worksheet>");
  return p;
}

}  // namespace

std::string WriteXlsx(const Workbook& book) {
  if (const auto* file = dynamic_cast<const XlsxFile*>(book.File())) return XlsxWriter(book, *file, false).Write();
  // A new workbook: its sheet goes into the template's one sheet.
  const auto blank = ReadXlsx(Template(), "new.xlsx");
  return XlsxWriter(book, dynamic_cast<const XlsxFile&>(*blank->File()), true).Write();
}

}  // namespace zk::office
