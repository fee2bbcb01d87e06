// Writing a Word document as a .docx file: paragraphs that were not edited go back as they were
// read, the others are rebuilt from the story with their properties, and everything the model
// does not hold comes back from the file as it was.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "base/text.h"
#include "office/docx.h"
#include "office/errors.h"

namespace zk::office {

namespace {

// The order of a run's properties in the schema.
const char* const kRPrOrder[] = {"w:rStyle",  "w:rFonts",    "w:b",          "w:bCs",      "w:i",      "w:iCs",
                                 "w:caps",    "w:smallCaps", "w:strike",     "w:dstrike",  "w:outline", "w:shadow",
                                 "w:emboss",  "w:imprint",   "w:noProof",    "w:snapToGrid", "w:vanish", "w:webHidden",
                                 "w:color",   "w:spacing",   "w:w",          "w:kern",     "w:position", "w:sz",
                                 "w:szCs",    "w:highlight", "w:u",          "w:effect",   "w:bdr",    "w:shd",
                                 "w:fitText", "w:vertAlign", "w:rtl",        "w:cs",       "w:em",     "w:lang",
                                 "w:eastAsianLayout", "w:specVanish", "w:oMath"};

// Ranks a run property by its place in kRPrOrder. A name not in the list ranks 1000, after every
// listed one, so RPrChild puts new known properties before any unknown ones.
int RPrRank(const char* name) {
  for (size_t i = 0; i < std::size(kRPrOrder); ++i) {
    if (std::strcmp(kRPrOrder[i], name) == 0) return static_cast<int>(i);
  }
  return 1000;
}

// Reverses the reader's ColorFromHex. A colour is stored as r + g*256 + b*65536, so the low byte
// is written first. For example, 255 (pure red) gives "FF0000", and 0xFF0000 gives "0000FF". Any
// value below 0 or above 24 bits gives "auto".
std::string HexFromColor(int32_t c) {
  if (c < 0 || c > 0xFFFFFF) return "auto";
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}

// Returns the existing child if there is one. Otherwise it inserts the new child before the first
// element child that ranks later, which keeps the schema order. For example, adding w:b (rank 2)
// to an rPr that holds only w:color (rank 18) puts w:b before w:color. If no child ranks later,
// the new one is appended.
pugi::xml_node RPrChild(pugi::xml_node rPr, const char* name) {
  if (pugi::xml_node c = rPr.child(name)) return c;
  const int rank = RPrRank(name);
  for (pugi::xml_node c : rPr.children()) {
    if (IsElement(c) && RPrRank(c.name()) > rank) return rPr.insert_child_before(name, c);
  }
  return rPr.append_child(name);
}

// Overwrites the attribute in place when it is there, so an element never gets the same attribute
// twice.
void SetAttr(pugi::xml_node n, const char* name, const std::string& v) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) a = n.append_attribute(name);
  a.set_value(v.c_str());
}

// Writes the modelled properties that changed (all of them when `all`).
void ApplyDiff(pugi::xml_node rPr, const FontProps& cur, const FontProps& base, bool all) {
  // The theme attributes are removed so that the element names only the font written. The same
  // name goes to ascii, hAnsi and cs.
  if (all || cur.name != base.name) {
    pugi::xml_node rf = RPrChild(rPr, "w:rFonts");
    for (const char* a : {"w:asciiTheme", "w:hAnsiTheme", "w:cstheme"}) rf.remove_attribute(a);
    const std::string n = ToUtf8(cur.name);
    for (const char* a : {"w:ascii", "w:hAnsi", "w:cs"}) SetAttr(rf, a, n);
  }
  // The reader's OnOff takes an element without w:val as on. So "on" is written as the bare
  // element, and "off" as w:val="0".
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
  // Sizes are held in points, and w:sz counts half-points. For example, 10.5 pt gives lround(21.0)
  // = 21. Both the complex-script size and the plain size get the same value.
  if (all || cur.size != base.size) {
    const std::string v = std::to_string(std::lround(cur.size * 2));
    SetAttr(RPrChild(rPr, "w:sz"), "w:val", v);
    SetAttr(RPrChild(rPr, "w:szCs"), "w:val", v);
  }
  // Looks up the name for the underline code in kUnderlines. A code with no entry is written as
  // "single".
  if (all || cur.underline != base.underline) {
    std::string name = "single";
    for (const auto& [n, k] : kUnderlines) {
      if (k == cur.underline) name = n;
    }
    SetAttr(RPrChild(rPr, "w:u"), "w:val", name);
  }
}

