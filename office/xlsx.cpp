#include "office/xlsx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "base/text.h"

namespace zk::office::excel {

namespace {

constexpr unsigned kParse = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

std::string_view Local(const pugi::xml_node& n) {
  std::string_view s = n.name();
  const size_t c = s.find(':');
  return c == std::string_view::npos ? s : s.substr(c + 1);
}

std::string_view LocalAttr(const pugi::xml_attribute& a) {
  std::string_view s = a.name();
  const size_t c = s.find(':');
  return c == std::string_view::npos ? s : s.substr(c + 1);
}

pugi::xml_node Child(const pugi::xml_node& n, std::string_view local) {
  for (pugi::xml_node c : n.children()) {
    if (c.type() == pugi::node_element && Local(c) == local) return c;
  }
  return {};
}

template <class F>
void Children(const pugi::xml_node& n, std::string_view local, F f) {
  for (pugi::xml_node c : n.children()) {
    if (c.type() == pugi::node_element && Local(c) == local) f(c);
  }
}

// The text of a shared or inline string: its t elements, without phonetic runs.
std::u16string StringItem(const pugi::xml_node& si) {
  std::string out;
  for (pugi::xml_node c : si.children()) {
    if (c.type() != pugi::node_element) continue;
    if (Local(c) == "t") out += c.text().get();
    else if (Local(c) == "r") out += Child(c, "t").text().get();
  }
  return FromUtf8(out);
}

bool ParseRef(std::string_view s, int32_t& row, int32_t& col) {
  size_t i = 0;
  while (i < s.size() && s[i] >= 'A' && s[i] <= 'Z') ++i;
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

std::string Ref(int32_t row, int32_t col) { return ToUtf8(ColumnLetters(col)) + std::to_string(row); }

int32_t IntAttr(const pugi::xml_node& n, const char* name, int32_t dflt) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return dflt;
  char* end = nullptr;
  const long v = std::strtol(a.value(), &end, 10);
  if (end == a.value() || *end || v < 0 || v > 1000000000) return dflt;
  return static_cast<int32_t>(v);
}

void Load(pugi::xml_document& doc, const Package& pkg, const std::string& part, const std::filesystem::path& file) {
  const std::string* bytes = pkg.Part(part);
  if (!bytes) throw FileFormatError(file, "is damaged (" + part + " is missing)");
  const pugi::xml_parse_result ok = doc.load_buffer(bytes->data(), bytes->size(), kParse);
  if (!ok) throw FileFormatError(file, "is damaged (" + part + ": " + ok.description() + " at offset " + std::to_string(ok.offset) + ")");
}

}  // namespace

class XlsxReader {
 public:
  XlsxReader(Workbook& b, Workbook::FileData& fd, const std::filesystem::path& file) : b_(b), fd_(fd), file_(file) {}

