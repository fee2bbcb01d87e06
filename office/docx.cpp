#include "office/docx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "base/text.h"

namespace zk::office::word {

namespace {

constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr unsigned kParse = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;

const std::pair<const char*, int32_t> kUnderlines[] = {
    {"none", 0},         {"single", 1},        {"words", 2},           {"double", 3},     {"dotted", 4},
    {"thick", 6},        {"dash", 7},          {"dotDash", 9},         {"dotDotDash", 10}, {"wave", 11},
    {"dottedHeavy", 20}, {"dashedHeavy", 23},  {"dashDotHeavy", 25},   {"dashDotDotHeavy", 26},
    {"wavyHeavy", 27},   {"dashLong", 39},     {"wavyDouble", 43},     {"dashLongHeavy", 55}};

// The order of a run's properties in the schema.
const char* const kRPrOrder[] = {"w:rStyle",  "w:rFonts",    "w:b",          "w:bCs",      "w:i",      "w:iCs",
                                 "w:caps",    "w:smallCaps", "w:strike",     "w:dstrike",  "w:outline", "w:shadow",
                                 "w:emboss",  "w:imprint",   "w:noProof",    "w:snapToGrid", "w:vanish", "w:webHidden",
                                 "w:color",   "w:spacing",   "w:w",          "w:kern",     "w:position", "w:sz",
                                 "w:szCs",    "w:highlight", "w:u",          "w:effect",   "w:bdr",    "w:shd",
                                 "w:fitText", "w:vertAlign", "w:rtl",        "w:cs",       "w:em",     "w:lang",
                                 "w:eastAsianLayout", "w:specVanish", "w:oMath"};

int RPrRank(const char* name) {
  for (size_t i = 0; i < std::size(kRPrOrder); ++i) {
    if (std::strcmp(kRPrOrder[i], name) == 0) return static_cast<int>(i);
  }
  return 1000;
}

bool IsElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

bool OnOff(const pugi::xml_node& n) {
  const pugi::xml_attribute v = n.attribute("w:val");
  if (!v) return true;
  const std::string s = v.value();
  return !(s == "0" || s == "false" || s == "off");
}

int32_t ColorFromHex(const char* s) {
  if (std::strcmp(s, "auto") == 0 || std::strlen(s) != 6) return wdColorAutomatic;
  unsigned r = 0, g = 0, b = 0;
  if (std::sscanf(s, "%2x%2x%2x", &r, &g, &b) != 3) return wdColorAutomatic;
  return static_cast<int32_t>(r + g * 256 + b * 65536);
}

std::string HexFromColor(int32_t c) {
  if (c < 0 || c > 0xFFFFFF) return "auto";
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}

struct Style {
  std::string basedOn;
  pugi::xml_node rPr;
};

bool Parse(pugi::xml_document& doc, const std::string& bytes) {
  return static_cast<bool>(doc.load_buffer(bytes.data(), bytes.size(), kParse));
}

}  // namespace

class DocxReader {
 public:
  DocxReader(Document& d, Document::FileData& fd, const std::filesystem::path& file) : d_(d), fd_(fd), file_(file) {}

