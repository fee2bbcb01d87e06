/*
 * Add prints each element as unindented UTF-8 text onto the end of an open buffer and records its
 * chunk, offset and length. Once that buffer reaches kChunk bytes, Close compresses it with LZ4
 * into a new chunk, and Finish closes the last one. Text finds a fragment's bytes in the open
 * buffer, in a chunk stored as it is, or by decompressing its chunk into a one-chunk cache. Parse
 * loads those bytes into a fresh document. Every failure goes through Lost, which throws a word
 * error.
 */
#include "office/xml_fragments.h"

#include <lz4.h>

#include "office/errors.h"

namespace zk::office {

namespace {

[[noreturn]] void Lost() { ThrowWordError(kWordErrBadArgument, "The document part could not be written."); }

}  // namespace

std::vector<pugi::xml_node> ElementsOf(pugi::xml_node top) {
  std::vector<pugi::xml_node> out;
  if (!top) return out;
  // Without recursion: a node's first child, else its next sibling, else its nearest
  // ancestor's below the top.
  for (pugi::xml_node n = top; n;) {
    // Only element nodes are collected, so text, comments and other nodes are walked but never
    // returned.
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

uint32_t XmlFragments::Add(pugi::xml_node element) {
  // Where the new text starts in the open chunk; it becomes the Place's offset.
  const size_t at = open_.size();
  StringAppender w(open_);
  element.print(w, "", pugi::format_raw, pugi::encoding_utf8);
  const size_t length = open_.size() - at;
  if (length > UINT32_MAX || places_.size() >= UINT32_MAX) {
    ThrowWordError(kWordErrBadArgument, "The document is too large to be kept open.");
  }
  // The chunk index is the count of closed chunks, which is the index the open buffer gets when it
  // is closed.
  places_.push_back({static_cast<uint32_t>(chunks_.size()), static_cast<uint32_t>(at), static_cast<uint32_t>(length)});
  // The check comes after the append, so a chunk can pass kChunk by one element's text: 60 KB open
  // plus a 10 KB element closes at 70 KB.
  if (open_.size() >= kChunk) Close();
  return static_cast<uint32_t>(places_.size() - 1);
}

void XmlFragments::Close() {
  if (open_.empty()) return;
  if (open_.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE)) {  // beyond what LZ4 takes at once: kept as it is
    chunks_.push_back({std::move(open_), 0});
    // The next chunk starts empty, so the next fragment's offset is 0 again.
    open_ = {};
    return;
  }
  const int size = static_cast<int>(open_.size());
  std::string compressed(static_cast<size_t>(LZ4_compressBound(size)), '\0');
  const int made = LZ4_compress_default(open_.data(), compressed.data(), size, static_cast<int>(compressed.size()));
  if (made <= 0) Lost();
  compressed.resize(static_cast<size_t>(made));
  // Gives back the part of the bound that compression did not use.
  compressed.shrink_to_fit();
  // The stored size is the text's length, never 0 here because the buffer was not empty, which
  // tells this chunk from one kept as it is.
  chunks_.push_back({std::move(compressed), open_.size()});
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
  // A chunk index equal to chunks_.size() means the fragment is still in the open buffer.
  const std::string* text = &open_;
  if (p.chunk < chunks_.size()) {
    const Chunk& c = chunks_[p.chunk];
    if (c.size == 0) {
      text = &c.compressed;
    } else {
      if (shownChunk_ != p.chunk) {
        // Cleared before decompressing, so that if Lost throws, no half-filled buffer is taken as
        // the shown chunk.
        shownChunk_ = UINT32_MAX;
        shown_.assign(c.size, '\0');
        const int got = LZ4_decompress_safe(c.compressed.data(), shown_.data(), static_cast<int>(c.compressed.size()),
                                            static_cast<int>(c.size));
        if (got < 0 || static_cast<size_t>(got) != c.size) Lost();
        shownChunk_ = p.chunk;
      }
      text = &shown_;
    }
  }
  // Bounds checked without overflow: the length is compared with what remains after the offset.
  if (p.offset > text->size() || p.length > text->size() - p.offset) Lost();
  return std::string_view(*text).substr(p.offset, p.length);
}

std::unique_ptr<XmlFragments::Parsed> XmlFragments::Parse(uint32_t fragment, unsigned parseOptions) const {
  const std::string_view text = Text(fragment);
  auto parsed = std::make_unique<Parsed>();
  if (!parsed->xml.load_buffer(text.data(), text.size(), parseOptions, pugi::encoding_utf8)) Lost();
  parsed->elements = ElementsOf(parsed->xml.document_element());
  return parsed;
}

}  // namespace zk::office
