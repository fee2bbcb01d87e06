#include "office/word_story.h"

#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "office/errors.h"

namespace zk::office {

Story::Story(std::u16string_view text) { Append(text); }

void Story::Append(std::u16string_view text) {
  const size_t from = blocks_.size();
  AppendBlocks(blocks_, text, (text.size() + kBlock - 1) / kBlock);
  SetStarts(from);
  size_ += text.size();
}

void Story::AppendBlocks(std::vector<Block>& out, std::u16string_view text, size_t pieces) {
  for (size_t i = 0, at = 0; i < pieces; ++i) {
    const size_t end = text.size() * (i + 1) / pieces;
    out.push_back(std::make_shared<std::u16string>(text.substr(at, end - at)));
    at = end;
  }
}

void Story::SetStartsInSpan(size_t s) {
  uint32_t start = 0;
  for (size_t i = s * kSpan, end = std::min(blocks_.size(), i + kSpan); i < end; ++i) {
    starts_[i] = start;
    start += static_cast<uint32_t>(blocks_[i]->size());
  }
}

void Story::SetSpanStarts(size_t s) {
  const size_t spans = (blocks_.size() + kSpan - 1) / kSpan;
  spanStarts_.resize(spans);
  if (spans == 0) return;
  spanStarts_[0] = 0;
  for (s = s > 0 ? s - 1 : 0; s + 1 < spans; ++s) {
    const size_t last = (s + 1) * kSpan - 1;  // the span's last block
    spanStarts_[s + 1] = spanStarts_[s] + starts_[last] + blocks_[last]->size();
  }
}

void Story::SetStarts(size_t from) {
  starts_.resize(blocks_.size());
  for (size_t s = from / kSpan; s * kSpan < blocks_.size(); ++s) SetStartsInSpan(s);
  SetSpanStarts(from / kSpan);
}

size_t Story::BlockAt(size_t pos) const {
  const size_t n = blocks_.size();
  if (n == 0) return 0;
  if (hint_ < n) {
    const size_t start = Start(hint_);
    if (pos >= start) {
      if (pos < start + blocks_[hint_]->size()) return hint_;
      if (hint_ + 1 < n && pos < Start(hint_ + 1) + blocks_[hint_ + 1]->size()) return ++hint_;
    }
  }
  const auto git = std::upper_bound(spanStarts_.begin(), spanStarts_.end(), pos);
  const size_t g = git == spanStarts_.begin() ? 0 : static_cast<size_t>(git - spanStarts_.begin()) - 1;
  const auto lo = starts_.begin() + static_cast<std::ptrdiff_t>(g * kSpan);
  const auto hi = starts_.begin() + static_cast<std::ptrdiff_t>(std::min(n, (g + 1) * kSpan));
  const auto it = std::upper_bound(lo, hi, pos - spanStarts_[g]);
  hint_ = static_cast<size_t>((it == lo ? lo : it - 1) - starts_.begin());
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

namespace {

// The first place of c in text, or text.size(): eight characters at a time where the
// processor compares them at once (a find looks for a pattern's first character through
// stretch after stretch of a long story).
size_t FindUnit(std::u16string_view text, char16_t c) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
  for (; i + 8 <= text.size(); i += 8) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(eight, wanted));
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; i < text.size(); ++i) {
    if (text[i] == c) return i;
  }
  return text.size();
}

}  // namespace

size_t Story::find(char16_t c, size_t from, size_t to) const {
  size_t found = npos;
  ForEachPiece(from, to, [&](std::u16string_view piece, size_t start) {
    const size_t at = FindUnit(piece, c);
    if (at < piece.size()) found = start + at;
    return found == npos;
  });
  return found;
}