  void Read() {
    const Package& pkg = fd_.package;
    fd_.mainPart = pkg.RelationshipTarget("", "/officeDocument").value_or("word/document.xml");
    const std::string* main = pkg.Part(fd_.mainPart);
    if (!main) throw FileFormatError(file_, "is not a Word document (no document part)");
    const pugi::xml_parse_result ok = fd_.xml.load_buffer(main->data(), main->size(), kParse);
    if (!ok) {
      throw FileFormatError(file_, "is damaged (" + fd_.mainPart + ": " + ok.description() + " at offset " +
                                       std::to_string(ok.offset) + ")");
    }
    pugi::xml_node root = fd_.xml.document_element();
    if (std::strcmp(root.name(), "w:document") != 0) throw FileFormatError(file_, "is not a Word document");
    if (std::strcmp(root.attribute("xmlns:w").value(), kWordNs) != 0) {
      throw FileFormatError(file_, "uses a form of Word XML this host does not read");
    }
    fd_.body = root.child("w:body");
    if (!fd_.body) throw FileFormatError(file_, "is damaged (the document has no body)");
    ReadStyles();
    d_.text_.clear();
    d_.fmt_.clear();
    for (pugi::xml_node c : fd_.body.children()) {
      if (!IsElement(c)) continue;
      const std::string n = c.name();
      if (n == "w:p") ReadParagraph(c, Mark::BodyPara);
      else if (n == "w:tbl") ReadTable(c);
      else if (n == "w:sectPr") fd_.sectPr = c;
      else Block(c, Mark::BodyPara);
    }
    if (d_.text_.empty() || d_.FormatAt(d_.Length() - 1).mark != Mark::BodyPara ||
        d_.text_.back() != kParagraphMark) {
      CharFormat m;
      m.font = m.base = paraDefault_;
      m.mark = Mark::BodyPara;
      Push(kParagraphMark, m);
    }
  }

 private:
  int32_t AddNode(pugi::xml_node n) {
    fd_.nodes.push_back(n);
    fd_.blockObject.push_back(false);
    fd_.paragraphs.emplace_back();
    return static_cast<int32_t>(fd_.nodes.size()) - 1;
  }

  void Push(char16_t c, CharFormat f) {
    if (!pending_.empty()) {
      fd_.anchors.push_back(std::move(pending_));
      pending_.clear();
      f.anchors = static_cast<int32_t>(fd_.anchors.size()) - 1;
    }
    d_.text_.push_back(c);
    d_.fmt_.push_back(d_.Intern(f));
  }

  std::u16string ThemeFont(const char* which) {
    const std::string w = which;
    return w.rfind("major", 0) == 0 ? majorFont_ : minorFont_;
  }

  void ApplyRPr(FontProps& f, pugi::xml_node rPr) {
    if (!rPr) return;
    if (pugi::xml_node rf = rPr.child("w:rFonts")) {
      if (pugi::xml_attribute a = rf.attribute("w:ascii")) f.name = FromUtf8(a.value());
      else if (pugi::xml_attribute t = rf.attribute("w:asciiTheme")) f.name = ThemeFont(t.value());
      else if (pugi::xml_attribute h = rf.attribute("w:hAnsi")) f.name = FromUtf8(h.value());
    }
    if (pugi::xml_node sz = rPr.child("w:sz")) {
      const int v = sz.attribute("w:val").as_int(0);
      if (v >= 2 && v <= 3276) f.size = v / 2.0;
    }
    if (pugi::xml_node b = rPr.child("w:b")) f.bold = OnOff(b);
    if (pugi::xml_node i = rPr.child("w:i")) f.italic = OnOff(i);
    if (pugi::xml_node u = rPr.child("w:u")) {
      const std::string v = u.attribute("w:val").value();
      f.underline = 1;
      for (const auto& [name, k] : kUnderlines) {
        if (v == name) f.underline = k;
      }
    }
    if (pugi::xml_node c = rPr.child("w:color")) f.color = ColorFromHex(c.attribute("w:val").value());
  }

  void ApplyStyle(FontProps& f, const std::string& id, int depth = 0) {
    if (depth > 20) return;
    auto it = styles_.find(id);
    if (it == styles_.end()) return;
    if (!it->second.basedOn.empty() && it->second.basedOn != id) ApplyStyle(f, it->second.basedOn, depth + 1);
    ApplyRPr(f, it->second.rPr);
  }