// Whether characters of format b may stand in one run with those of format a.
bool SameRun(const FormatView& a, const FormatView& b) { return a.source == b.source && a.font == b.font && a.base == b.base; }

// Appends the attributes without checking for existing ones. Callers use it only on elements they
// have just created.
void CopyAttributes(pugi::xml_node to, pugi::xml_node from) {
  for (pugi::xml_attribute a : from.attributes()) to.append_copy(a);
}

// Builds a new document part from the Document's layout and story, taking the unmodelled XML from
// the DocxFile through node ids and anchor groups. Each body element is resolved, built and
// flushed before the next one, and parsed_ holds only the fragments that the current element
// needs.
class DocxWriter {
 public:
  DocxWriter(const Document& d, const DocxFile& fd) : d_(d), fd_(fd) {}

  // The part is written as it is made: the part around the body's content once, and each
  // paragraph or table of the body made in a small document of its own and written at once,
  // so that the new body is never held whole as XML nodes beside the document read.
  std::string Write() {
    // The part around the body is serialised once, with a processing instruction where the body's
    // content belongs. The text before that instruction and the text after it then wrap the
    // content as it streams out.
    static constexpr char kPlace[] = "zk-body-content";
    std::string around;
    {
      pugi::xml_document out;
      pugi::xml_node body = CopyWithoutBody(out);
      body.append_child(pugi::node_pi).set_name(kPlace);
      // The section properties follow the placeholder, so they stay the body's last child after
      // all the content.
      if (fd_.sectPr) body.append_copy(fd_.sectPr);
      StringAppender aroundXml(around);
      out.save(aroundXml, "", pugi::format_raw, pugi::encoding_utf8);
    }
    const std::string place = std::string("<?") + kPlace + "?>";
    const size_t at = around.rfind(place);
    if (at == std::string::npos) ThrowWordError(kWordErrBadArgument, "The document part could not be written.");
    // Deflated as it is made: only the deflated part is held, a few times smaller than its XML.
    DeflatedPart deflated;
    // Starts the output with everything up to the placeholder. The rest is appended after the last
    // body element.
    std::string xml(around, 0, at);
    StringAppender toXml(xml);
    pugi::xml_document part;
    // Prints only the children of the temporary w:body wrapper, not the wrapper itself. It then
    // drops the element's nodes and the fragments parsed for it. Once at least 65536 bytes of XML
    // have gathered, they are handed to the deflater and cleared.
    auto flush = [&] {
      for (pugi::xml_node c : part.first_child().children()) c.print(toXml, "", pugi::format_raw, pugi::encoding_utf8);
      part.reset();
      parsed_.clear();
      if (xml.size() >= (1u << 16)) {
        deflated.Append(xml);
        xml.clear();
      }
    };
    const Layout& l = d_.GetLayout();
    // Each pass writes one body paragraph, or a whole table. For a table, it then steps past every
    // following paragraph that has the same table index, so a table's paragraphs are expected to
    // stand together in l.paras.
    for (size_t i = 0; i < l.paras.size();) {
      pugi::xml_node body = part.append_child("w:body");
      const ParaInfo& p = l.paras[i];
      if (p.table < 0) {
        Paragraph(body, p);
        ++i;
      } else {
        const TableInfo& t = l.tables[static_cast<size_t>(p.table)];
        Table(body, t, l);
        while (i < l.paras.size() && l.paras[i].table == p.table) ++i;
      }
      flush();
    }
    // Adds the text after the placeholder (the section properties and the closing tags). The whole
    // deflated stream then replaces the main part in the package.
    xml.append(around, at + place.size());
    deflated.Append(xml);
    deflated.Finish();
    return fd_.package.ToBytesWith(fd_.mainPart, deflated);
  }