size_t Story::find(std::u16string_view s, size_t from) const {
  if (s.empty()) return from <= size_ ? from : npos;
  for (size_t at = find(s.front(), from); at != npos && at + s.size() <= size_; at = find(s.front(), at + 1)) {
    if (Holds(at, s)) return at;
  }
  return npos;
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
  // Each group of touched blocks (blocks that edits reach, with no untouched block between them)
  // is rebuilt from its text and its edits, into as many blocks as it had while they stay
  // between a quarter of a block and a block: then the new blocks take the old ones' places and
  // only the starts after them move.  A group that must split or merge has the list made anew.
  struct Group {
    size_t firstEdit, endEdit, firstBlock, lastBlock;
    std::vector<Block> made;
    bool placed = false;
  };
  std::vector<Group> groups;
  for (size_t i = 0; i < edits.size(); ++i) {
    const size_t first = BlockAt(edits[i].start);
    const size_t last = edits[i].end > edits[i].start ? BlockAt(edits[i].end - 1) : first;
    if (!groups.empty() && first <= groups.back().lastBlock) {
      groups.back().endEdit = i + 1;
      groups.back().lastBlock = std::max(groups.back().lastBlock, last);
    } else {
      groups.push_back({i, i + 1, first, last, {}, false});
    }
  }
  // A group that keeps its count takes its blocks' places at once, so that the old blocks are
  // let go of as the edit goes on (a copy that shares them keeps them); the others wait for the
  // list to be made anew.
  std::u16string merged;
  for (Group& g : groups) {
    // A block of its own that no copy shares and that keeps its size between a quarter of a
    // block and a block is edited in place (Convert Text edits each block once for every word
    // in it).
    if (g.firstBlock == g.lastBlock && blocks_[g.firstBlock].use_count() == 1) {
      std::u16string& block = *blocks_[g.firstBlock];
      size_t n = block.size();
      for (size_t k = g.firstEdit; k < g.endEdit; ++k) n = n - (edits[k].end - edits[k].start) + edits[k].text.size();
      if (n >= kBlock / 4 && n <= kBlock) {
        const size_t start = Start(g.firstBlock);
        for (size_t k = g.endEdit; k-- > g.firstEdit;) {
          block.replace(edits[k].start - start, edits[k].end - edits[k].start, edits[k].text);
        }
        g.placed = true;
        continue;
      }
    }
    merged.clear();
    size_t b = g.firstBlock;
    auto append = [&](size_t from, size_t to) {
      for (; b <= g.lastBlock && from < to; ++b) {
        const size_t start = Start(b), end = std::min(to, start + blocks_[b]->size());
        if (end > from) merged.append(*blocks_[b], from - start, end - from);
        from = std::max(from, end);
        if (end == to) break;
      }
    };
    size_t at = Start(g.firstBlock);
    for (size_t k = g.firstEdit; k < g.endEdit; ++k) {
      append(at, edits[k].start);
      merged.append(edits[k].text);
      at = edits[k].end;
      while (b <= g.lastBlock && Start(b) + blocks_[b]->size() <= at) ++b;
    }
    append(at, Start(g.lastBlock) + blocks_[g.lastBlock]->size());
    const size_t had = g.lastBlock - g.firstBlock + 1, n = merged.size();
    size_t pieces = had;
    if (n > had * kBlock || n < had * (kBlock / 4)) pieces = (n + kBlock - 1) / kBlock;
    AppendBlocks(g.made, merged, pieces);
    if (pieces == had) {
      std::move(g.made.begin(), g.made.end(), blocks_.begin() + static_cast<std::ptrdiff_t>(g.firstBlock));
      g.made.clear();
      g.placed = true;
    }
  }
  const size_t firstTouched = groups.front().firstBlock;
  if (!std::all_of(groups.begin(), groups.end(), [](const Group& g) { return g.placed; })) {
    std::vector<Block> out;
    out.reserve(blocks_.size() + edits.size());
    std::move(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(firstTouched), std::back_inserter(out));
    size_t next = firstTouched;  // the first block not yet moved or replaced
    for (Group& g : groups) {
      if (g.placed) continue;  // its blocks are in place
      for (; next < g.firstBlock; ++next) out.push_back(std::move(blocks_[next]));
      std::move(g.made.begin(), g.made.end(), std::back_inserter(out));
      next = g.lastBlock + 1;
    }
    for (; next < blocks_.size(); ++next) out.push_back(std::move(blocks_[next]));
    blocks_ = std::move(out);
    SetStarts(firstTouched);
  } else {
    for (const Group& g : groups) {
      for (size_t s = g.firstBlock / kSpan; s <= g.lastBlock / kSpan; ++s) SetStartsInSpan(s);
    }
    SetSpanStarts(firstTouched / kSpan);
  }
  size_ = grown;
  hint_ = 0;
}

}  // namespace zk::office
