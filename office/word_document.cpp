#include "office/word_document.h"

#include <algorithm>
#include <unordered_set>

#include "office/errors.h"
#include "office/files.h"
#include "office/word_search_index.h"

namespace zk::office {

namespace {

[[noreturn]] void StructureFail() {
  ThrowWordError(kErrNotAvailable, "This method or property is not available because the object refers to the end of a table row or cell.");
}

// A 64-bit mix of a hash and a value (the finaliser of MurmurHash3 over their sum).
size_t Mix(size_t h, uint64_t v) {
  uint64_t x = (static_cast<uint64_t>(h) ^ v) + 0x9E3779B97F4A7C15ull + (static_cast<uint64_t>(h) << 6);
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  x ^= x >> 33;
  return static_cast<size_t>(x);
}

struct FontHash {
  size_t operator()(const FontProps& f) const {
    size_t h = std::hash<std::u16string>()(f.name);
    h = Mix(h, std::hash<double>()(f.size));
    h = Mix(h, static_cast<uint64_t>(f.bold) | (static_cast<uint64_t>(f.italic) << 1));
    h = Mix(h, static_cast<uint32_t>(f.underline));
    return Mix(h, static_cast<uint32_t>(f.color));
  }
};

struct RecordHash {
  size_t operator()(const FormatRecord& f) const {
    size_t h = Mix(f.font, (static_cast<uint64_t>(f.base) << 32) | static_cast<uint32_t>(f.source));
    h = Mix(h, (static_cast<uint64_t>(static_cast<uint32_t>(f.object)) << 32) | static_cast<uint32_t>(f.anchors));
    h = Mix(h, (static_cast<uint64_t>(static_cast<uint32_t>(f.wrapper)) << 32) | static_cast<uint32_t>(f.table));
    return Mix(h, static_cast<uint64_t>(f.mark) | (static_cast<uint64_t>(f.mergedDown) << 8));
  }
};

// The ids of values kept elsewhere (by id, in `all`), found by value: an open-addressed table
// of ids, at most half full, 4 bytes a slot.  Every paragraph's mark and runs have formats of
// their own (their places in the file differ), so a long document has as many formats as runs.
template <class T, class Hash>
class IdIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // The id of `v` among `all`, or kNone; `slot` is then where v's id goes (see Add), after room
  // is made for one more.
  uint32_t Find(const std::deque<T>& all, const T& v, size_t& slot) {
    if (2 * (count_ + 1) > slots_.size()) Grow(all);
    const size_t mask = slots_.size() - 1;
    for (slot = Hash()(v) & mask;; slot = (slot + 1) & mask) {
      const uint32_t id = slots_[slot];
      if (id == kNone || all[id] == v) return id;
    }
  }
  // Files id (that of a value Find did not find) at the slot Find gave.
  void Add(size_t slot, uint32_t id) {
    slots_[slot] = id;
    ++count_;
  }

  void Insert(const std::deque<T>& all, uint32_t id) {
    if (2 * (count_ + 1) > slots_.size()) Grow(all);
    Place(all, id);
    ++count_;
  }

 private:
  void Grow(const std::deque<T>& all) {
    std::vector<uint32_t> old = std::move(slots_);
    slots_.assign(std::max<size_t>(16, 2 * old.size()), kNone);
    for (uint32_t o : old) {
      if (o != kNone) Place(all, o);
    }
  }

  void Place(const std::deque<T>& all, uint32_t id) {
    const size_t mask = slots_.size() - 1;
    size_t i = Hash()(all[id]) & mask;
    while (slots_[i] != kNone) i = (i + 1) & mask;
    slots_[i] = id;
  }

  std::vector<uint32_t> slots_;
  size_t count_ = 0;
};

// Interns `v` among `all`: its id, added when new.
template <class T, class Hash>
uint32_t InternIn(std::deque<T>& all, IdIndex<T, Hash>& index, const T& v) {
  size_t slot = 0;
  const uint32_t found = index.Find(all, v, slot);  // one search finds it or its place
  if (found != IdIndex<T, Hash>::kNone) return found;
  if (all.size() >= IdIndex<T, Hash>::kNone) ThrowWordError(kWordErrBadArgument, "The document has too many formats.");
  const auto id = static_cast<uint32_t>(all.size());
  all.push_back(v);
  index.Add(slot, id);
  return id;
}

}  // namespace

