#include "office/xml_fragments.h"

#include <zlib.h>

#include "office/errors.h"

namespace zk::office {

namespace {

struct StringWriter : pugi::xml_writer {
  std::string& bytes;
  explicit StringWriter(std::string& b) : bytes(b) {}
  void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

[[noreturn]] void Lost() { ThrowWordError(kWordErrBadArgument, "The document part could not be written."); }

}  // namespace

std::vector<pugi::xml_node> ElementsOf(pugi::xml_node top) {
  std::vector<pugi::xml_node> out;
  if (!top) return out;
  // Without recursion: a node's first child, else its next sibling, else its nearest
  // ancestor's below the top.
  for (pugi::xml_node n = top; n;) {
    if (n.type() == pugi::node_element) out.push_back(n);
    if (pugi::xml_node c = n.first_child()) {
      n = c;
      continue;
    }
    while (n != top && !n.next_sibling()) n = n.parent();
    n = n == top ? pugi::xml_node() : n.next_sibling();
  }
  return out;
}

uint32_t XmlFragments::Add(pugi::xml_node element, unsigned parseOptions) {
  parseOptions_ = parseOptions;
  const size_t at = open_.size();
  StringWriter w(open_);
  element.print(w, "", pugi::format_raw, pugi::encoding_utf8);
  const size_t length = open_.size() - at;
  if (length > UINT32_MAX || places_.size() >= UINT32_MAX) Lost();
  places_.push_back({static_cast<uint32_t>(chunks_.size()), static_cast<uint32_t>(at), static_cast<uint32_t>(length)});
  if (open_.size() >= kChunk) Close();
  return static_cast<uint32_t>(places_.size() - 1);
}

void XmlFragments::Close() {
  if (open_.empty()) return;
  uLongf size = compressBound(static_cast<uLong>(open_.size()));
  std::string deflated(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(open_.data()),
                static_cast<uLong>(open_.size()), Z_BEST_SPEED) != Z_OK) {
    Lost();
  }
  deflated.resize(size);
  deflated.shrink_to_fit();
  chunks_.push_back({std::move(deflated), open_.size()});
  open_.clear();
}

void XmlFragments::Finish() {
  Close();
  open_.shrink_to_fit();
  places_.shrink_to_fit();
}

std::string_view XmlFragments::Text(uint32_t fragment) const {
  if (fragment >= places_.size()) Lost();
  const Place& p = places_[fragment];
  const std::string* text = &open_;
  if (p.chunk < chunks_.size()) {
    if (inflatedChunk_ != p.chunk) {
      const Chunk& c = chunks_[p.chunk];
      inflated_.assign(c.size, '\0');
      uLongf size = static_cast<uLongf>(c.size);
      if (uncompress(reinterpret_cast<Bytef*>(inflated_.data()), &size, reinterpret_cast<const Bytef*>(c.deflated.data()),
                     static_cast<uLong>(c.deflated.size())) != Z_OK ||
          size != c.size) {
        inflatedChunk_ = UINT32_MAX;
        Lost();
      }
      inflatedChunk_ = p.chunk;
    }
    text = &inflated_;
  }
  if (p.offset > text->size() || p.length > text->size() - p.offset) Lost();
  return std::string_view(*text).substr(p.offset, p.length);
}

std::unique_ptr<XmlFragments::Parsed> XmlFragments::Parse(uint32_t fragment) const {
  const std::string_view text = Text(fragment);
  auto parsed = std::make_unique<Parsed>();
  if (!parsed->xml.load_buffer(text.data(), text.size(), parseOptions_, pugi::encoding_utf8)) Lost();
  parsed->elements = ElementsOf(parsed->xml.document_element());
  return parsed;
}

}  // namespace zk::office