  void ReadStyles() {
    const Package& pkg = fd_.package;
    if (auto theme = pkg.RelationshipTarget(fd_.mainPart, "/theme"); theme && pkg.Part(*theme)) {
      if (Parse(themeXml_, *pkg.Part(*theme))) {
        pugi::xml_node scheme = themeXml_.document_element().child("a:themeElements").child("a:fontScheme");
        majorFont_ = FromUtf8(scheme.child("a:majorFont").child("a:latin").attribute("typeface").value());
        minorFont_ = FromUtf8(scheme.child("a:minorFont").child("a:latin").attribute("typeface").value());
      }
    }
    paraDefault_.name = u"Times New Roman";
    paraDefault_.size = 10;
    std::string defaultPara;
    if (auto styles = pkg.RelationshipTarget(fd_.mainPart, "/styles"); styles && pkg.Part(*styles)) {
      if (Parse(stylesXml_, *pkg.Part(*styles))) {
        pugi::xml_node root = stylesXml_.document_element();
        ApplyRPr(paraDefault_, root.child("w:docDefaults").child("w:rPrDefault").child("w:rPr"));
        for (pugi::xml_node s : root.children("w:style")) {
          const std::string id = s.attribute("w:styleId").value();
          styles_[id] = Style{s.child("w:basedOn").attribute("w:val").value(), s.child("w:rPr")};
          if (std::string_view(s.attribute("w:type").value()) == "paragraph" && s.attribute("w:default")) {
            const std::string v = s.attribute("w:default").value();
            if (v == "1" || v == "true" || v == "on") defaultPara = id;
          }
        }
      }
    }
    defaultParaStyle_ = defaultPara;
  }

  FontProps ParaProps(pugi::xml_node p) {
    FontProps f = paraDefault_;
    pugi::xml_node ps = p.child("w:pPr").child("w:pStyle");
    ApplyStyle(f, ps ? ps.attribute("w:val").value() : defaultParaStyle_);
    return f;
  }

  void Block(pugi::xml_node n, Mark kind) {
    const int32_t id = AddNode(n);
    fd_.blockObject[static_cast<size_t>(id)] = true;
    CharFormat o;
    o.font = o.base = paraDefault_;
    o.object = id;
    o.mark = Mark::Block;
    Push(kObjectChar, o);
    CharFormat m;
    m.font = m.base = paraDefault_;
    m.mark = kind;
    Push(kParagraphMark, m);
  }

  static bool IsWrapper(const std::string& n) {
    return n == "w:hyperlink" || n == "w:smartTag" || n == "w:ins" || n == "w:customXml" || n == "w:fldSimple" ||
           n == "w:moveTo";
  }

  void ReadRun(pugi::xml_node r, const FontProps& para, int32_t wrapper) {
    FontProps props = para;
    pugi::xml_node rPr = r.child("w:rPr");
    if (pugi::xml_node rs = rPr.child("w:rStyle")) ApplyStyle(props, rs.attribute("w:val").value());
    ApplyRPr(props, rPr);
    CharFormat f;
    f.font = f.base = props;
    f.source = AddNode(r);
    f.wrapper = wrapper;
    for (pugi::xml_node c : r.children()) {
      if (!IsElement(c)) continue;
      const std::string n = c.name();
      if (n == "w:rPr") continue;
      if (n == "w:t") {
        for (char16_t ch : FromUtf8(c.text().get())) {
          if (ch < 0x20 || ch == 0xFFFE || ch == 0xFFFF) ch = 0xFFFD;
          Push(ch, f);
        }
      } else if (n == "w:tab" && !c.first_attribute()) {
        Push(u'\t', f);
      } else if (n == "w:br" && !c.first_attribute()) {
        Push(u'\v', f);
      } else if (n == "w:noBreakHyphen") {
        Push(u'\x1e', f);
      } else if (n == "w:softHyphen") {
        Push(u'\x1f', f);
      } else if (n == "w:lastRenderedPageBreak" || n == "w:fldChar" || n == "w:instrText" || n == "w:delText" ||
                 n == "w:delInstrText" || n == "w:annotationRef" || n == "w:proofErr") {
        // Zero-width: kept before the next character, inside a run of its own.
        pending_.push_back(c);
      } else {
        CharFormat o = f;
        o.object = AddNode(c);
        const char16_t ch = n == "w:br" ? (std::string_view(c.attribute("w:type").value()) == "page" ? u'\f' : u'\v')
                            : n == "w:cr" ? u'\v'
                            : n == "w:tab" ? u'\t'
                                            : kObjectChar;
        Push(ch, o);
      }
    }
  }