  void Read() {
    const Package& pkg = fd_.package;
    const auto main = pkg.RelationshipTarget("", "/officeDocument");
    if (!main || !pkg.Part(*main)) throw FileFormatError(file_, "is not an Excel workbook (no workbook part)");
    fd_.workbookPart = *main;
    pugi::xml_document wb;
    Load(wb, pkg, *main, file_);
    pugi::xml_node root = wb.document_element();
    if (Local(root) != "workbook") throw FileFormatError(file_, "is not an Excel workbook");
    bool nsOk = false;
    for (pugi::xml_attribute a : root.attributes()) {
      if (std::strcmp(a.value(), kMainNs) == 0) nsOk = true;
    }
    if (!nsOk) throw FileFormatError(file_, "uses a form of spreadsheet XML this host does not read");
    const std::string d1904 = Child(root, "workbookPr").attribute("date1904").value();
    b_.date1904 = d1904 == "1" || d1904 == "true";
    const auto rels = pkg.Relationships(*main);
    auto target = [&](std::string_view suffix) { return TargetOfType(rels, suffix).value_or(""); };
    if (std::string sst = target("/sharedStrings"); !sst.empty() && pkg.Part(sst)) {
      pugi::xml_document d;
      Load(d, pkg, sst, file_);
      Children(d.document_element(), "si", [&](pugi::xml_node si) { strings_.push_back(StringItem(si)); });
    }
    fd_.stylesPart = target("/styles");
    b_.xfs_.clear();
    b_.fonts_.clear();
    if (!fd_.stylesPart.empty() && pkg.Part(fd_.stylesPart)) {
      pugi::xml_document st;
      Load(st, pkg, fd_.stylesPart, file_);
      pugi::xml_node sroot = st.document_element();
      Children(Child(sroot, "numFmts"), "numFmt", [&](pugi::xml_node n) {
        b_.numFmtCodes_[IntAttr(n, "numFmtId", -1)] = FromUtf8(n.attribute("formatCode").value());
      });
      Children(Child(sroot, "fonts"), "font", [&](pugi::xml_node f) { b_.fonts_.push_back(FromUtf8(Child(f, "name").attribute("val").value())); });
      Children(Child(sroot, "cellXfs"), "xf", [&](pugi::xml_node x) {
        b_.xfs_.push_back({IntAttr(x, "numFmtId", 0), IntAttr(x, "fontId", 0)});
      });
    }
    if (b_.xfs_.empty()) b_.xfs_.push_back({});
    b_.sheets_.clear();
    Children(Child(root, "sheets"), "sheet", [&](pugi::xml_node s) {
      std::string id;
      for (pugi::xml_attribute a : s.attributes()) {
        if (LocalAttr(a) == "id" && std::string_view(a.name()) != "sheetId") id = a.value();
      }
      std::string part;
      for (const auto& r : rels) {
        if (r.id == id && !r.external) part = r.target;
      }
      if (part.empty() || !pkg.Part(part)) throw FileFormatError(file_, "is damaged (a sheet's part is missing)");
      auto sheet = std::make_unique<Worksheet>(b_, FromUtf8(s.attribute("name").value()));
      sheet->part_ = static_cast<int32_t>(fd_.sheets.size());
      ReadSheet(*sheet, part);
      b_.sheets_.push_back(std::move(sheet));
    });
    if (b_.sheets_.empty()) throw FileFormatError(file_, "is damaged (the workbook has no sheets)");
    int32_t active = IntAttr(Child(Child(root, "bookViews"), "workbookView"), "activeTab", 0) + 1;
    b_.active_ = std::clamp(active, 1, b_.Count());
  }

