// What a document holds besides its text comes through the host's edits as Word keeps it:
// bookmarks, comment ranges, field characters, tracked deletions and proofing marks stay at the
// edge of the text an edit replaces, objects are never part of a match, a tab inside a text
// element is a tab, and a table with vertically merged cells is not sorted.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "office/package.h"
#include "office/word.h"

namespace zk::office {
namespace {

constexpr const char* kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// A document whose body is `body` (Word's XML).
std::unique_ptr<Document> FromBody(const std::string& body) {
  Package p;
  p.SetPart("[Content_Types].xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
  p.SetPart("_rels/.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>");
  p.SetPart("word/document.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document ") + kW +
                                     "><w:body>" + body + "</w:body></w:document>");
  return Document::FromBytes(p.ToBytes(), "in.docx");
}

std::string R(const std::string& text) { return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>"; }
const std::string kBegin = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>";
const std::string kInstr = "<w:r><w:instrText xml:space=\"preserve\"> HYPERLINK \"http://x/\" </w:instrText></w:r>";
const std::string kSeparate = "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
const std::string kEnd = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
const std::string kPicture = "<w:r><w:drawing><wp:inline xmlns:wp=\"urn:wp\"/></w:drawing></w:r>";

// The first paragraph of a saved document as a list: the elements that are not runs or
// texts by name (fldChar with its type), texts in quotes, tabs as "tab".
std::string Items(const Document& d) {
  const std::string bytes = d.ToBytes();
  const Package p = Package::FromBytes(bytes, "out.docx");
  pugi::xml_document x;
  const std::string* main = p.Part("word/document.xml");
  EXPECT_TRUE(main && x.load_buffer(main->data(), main->size(), pugi::parse_default | pugi::parse_ws_pcdata));
  std::string out;
  std::string text;
  auto flush = [&] {
    if (!text.empty()) out += "\"" + text + "\" ";
    text.clear();
  };
  struct Walker : pugi::xml_tree_walker {
    std::string& out;
    std::string& text;
    std::function<void()> flush;
    Walker(std::string& o, std::string& t, std::function<void()> f) : out(o), text(t), flush(std::move(f)) {}
    bool for_each(pugi::xml_node& n) override {
      if (n.type() != pugi::node_element) return true;
      const std::string name = n.name();
      if (name == "w:t" || name == "w:delText") {
        if (name == "w:delText") {
          flush();
          out += "delText:" + std::string(n.text().get()) + " ";
        } else {
          text += n.text().get();
        }
      } else if (name == "w:tab") {
        text += "\\t";
      } else if (name == "w:fldChar") {
        flush();
        out += std::string("fld:") + n.attribute("w:fldCharType").value() + " ";
      } else if (name != "w:r" && name != "w:rPr" && name != "w:rFonts" && name != "w:p" && name != "wp:inline") {
        flush();
        out += name.substr(2) + " ";
      }
      return true;
    }
  } walker(out, text, flush);
  x.document_element().child("w:body").first_child().traverse(walker);
  flush();
  if (!out.empty()) out.pop_back();
  return out;
}

TEST(ZeroWidthElements, AnEditKeepsThemAtItsEdgeInTheirOrder) {
  struct Case {
    const char* what;
    std::string body;
    std::u16string find;  // the text the edit replaces (its first place)
    std::u16string with;
    std::string expect;
  } cases[] = {
      {"a bookmark around a word", "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"b\"/>" + R("ሰላም") + "<w:bookmarkEnd w:id=\"1\"/>" + R(" ቤት") + "</w:p>",
       u"ሰላም", u"ደህና", "bookmarkStart \"ደህና\" bookmarkEnd \" ቤት\""},
      {"an edit over the end of a bookmark keeps both ends before its text",
       "<w:p>" + R("a") + "<w:bookmarkStart w:id=\"1\" w:name=\"b\"/>" + R("bc") + "<w:bookmarkEnd w:id=\"1\"/>" + R("d e") + "</w:p>",
       u"bcd", u"X", "\"a\" bookmarkStart bookmarkEnd \"X e\""},
      {"a deletion keeps them before the character after it",
       "<w:p>" + R("a") + "<w:bookmarkStart w:id=\"1\" w:name=\"b\"/>" + R("bc") + "<w:bookmarkEnd w:id=\"1\"/>" + R("d") + "</w:p>",
       u"bc", u"", "\"a\" bookmarkStart bookmarkEnd \"d\""},
      {"a comment range", "<w:p><w:commentRangeStart w:id=\"0\"/>" + R("ሰላም") + "<w:commentRangeEnd w:id=\"0\"/>" +
                              "<w:r><w:commentReference w:id=\"0\"/></w:r>" + R(" ቤት") + "</w:p>",
       u"ሰላም", u"ደህና", "commentRangeStart \"ደህና\" commentRangeEnd commentReference \" ቤት\""},
      {"a field's result", "<w:p>" + kBegin + kInstr + kSeparate + R("ሰላም") + kEnd + R(" ቤት") + "</w:p>", u"ሰላም", u"ደህና",
       "fld:begin instrText fld:separate \"ደህና\" fld:end \" ቤት\""},
      {"a field's result deleted: the field stays whole", "<w:p>" + kBegin + kInstr + kSeparate + R("ሰላም") + kEnd + R(" ቤት") + "</w:p>",
       u"ሰላም", u"", "fld:begin instrText fld:separate fld:end \" ቤት\""},
      {"a field and the text around it", "<w:p>" + R("a ") + kBegin + kInstr + kSeparate + R("ሰላም") + kEnd + R(" b") + "</w:p>",
       u"a ሰላም b", u"X", "fld:begin instrText fld:separate fld:end \"X\""},
      {"a tracked deletion inside a word",
       "<w:p>" + R("ለሁ") + "<w:del w:id=\"7\" w:author=\"R\"><w:r><w:delText>ገር</w:delText></w:r></w:del>" + R("ሉም ገር") + "</w:p>",
       u"ለሁሉም", u"ደህና", "del delText:ገር \"ደህና ገር\""},
      {"proofing marks", "<w:p><w:proofErr w:type=\"spellStart\"/>" + R("ቤት") + "<w:proofErr w:type=\"spellEnd\"/>" + R(" x") + "</w:p>",
       u"ቤት", u"ደህና", "proofErr \"ደህና\" proofErr \" x\""},
      {"the elements at the end of a paragraph", "<w:p>" + R("a ሰላም") + "<w:bookmarkEnd w:id=\"1\"/></w:p><w:p>" + R("b") + "</w:p>",
       u"ሰላም\r", u"", "\"a \" bookmarkEnd \"b\""},
  };
  for (const auto& c : cases) {
    auto d = FromBody(c.body);
    const size_t at = d->Text().find(c.find);
    ASSERT_NE(at, std::u16string::npos) << c.what;
    const auto start = static_cast<int32_t>(at);
    d->MakeRange(start, start + static_cast<int32_t>(c.find.size())).Text(c.with);
    EXPECT_EQ(Items(*d), c.expect) << c.what;
  }
}

TEST(ZeroWidthElements, ReplaceAllKeepsThemAndNeverCoversAnObject) {
  auto d = FromBody("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"b\"/>" + R("ሰላም") + kPicture + R(" ሰላም") +
                    "<w:bookmarkEnd w:id=\"1\"/>" + R(" ቤት") + "</w:p>");
  WordRange all = d->Content();
  // An object is never part of a match: the picture's placeholder is not found.
  EXPECT_FALSE(all.Find().Execute({.FindText = u"ሰላም\x01", .ReplaceWith = u"x", .Replace = wdReplaceAll}));
  all = d->Content();
  EXPECT_TRUE(all.Find().Execute({.FindText = u"ሰላም", .MatchWholeWord = true, .ReplaceWith = u"ደህና", .Replace = wdReplaceAll}));
  EXPECT_EQ(Items(*d), "bookmarkStart \"ደህና\" drawing \" ደህና\" bookmarkEnd \" ቤት\"");
}

TEST(TextElements, ATabIsATabAndALineEndASpaceWrittenAsWordWritesThem) {
  auto d = FromBody("<w:p><w:r><w:t xml:space=\"preserve\">a\tb\nc</w:t></w:r></w:p>");
  EXPECT_EQ(d->Text(), u"a\tb c\r");
  d->MakeRange(4, 5).Text(u"ቤት");
  EXPECT_EQ(d->Text(), u"a\tb ቤት\r");
  EXPECT_EQ(Items(*d), "\"a\\tb ቤት\"");  // the tab as a w:tab
}

// A table with a cell of the first column merged into the row below it.
std::string MergedTable() {
  auto cell = [](const std::string& text, const char* merge) {
    std::string tcPr = merge ? std::string("<w:tcPr><w:vMerge") + (*merge ? std::string(" w:val=\"") + merge + "\"" : "") + "/></w:tcPr>" : "";
    return "<w:tc>" + tcPr + "<w:p>" + R(text) + "</w:p></w:tc>";
  };
  return "<w:tbl><w:tr>" + cell("ለ", "restart") + cell("2", nullptr) + "</w:tr><w:tr>" + cell("", "") + cell("1", nullptr) +
         "</w:tr><w:tr>" + cell("ሀ", nullptr) + cell("3", nullptr) + "</w:tr></w:tbl><w:p/>";
}

TEST(Tables, ATableWithVerticallyMergedCellsIsNotSortedAndHasNoRows) {
  auto d = FromBody(MergedTable());
  const std::u16string before = d->Text().str();
  Table t = d->Tables().at(0);
  SortArgs args;
  args.FieldNumber = u"Column 2";
  try {
    t.CellAt(1, 1).Range().Sort(args);
    ADD_FAILURE() << "sorted";
  } catch (const ZkError& e) {
    EXPECT_EQ(e.Number(), kErrNotAvailable);
  }
  try {
    t.Row(1);
    ADD_FAILURE() << "a row";
  } catch (const ZkError& e) {
    EXPECT_EQ(e.Number(), kErrMergedRows);
  }
  EXPECT_EQ(d->Text(), before);
  EXPECT_TRUE(d->Saved());
}

TEST(Tables, ARowMarkBelongsToItsRow) {
  auto d = FromBody("<w:tbl><w:tr><w:tc><w:p>" + R("ለ") + "</w:p></w:tc></w:tr><w:tr><w:tc><w:p>" + R("ሀ") +
                    "</w:p></w:tc></w:tr></w:tbl><w:p>" + R("x") + "</w:p>");
  // "ለ\r\a\r\aሀ\r\a\r\ax\r": the first row's mark is at 3.
  ASSERT_EQ(d->Text().substr(3, 2), u"\r\a");
  WordRange fromRowMark = d->MakeRange(3, 6);
  EXPECT_TRUE(fromRowMark.Information_WithInTable());
  EXPECT_TRUE(d->MakeRange(4, 4).Information_WithInTable());
  EXPECT_TRUE(d->MakeRange(8, 8).Information_WithInTable());
  EXPECT_FALSE(d->MakeRange(10, 10).Information_WithInTable());
  fromRowMark.Sort({});
  EXPECT_EQ(d->Text(), u"ሀ\r\a\r\aለ\r\a\r\ax\r");
}

// The body's paragraphs of a saved document, each as its XML.
std::vector<std::string> SavedParagraphs(const Document& d) {
  const Package p = Package::FromBytes(d.ToBytes(), "out.docx");
  pugi::xml_document x;
  const std::string* main = p.Part("word/document.xml");
  EXPECT_TRUE(main && x.load_buffer(main->data(), main->size(), pugi::parse_default | pugi::parse_ws_pcdata));
  std::vector<std::string> out;
  for (pugi::xml_node n : x.document_element().child("w:body").children("w:p")) {
    std::ostringstream s;
    n.print(s, "", pugi::format_raw);
    out.push_back(s.str());
  }
  return out;
}

// A paragraph that holds again the characters and formats it was read with is written back as
// it was read, wherever it now stands; any other is built anew.  The paragraphs here are
// written as the writer never writes them (texts without xml:space, an attribute of their
// own), so that a paragraph built anew shows.
TEST(UnchangedParagraphs, AreWrittenAsReadWhateverTheEditsBetween) {
  const std::string kPara[] = {
      "<w:p w:rsidR=\"0A\"><w:r><w:t>ሰላም ቤት</w:t></w:r></w:p>",
      "<w:p w:rsidR=\"0B\"><w:r><w:t>alpha</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>beta</w:t></w:r></w:p>",
      "<w:p w:rsidR=\"0C\"><w:r><w:t>gamma</w:t></w:r></w:p>",
  };
  auto range = [](Document& d, std::u16string_view text) {
    const size_t at = d.Text().find(text);
    EXPECT_NE(at, Story::npos) << ToUtf8(std::u16string(text));
    const auto start = static_cast<int32_t>(at == Story::npos ? 0 : at);
    return d.MakeRange(start, start + static_cast<int32_t>(text.size()));
  };
  auto replaceAll = [](Document& d, std::u16string find, std::u16string with) {
    WordRange all = d.Content();
    EXPECT_TRUE(all.Find().Execute({.FindText = std::move(find), .ReplaceWith = std::move(with), .Replace = wdReplaceAll}));
  };
  constexpr int kNew = -1;
  struct Case {
    const char* what;
    std::function<void(Document&)> edit;
    std::vector<int> expect;  // by paragraph written: the one read whose XML it is, or kNew
  } cases[] = {
      {"no edit", [](Document&) {}, {0, 1, 2}},
      {"a word replaced", [&](Document& d) { range(d, u"ቤት").Text(u"ደህና"); }, {kNew, 1, 2}},
      {"a word replaced and replaced back",
       [&](Document& d) {
         range(d, u"ቤት").Text(u"ደህና");
         range(d, u"ደህና").Text(u"ቤት");
       },
       {0, 1, 2}},
      {"a letter replaced throughout and back, in both formats",
       [&](Document& d) {
         replaceAll(d, u"a", u"ä");
         replaceAll(d, u"ä", u"a");
       },
       {0, 1, 2}},
      {"the same text, another letter in bold", [&](Document& d) { range(d, u"alpha").Font().Bold(true); }, {0, kNew, 2}},
      {"bold and plain again",
       [&](Document& d) {
         range(d, u"alpha").Font().Bold(true);
         range(d, u"alpha").Font().Bold(false);
       },
       {0, 1, 2}},
      {"the same text, where the bold starts moved", [&](Document& d) { range(d, u"ab").Text(u"ab"); }, {0, kNew, 2}},
      {"an edit undone",
       [&](Document& d) {
         d.StartCustomRecord(u"edit");
         range(d, u"gamma").Text(u"δ");
         d.EndCustomRecord();
         ASSERT_TRUE(d.Undo());
       },
       {0, 1, 2}},
      {"sorted: each paragraph moves as it was", [](Document& d) { d.Content().Sort(SortArgs{}); }, {1, 2, 0}},
      {"sorted and one edited", [&](Document& d) {
         d.Content().Sort(SortArgs{});
         range(d, u"gamma").Text(u"gamma!");
       },
       {1, kNew, 0}},
  };
  for (const auto& c : cases) {
    auto d = FromBody(kPara[0] + kPara[1] + kPara[2]);
    c.edit(*d);
    const std::vector<std::string> got = SavedParagraphs(*d);
    ASSERT_EQ(got.size(), c.expect.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      const int e = c.expect[i];
      if (e == kNew) {
        for (const std::string& read : kPara) EXPECT_NE(got[i], read) << c.what << ", paragraph " << i;
        EXPECT_NE(got[i].find("xml:space=\"preserve\""), std::string::npos) << c.what << ", paragraph " << i << ": " << got[i];
      } else {
        EXPECT_EQ(got[i], kPara[e]) << c.what << ", paragraph " << i;
      }
    }
  }
}

// A long body: its elements wait as text, deflated a chunk at a time, and are parsed again when
// written.  Edited paragraphs take the properties of their own runs and paragraph, whichever
// chunk those stand in; a paragraph made of two far apart takes the runs of both; a bookmark
// whose ends are in paragraphs of different chunks keeps both; the others come back as read.
TEST(LongBody, EditsFarApartKeepTheirElementsAndTheRestComesBackAsRead) {
  constexpr int kParas = 3000;  // some hundreds of kilobytes of XML: several chunks
  auto color = [](int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", i * 2477 % 0xFFFFFF);
    return std::string(buf);
  };
  std::vector<std::string> read;
  std::string body;
  for (int i = 0; i < kParas; ++i) {
    std::string p = "<w:p w:rsidR=\"" + std::to_string(i) + "\"><w:pPr><w:jc w:val=\"" + (i % 2 ? "center" : "right") +
                    "\"/></w:pPr>";
    if (i == 5) p += "<w:bookmarkStart w:id=\"7\" w:name=\"far\"/>";
    p += "<w:r><w:rPr><w:color w:val=\"" + color(i) + "\"/></w:rPr><w:t>word" + std::to_string(i) + " end</w:t></w:r>";
    if (i == 2430) p += "<w:bookmarkEnd w:id=\"7\"/>";
    p += "</w:p>";
    read.push_back(p);
    body += p;
  }
  auto d = FromBody(body);
  auto at = [&](const std::u16string& text) {
    const size_t pos = d->Text().find(text);
    EXPECT_NE(pos, Story::npos) << ToUtf8(text);
    return static_cast<int32_t>(pos == Story::npos ? 0 : pos);
  };
  // Every 97th paragraph edited, from the last so that the places found stay.
  std::vector<int> edited;
  for (int i = kParas - 1; i >= 0; --i) {
    if (i % 97 != 5) continue;
    const int32_t a = at(u"word" + FromUtf8(std::to_string(i)) + u" ");
    d->MakeRange(a, a + 4).Text(u"ቃል");
    edited.push_back(i);
  }
  // Paragraphs 1000 to 2000 made one: the start of 1000 with the end of 2000.
  const int32_t from = at(u"word1000 ") + 8, to = at(u"word2000 ") + 8;
  d->MakeRange(from, to).Text(u"");
  const std::vector<std::string> got = SavedParagraphs(*d);
  ASSERT_EQ(got.size(), static_cast<size_t>(kParas - 1000));
  for (size_t g = 0; g < got.size(); ++g) {
    const int i = g <= 1000 ? static_cast<int>(g) : static_cast<int>(g) + 1000;
    const bool edit = std::find(edited.begin(), edited.end(), i) != edited.end();
    if (i == 1000) {
      EXPECT_NE(got[g].find(color(1000)), std::string::npos) << got[g];
      EXPECT_NE(got[g].find(color(2000)), std::string::npos) << got[g];
      EXPECT_NE(got[g].find(">word1000</w:t></w:r><w:r><w:rPr><w:color w:val=\"" + color(2000) + "\"/></w:rPr><w:t xml:space=\"preserve\"> end<"),
                std::string::npos)
          << got[g];
      EXPECT_EQ(got[g].find("word2000"), std::string::npos) << got[g];
    } else if (!edit) {
      EXPECT_EQ(got[g], read[static_cast<size_t>(i)]) << "paragraph " << i;
    } else {
      const std::string& p = got[g];
      EXPECT_NE(p, read[static_cast<size_t>(i)]);
      EXPECT_NE(p.find("ቃል" + std::to_string(i) + " end"), std::string::npos) << p;
      EXPECT_NE(p.find("w:rsidR=\"" + std::to_string(i) + "\""), std::string::npos) << p;
      EXPECT_NE(p.find(std::string("w:jc w:val=\"") + (i % 2 ? "center" : "right")), std::string::npos) << p;
      EXPECT_NE(p.find(color(i)), std::string::npos) << p;
      if (i == 5) {
        EXPECT_NE(p.find("w:bookmarkStart w:id=\"7\" w:name=\"far\""), std::string::npos) << p;
      }
      if (i == 2430) {
        EXPECT_NE(p.find("w:bookmarkEnd w:id=\"7\""), std::string::npos) << p;
      }
    }
  }
}

}  // namespace
}  // namespace zk::office