  void ReadParagraph(pugi::xml_node p, Mark kind) {
    const size_t start = d_.text_.size();
    const FontProps para = ParaProps(p);
    for (pugi::xml_node c : p.children()) {
      if (!IsElement(c)) continue;
      const std::string n = c.name();
      if (n == "w:pPr") continue;
      if (n == "w:r") {
        ReadRun(c, para, -1);
      } else if (IsWrapper(n)) {
        const int32_t w = AddNode(c);
        for (pugi::xml_node s : c.children()) {
          if (!IsElement(s)) continue;
          if (std::strcmp(s.name(), "w:r") == 0) ReadRun(s, para, w);
          else pending_.push_back(s);
        }
      } else {
        pending_.push_back(c);
      }
    }
    FontProps markProps = para;
    ApplyRPr(markProps, p.child("w:pPr").child("w:rPr"));
    CharFormat m;
    m.font = m.base = markProps;
    m.source = AddNode(p);
    m.mark = kind;
    Push(kParagraphMark, m);
    auto snap = std::make_unique<Document::FileData::Snapshot>();
    snap->text = d_.text_.substr(start);
    snap->fmt.assign(d_.fmt_.begin() + static_cast<std::ptrdiff_t>(start), d_.fmt_.end());
    fd_.paragraphs[static_cast<size_t>(m.source)] = std::move(snap);
  }

  static bool TableModelled(pugi::xml_node tbl) {
    bool anyRow = false;
    for (pugi::xml_node c : tbl.children()) {
      if (!IsElement(c)) continue;
      const std::string n = c.name();
      if (n == "w:tblPr" || n == "w:tblGrid") continue;
      if (n != "w:tr") return false;
      anyRow = true;
      bool anyCell = false;
      for (pugi::xml_node rc : c.children()) {
        if (!IsElement(rc)) continue;
        const std::string rn = rc.name();
        if (rn == "w:trPr" || rn == "w:tblPrEx") continue;
        if (rn != "w:tc") return false;
        anyCell = true;
      }
      if (!anyCell) return false;
    }
    return anyRow;
  }

  void ReadTable(pugi::xml_node tbl) {
    if (!TableModelled(tbl)) {
      Block(tbl, Mark::BodyPara);
      return;
    }
    const int32_t tableId = AddNode(tbl);
    for (pugi::xml_node tr : tbl.children("w:tr")) {
      const int32_t rowId = AddNode(tr);
      for (pugi::xml_node tc : tr.children("w:tc")) {
        const int32_t cellId = AddNode(tc);
        bool any = false;
        for (pugi::xml_node c : tc.children()) {
          if (!IsElement(c) || std::strcmp(c.name(), "w:tcPr") == 0) continue;
          any = true;
          if (std::strcmp(c.name(), "w:p") == 0) ReadParagraph(c, Mark::CellPara);
          else Block(c, Mark::CellPara);
        }
        if (!any) {
          CharFormat m;
          m.font = m.base = paraDefault_;
          m.mark = Mark::CellPara;
          Push(kParagraphMark, m);
        }
        CharFormat cm;
        cm.font = cm.base = paraDefault_;
        cm.source = cellId;
        cm.mark = Mark::CellEnd;
        Push(kCellMark, cm);
      }
      CharFormat rm;
      rm.font = rm.base = paraDefault_;
      rm.mark = Mark::CellPara;
      Push(kParagraphMark, rm);
      rm.mark = Mark::RowEnd;
      rm.source = rowId;
      rm.table = tableId;
      Push(kCellMark, rm);
    }
  }