// The ids of the fonts and the formats, found by what they stand for.
struct FormatIndex {
  IdIndex<FontProps, FontHash> fonts;
  IdIndex<FormatRecord, RecordHash> formats;
};

void Document::Touch() {
  ++edits_;
  layoutValid_ = false;
  search_.reset();
}

const SearchIndex& Document::Search() const {
  if (!search_) search_ = std::make_unique<SearchIndex>(*this);
  return *search_;
}

Document::Document() {
  CharFormat mark;
  mark.font.name = mark.base.name = u"Times New Roman";
  mark.font.size = mark.base.size = 12;
  mark.mark = Mark::BodyPara;
  text_ = Story(std::u16string(1, kParagraphMark));
  runs_.Assign({{0, Intern(mark)}}, 1);
  selection_ = std::make_unique<office::Selection>(*this);
}

Document::~Document() = default;

void Document::Load(Story text, std::vector<FormatRun> runs, std::unique_ptr<DocumentFile> file,
                    std::filesystem::path fullName) {
  if (text.empty() || text.back() != kParagraphMark || runs.empty()) {
    ThrowWordError(kWordErrBadArgument, "The story does not end with a paragraph mark.");
  }
  if (text.size() >= static_cast<size_t>(INT32_MAX)) ThrowWordError(kWordErrBadArgument, "The story is too long.");
  for (const FormatRun& r : runs) {
    if (r.id >= formats_.size()) ThrowWordError(kWordErrBadArgument, "A character has no format.");
  }
  if (formats_[runs.back().id].mark != Mark::BodyPara) ThrowWordError(kWordErrBadArgument, "The story does not end with a paragraph mark.");
  FormatRuns read;
  read.Assign(runs, static_cast<int32_t>(text.size()));
  text_ = std::move(text);
  runs_ = std::move(read);
  file_ = std::move(file);
  fullName_ = std::move(fullName);
  edits_ = savedEdits_ = 0;
  layoutValid_ = false;
  search_.reset();
  index_.reset();  // built again by the next Intern: a document opened and saved never needs it
  undo_.reset();
  undoDepth_ = 0;
  for (const auto& w : ranges_) {
    if (auto st = w.lock()) st->start = st->end = 0;
  }
}

FormatIndex& Document::Index() {
  if (!index_) {
    index_ = std::make_unique<FormatIndex>();
    for (uint32_t i = 0; i < fonts_.size(); ++i) index_->fonts.Insert(fonts_, i);
    for (uint32_t i = 0; i < formats_.size(); ++i) index_->formats.Insert(formats_, i);
  }
  return *index_;
}

uint32_t Document::Intern(const CharFormat& f) {
  FormatIndex& index = Index();
  const FormatRecord r{InternIn(fonts_, index.fonts, f.font), InternIn(fonts_, index.fonts, f.base), f.source, f.object,
                       f.anchors, f.wrapper, f.table, f.mark, f.mergedDown};
  anchored_ = anchored_ || f.anchors >= 0;
  return InternIn(formats_, index.formats, r);
}

uint32_t Document::WithFontName(uint32_t id, const std::u16string& name, std::unordered_map<uint32_t, uint32_t>& renamed) {
  if (name != renamedTo_) {
    renamedTo_ = name;
    renamedFormats_.clear();
  }
  if (id < renamedFormats_.size() && renamedFormats_[id] != UINT32_MAX) return renamedFormats_[id];
  FormatRecord r = formats_.at(id);
  auto it = renamed.find(r.font);
  if (it == renamed.end()) {
    FontProps f = fonts_.at(r.font);
    f.name = name;
    it = renamed.emplace(r.font, InternIn(fonts_, Index().fonts, f)).first;
  }
  uint32_t to = id;
  if (it->second != r.font) {
    r.font = it->second;
    to = InternIn(formats_, Index().formats, r);
  }
  if (id >= renamedFormats_.size()) renamedFormats_.resize(std::max<size_t>(id + 1, renamedFormats_.size() * 3 / 2), UINT32_MAX);
  renamedFormats_[id] = to;
  return to;
}

FormatView Document::Format(uint32_t id) const {
  const FormatRecord& r = formats_.at(id);
  return FormatView{fonts_.at(r.font), fonts_.at(r.base), r.source, r.object, r.anchors, r.wrapper, r.table, r.mark, r.mergedDown};
}

uint32_t Document::FormatIdAt(int32_t pos) const { return runs_.At(pos).id; }