 private:
  void ReadSheet(Worksheet& ws, const std::string& part) {
    auto sp = std::make_unique<Workbook::FileData::SheetPart>();
    sp->part = part;
    Load(sp->xml, fd_.package, part, file_);
    pugi::xml_node root = sp->xml.document_element();
    const std::string_view rn = root.name();
    sp->prefix = rn.find(':') == std::string_view::npos ? "" : std::string(rn.substr(0, rn.find(':') + 1));
    Children(Child(root, "cols"), "col", [&](pugi::xml_node c) {
      const int32_t lo = IntAttr(c, "min", 0), hi = std::min(IntAttr(c, "max", 0), kMaxColumns);
      const double w = c.attribute("width").as_double(8.43);
      if (lo >= 1 && hi >= lo && hi - lo < 256) {
        for (int32_t i = lo; i <= hi; ++i) ws.widths_[i] = w;
      }
    });
    int32_t row = 0;
    Children(Child(root, "sheetData"), "row", [&](pugi::xml_node r) {
      row = r.attribute("r") ? IntAttr(r, "r", 0) : row + 1;
      if (row < 1 || row > kMaxRows) throw FileFormatError(file_, "is damaged (a row number out of range in " + part + ")");
      sp->rows[row] = r;
      int32_t col = 0;
      Children(r, "c", [&](pugi::xml_node c) {
        int32_t cr = row, cc = col + 1;
        if (pugi::xml_attribute ref = c.attribute("r")) {
          if (!ParseRef(ref.value(), cr, cc)) {
            std::string why = "is damaged (cell reference ";
            why.append(ref.value()).append(")");
            throw FileFormatError(file_, why);
          }
        }
        if (cc > kMaxColumns) throw FileFormatError(file_, "is damaged (a column out of range in " + part + ")");
        col = cc;
        Cell cell;
        cell.style = IntAttr(c, "s", 0);
        if (static_cast<size_t>(cell.style) >= b_.xfs_.size()) cell.style = 0;
        if (pugi::xml_node f = Child(c, "f")) {
          cell.formula = FromUtf8(f.text().get());
          cell.sharedFormula = std::string_view(f.attribute("t").value()) == "shared";
          if (cell.formula.empty() && !cell.sharedFormula) cell.formula.assign(1, u' ');
        }
        const std::string t = c.attribute("t").value();
        const pugi::xml_node v = Child(c, "v");
        const std::string vs = v.text().get();
        Value& val = cell.value;
        if (t == "s") {
          char* end = nullptr;
          const long i = std::strtol(vs.c_str(), &end, 10);
          if (vs.empty() || *end || i < 0 || static_cast<size_t>(i) >= strings_.size()) {
            throw FileFormatError(file_, "is damaged (a shared string index out of range)");
          }
          val.type = CellType::Text;
          val.text = strings_[static_cast<size_t>(i)];
        } else if (t == "str" || t == "d") {
          val.type = vs.empty() ? CellType::Empty : CellType::Text;
          val.text = FromUtf8(vs);
        } else if (t == "inlineStr") {
          val.type = CellType::Text;
          val.text = StringItem(Child(c, "is"));
        } else if (t == "b") {
          val.type = CellType::Boolean;
          val.number = vs == "1" || vs == "true" ? 1 : 0;
        } else if (t == "e") {
          val.type = CellType::Error;
          val.text = FromUtf8(vs);
        } else if (!vs.empty()) {
          char* end = nullptr;
          const double d = std::strtod(vs.c_str(), &end);
          if (*end || !std::isfinite(d)) throw FileFormatError(file_, "is damaged (a number cell holds " + vs.substr(0, 40) + ")");
          val.type = CellType::Number;
          val.number = d;
        }
        cell.node = static_cast<int32_t>(sp->cells.size());
        sp->cells.push_back(c);
        ws.cells_[{cr, cc}] = std::move(cell);
      });
    });
    fd_.sheets.push_back(std::move(sp));
  }

  Workbook& b_;
  Workbook::FileData& fd_;
  const std::filesystem::path& file_;
  std::vector<std::u16string> strings_;
};

class XlsxWriter {
 public:
  XlsxWriter(const Workbook& b, const Workbook::FileData& fd) : b_(b), fd_(fd) {}

