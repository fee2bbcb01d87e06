// The .docx format of the Word stand-in: the reader builds a Document from a package and the
// writer writes one back, both through the document's public interface.  What the document
// does not model stays in the DocxFile it keeps: on saving, paragraphs that were not edited
// are written back as they were read, the others are rebuilt from the story with their
// paragraph and run properties, and everything outside the body's modelled content (other
// parts, section properties, unknown elements) is kept.  The body's elements wait as text in
// `content` (see XmlFragments), the part around them as nodes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "office/package.h"
#include "office/word_document.h"
#include "office/xml_fragments.h"

namespace zk::office {

// A paragraph's text and its runs of formats (where each starts in the paragraph, and its
// format id), hashed to 128 bits: two paragraphs with the same print and length hold the same
// characters in the same formats, wherever they stand.  The reader takes the print of each
// paragraph it reads, the writer that of the paragraph as it is now.
using ParagraphPrint = std::array<uint64_t, 2>;
// The print of the characters [start, start + length) of the story (inside it).
ParagraphPrint PrintParagraph(const Document& d, int32_t start, int32_t length);

// The file a document was read from: the package, the document part's XML, and the elements
// that the characters' handles (CharFormat::source, object, anchors, wrapper, table) name.
struct DocxFile : DocumentFile {
  Package package;
  std::string mainPart;
  pugi::xml_document xml;  // the document part without the body's elements but its section's
  pugi::xml_node body;
  pugi::xml_node sectPr;
  XmlFragments content;  // the body's elements (paragraphs, tables, blocks) as read
  // Elements that characters refer to (runs, paragraphs, cells, rows, tables, objects, wrappers).
  std::vector<NodeRef> nodes;
  std::vector<bool> blockObject;  // by node: an unmodelled block standing as a paragraph
  std::vector<std::vector<NodeRef>> anchors;
  // The paragraphs as read, in the order of their nodes: what tells the writer a paragraph
  // left as it was, to be written back as its node.
  struct ReadParagraph {
    int32_t node;
    uint32_t length;  // its characters, the mark included
    ParagraphPrint print;
  };
  std::vector<ReadParagraph> paragraphs;
  // The paragraph read as `node`, or nullptr.
  const ReadParagraph* ParagraphRead(int32_t node) const;
  int32_t JoinAnchors(int32_t a, int32_t b) override;
};

// `file` names the document in errors (FileFormatError) and becomes its FullName.
std::unique_ptr<Document> ReadDocx(Package package, const std::filesystem::path& file);
std::string WriteDocx(const Document& doc);

// What the reader and the writer share.
inline constexpr unsigned kDocxParse = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;
inline constexpr std::pair<const char*, int32_t> kUnderlines[] = {
    {"none", 0},         {"single", 1},        {"words", 2},           {"double", 3},     {"dotted", 4},
    {"thick", 6},        {"dash", 7},          {"dotDash", 9},         {"dotDotDash", 10}, {"wave", 11},
    {"dottedHeavy", 20}, {"dashedHeavy", 23},  {"dashDotHeavy", 25},   {"dashDotDotHeavy", 26},
    {"wavyHeavy", 27},   {"dashLong", 39},     {"wavyDouble", 43},     {"dashLongHeavy", 55}};
inline bool IsElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

}  // namespace zk::office