FormatView Document::FormatAt(int32_t pos) const { return Format(FormatIdAt(pos)); }

std::shared_ptr<RangeState> Document::NewState(int32_t start, int32_t end) {
  auto s = std::make_shared<RangeState>();
  s->doc = this;
  s->start = std::clamp(std::min(start, end), 0, Length());
  s->end = std::clamp(std::max(start, end), 0, Length());
  // Ranges no longer held are dropped now and then: when the list has doubled since.
  if (ranges_.size() >= rangesPurgeAt_) {
    ranges_.erase(std::remove_if(ranges_.begin(), ranges_.end(), [](const auto& w) { return w.expired(); }),
                  ranges_.end());
    rangesPurgeAt_ = std::max<size_t>(64, 2 * ranges_.size());
  }
  ranges_.push_back(s);
  return s;
}

WordRange Document::Content() { return WordRange(NewState(0, Length())); }
WordRange Document::MakeRange(int32_t start, int32_t end) { return WordRange(NewState(start, end)); }

void Document::Clamp(RangeState& s) const {
  s.start = std::clamp(s.start, 0, Length());
  s.end = std::clamp(s.end, s.start, Length());
}

bool Document::Protected(int32_t pos) const {
  const int32_t n = Length();
  if (pos < 0 || pos >= n) return true;
  const char16_t c = text_[static_cast<size_t>(pos)];
  if (c == kCellMark) return true;
  if (c == kObjectChar && FormatAt(pos).mark == Mark::Block) return true;
  if (c != kParagraphMark) return false;
  if (pos == n - 1) return true;
  if (pos > 0 && FormatAt(pos - 1).mark == Mark::Block) return true;
  if (text_[static_cast<size_t>(pos) + 1] == kCellMark) return true;
  // The mark of the paragraph before a table.
  if (FormatAt(pos).mark == Mark::BodyPara) {
    const size_t next = text_.find(kParagraphMark, static_cast<size_t>(pos) + 1);
    if (next != Story::npos && FormatAt(static_cast<int32_t>(next)).mark != Mark::BodyPara) return true;
  }
  return false;
}

int32_t Document::JoinAnchors(int32_t a, int32_t b) {
  if (a < 0) return b;
  if (b < 0 || !file_) return a;
  return file_->JoinAnchors(a, b);
}

void Document::Adjust(std::span<const Replacement> reps) {
  for (auto& w : ranges_) {
    auto st = w.lock();
    if (!st) continue;
    // The replacements from the last to the first, so that each finds the range where the text
    // before it has left it; those after the range's end leave it as it is.
    int32_t a = st->start, b = st->end;
    for (auto it = reps.rbegin(); it != reps.rend(); ++it) {
      const int32_t s = it->start, e = it->end, n = static_cast<int32_t>(it->text.size());
      if (s > b) continue;
      const int32_t d = n - (e - s);
      if (s == e) {
        const bool collapsed = a == b;
        if (a >= s) a += d;
        if (b > s || (b == s && collapsed)) b += d;
      } else {
        a = a <= s ? a : (a >= e ? a + d : s);
        b = b <= s ? b : (b >= e ? b + d : s + n);
      }
      b = std::max(a, b);
    }
    st->start = a;
    st->end = b;
  }
}

void Document::ReplaceText(int32_t start, int32_t end, std::u16string_view text, std::optional<uint32_t> formatId) {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, start, Length());
  if (end == Length() && end > start) --end;  // the story's last paragraph mark stays
  const uint32_t f = formatId ? *formatId : ReplacingFormat(start, end);
  ReplaceMany({{start, end, std::u16string(text), f}});
}

uint32_t Document::ReplacingFormat(int32_t start, int32_t end) const {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, start, Length());
  int32_t from = start;
  if (end == start || start == Length() || text_[static_cast<size_t>(start)] == kParagraphMark ||
      text_[static_cast<size_t>(start)] == kCellMark) {
    if (start > 0 && text_[static_cast<size_t>(start) - 1] != kParagraphMark && text_[static_cast<size_t>(start) - 1] != kCellMark) {
      from = start - 1;
    }
  }
  return FormatIdAt(from);
}

void Document::ReplaceMany(const std::vector<Replacement>& reps) {
  ReplaceInSlices(reps.size(), [&](size_t begin, size_t end, std::vector<Replacement>&) {
    return std::span<const Replacement>(reps).subspan(begin, end - begin);
  });
}