  Document& d_;
  Document::FileData& fd_;
  const std::filesystem::path& file_;
  pugi::xml_document stylesXml_, themeXml_;
  std::map<std::string, Style> styles_;
  std::string defaultParaStyle_;
  std::u16string minorFont_, majorFont_;
  FontProps paraDefault_;
  std::vector<pugi::xml_node> pending_;
};

namespace {

pugi::xml_node RPrChild(pugi::xml_node rPr, const char* name) {
  if (pugi::xml_node c = rPr.child(name)) return c;
  const int rank = RPrRank(name);
  for (pugi::xml_node c : rPr.children()) {
    if (IsElement(c) && RPrRank(c.name()) > rank) return rPr.insert_child_before(name, c);
  }
  return rPr.append_child(name);
}

void SetAttr(pugi::xml_node n, const char* name, const std::string& v) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) a = n.append_attribute(name);
  a.set_value(v.c_str());
}

// Writes the modelled properties that changed (all of them when `all`).
void ApplyDiff(pugi::xml_node rPr, const FontProps& cur, const FontProps& base, bool all) {
  if (all || cur.name != base.name) {
    pugi::xml_node rf = RPrChild(rPr, "w:rFonts");
    for (const char* a : {"w:asciiTheme", "w:hAnsiTheme", "w:cstheme"}) rf.remove_attribute(a);
    const std::string n = ToUtf8(cur.name);
    for (const char* a : {"w:ascii", "w:hAnsi", "w:cs"}) SetAttr(rf, a, n);
  }
  auto onOff = [&](const char* name, bool v) {
    pugi::xml_node b = RPrChild(rPr, name);
    b.remove_attribute("w:val");
    if (!v) b.append_attribute("w:val").set_value("0");
  };
  if (all || cur.bold != base.bold) onOff("w:b", cur.bold);
  if (all || cur.italic != base.italic) onOff("w:i", cur.italic);
  if (all || cur.color != base.color) {
    pugi::xml_node c = RPrChild(rPr, "w:color");
    for (const char* a : {"w:themeColor", "w:themeTint", "w:themeShade"}) c.remove_attribute(a);
    SetAttr(c, "w:val", HexFromColor(cur.color));
  }
  if (all || cur.size != base.size) {
    const std::string v = std::to_string(std::lround(cur.size * 2));
    SetAttr(RPrChild(rPr, "w:sz"), "w:val", v);
    SetAttr(RPrChild(rPr, "w:szCs"), "w:val", v);
  }
  if (all || cur.underline != base.underline) {
    std::string name = "single";
    for (const auto& [n, k] : kUnderlines) {
      if (k == cur.underline) name = n;
    }
    SetAttr(RPrChild(rPr, "w:u"), "w:val", name);
  }
}

void CopyAttributes(pugi::xml_node to, pugi::xml_node from) {
  for (pugi::xml_attribute a : from.attributes()) to.append_copy(a);
}

}  // namespace

class DocxWriter {
 public:
  DocxWriter(const Document& d, const Document::FileData& fd) : d_(d), fd_(fd) {}

  std::string Write() {
    pugi::xml_document out;
    out.reset(fd_.xml);
    pugi::xml_node body = out.document_element().child("w:body");
    while (body.first_child()) body.remove_child(body.first_child());
    const Layout& l = d_.GetLayout();
    for (size_t i = 0; i < l.paras.size();) {
      const ParaInfo& p = l.paras[i];
      if (p.table < 0) {
        Paragraph(body, p);
        ++i;
        continue;
      }
      const TableInfo& t = l.tables[static_cast<size_t>(p.table)];
      Table(body, t, l);
      while (i < l.paras.size() && l.paras[i].table == p.table) ++i;
    }
    if (fd_.sectPr) body.append_copy(fd_.sectPr);
    std::ostringstream s;
    out.save(s, "", pugi::format_raw, pugi::encoding_utf8);
    Package pkg = fd_.package;
    pkg.SetPart(fd_.mainPart, s.str());
    return pkg.ToBytes();
  }

 private:
  pugi::xml_node Node(int32_t id) const {
    return id >= 0 && static_cast<size_t>(id) < fd_.nodes.size() ? fd_.nodes[static_cast<size_t>(id)] : pugi::xml_node();
  }

