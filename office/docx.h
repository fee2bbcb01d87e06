// Reading and writing .docx files for the Word stand-in.  The document part is read into the
// story; on saving, paragraphs that were not edited are written back as they were read, the
// others are rebuilt from the story with their paragraph and run properties, and everything
// outside the body's modelled content (other parts, section properties, unknown elements) is
// kept.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "office/package.h"
#include "office/word.h"

namespace zk::office::word {

struct Document::FileData {
  Package package;
  std::string mainPart;
  pugi::xml_document xml;
  pugi::xml_node body;
  pugi::xml_node sectPr;
  // Nodes that characters refer to (runs, paragraphs, cells, rows, tables, objects, wrappers).
  std::vector<pugi::xml_node> nodes;
  std::vector<bool> blockObject;  // by node: an unmodelled block standing as a paragraph
  std::vector<std::vector<pugi::xml_node>> anchors;
  struct Snapshot {
    std::u16string text;
    std::vector<uint32_t> fmt;
  };
  std::vector<std::unique_ptr<Snapshot>> paragraphs;  // by node: the paragraph as read
};

std::unique_ptr<Document> ReadDocx(Package package, const std::filesystem::path& file);
std::string WriteDocx(const Document& doc);

}  // namespace zk::office::word