void Document::ReplaceEach(size_t count, const std::function<Replacement(size_t)>& make) {
  ReplaceInSlices(count, [&](size_t begin, size_t end, std::vector<Replacement>& buffer) {
    buffer.clear();
    for (size_t i = begin; i < end; ++i) buffer.push_back(make(i));
    return std::span<const Replacement>(buffer);
  });
}

void Document::ReplaceInSlices(size_t count, const Slices& slice) {
  if (count == 0) return;
  // A long edit (a Replace All of a frequent word) is made in slices, the last first, so that
  // what it needs beside the replacements stays small and the places of the slices before stay
  // as they are.  Never between a replacement without text and one that starts where it ends
  // (the elements Word keeps go from the one to the other), and in one piece when a new text
  // holds a paragraph mark (a new mark takes the format of the next one as the text was).
  constexpr size_t kSlice = 4096;
  std::vector<Replacement> buffer;
  // All are checked before anything changes.
  const int32_t n = Length();
  int32_t prevEnd = 0;
  bool newMarks = false;
  for (size_t b = 0; b < count; b += kSlice) {
    for (const Replacement& r : slice(b, std::min(count, b + kSlice), buffer)) {
      if (r.start < prevEnd || r.end < r.start || r.end > n) ThrowWordError(kWordErrBadArgument, "Overlapping or invalid replacements.");
      prevEnd = r.end;
      // Only structure characters may be protected.
      text_.ForEachPiece(static_cast<size_t>(r.start), static_cast<size_t>(r.end), [&](std::u16string_view piece, size_t at) {
        for (size_t k = 0; k < piece.size(); ++k) {
          const char16_t c = piece[k];
          if ((c == kParagraphMark || c == kCellMark || c == kObjectChar) && Protected(static_cast<int32_t>(at + k))) StructureFail();
        }
        return true;
      });
      if (r.text.find(kCellMark) != std::u16string::npos) StructureFail();
      if (r.start == r.end && r.start < n && text_[static_cast<size_t>(r.start)] == kParagraphMark &&
          r.start + 1 < n && text_[static_cast<size_t>(r.start) + 1] == kCellMark &&
          FormatAt(r.start + 1).mark == Mark::RowEnd) {
        StructureFail();
      }
      newMarks = newMarks || r.text.find(kParagraphMark) != std::u16string::npos;
    }
  }
  for (size_t end = count; end > 0;) {
    size_t begin = newMarks || end <= kSlice ? 0 : end - kSlice;
    while (begin > 0) {
      const std::span<const Replacement> pair = slice(begin - 1, begin + 1, buffer);
      if (!(pair[0].text.empty() && pair[1].start == pair[0].end)) break;
      --begin;
    }
    ReplaceSlice(slice(begin, end, buffer));
    end = begin;
  }
}

