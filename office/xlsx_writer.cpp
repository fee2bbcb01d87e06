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
#include "office/xml_scan.h"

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
        TryLoadXml(st, pkg, fd_.stylesPart, kXlsxParse)) {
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
    if (!TryLoadXml(d, pkg, fd_.workbookPart, kXlsxParse)) return;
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
    for (int32_t r = 1; static_cast<size_t>(r) <= ws.RowCount(); ++r) {
      for (const StoredCell& c : ws.RowCells(r)) {
        const CellView cell = ws.ViewOf(c);
        if (cell.node < 0 || static_cast<size_t>(cell.node) >= sp.cells.size()) {
          if (cell.type != CellType::Empty || cell.HasFormula() || cell.style != 0) return false;
          continue;
        }
        const XlsxFile::ReadCell& rc = sp.cells[static_cast<size_t>(cell.node)];
        if (cell.dirty || std::pair{rc.Row(), rc.Col()} != std::pair{r, c.Col()} || cell.form != rc.Form()) return false;
        ++read;
      }
    }
    return read == sp.cells.size();
  }

  // An attribute as it was written.
  static void AppendAttribute(std::string& xml, const XmlAttribute& a) {
    xml.append(1, ' ').append(a.name).append(1, '=').append(1, a.quote).append(a.raw).append(1, a.quote);
  }

  // A cell reference ("AB12").
  static void AppendRef(std::string& xml, int32_t row, int32_t col) {
    char letters[8];
    size_t n = 0;
    for (; col > 0 && n < sizeof letters; col = (col - 1) / 26) letters[n++] = static_cast<char>('A' + (col - 1) % 26);
    while (n > 0) xml.push_back(letters[--n]);
    xml += std::to_string(row);
  }

  // The formula element of a cell as the model has it (never shared: the writer writes no
  // groups); an array formula or data table gets its range from the cell.  `kept`: the
  // attributes of the element read that stay, as written.
  static void AppendFormula(std::string& xml, std::string_view name, std::string_view kept, int32_t r, int32_t col, const CellView& cell) {
    xml.append(1, '<').append(name);
    if (cell.form == FormulaForm::Array || cell.form == FormulaForm::DataTable) {
      xml.append(cell.form == FormulaForm::Array ? " t=\"array\" ref=\"" : " t=\"dataTable\" ref=\"");
      AppendRef(xml, r, col);
      if (cell.extentRows > 1 || cell.extentColumns > 1) {
        xml.push_back(':');
        AppendRef(xml, r + cell.extentRows - 1, col + cell.extentColumns - 1);
      }
      xml.push_back('"');
    }
    xml.append(kept).append(1, '>');
    if (cell.formula != u" ") AppendXmlEscaped(ToUtf8(cell.formula), false, xml);
    xml.append("</").append(name).append(1, '>');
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
    const ContentTypes types(pkg);
    for (const auto& r : pkg.Relationships(fd_.workbookPart)) {
      if (!r.external && isChainRelationship(r.type) && pkg.Has(r.target) && types.Of(r.target) == kCalcChainType) {
        chain = r.target;
        chainId = r.id;
      }
    }
    if (chain.empty()) return;
    auto edit = [&](const std::string& part, auto keep) {
      pugi::xml_document d;
      if (!TryLoadXml(d, pkg, part, kXlsxParse)) return false;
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

  // The sheet's part: the rest of the part as it was read, and its sheetData written in one
  // pass over the rows, cells read copied from the part's text.
  std::string Sheet(const Worksheet& ws, const XlsxFile::SheetPart& sp) {
    static constexpr std::string_view kCellsMark = "zk-cells";
    pugi::xml_document out;
    out.reset(sp.xml);
    pugi::xml_node root = out.document_element();
    pugi::xml_node data = Child(root, "sheetData");
    const std::string& px = sp.prefix;
    if (!data) data = root.append_child((px + "sheetData").c_str());
    while (data.first_child()) data.remove_child(data.first_child());
    data.append_child(pugi::node_pi).set_name(std::string(kCellsMark).c_str());
    if (pugi::xml_node dim = Child(root, "dimension")) {
      int32_t r1 = kMaxRows, c1 = kMaxColumns, r2 = 0, c2 = 0;
      for (int32_t r = 1; static_cast<size_t>(r) <= ws.RowCount(); ++r) {
        const auto& cells = ws.RowCells(r);
        if (cells.empty()) continue;
        r1 = std::min(r1, r), r2 = std::max(r2, r);
        c1 = std::min(c1, cells.front().Col()), c2 = std::max(c2, cells.back().Col());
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
    const std::string frame = s.str();
    const std::string mark = "<?" + std::string(kCellsMark) + "?>";
    const size_t at = frame.find(mark);
    if (at == std::string::npos) throw FileSaveError("cannot write the cells of " + sp.part);
    const std::string_view text = sp.Text(fd_.package);
    std::string xml;
    xml.reserve(frame.size() + text.size() + text.size() / 8);
    xml.append(frame, 0, at);
    XmlScanner cellsRead(text);  // over each cell copied
    // The rows the model holds cells in and the rows read, in order.
    const int32_t rowCount = static_cast<int32_t>(std::min<size_t>(ws.RowCount(), kMaxRows));
    int32_t stored = 1;
    auto read = sp.rows.begin();
    for (;;) {
      while (stored <= rowCount && ws.RowCells(stored).empty()) ++stored;
      if (stored > rowCount && read == sp.rows.end()) break;
      const int32_t r = stored > rowCount ? read->row : read == sp.rows.end() ? stored : std::min(read->row, stored);
      const size_t rowAt = xml.size();
      xml.append(1, '<').append(px).append("row r=\"").append(std::to_string(r)).append(1, '"');
      const bool wasRead = read != sp.rows.end() && read->row == r;
      if (wasRead) {
        XmlAttribute a;
        for (std::string_view rest = text.substr(read->begin, read->size); NextAttribute(rest, a);) {
          if (a.name != "r" && a.name != "spans") AppendAttribute(xml, a);
        }
        ++read;
      }
      xml.push_back('>');
      const size_t cellsAt = xml.size();
      if (r == stored) {
        for (const StoredCell& c : ws.RowCells(r)) Emit(xml, r, c.Col(), ws.ViewOf(c), sp, cellsRead);
        ++stored;
      }
      if (xml.size() != cellsAt) {
        xml.append("</").append(px).append("row>");
      } else if (wasRead) {
        xml.back() = '/';
        xml.push_back('>');
      } else {
        xml.resize(rowAt);
      }
    }
    xml.append(frame, at + mark.size());
    return xml;
  }

  // Where the element that begins at `begin` ends.
  static size_t ElementEnd(XmlScanner& sc, size_t begin) {
    sc.Restart(begin, sc.Text().size());
    XmlToken t;
    if (sc.Next(t) && t.kind == XmlToken::Kind::Empty) return t.end;
    if (t.kind == XmlToken::Kind::Start) {
      while (sc.Next(t) && t.kind != XmlToken::Kind::EndOfText) {
        if (sc.Depth() == 0) return t.end;
      }
    }
    throw FileSaveError("cannot write a cell read from the file");
  }

  // A cell read, copied from the part's text into its place `r`, `col`; its formula element
  // written anew when the formula moved or was written out of its shared group.
  void CopyCell(std::string& xml, int32_t r, int32_t col, const CellView& cell, const XlsxFile::ReadCell& rc, XmlScanner& sc) {
    const std::string_view text = sc.Text();
    const size_t elementEnd = rc.Size() ? rc.Begin() + *rc.Size() : ElementEnd(sc, rc.Begin());
    sc.Restart(rc.Begin(), elementEnd);
    XmlToken t;
    if (!sc.Next(t) || (t.kind != XmlToken::Kind::Start && t.kind != XmlToken::Kind::Empty)) {
      throw FileSaveError("cannot write a cell read from the file");
    }
    xml.append(1, '<').append(t.name).append(" r=\"");
    AppendRef(xml, r, col);
    xml.push_back('"');
    XmlAttribute a;
    for (std::string_view rest = t.attributes; NextAttribute(rest, a);) {
      if (a.name != "r") AppendAttribute(xml, a);
    }
    size_t copied = t.end - (t.kind == XmlToken::Kind::Empty ? 2 : 1);
    const bool rewrite = rc.Formula() && (std::pair{rc.Row(), rc.Col()} != std::pair{r, col} || cell.form != rc.Form());
    if (rewrite && t.kind == XmlToken::Kind::Start) {
      formulasMoved_ = true;
      xml.append(text.substr(copied, t.end - copied));
      copied = t.end;
      while (sc.Next(t) && t.kind != XmlToken::Kind::EndOfText && sc.Depth() >= 1) {
        const bool child = (t.kind == XmlToken::Kind::Start && sc.Depth() == 2) || (t.kind == XmlToken::Kind::Empty && sc.Depth() == 1);
        if (!child || LocalName(t.name) != "f") continue;
        // The first formula element: everything before it as it was, then the formula here.
        xml.append(text.substr(copied, t.begin - copied));
        std::string kept;
        for (std::string_view rest = t.attributes; NextAttribute(rest, a);) {
          if (a.name != "t" && a.name != "si" && a.name != "ref") AppendAttribute(kept, a);
        }
        AppendFormula(xml, t.name, kept, r, col, cell);
        if (t.kind == XmlToken::Kind::Start) {
          while (sc.Depth() > 1 && sc.Next(t)) {
          }
        }
        copied = t.end;
        break;
      }
    }
    xml.append(text.substr(copied, elementEnd - copied));
  }

  void Emit(std::string& xml, int32_t r, int32_t col, const CellView& cell, const XlsxFile::SheetPart& sp, XmlScanner& read) {
    if (!fresh_ && !cell.dirty && cell.node >= 0 && static_cast<size_t>(cell.node) < sp.cells.size()) {
      CopyCell(xml, r, col, cell, sp.cells[static_cast<size_t>(cell.node)], read);
      return;
    }
    const CellView& v = cell;
    if (v.type == CellType::Empty && cell.formula.empty() && cell.style == 0) return;
    const std::string& px = sp.prefix;
    xml.append(1, '<').append(px).append("c r=\"");
    AppendRef(xml, r, col);
    xml.push_back('"');
    if (cell.style) xml.append(" s=\"").append(std::to_string(cell.style)).append(1, '"');
    const bool formula = !cell.formula.empty();
    switch (v.type) {
      case CellType::Text: xml.append(formula ? " t=\"str\"" : " t=\"inlineStr\""); break;
      case CellType::Boolean: xml.append(" t=\"b\""); break;
      case CellType::Error: xml.append(" t=\"e\""); break;
      default: break;
    }
    if (!formula && v.type == CellType::Empty) {
      xml.append("/>");
      return;
    }
    xml.push_back('>');
    if (formula) AppendFormula(xml, px + "f", {}, r, col, cell);
    auto value = [&](const std::string& utf8) {
      xml.append(1, '<').append(px).append("v>");
      AppendXmlEscaped(utf8, false, xml);
      xml.append("</").append(px).append("v>");
    };
    switch (v.type) {
      case CellType::Empty: break;
      case CellType::Number: value(ToUtf8(NumberText(v.number))); break;
      case CellType::Boolean: value(v.number != 0 ? "1" : "0"); break;
      case CellType::Error: value(ToUtf8(v.text)); break;
      case CellType::Text:
        if (formula) {
          value(ToUtf8(EscapeCellText(v.text)));
        } else {
          xml.append(1, '<').append(px).append("is><").append(px).append("t xml:space=\"preserve\">");
          AppendXmlEscaped(ToUtf8(EscapeCellText(v.text)), false, xml);
          xml.append("</").append(px).append("t></").append(px).append("is>");
        }
        break;
    }
    xml.append("</").append(px).append("c>");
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
