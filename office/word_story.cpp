#include "office/word_story.h"

#include "office/errors.h"

namespace zk::office {

Story::Story(std::u16string_view text) { Append(text); }

void Story::AppendBlocks(std::vector<Block>& out, std::u16string_view text) {
  if (text.empty()) return;
  // Pieces of equal size: a block a little over the size splits in two halves, not a full
  // block and a sliver.
  const size_t pieces = (text.size() + kBlock - 1) / kBlock;
  for (size_t i = 0, at = 0; i < pieces; ++i) {
    const size_t end = text.size() * (i + 1) / pieces;
    out.push_back({0, std::make_shared<const std::u16string>(text.substr(at, end - at))});
    at = end;
  }
}

void Story::SetStarts(size_t from) {
  size_t start = from > 0 ? blocks_[from - 1].start + blocks_[from - 1].text->size() : 0;
  for (size_t i = from; i < blocks_.size(); ++i) {
    blocks_[i].start = start;
    start += blocks_[i].text->size();
  }
}

void Story::Append(std::u16string_view text) {
  const size_t from = blocks_.size();
  AppendBlocks(blocks_, text);
  SetStarts(from);
  size_ += text.size();
}

size_t Story::BlockAt(size_t pos) const {
  const size_t n = blocks_.size();
  if (hint_ < n) {
    const Block& h = blocks_[hint_];
    if (pos >= h.start && pos < h.start + h.text->size()) return hint_;
    if (hint_ + 1 < n && pos >= blocks_[hint_ + 1].start && pos < blocks_[hint_ + 1].start + blocks_[hint_ + 1].text->size()) {
      return ++hint_;
    }
  }
  if (n == 0) return 0;
  const auto it = std::upper_bound(blocks_.begin(), blocks_.end(), pos, [](size_t p, const Block& b) { return p < b.start; });
  hint_ = it == blocks_.begin() ? 0 : static_cast<size_t>(it - blocks_.begin()) - 1;
  return hint_;
}

std::u16string Story::substr(size_t pos, size_t len) const {
  if (pos > size_) ThrowWordError(kWordErrBadArgument, "Past the end of the text.");
  const size_t to = len >= size_ - pos ? size_ : pos + len;
  std::u16string out;
  out.reserve(to - pos);
  ForEachPiece(pos, to, [&](std::u16string_view piece, size_t) {
    out.append(piece);
    return true;
  });
  return out;
}

size_t Story::find(char16_t c, size_t from, size_t to) const {
  size_t found = npos;
  ForEachPiece(from, to, [&](std::u16string_view piece, size_t start) {
    const size_t at = piece.find(c);
    if (at != std::u16string_view::npos) found = start + at;
    return found == npos;
  });
  return found;
}

size_t Story::find(std::u16string_view s, size_t from) const {
  if (s.empty()) return from <= size_ ? from : npos;
  for (size_t at = find(s.front(), from); at != npos && at + s.size() <= size_; at = find(s.front(), at + 1)) {
    bool same = true;
    ForEachPiece(at, at + s.size(), [&](std::u16string_view piece, size_t start) { return same = piece == s.substr(start - at, piece.size()); });
    if (same) return at;
  }
  return npos;
}

bool Story::Same(size_t pos, const Story& other, size_t opos, size_t len) const {
  if (pos > size_ || len > size_ - pos || opos > other.size_ || len > other.size_ - opos) return false;
  bool same = true;
  ForEachPiece(pos, pos + len, [&](std::u16string_view piece, size_t start) {
    other.ForEachPiece(opos + (start - pos), opos + (start - pos) + piece.size(), [&](std::u16string_view o, size_t ostart) {
      const size_t off = ostart - (opos + (start - pos));
      return same = o == piece.substr(off, o.size());
    });
    return same;
  });
  return same;
}

void Story::Replace(const std::vector<Edit>& edits) {
  if (edits.empty()) return;
  size_t grown = size_, prevEnd = 0;
  for (const Edit& e : edits) {
    if (e.start < prevEnd || e.end < e.start || e.end > size_) ThrowWordError(kWordErrBadArgument, "Overlapping or invalid replacements.");
    prevEnd = e.end;
    grown = grown - (e.end - e.start) + e.text.size();
  }
  if (blocks_.empty()) {
    std::u16string text;
    for (const Edit& e : edits) text.append(e.text);
    Append(text);
    return;
  }
  // The blocks before the first one touched stay where they are; from there on the list is
  // made anew, the untouched blocks moved into it and each group of touched blocks (blocks that
  // edits reach, with no untouched block between them) rebuilt from its text and its edits.
  struct Group {
    size_t firstEdit, endEdit, firstBlock, lastBlock;
  };
  std::vector<Group> groups;
  for (size_t i = 0; i < edits.size(); ++i) {
    const size_t first = BlockAt(edits[i].start);
    const size_t last = edits[i].end > edits[i].start ? BlockAt(edits[i].end - 1) : first;
    if (!groups.empty() && first <= groups.back().lastBlock) {
      groups.back().endEdit = i + 1;
      groups.back().lastBlock = std::max(groups.back().lastBlock, last);
    } else {
      groups.push_back({i, i + 1, first, last});
    }
  }
  const size_t firstTouched = groups.front().firstBlock;
  std::vector<Block> out;
  out.reserve(blocks_.size() - firstTouched + edits.size());
  size_t next = firstTouched;  // the first old block not yet moved or rebuilt
  std::u16string merged;
  for (const Group& g : groups) {
    for (; next < g.firstBlock; ++next) out.push_back(std::move(blocks_[next]));
    // The group's blocks are read straight (the blocks moved already are not looked up).
    merged.clear();
    size_t b = g.firstBlock;
    auto append = [&](size_t from, size_t to) {
      for (; b <= g.lastBlock && from < to; ++b) {
        const Block& k = blocks_[b];
        const size_t end = std::min(to, k.start + k.text->size());
        if (end > from) merged.append(*k.text, from - k.start, end - from);
        from = std::max(from, end);
        if (end == to) break;
      }
    };
    size_t at = blocks_[g.firstBlock].start;
    for (size_t k = g.firstEdit; k < g.endEdit; ++k) {
      append(at, edits[k].start);
      merged.append(edits[k].text);
      at = edits[k].end;
      while (b <= g.lastBlock && blocks_[b].start + blocks_[b].text->size() <= at) ++b;
    }
    append(at, blocks_[g.lastBlock].start + blocks_[g.lastBlock].text->size());
    AppendBlocks(out, merged);
    next = g.lastBlock + 1;
  }
  for (; next < blocks_.size(); ++next) out.push_back(std::move(blocks_[next]));
  blocks_.resize(firstTouched);
  for (Block& b : out) blocks_.push_back(std::move(b));
  SetStarts(firstTouched);
  size_ = grown;
  hint_ = 0;
}

}  // namespace zk::office