void Document::ReplaceSlice(std::span<const Replacement> reps) {
  const int32_t n = Length();
  // Word keeps the zero-width elements of the characters an edit removes (bookmarks, comment
  // ranges, field characters, tracked deletions, proofing marks): they stay at the edge of the
  // edit, before its new text (before the character after it when there is no new text), in
  // their order.
  std::vector<int32_t> kept(reps.size(), -1);
  int32_t carry = -1;
  for (size_t i = 0; i < reps.size(); ++i) {
    const Replacement& r = reps[i];
    int32_t group = carry;
    carry = -1;
    if (anchored_) {
      runs_.ForEach(r.start, r.end, [&](const RunSpan& s) {
        const int32_t anchors = formats_[s.id].anchors;
        for (int32_t c = s.start; anchors >= 0 && c < s.end; ++c) group = JoinAnchors(group, anchors);
      });
    }
    if (group >= 0 && r.text.empty() && i + 1 < reps.size() && reps[i + 1].start == r.end) {
      carry = group;  // the next edit starts right here: they go before its text
    } else {
      kept[i] = group;
    }
  }
  std::unordered_map<uint32_t, uint32_t> plain;  // format -> the same for plain text
  auto plainOf = [&](uint32_t id) {
    const FormatRecord& f = formats_[id];
    if (f.mark == Mark::None && f.object < 0 && f.anchors < 0 && f.table < 0) return id;  // plain already
    auto it = plain.find(id);
    if (it != plain.end()) return it->second;
    CharFormat c = Format(id);
    const bool fromMark = c.mark != Mark::None;
    c.mark = Mark::None;
    c.object = c.anchors = c.table = -1;
    if (fromMark) c.source = -1;
    const uint32_t p = Intern(c);
    plain.emplace(id, p);
    return p;
  };
  // Each replacement's text in its formats (found from the text as it was).
  std::vector<FormatRuns::Edit> edits;
  std::vector<FormatRuns::Piece> pieces;
  edits.reserve(reps.size());
  pieces.reserve(reps.size());
  for (const auto& r : reps) {
    const size_t firstPiece = pieces.size();
    std::optional<uint32_t> markFmt;
    for (size_t i = 0; i < r.text.size();) {
      if (r.text[i] == kParagraphMark) {
        if (!markFmt) {
          const size_t next = text_.find(kParagraphMark, static_cast<size_t>(r.end));
          CharFormat m = FormatAt(next == Story::npos ? n - 1 : static_cast<int32_t>(next));
          m.anchors = -1;
          markFmt = Intern(m);
        }
        pieces.push_back({1, *markFmt});
        ++i;
        continue;
      }
      const size_t j = std::min(r.text.find(kParagraphMark, i), r.text.size());
      pieces.push_back({static_cast<int32_t>(j - i), plainOf(r.format)});
      i = j;
    }
    edits.push_back({r.start, r.end, firstPiece, pieces.size()});
  }
  runs_.Apply(edits, pieces);
  // For the search index: the fonts of each new text, and whether a word could start after
  // each replaced text.
  std::vector<SearchIndex::Change> changes;
  if (search_) {
    changes.reserve(reps.size());
    int32_t shift = 0;
    for (size_t i = 0; i < reps.size(); ++i) {
      const Replacement& r = reps[i];
      const int32_t len = static_cast<int32_t>(r.text.size());
      uint64_t fonts = 0;
      for (size_t p = edits[i].firstPiece; p < edits[i].lastPiece; ++p) fonts |= search_->FontOf(*this, pieces[p].id);
      changes.push_back({r.start, r.end, r.start + shift, len, fonts,
                         r.end == 0 || !SearchIndex::WordChar(text_[static_cast<size_t>(r.end) - 1])});
      shift += len - (r.end - r.start);
    }
  }
  std::vector<Story::Edit> textEdits;
  textEdits.reserve(reps.size());
  for (const auto& r : reps) textEdits.push_back({static_cast<size_t>(r.start), static_cast<size_t>(r.end), r.text});
  text_.Replace(textEdits);
  // The elements kept join those of the character at the edge of their edit.
  std::vector<std::pair<int32_t, int32_t>> keptAt;  // (position now, elements), in order
  int32_t shift = 0;
  for (size_t i = 0; i < reps.size(); ++i) {
    const Replacement& r = reps[i];
    const int32_t at = r.start + shift;  // the new text, or the character after the edit, now
    shift += static_cast<int32_t>(r.text.size()) - (r.end - r.start);
    if (kept[i] >= 0 && at < Length() && (keptAt.empty() || at > keptAt.back().first)) keptAt.push_back({at, kept[i]});
  }
  if (!keptAt.empty()) {
    edits.clear();
    pieces.clear();
    for (const auto& [p, elements] : keptAt) {
      CharFormat c = Format(runs_.At(p).id);
      c.anchors = JoinAnchors(elements, c.anchors);
      pieces.push_back({1, Intern(c)});
      edits.push_back({p, p + 1, pieces.size() - 1, pieces.size()});
    }
    runs_.Apply(edits, pieces);
  }
  Adjust(reps);
  std::unique_ptr<SearchIndex> search = std::move(search_);
  Touch();
  if (search && search->Follow(*this, changes)) search_ = std::move(search);
}

void Document::Reformat(int32_t start, int32_t end, const std::function<void(CharFormat&)>& change) {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, start, Length());
  std::unordered_map<uint32_t, uint32_t> done;
  std::vector<FormatRuns::Piece> pieces;
  runs_.ForEach(start, end, [&](const RunSpan& s) {
    auto it = done.find(s.id);
    if (it == done.end()) {
      CharFormat c = Format(s.id);
      change(c);
      it = done.emplace(s.id, Intern(c)).first;
    }
    pieces.push_back({s.end - s.start, it->second});
  });
  runs_.Apply({{start, end, 0, pieces.size()}}, pieces);
  std::unique_ptr<SearchIndex> search = std::move(search_);  // the text stays as it is
  Touch();
  if (search) {
    search->AddFonts(*this, start, end);  // a change of formatting
    search_ = std::move(search);
  }
}

