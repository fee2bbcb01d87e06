// Reading a .docx file into a Word document: the document part's body becomes the story, each
// character with its formatting and the handles of the file's elements it came from.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "base/text.h"
#include "office/docx.h"

namespace zk::office {

namespace {

constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

int32_t ColorFromHex(const char* s) {
  if (std::strcmp(s, "auto") == 0 || std::strlen(s) != 6) return wdColorAutomatic;
  unsigned r = 0, g = 0, b = 0;
  if (std::sscanf(s, "%2x%2x%2x", &r, &g, &b) != 3) return wdColorAutomatic;
  return static_cast<int32_t>(r + g * 256 + b * 65536);
}

bool OnOff(const pugi::xml_node& n) {
  const pugi::xml_attribute v = n.attribute("w:val");
  if (!v) return true;
  const std::string s = v.value();
  return !(s == "0" || s == "false" || s == "off");
}

struct Style {
  std::string basedOn;
  pugi::xml_node rPr;
};


class DocxReader {
 public:
  DocxReader(Document& d, DocxFile& fd, const std::filesystem::path& file) : d_(d), fd_(fd), file_(file) {}

  // Reads the story; TakeText and TakeRuns then hand it over.
  void Read() {
    const Package& pkg = fd_.package;
    fd_.mainPart = pkg.RelationshipTarget("", "/officeDocument").value_or("word/document.xml");
    const std::string* main = pkg.Part(fd_.mainPart);
    if (!main) throw FileFormatError(file_, "is not a Word document (no document part)");
    std::string bytes;  // the part's bytes, parsed in place while the body is read
    if (std::optional<std::string> stored = fd_.package.TakeStored(fd_.mainPart)) {
      bytes = std::move(*stored);
      LoadXmlInPlace(fd_.xml, bytes, pkg, fd_.mainPart, kDocxParse);
    } else {
      LoadXml(fd_.xml, pkg, fd_.mainPart, kDocxParse);
    }
    pugi::xml_node root = fd_.xml.document_element();
    if (std::strcmp(root.name(), "w:document") != 0) throw FileFormatError(file_, "is not a Word document");
    if (std::strcmp(root.attribute("xmlns:w").value(), kWordNs) != 0) {
      throw FileFormatError(file_, "uses a form of Word XML this host does not read");
    }
    fd_.body = root.child("w:body");
    if (!fd_.body) throw FileFormatError(file_, "is damaged (the document has no body)");
    ReadStyles();
    for (pugi::xml_node c : fd_.body.children()) {
      if (!IsElement(c)) continue;
      const std::string n = c.name();
      if (n == "w:sectPr") {
        fd_.sectPr = c;
        continue;
      }
      // The element's own elements, by which the characters' handles name them.
      fragment_ = static_cast<uint32_t>(fd_.content.size());
      elements_ = ElementsOf(c);
      near_ = 0;
      if (n == "w:p") ReadParagraph(c, Mark::BodyPara);
      else if (n == "w:tbl") ReadTable(c);
      else Block(c, Mark::BodyPara);
      fd_.content.Add(c);
    }
    fd_.content.Finish();
    KeepAroundBody();
    if (text_.empty() || d_.Format(runs_.back().id).mark != Mark::BodyPara || text_.back() != kParagraphMark) {
      CharFormat m;
      m.font = m.base = paraDefault_;
      m.mark = Mark::BodyPara;
      Push(kParagraphMark, m);
    }
  }

  // The story read.
  Story TakeText() { return text_.Take(); }
  std::vector<FormatRun> TakeRuns() { return std::move(runs_); }

  // Once the document holds the story: the print of each paragraph read, by which the writer
  // tells the paragraphs left as they were.
  void PrintParagraphs() {
    for (size_t i = 0; i < fd_.paragraphs.size() && i < paragraphStarts_.size(); ++i) {
      DocxFile::ReadParagraph& p = fd_.paragraphs[i];
      p.print = PrintParagraph(d_, static_cast<int32_t>(paragraphStarts_[i]), static_cast<int32_t>(p.length));
    }
    paragraphStarts_ = {};
    fd_.paragraphs.shrink_to_fit();  // kept as long as the document
  }

