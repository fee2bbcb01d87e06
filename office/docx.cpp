// The Word document's file members: a document opens from, and saves as, a .docx file.
#include "office/docx.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "office/errors.h"

namespace zk::office {

std::unique_ptr<Document> Document::Open(const std::filesystem::path& file) {
  return ReadDocx(Package::FromFile(file), file);
}

std::unique_ptr<Document> Document::FromBytes(std::string_view bytes, const std::filesystem::path& file) {
  return ReadDocx(Package::FromBytes(bytes, file), file);
}

std::string Document::ToBytes() const { return WriteDocx(*this); }

namespace {

// Two 64-bit hashes of the same words, made independently: one through MurmurHash3's mixing of
// a block into its state, the other through splitmix64's finaliser of the state and the word.
class PrintHasher {
 public:
  void Add(uint64_t w) {
    a_ ^= std::rotl(w * 0x87C37B91114253D5ULL, 31) * 0x4CF5AD432745937FULL;
    a_ = std::rotl(a_, 27) * 5 + 0x52DCE729;
    b_ = Finish(b_ + 0x9E3779B97F4A7C15ULL + std::rotl(w, 17) * 0xD6E8FEB86659FD93ULL);
  }
  // Characters, four to a word.
  void Add(std::u16string_view s) {
    for (const char16_t c : s) {
      pack_ |= static_cast<uint64_t>(c) << (16 * packed_);
      if (++packed_ == 4) FlushPack();
    }
  }
  void FlushPack() {
    if (packed_ == 0) return;
    Add(pack_);
    pack_ = 0;
    packed_ = 0;
  }
  ParagraphPrint Result(uint64_t length) {
    FlushPack();
    Add(length);
    return {Finish(a_ ^ length), Finish(b_ ^ 0xA0761D6478BD642FULL)};
  }

 private:
  static uint64_t Finish(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  uint64_t a_ = 0x243F6A8885A308D3ULL, b_ = 0x13198A2E03707344ULL;
  uint64_t pack_ = 0;
  int packed_ = 0;
};

}  // namespace

ParagraphPrint PrintParagraph(const Document& d, int32_t start, int32_t length) {
  PrintHasher h;
  const size_t from = std::min(static_cast<size_t>(std::max(start, 0)), d.Text().size());
  const size_t to = std::min(from + static_cast<size_t>(std::max(length, 0)), d.Text().size());
  d.Text().ForEachPiece(from, to, [&](std::u16string_view piece, size_t) {
    h.Add(piece);
    return true;
  });
  h.FlushPack();
  // The runs as the characters' formats show them: a run of the same format as the one before
  // it is part of it.
  bool any = false;
  uint32_t last = 0;
  d.Runs().ForEach(static_cast<int32_t>(from), static_cast<int32_t>(to), [&](const RunSpan& r) {
    if (any && r.id == last) return;
    any = true;
    last = r.id;
    h.Add(static_cast<uint64_t>(static_cast<uint32_t>(r.start - static_cast<int32_t>(from))) << 32 | r.id);
  });
  return h.Result(to - from);
}

const DocxFile::ReadParagraph* DocxFile::ParagraphRead(int32_t node) const {
  const auto it = std::lower_bound(paragraphs.begin(), paragraphs.end(), node,
                                   [](const ReadParagraph& p, int32_t n) { return p.node < n; });
  return it != paragraphs.end() && it->node == node ? &*it : nullptr;
}

int32_t DocxFile::JoinAnchors(int32_t a, int32_t b) {
  const auto ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
  if (a < 0 || b < 0 || ia >= anchors.size() || ib >= anchors.size()) {
    ThrowWordError(kWordErrBadArgument, "No such group of elements.");
  }
  std::vector<NodeRef> joined = anchors[ia];
  joined.insert(joined.end(), anchors[ib].begin(), anchors[ib].end());
  anchors.push_back(std::move(joined));
  return static_cast<int32_t>(anchors.size()) - 1;
}

}  // namespace zk::office