void Document::Rearrange(int32_t spanStart, const std::vector<std::pair<int32_t, int32_t>>& blocks) {
  if (blocks.empty()) return;
  int32_t spanEnd = spanStart;
  for (const auto& b : blocks) spanEnd = std::max(spanEnd, b.second);
  std::u16string text;
  std::vector<FormatRuns::Piece> pieces;
  std::vector<std::pair<std::pair<int32_t, int32_t>, int32_t>> moved;  // old block -> new start
  int32_t at = spanStart;
  for (const auto& b : blocks) {
    if (spanStart < 0 || b.first < spanStart || b.second > spanEnd || b.second < b.first) ThrowWordError(kWordErrBadArgument, "Invalid block.");
    text.append(text_.substr(static_cast<size_t>(b.first), static_cast<size_t>(b.second - b.first)));
    runs_.ForEach(b.first, b.second, [&](const RunSpan& s) { pieces.push_back({s.end - s.start, s.id}); });
    moved.push_back({b, at});
    at += b.second - b.first;
  }
  if (at != spanEnd || spanEnd > Length()) ThrowWordError(kWordErrBadArgument, "The blocks do not cover the span.");
  text_.Replace({{static_cast<size_t>(spanStart), static_cast<size_t>(spanEnd), text}});
  runs_.Apply({{spanStart, spanEnd, 0, pieces.size()}}, pieces);
  auto map = [&](int32_t p, int& block) {
    block = -1;
    if (p <= spanStart || p >= spanEnd) return p;
    for (size_t i = 0; i < moved.size(); ++i) {
      const auto& [b, ns] = moved[i];
      if (p >= b.first && p < b.second) {
        block = static_cast<int>(i);
        return ns + (p - b.first);
      }
    }
    return p;
  };
  for (auto& w : ranges_) {
    auto st = w.lock();
    if (!st) continue;
    int ba, bb;
    const int32_t a = map(st->start, ba), b = map(st->end, bb);
    if (ba == bb && a <= b) {
      st->start = a;
      st->end = b;
    } else {
      st->start = std::min(st->start, spanStart);
      st->end = std::max(st->end, spanEnd);
    }
  }
  Touch();
}
const Layout& Document::GetLayout() const {
  if (layoutValid_) return layout_;
  layout_ = ReadLayout(*this);
  layoutValid_ = true;
  return layout_;
}

struct Document::UndoEntry {
  std::u16string name;
  Story text;  // shares the blocks no edit has changed since
  FormatRuns runs;
  std::vector<std::pair<std::weak_ptr<RangeState>, std::pair<int32_t, int32_t>>> ranges;
  uint64_t edits = 0;
};

void Document::StartCustomRecord(std::u16string name) {
  if (undoDepth_++ > 0) return;
  auto e = std::make_unique<UndoEntry>();
  e->name = std::move(name);
  e->text = text_;
  e->runs = runs_;
  e->edits = edits_;
  for (const auto& w : ranges_) {
    if (auto st = w.lock()) e->ranges.push_back({w, {st->start, st->end}});
  }
  undo_ = std::move(e);
}

void Document::EndCustomRecord() {
  if (undoDepth_ > 0) --undoDepth_;
}

bool Document::Undo() {
  undoDepth_ = 0;
  if (!undo_) return false;
  const std::unique_ptr<UndoEntry> e = std::move(undo_);
  if (e->edits == edits_) return true;  // nothing was changed
  text_ = e->text;
  runs_ = e->runs;
  for (const auto& [w, pos] : e->ranges) {
    if (auto st = w.lock()) {
      st->start = pos.first;
      st->end = pos.second;
    }
  }
  for (const auto& w : ranges_) {
    if (auto st = w.lock()) Clamp(*st);
  }
  Touch();
  return true;
}

void Document::Save() {
  if (fullName_.empty()) ThrowWordError(kWordErrBadArgument, "The document has no file name.");
  SaveAs(fullName_);
}

void Document::SaveAs(const std::filesystem::path& file) {
  search_.reset();  // built again by the next find: writing a long document needs the memory more
  SaveFileBytes(file, ToBytes());
  fullName_ = file;
  savedEdits_ = edits_;
}

}  // namespace zk::office