 private:
  // The document part's nodes but the body's elements (kept as text now) and its section's, in
  // a document of their own: the bytes parsed in place, and the body's nodes, go.
  void KeepAroundBody() {
    for (pugi::xml_node c = fd_.body.first_child(); c;) {
      const pugi::xml_node next = c.next_sibling();
      if (c != fd_.sectPr) fd_.body.remove_child(c);
      c = next;
    }
    pugi::xml_document around;
    around.reset(fd_.xml);
    fd_.xml.reset(around);
    fd_.body = fd_.xml.document_element().child("w:body");
    fd_.sectPr = fd_.body.child("w:sectPr");
  }

  // An element of the body element being read.  The reader asks for them in the order they
  // stand, but for a paragraph, asked for after its own: each is looked for from the one found
  // before, on both sides, the nearest first.
  NodeRef Ref(pugi::xml_node n) {
    const size_t count = elements_.size();
    for (size_t d = 0; d < count; ++d) {
      for (const size_t i : {near_ + d, near_ - d}) {
        if (i < count && elements_[i] == n) {  // (near_ - d wraps past 0 to beyond count)
          near_ = i;
          return {fragment_, static_cast<uint32_t>(i)};
        }
      }
    }
    return {};
  }

  int32_t AddNode(pugi::xml_node n) {
    fd_.nodes.push_back(Ref(n));
    fd_.blockObject.push_back(false);
    return static_cast<int32_t>(fd_.nodes.size()) - 1;
  }

  void Push(char16_t c, CharFormat f) {
    if (!pending_.empty()) {
      fd_.anchors.push_back(std::move(pending_));
      pending_.clear();
      f.anchors = static_cast<int32_t>(fd_.anchors.size()) - 1;
    }
    Append(c, d_.Intern(f));
  }

  void Append(char16_t c, uint32_t id) {
    if (runs_.empty() || runs_.back().id != id) runs_.push_back({static_cast<int32_t>(text_.size()), id});
    text_.push_back(c);
  }

  // A character of a run whose characters share one format: interned once, on the first
  // character that has no zero-width elements before it (`id` remembers it for the run).
  void PushInRun(char16_t c, const CharFormat& f, std::optional<uint32_t>& id) {
    if (!pending_.empty()) {
      Push(c, f);
      return;
    }
    if (!id) id = d_.Intern(f);
    Append(c, *id);
  }

  // A font's name as the file gives it.  Word's names are short (31 characters at the most); a
  // far longer one is damage, and copied into the format of every character it applies to, it
  // would let a small file fill the memory.
  std::u16string FontName(const char* utf8) {
    constexpr size_t kMaxFontName = 255;
    std::u16string name = FromUtf8(std::string_view(utf8, strnlen(utf8, 4 * kMaxFontName + 1)));
    if (name.size() > kMaxFontName) {
      throw FileFormatError(file_, "is damaged (a font name longer than " + std::to_string(kMaxFontName) + " characters)");
    }
    return name;
  }

  std::u16string ThemeFont(const char* which) {
    const std::string w = which;
    return w.rfind("major", 0) == 0 ? majorFont_ : minorFont_;
  }