 private:
  // The document part as read but for the body's content, which is left out (the body itself
  // is there, with its attributes): the new part's body, returned, is written from the story.
  pugi::xml_node CopyWithoutBody(pugi::xml_document& out) const {
    // Nodes outside the root element (the declaration, for example) are copied whole. The root is
    // rebuilt with its attributes, and its children are copied except the first w:body, which is
    // created empty with its attributes. The read body holds only its sectPr, and Write adds that
    // back.
    pugi::xml_node body;
    const pugi::xml_node root = fd_.xml.document_element();
    for (pugi::xml_node n : fd_.xml.children()) {
      if (n != root) {
        out.append_copy(n);
        continue;
      }
      pugi::xml_node r = out.append_child(n.name());
      CopyAttributes(r, n);
      for (pugi::xml_node c : n.children()) {
        if (c == fd_.body && !body) {
          body = r.append_child(c.name());
          CopyAttributes(body, c);
        } else {
          r.append_copy(c);
        }
      }
    }
    return body;
  }

  // An element of the body as read: its fragment is parsed again on the first ask while the
  // body element that uses it is written.
  pugi::xml_node Resolve(const NodeRef& ref) {
    // A reference to a fragment that does not exist resolves to a null node, and so does an
    // element index past the parsed elements. Each fragment is parsed at most once until flush
    // clears parsed_.
    if (ref.fragment >= fd_.content.size()) return {};
    std::unique_ptr<XmlFragments::Parsed>& parsed = parsed_[ref.fragment];
    if (!parsed) parsed = fd_.content.Parse(ref.fragment, kDocxParse);
    return ref.element < parsed->elements.size() ? parsed->elements[ref.element] : pugi::xml_node();
  }

  // Ids below zero, such as the -1 that marks "no wrapper", and ids past the node table both give
  // a null node.
  pugi::xml_node Node(int32_t id) {
    return id >= 0 && static_cast<size_t>(id) < fd_.nodes.size() ? Resolve(fd_.nodes[static_cast<size_t>(id)]) : pugi::xml_node();
  }