  void Anchors(pugi::xml_node container, int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= fd_.anchors.size()) return;
    for (const pugi::xml_node& a : fd_.anchors[static_cast<size_t>(id)]) {
      const std::string parent = a.parent().name();
      if (parent == "w:r") {
        pugi::xml_node r = container.append_child("w:r");
        if (pugi::xml_node rPr = a.parent().child("w:rPr")) r.append_copy(rPr);
        r.append_copy(a);
      } else {
        container.append_copy(a);
      }
    }
  }

  void Paragraph(pugi::xml_node parent, const ParaInfo& para) {
    const auto& text = d_.Text();
    const int32_t markPos = text[static_cast<size_t>(para.end) - 1] == kCellMark ? para.end - 2 : para.end - 1;
    const CharFormat& mf = d_.FormatAt(markPos);
    if (markPos - para.start == 1 && d_.FormatAt(para.start).mark == Mark::Block) {
      if (pugi::xml_node b = Node(d_.FormatAt(para.start).object)) {
        parent.append_copy(b);
        return;
      }
    }
    pugi::xml_node p0 = Node(mf.source);
    if (p0 && mf.source < static_cast<int32_t>(fd_.paragraphs.size()) && fd_.paragraphs[static_cast<size_t>(mf.source)]) {
      const auto& snap = *fd_.paragraphs[static_cast<size_t>(mf.source)];
      const size_t len = static_cast<size_t>(markPos + 1 - para.start);
      if (snap.text.size() == len && text.compare(static_cast<size_t>(para.start), len, snap.text) == 0 &&
          std::equal(snap.fmt.begin(), snap.fmt.end(), d_.fmt_.begin() + para.start)) {
        parent.append_copy(p0);
        return;
      }
    }
    pugi::xml_node p = parent.append_child("w:p");
    if (p0) {
      CopyAttributes(p, p0);
      if (pugi::xml_node pPr0 = p0.child("w:pPr")) {
        pugi::xml_node pPr = p.append_copy(pPr0);
        if (mf.font != mf.base) {
          pugi::xml_node rPr = pPr.child("w:rPr");
          if (!rPr) {
            pugi::xml_node before = pPr.child("w:sectPr") ? pPr.child("w:sectPr") : pPr.child("w:pPrChange");
            rPr = before ? pPr.insert_child_before("w:rPr", before) : pPr.append_child("w:rPr");
          }
          ApplyDiff(rPr, mf.font, mf.base, false);
        }
      }
    }
    pugi::xml_node container = p;
    int32_t wrapper = -1;
    pugi::xml_node run;
    const CharFormat* runFmt = nullptr;
    std::u16string pending;
    auto flush = [&] {
      if (pending.empty()) return;
      pugi::xml_node t = run.append_child("w:t");
      t.append_attribute("xml:space").set_value("preserve");
      t.text().set(ToUtf8(pending).c_str());
      pending.clear();
    };
    auto closeRun = [&] {
      flush();
      run = pugi::xml_node();
      runFmt = nullptr;
    };
    for (int32_t pos = para.start; pos < markPos; ++pos) {
      const CharFormat& f = d_.FormatAt(pos);
      if (f.wrapper != wrapper) {
        closeRun();
        wrapper = f.wrapper;
        container = p;
        if (pugi::xml_node w0 = Node(wrapper)) {
          container = p.append_child(w0.name());
          CopyAttributes(container, w0);
        }
      }
      if (f.anchors >= 0) {
        closeRun();
        Anchors(container, f.anchors);
      }
      if (!runFmt || runFmt->source != f.source || runFmt->font != f.font || runFmt->base != f.base) {
        closeRun();
        run = container.append_child("w:r");
        pugi::xml_node r0 = Node(f.source);
        const bool fromRun = r0 && std::strcmp(r0.name(), "w:r") == 0;
        if (fromRun) CopyAttributes(run, r0);
        pugi::xml_node rPr = fromRun && r0.child("w:rPr") ? run.append_copy(r0.child("w:rPr")) : pugi::xml_node();
        if (!fromRun || f.font != f.base) {
          if (!rPr) rPr = run.append_child("w:rPr");
          ApplyDiff(rPr, f.font, f.base, !fromRun);
        }
        runFmt = &f;
      }
      const char16_t c = text[static_cast<size_t>(pos)];
      if (pugi::xml_node o = Node(f.object)) {
        flush();
        run.append_copy(o);
        continue;
      }
      switch (c) {
        case u'\t': flush(); run.append_child("w:tab"); break;
        case u'\v': flush(); run.append_child("w:br"); break;
        case u'\f': flush(); run.append_child("w:br").append_attribute("w:type").set_value("page"); break;
        case u'\x1e': flush(); run.append_child("w:noBreakHyphen"); break;
        case u'\x1f': flush(); run.append_child("w:softHyphen"); break;
        default:
          if (c >= 0x20) pending.push_back(c);
      }
    }
    flush();
    if (mf.anchors >= 0) Anchors(p, mf.anchors);
  }

  void Table(pugi::xml_node parent, const TableInfo& t, const Layout& l) {
    pugi::xml_node tbl = parent.append_child("w:tbl");
    if (t.rows.empty()) return;
    if (pugi::xml_node t0 = Node(d_.FormatAt(t.rows[0].end - 1).table)) {
      CopyAttributes(tbl, t0);
      for (pugi::xml_node c : t0.children()) {
        if (IsElement(c) && std::strcmp(c.name(), "w:tr") != 0) tbl.append_copy(c);
      }
    }
    size_t pi = 0;
    for (const RowInfo& row : t.rows) {
      pugi::xml_node tr = tbl.append_child("w:tr");
      if (pugi::xml_node r0 = Node(d_.FormatAt(row.end - 1).source)) {
        CopyAttributes(tr, r0);
        for (pugi::xml_node c : r0.children()) {
          if (IsElement(c) && std::strcmp(c.name(), "w:tc") != 0) tr.append_copy(c);
        }
      }
      for (const CellInfo& cell : row.cells) {
        pugi::xml_node tc = tr.append_child("w:tc");
        if (pugi::xml_node c0 = Node(d_.FormatAt(cell.end - 1).source)) {
          CopyAttributes(tc, c0);
          if (pugi::xml_node tcPr = c0.child("w:tcPr")) tc.append_copy(tcPr);
        }
        while (pi < l.paras.size() && l.paras[pi].start < cell.start) ++pi;
        bool any = false;
        for (; pi < l.paras.size() && l.paras[pi].end <= cell.end; ++pi) {
          Paragraph(tc, l.paras[pi]);
          any = true;
        }
        if (!any) tc.append_child("w:p");
      }
    }
  }

  const Document& d_;
  const Document::FileData& fd_;
};

std::unique_ptr<Document> ReadDocx(Package package, const std::filesystem::path& file) {
  auto d = std::make_unique<Document>();
  d->data_ = std::make_unique<Document::FileData>();
  d->data_->package = std::move(package);
  DocxReader(*d, *d->data_, file).Read();
  d->selection_ = std::make_unique<word::Selection>(*d);
  return d;
}

namespace {

Package Template() {
  Package p;
  auto put = [&](const char* name, const char* xml) { p.SetPart(name, xml); };
  put("[Content_Types].xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
  put("_rels/.rels",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"word/document.xml\"/></Relationships>");
  put("word/document.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body/></w:document>");
  return p;
}

}  // namespace

std::string WriteDocx(const Document& doc) {
  if (doc.data_) {
    if (doc.edits_ == 0) return doc.data_->package.ToBytes();
    return DocxWriter(doc, *doc.data_).Write();
  }
  Document::FileData fd;
  fd.package = Template();
  const std::string* main = fd.package.Part("word/document.xml");
  fd.xml.load_buffer(main->data(), main->size(), kParse);
  fd.mainPart = "word/document.xml";
  fd.body = fd.xml.document_element().child("w:body");
  return DocxWriter(doc, fd).Write();
}

}  // namespace zk::office::word