  void ApplyRPr(FontProps& f, pugi::xml_node rPr) {
    if (!rPr) return;
    if (pugi::xml_node rf = rPr.child("w:rFonts")) {
      if (pugi::xml_attribute a = rf.attribute("w:ascii")) f.name = FontName(a.value());
      else if (pugi::xml_attribute t = rf.attribute("w:asciiTheme")) f.name = ThemeFont(t.value());
      else if (pugi::xml_attribute h = rf.attribute("w:hAnsi")) f.name = FontName(h.value());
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
      if (TryLoadXml(themeXml_, pkg, *theme, kDocxParse)) {
        pugi::xml_node scheme = themeXml_.document_element().child("a:themeElements").child("a:fontScheme");
        majorFont_ = FontName(scheme.child("a:majorFont").child("a:latin").attribute("typeface").value());
        minorFont_ = FontName(scheme.child("a:minorFont").child("a:latin").attribute("typeface").value());
      }
    }
    paraDefault_.name = u"Times New Roman";
    paraDefault_.size = 10;
    std::string defaultPara;
    if (auto styles = pkg.RelationshipTarget(fd_.mainPart, "/styles"); styles && pkg.Part(*styles)) {
      if (TryLoadXml(stylesXml_, pkg, *styles, kDocxParse)) {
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
    std::optional<uint32_t> id;
    for (pugi::xml_node c : r.children()) {
      if (!IsElement(c)) continue;
      const std::string n = c.name();
      if (n == "w:rPr") continue;
      if (n == "w:t") {
        for (char16_t ch : FromUtf8(c.text().get())) {
          // As Word reads a text element: a tab in it is a tab (written back as w:tab), a line
          // end a space.
          if (ch == u'\n' || ch == u'\r') ch = u' ';
          else if ((ch < 0x20 && ch != u'\t') || ch == 0xFFFE || ch == 0xFFFF) ch = 0xFFFD;
          PushInRun(ch, f, id);
        }
      } else if (n == "w:tab" && !c.first_attribute()) {
        PushInRun(u'\t', f, id);
      } else if (n == "w:br" && !c.first_attribute()) {
        PushInRun(u'\v', f, id);
      } else if (n == "w:noBreakHyphen") {
        PushInRun(u'\x1e', f, id);
      } else if (n == "w:softHyphen") {
        PushInRun(u'\x1f', f, id);
      } else if (n == "w:lastRenderedPageBreak" || n == "w:fldChar" || n == "w:instrText" || n == "w:delText" ||
                 n == "w:delInstrText" || n == "w:annotationRef" || n == "w:proofErr") {
        // Zero-width: kept before the next character, inside a run of its own.
        pending_.push_back(Ref(c));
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
    const size_t start = text_.size();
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
          else pending_.push_back(Ref(s));
        }
      } else {
        pending_.push_back(Ref(c));
      }
    }
    FontProps markProps = para;
    ApplyRPr(markProps, p.child("w:pPr").child("w:rPr"));
    CharFormat m;
    m.font = m.base = markProps;
    m.source = AddNode(p);
    m.mark = kind;
    Push(kParagraphMark, m);
    if (text_.size() >= static_cast<size_t>(INT32_MAX)) throw FileFormatError(file_, "is too large to open");
    fd_.paragraphs.push_back({m.source, static_cast<uint32_t>(text_.size() - start), {}});
    paragraphStarts_.push_back(static_cast<uint32_t>(start));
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
        cm.mergedDown = static_cast<bool>(tc.child("w:tcPr").child("w:vMerge"));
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
  DocxFile& fd_;
  const std::filesystem::path& file_;
  pugi::xml_document stylesXml_, themeXml_;
  std::map<std::string, Style> styles_;
  std::string defaultParaStyle_;
  std::u16string minorFont_, majorFont_;
  FontProps paraDefault_;
  std::vector<NodeRef> pending_;
  uint32_t fragment_ = 0;  // the body element being read, its elements in order, the last found
  std::vector<pugi::xml_node> elements_;
  size_t near_ = 0;
  // The story read so far: whole blocks, and the characters of the block being read.
  struct StoryText {
    Story done;
    std::u16string open;
    size_t size() const { return done.size() + open.size(); }
    bool empty() const { return size() == 0; }
    char16_t back() const { return open.empty() ? done.back() : open.back(); }
    void push_back(char16_t c) {
      open.push_back(c);
      if (open.size() == Story::kBlock) {
        done.Append(open);
        open.clear();
      }
    }
    Story Take() {
      done.Append(open);
      open.clear();
      return std::move(done);
    }
  } text_;
  std::vector<FormatRun> runs_;  // the formats of its characters
  std::vector<uint32_t> paragraphStarts_;  // by paragraph read, where it starts in the story
};

}  // namespace

std::unique_ptr<Document> ReadDocx(Package package, const std::filesystem::path& file) {
  auto d = std::make_unique<Document>();
  auto fd = std::make_unique<DocxFile>();
  fd->package = std::move(package);
  DocxReader reader(*d, *fd, file);
  reader.Read();
  d->Load(reader.TakeText(), reader.TakeRuns(), std::move(fd), file);
  reader.PrintParagraphs();
  return d;
}

}  // namespace zk::office