  // Writes a group of zero-width elements. One that was read inside a w:r gets a new w:r of its
  // own, with a copy of that run's rPr, so it keeps its formatting. Any other element is copied
  // straight into the container.
  void Anchors(pugi::xml_node container, int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= fd_.anchors.size()) return;
    for (const NodeRef& ref : fd_.anchors[static_cast<size_t>(id)]) {
      const pugi::xml_node a = Resolve(ref);
      if (!a) continue;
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
    // A cell's last paragraph ends with its paragraph mark followed by the cell mark. For example,
    // a cell "ab" read at 10 holds a, b, ¶ and the cell mark, so end is 14, text[13] is the cell
    // mark, and markPos is 12.
    const int32_t markPos = text[static_cast<size_t>(para.end) - 1] == kCellMark ? para.end - 2 : para.end - 1;
    const FormatView mf = d_.FormatAt(markPos);
    // A lone object character before the mark, with Mark::Block, is an unmodelled block. The
    // element it came from is copied back whole.
    if (markPos - para.start == 1 && d_.FormatAt(para.start).mark == Mark::Block) {
      if (pugi::xml_node b = Node(d_.FormatAt(para.start).object)) {
        parent.append_copy(b);
        return;
      }
    }
    // If the mark's source is a paragraph the reader recorded, and its length (the mark included)
    // and print still match, the paragraph was not edited and its original node is copied as it
    // was.
    pugi::xml_node p0 = Node(mf.source);
    if (const DocxFile::ReadParagraph* read = p0 ? fd_.ParagraphRead(mf.source) : nullptr) {
      const int32_t len = markPos + 1 - para.start;
      if (read->length == static_cast<uint32_t>(len) && read->print == PrintParagraph(d_, para.start, len)) {
        parent.append_copy(p0);
        return;
      }
    }
    // Otherwise the paragraph is rebuilt. Its attributes and pPr are copied, and changes to the
    // mark's format go into the pPr's rPr. A new rPr is placed before sectPr or pPrChange if
    // either is there, and is appended otherwise.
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
    // The container is the paragraph or the copy of the current wrapper. runId is the format of
    // the open w:r, and pending gathers text for its next w:t.
    pugi::xml_node container = p;
    int32_t wrapper = -1;
    pugi::xml_node run;
    constexpr uint32_t kNoRun = UINT32_MAX;
    uint32_t runId = kNoRun;  // the format of the open run
    std::u16string pending;
    // xml:space="preserve" keeps spaces at the ends of the text.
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
      runId = kNoRun;
    };
    // at always covers pos: it steps forward run by run while its end is not past pos.
    RunSpan at = d_.RunAt(para.start);
    for (int32_t pos = para.start; pos < markPos; ++pos) {
      while (at.end <= pos) at = d_.RunAt(at.end);
      const uint32_t id = at.id;
      const FormatView f = d_.Format(id);
      // A change of wrapper closes the open run and starts a new wrapper element that carries only
      // the attributes of the one read. Without a wrapper node, the characters go straight into
      // the paragraph.
      if (f.wrapper != wrapper) {
        closeRun();
        wrapper = f.wrapper;
        container = p;
        if (pugi::xml_node w0 = Node(wrapper)) {
          container = p.append_child(w0.name());
          CopyAttributes(container, w0);
        }
      }
      // Zero-width elements that stood before this character are written first, outside any open
      // run.
      if (f.anchors >= 0) {
        closeRun();
        Anchors(container, f.anchors);
      }
      // A new run starts when none is open, or when the format differs and cannot share the run.
      // Sharing needs the same source and the same current and base font properties.
      if (runId == kNoRun || (runId != id && !SameRun(d_.Format(runId), f))) {
        closeRun();
        run = container.append_child("w:r");
        pugi::xml_node r0 = Node(f.source);
        const bool fromRun = r0 && std::strcmp(r0.name(), "w:r") == 0;
        if (fromRun) CopyAttributes(run, r0);
        // A character from a read w:r keeps that run's rPr, with only the changed properties
        // written into it. A character with no source run gets every modelled property written.
        pugi::xml_node rPr = fromRun && r0.child("w:rPr") ? run.append_copy(r0.child("w:rPr")) : pugi::xml_node();
        if (!fromRun || f.font != f.base) {
          if (!rPr) rPr = run.append_child("w:rPr");
          ApplyDiff(rPr, f.font, f.base, !fromRun);
        }
        runId = id;
      }
      const char16_t c = text[static_cast<size_t>(pos)];
      // A character that stands for an element is written as a copy of that element, after the
      // text gathered before it.
      if (pugi::xml_node o = Node(f.object)) {
        flush();
        run.append_copy(o);
        continue;
      }
      // Maps the reader's control characters back to their elements. Any other character below
      // 0x20 is dropped.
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
    // The zero-width elements that stood before the mark are written at the paragraph's end.
    if (mf.anchors >= 0) Anchors(p, mf.anchors);
  }

  void Table(pugi::xml_node parent, const TableInfo& t, const Layout& l) {
    pugi::xml_node tbl = parent.append_child("w:tbl");
    if (t.rows.empty()) return;
    // The table's node is recorded on the format of the first row's end mark. Every child but the
    // rows (such as tblPr and tblGrid) is copied from it.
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
  const DocxFile& fd_;
  // The fragments parsed again for the body element being written.
  std::unordered_map<uint32_t, std::unique_ptr<XmlFragments::Parsed>> parsed_;
};

// A minimal package (content types, the package relationship and an empty body) for a document
// that was not read from a .docx file.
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

// An unedited .docx document is saved as the package's original bytes. An edited one is rewritten
// through DocxWriter.
std::string WriteDocx(const Document& doc) {
  if (const auto* file = dynamic_cast<const DocxFile*>(doc.File())) {
    if (!doc.Edited()) return file->package.ToBytes();
    return DocxWriter(doc, *file).Write();
  }
  DocxFile fd;
  fd.package = Template();
  const std::string* main = fd.package.Part("word/document.xml");
  // Template has just set this part, so main is not null. The parsed body is empty, and sectPr
  // stays null.
  fd.xml.load_buffer(main->data(), main->size(), kDocxParse);
  fd.mainPart = "word/document.xml";
  fd.body = fd.xml.document_element().child("w:body");
  return DocxWriter(doc, fd).Write();
}

}  // namespace zk::office