  std::string Write() {
    Package pkg = fd_.package;
    bool anyDirty = false;
    for (const auto& ws : b_.sheets_) {
      if (!ws->Dirty() || ws->part_ < 0) continue;
      anyDirty = true;
      const auto& sp = *fd_.sheets[static_cast<size_t>(ws->part_)];
      pkg.SetPart(sp.part, Sheet(*ws, sp));
    }
    if (!b_.addedXfs_.empty() && !fd_.stylesPart.empty() && pkg.Part(fd_.stylesPart)) {
      pugi::xml_document st;
      const std::string* bytes = pkg.Part(fd_.stylesPart);
      st.load_buffer(bytes->data(), bytes->size(), kParse);
      pugi::xml_node xfs = Child(st.document_element(), "cellXfs");
      std::vector<pugi::xml_node> list;
      Children(xfs, "xf", [&](pugi::xml_node x) { list.push_back(x); });
      for (const auto& [base, fmt] : b_.addedXfs_) {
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
    return pkg.ToBytes();
  }

 private:
  // The calculation chain names cells by address; after a sort it is stale, so it goes
  // (Excel builds it again).
  void DropCalcChain(Package& pkg) {
    std::string chain;
    for (const auto& r : pkg.Relationships(fd_.workbookPart)) {
      if (r.type.size() >= 10 && r.type.compare(r.type.size() - 10, 10, "/calcChain") == 0) chain = r.target;
    }
    if (chain.empty()) return;
    pkg.RemovePart(chain);
    auto edit = [&](const std::string& part, auto keep) {
      const std::string* bytes = pkg.Part(part);
      if (!bytes) return;
      pugi::xml_document d;
      if (!d.load_buffer(bytes->data(), bytes->size(), kParse)) return;
      std::vector<pugi::xml_node> gone;
      for (pugi::xml_node n : d.document_element().children()) {
        if (n.type() == pugi::node_element && !keep(n)) gone.push_back(n);
      }
      for (auto& n : gone) d.document_element().remove_child(n);
      std::ostringstream s;
      d.save(s, "", pugi::format_raw, pugi::encoding_utf8);
      pkg.SetPart(part, s.str());
    };
    edit(RelationshipsPart(fd_.workbookPart), [](pugi::xml_node n) {
      const std::string t = n.attribute("Type").value();
      return !(t.size() >= 10 && t.compare(t.size() - 10, 10, "/calcChain") == 0);
    });
    edit("[Content_Types].xml", [&](pugi::xml_node n) { return std::string(n.attribute("PartName").value()) != "/" + chain; });
  }

  std::string Sheet(const Worksheet& ws, const Workbook::FileData::SheetPart& sp) {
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
      dim.append_attribute("ref").set_value(r2 ? (Ref(r1, c1) + (r1 == r2 && c1 == c2 ? "" : ":" + Ref(r2, c2))).c_str() : "A1");
    }
    std::ostringstream s;
    out.save(s, "", pugi::format_raw, pugi::encoding_utf8);
    return s.str();
  }

  void Emit(pugi::xml_node row, int32_t r, int32_t col, const Cell& cell, const Workbook::FileData::SheetPart& sp) {
    const std::string ref = Ref(r, col);
    if (!cell.dirty && cell.node >= 0 && static_cast<size_t>(cell.node) < sp.cells.size()) {
      pugi::xml_node c = row.append_copy(sp.cells[static_cast<size_t>(cell.node)]);
      c.remove_attribute("r");
      c.prepend_attribute("r").set_value(ref.c_str());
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
    if (formula) c.append_child((px + "f").c_str()).text().set(ToUtf8(cell.formula).c_str());
    switch (v.type) {
      case CellType::Empty: break;
      case CellType::Number: c.append_child((px + "v").c_str()).text().set(ToUtf8(NumberText(v.number)).c_str()); break;
      case CellType::Boolean: c.append_child((px + "v").c_str()).text().set(v.number != 0 ? "1" : "0"); break;
      case CellType::Error: c.append_child((px + "v").c_str()).text().set(ToUtf8(v.text).c_str()); break;
      case CellType::Text:
        if (formula) {
          c.append_child((px + "v").c_str()).text().set(ToUtf8(v.text).c_str());
        } else {
          pugi::xml_node t = c.append_child((px + "is").c_str()).append_child((px + "t").c_str());
          t.append_attribute("xml:space").set_value("preserve");
          t.text().set(ToUtf8(v.text).c_str());
        }
        break;
    }
  }

  const Workbook& b_;
  const Workbook::FileData& fd_;
};

std::unique_ptr<Workbook> ReadXlsx(Package package, const std::filesystem::path& file) {
  auto b = std::make_unique<Workbook>();
  b->data_ = std::make_unique<Workbook::FileData>();
  b->data_->package = std::move(package);
  XlsxReader(*b, *b->data_, file).Read();
  return b;
}

namespace {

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
  if (book.data_) return XlsxWriter(book, *book.data_).Write();
  // A new workbook: its sheet goes into the template's one sheet.
  auto b = ReadXlsx(Template(), "new.xlsx");
  Worksheet& ws = b->Sheet(1);
  ws.cells_ = book.sheets_.front()->cells_;
  for (auto& [pos, c] : ws.cells_) c.dirty = true;
  ws.dirty_ = true;
  b->xfs_ = book.xfs_;
  b->addedXfs_ = book.addedXfs_;
  return XlsxWriter(*b, *b->data_).Write();
}

}  // namespace zk::office::excel
