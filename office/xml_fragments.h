// Elements of an XML part kept as their text, compressed (LZ4) some tens of kilobytes at a time: a
// read document's body waits in them until it is written, in a small part of the memory its
// nodes would take, and each element is parsed again only when the writer asks for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace zk::office {

// An element kept in XmlFragments: the fragment, and the element's place among the fragment's
// elements in document order (0: the fragment's own element).
struct NodeRef {
  uint32_t fragment = UINT32_MAX;
  uint32_t element = 0;
};

// XML written at the end of a string.
struct StringAppender : pugi::xml_writer {
  std::string& bytes;
  explicit StringAppender(std::string& b) : bytes(b) {}
  void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

// The elements of a node in document order, the node first.
std::vector<pugi::xml_node> ElementsOf(pugi::xml_node top);

class XmlFragments {
 public:
  // A fragment parsed again, with its elements in document order.
  struct Parsed {
    pugi::xml_document xml;
    std::vector<pugi::xml_node> elements;
  };

  // Keeps the element as text (as pugixml writes it, unindented); returns its fragment's index.
  uint32_t Add(pugi::xml_node element);
  // No more fragments: the last chunk is compressed too.
  void Finish();
  size_t size() const { return places_.size(); }
  // The fragment parsed again, with the options the element was read with.
  std::unique_ptr<Parsed> Parse(uint32_t fragment, unsigned parseOptions) const;

 private:
  // The fragment's text; a view that lasts until the next call.
  std::string_view Text(uint32_t fragment) const;
  static constexpr size_t kChunk = 64 * 1024;  // a chunk is compressed once it holds this much
  struct Place {
    uint32_t chunk, offset, length;
  };
  struct Chunk {
    std::string compressed;
    size_t size;  // its text's; 0: `compressed` is the text itself
  };
  void Close();
  std::vector<Place> places_;
  std::vector<Chunk> chunks_;
  std::string open_;  // the text of the chunk being filled
  // The chunk decompressed last: the writer asks for the fragments mostly in order.
  mutable std::string shown_;
  mutable uint32_t shownChunk_ = UINT32_MAX;
};

}  // namespace zk::office
