#include "office/word.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <string>
#include <unordered_map>

#include "office/docx.h"
#include "base/error.h"
#include "base/text.h"

namespace zk::office::word {

namespace {

[[noreturn]] void Fail(int32_t number, const std::string& what) { throw ZkError(number, "Word", what); }

[[noreturn]] void StructureFail() {
  Fail(kErrNotAvailable, "This method or property is not available because the object refers to the end of a table row or cell.");
}

std::vector<std::u16string> WordBarNames() {
  return {u"Menu Bar",    u"Standard",   u"Formatting", u"Tools",        u"Table",          u"Edit",
          u"Table Text",  u"Text",       u"Tables",     u"Whole Tables", u"Whole Table",    u"Spelling",
          u"Table Cells", u"Lists",      u"Table Lists", u"Table Headings", u"Headings"};
}

struct FormatHash {
  size_t operator()(const CharFormat& f) const {
    size_t h = std::hash<std::u16string>()(f.font.name);
    auto mix = [&](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<double>()(f.font.size));
    mix(static_cast<size_t>(f.font.bold) | (static_cast<size_t>(f.font.italic) << 1) | (static_cast<size_t>(f.mark) << 2));
    mix(static_cast<size_t>(f.font.underline));
    mix(static_cast<size_t>(f.font.color));
    mix(static_cast<size_t>(f.source));
    mix(static_cast<size_t>(f.object));
    mix(static_cast<size_t>(f.anchors));
    mix(static_cast<size_t>(f.wrapper));
    mix(static_cast<size_t>(f.table));
    mix(std::hash<std::u16string>()(f.base.name));
    return h;
  }
};

// The search text with its escapes resolved.
std::u16string Unescape(std::u16string_view s, std::u16string_view found, bool replacement) {
  std::u16string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != u'^' || i + 1 >= s.size()) {
      out.push_back(s[i]);
      continue;
    }
    const char16_t n = s[i + 1];
    if (n == u'^') out.push_back(u'^');
    else if (n == u'p') out.push_back(kParagraphMark);
    else if (n == u't') out.push_back(u'\t');
    else if (n == u'l') out.push_back(u'\v');
    else if (n == u'&' && replacement) out.append(found);
    else {
      out.push_back(u'^');
      continue;
    }
    ++i;
  }
  return out;
}

}  // namespace

struct FormatIndex {
  std::unordered_map<CharFormat, uint32_t, FormatHash> ids;
};

// The text cut into blocks of about kBlock characters, each with a Bloom filter of the
// (case-folded) characters and pairs of characters that start in it and a mask of the fonts
// of its characters.  A match that starts in a block has its first character (or first pair)
// in that block's filter, each further pair in that block's or the next one's filter, and
// its font in the block's mask; a find looks only into the blocks that pass, found through
// the list of blocks of each bit.  Filters and masks only gain bits: after a replacement the
// blocks shift with the text and the new text is added, so they may say yes to what has gone,
// never no to what is there.
struct Document::SearchIndex {
  static constexpr int32_t kBlock = 256;
  static constexpr int32_t kMaxBlock = 4 * kBlock;  // beyond this the index is built anew
  static constexpr uint32_t kBits = 4096;
  using Filter = std::array<uint64_t, kBits / 64>;
  std::vector<int32_t> starts;  // block i covers [starts[i], starts[i + 1]), the last up to the text's end
  std::vector<Filter> filters;
  std::vector<uint64_t> fonts;                // the fonts' bits of each block
  std::vector<std::vector<uint32_t>> blocks;  // the blocks whose filter has the bit, in order
  mutable std::vector<uint64_t> fontOfFormat;  // by format id; 0: not known yet

  static uint32_t Bit(uint64_t key) { return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 52); }
  static uint32_t One(char16_t a) { return Bit(0x100000000ull | a); }
  static uint32_t Pair(char16_t a, char16_t b) { return Bit((static_cast<uint64_t>(a) << 16) | b); }
  static bool Has(const Filter& f, uint32_t bit) { return (f[bit >> 6] >> (bit & 63)) & 1; }
  static uint64_t FontBit(std::u16string_view name) { return 1ull << (std::hash<std::u16string_view>()(name) & 63); }

  uint64_t FontOf(const Document& d, uint32_t id) const {
    if (id >= fontOfFormat.size()) fontOfFormat.resize(static_cast<size_t>(id) + 1, 0);
    uint64_t& f = fontOfFormat[id];
    if (!f) f = FontBit(d.formats_[id].font.name);
    return f;
  }

  void Set(uint32_t b, uint32_t bit) {
    uint64_t& word = filters[b][bit >> 6];
    const uint64_t mask = 1ull << (bit & 63);
    if (word & mask) return;
    word |= mask;
    auto& list = blocks[bit];
    list.insert(std::upper_bound(list.begin(), list.end(), b), b);
  }

  // Adds what starts at position p of the text to block b.
  void Add(const Document& d, uint32_t b, size_t p) {
    const std::u16string& t = d.text_;
    const char16_t a = FoldCase(t[p]);
    Set(b, One(a));
    if (p + 1 < t.size()) Set(b, Pair(a, FoldCase(t[p + 1])));
    fonts[b] |= FontOf(d, d.fmt_[p]);
  }

  explicit SearchIndex(const Document& d) : blocks(kBits) {
    const size_t n = d.text_.size();
    for (size_t at = 0; at < n; at += kBlock) {
      starts.push_back(static_cast<int32_t>(at));
      filters.emplace_back().fill(0);
      fonts.push_back(0);
      const auto b = static_cast<uint32_t>(starts.size() - 1);
      for (size_t p = at; p < std::min(n, at + kBlock); ++p) Add(d, b, p);
    }
  }

  int32_t End(size_t b, int32_t length) const { return b + 1 < starts.size() ? starts[b + 1] : length; }

  // The block holding position p (the last block for the text's end).
  size_t BlockOf(int32_t p) const {
    const auto it = std::upper_bound(starts.begin(), starts.end(), p);
    return it == starts.begin() ? 0 : static_cast<size_t>(it - starts.begin() - 1);
  }

  // Whether a match can start in block b (its first bit is known to be there): each pair of
  // `pairs` (offset in the pattern, bit, by offset) that cannot lie beyond the next block is in
  // b's or the next block's filter, and the font, when one is asked for, in b's mask.
  bool MayStartIn(size_t b, const std::vector<std::pair<int32_t, uint32_t>>& pairs, uint64_t font, int32_t length) const {
    if (font && !(fonts[b] & font)) return false;
    if (b + 1 >= filters.size()) return true;
    const Filter& f = filters[b];
    const Filter& next = filters[b + 1];
    const int32_t reach = End(b + 1, length) - starts[b + 1];  // a pair at an offset up to this starts in b or b + 1
    for (const auto& [offset, bit] : pairs) {
      if (offset > reach) break;
      if (!Has(f, bit) && !Has(next, bit)) return false;
    }
    return true;
  }

  // Follows a replacement: `edits` are the replacements of one edit in order, each as (old
  // start, old end) and (new start, new length).  Returns false when the blocks have grown too
  // unequal and the index should be built anew.
  bool Follow(const Document& d, const std::vector<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>>& edits) {
    size_t e = 0;
    int32_t delta = 0;
    for (auto& s : starts) {
      while (e < edits.size() && edits[e].first.second <= s) {
        delta = edits[e].second.first + edits[e].second.second - edits[e].first.second;
        ++e;
      }
      if (e < edits.size() && edits[e].first.first < s) {
        s = edits[e].second.first + edits[e].second.second;  // a block that started inside the replaced text
      } else {
        s += delta;
      }
    }
    if (!starts.empty()) starts[0] = 0;
    for (size_t i = 1; i < starts.size(); ++i) starts[i] = std::max(starts[i], starts[i - 1]);
    const auto n = static_cast<int32_t>(d.text_.size());
    for (const auto& [old, now] : edits) {
      const int32_t from = std::max(0, now.first - 1), to = std::min(n, now.first + now.second);
      for (int32_t p = from; p < to; ++p) Add(d, static_cast<uint32_t>(BlockOf(p)), static_cast<size_t>(p));
    }
    for (size_t b = 0; b < starts.size(); ++b) {
      if (End(b, n) - starts[b] > kMaxBlock) return false;
    }
    return true;
  }

  // Follows a change of formatting over [start, end).
  void Refont(const Document& d, int32_t start, int32_t end) {
    for (int32_t p = start; p < end; ++p) fonts[BlockOf(p)] |= FontOf(d, d.fmt_[static_cast<size_t>(p)]);
  }
};

void Document::Touch() {
  ++edits_;
  layoutValid_ = false;
  search_.reset();
}

const Document::SearchIndex& Document::Search() const {
  if (!search_) search_ = std::make_unique<SearchIndex>(*this);
  return *search_;
}

// ---- Document -----------------------------------------------------------------------------

Document::Document() {
  CharFormat mark;
  mark.font.name = mark.base.name = u"Times New Roman";
  mark.font.size = mark.base.size = 12;
  mark.mark = Mark::BodyPara;
  text_.assign(1, kParagraphMark);
  fmt_ = {Intern(mark)};
  selection_ = std::make_unique<word::Selection>(*this);
}

Document::~Document() = default;

uint32_t Document::Intern(const CharFormat& f) {
  if (!index_) {
    index_ = std::make_unique<FormatIndex>();
    for (uint32_t i = 0; i < formats_.size(); ++i) index_->ids.emplace(formats_[i], i);
  }
  auto it = index_->ids.find(f);
  if (it != index_->ids.end()) return it->second;
  const uint32_t id = static_cast<uint32_t>(formats_.size());
  formats_.push_back(f);
  index_->ids.emplace(f, id);
  return id;
}

uint32_t Document::FormatIdAt(int32_t pos) const {
  if (fmt_.empty()) Fail(kErrBadArgument, "The document is empty.");
  pos = std::clamp(pos, 0, Length() - 1);
  return fmt_[static_cast<size_t>(pos)];
}

const CharFormat& Document::FormatAt(int32_t pos) const { return formats_[FormatIdAt(pos)]; }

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

Range Document::Content() { return Range(NewState(0, Length())); }
Range Document::MakeRange(int32_t start, int32_t end) { return Range(NewState(start, end)); }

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
    if (next != std::u16string::npos && FormatAt(static_cast<int32_t>(next)).mark != Mark::BodyPara) return true;
  }
  return false;
}

void Document::Adjust(int32_t s, int32_t e, int32_t n) {
  const int32_t d = n - (e - s);
  for (auto& w : ranges_) {
    auto st = w.lock();
    if (!st) continue;
    int32_t a = st->start, b = st->end;
    if (s == e) {
      const bool collapsed = a == b;
      if (a >= s) a += d;
      if (b > s || (b == s && collapsed)) b += d;
    } else {
      a = a <= s ? a : (a >= e ? a + d : s);
      b = b <= s ? b : (b >= e ? b + d : s + n);
    }
    st->start = a;
    st->end = std::max(a, b);
  }
}

void Document::ReplaceText(int32_t start, int32_t end, std::u16string_view text, std::optional<uint32_t> formatId) {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, start, Length());
  if (end == Length() && end > start) --end;  // the story's last paragraph mark stays
  uint32_t f;
  if (formatId) {
    f = *formatId;
  } else {
    // The new text takes the formatting of the text it replaces, else of the text before.
    int32_t from = start;
    if (end == start || text_[static_cast<size_t>(start)] == kParagraphMark || text_[static_cast<size_t>(start)] == kCellMark) {
      if (start > 0 && text_[static_cast<size_t>(start) - 1] != kParagraphMark && text_[static_cast<size_t>(start) - 1] != kCellMark) {
        from = start - 1;
      }
    }
    f = FormatIdAt(from);
  }
  ReplaceMany({{start, end, std::u16string(text), f}});
}

void Document::ReplaceMany(const std::vector<Replacement>& reps) {
  if (reps.empty()) return;
  const int32_t n = Length();
  int32_t prevEnd = 0;
  for (const auto& r : reps) {
    if (r.start < prevEnd || r.end < r.start || r.end > n) Fail(kErrBadArgument, "Overlapping or invalid replacements.");
    prevEnd = r.end;
    for (int32_t p = r.start; p < r.end; ++p) {
      if (Protected(p)) StructureFail();
    }
    if (r.text.find(kCellMark) != std::u16string::npos) StructureFail();
    if (r.start == r.end && r.start < n && text_[static_cast<size_t>(r.start)] == kParagraphMark &&
        r.start + 1 < n && text_[static_cast<size_t>(r.start) + 1] == kCellMark &&
        FormatAt(r.start + 1).mark == Mark::RowEnd) {
      StructureFail();
    }
  }
  std::unordered_map<uint32_t, uint32_t> plain;  // format -> the same for plain text
  auto plainOf = [&](uint32_t id) {
    auto it = plain.find(id);
    if (it != plain.end()) return it->second;
    CharFormat c = formats_[id];
    const bool fromMark = c.mark != Mark::None;
    c.mark = Mark::None;
    c.object = c.anchors = c.table = -1;
    if (fromMark) c.source = -1;
    const uint32_t p = Intern(c);
    plain.emplace(id, p);
    return p;
  };
  // The formats of a replacement's text.
  auto newFormats = [&](const Replacement& r, std::vector<uint32_t>& out) {
    std::optional<uint32_t> markFmt;
    for (char16_t c : r.text) {
      if (c == kParagraphMark) {
        if (!markFmt) {
          const size_t next = text_.find(kParagraphMark, static_cast<size_t>(r.end));
          CharFormat m = FormatAt(next == std::u16string::npos ? n - 1 : static_cast<int32_t>(next));
          m.anchors = -1;
          markFmt = Intern(m);
        }
        out.push_back(*markFmt);
      } else {
        out.push_back(plainOf(r.format));
      }
    }
  };
  if (reps.size() == 1) {
    // One edit (the common case: a range's text) is made in place, moving only what follows it.
    const Replacement& r = reps.front();
    std::vector<uint32_t> f;
    newFormats(r, f);
    const auto from = static_cast<std::ptrdiff_t>(r.start), to = static_cast<std::ptrdiff_t>(r.end);
    const auto common = std::min<std::ptrdiff_t>(to - from, static_cast<std::ptrdiff_t>(f.size()));
    std::copy(f.begin(), f.begin() + common, fmt_.begin() + from);
    if (static_cast<std::ptrdiff_t>(f.size()) > common) {
      fmt_.insert(fmt_.begin() + from + common, f.begin() + common, f.end());
    } else {
      fmt_.erase(fmt_.begin() + from + common, fmt_.begin() + to);
    }
    text_.replace(static_cast<size_t>(r.start), static_cast<size_t>(r.end - r.start), r.text);
  } else if (std::all_of(reps.begin(), reps.end(), [](const Replacement& r) { return r.text.size() <= static_cast<size_t>(r.end - r.start); }) ||
             std::all_of(reps.begin(), reps.end(), [](const Replacement& r) { return r.text.size() >= static_cast<size_t>(r.end - r.start); })) {
    // Every replacement shrinks (or every one grows) the text, as those of one Replace All do:
    // made in place, moving only what follows the first one, front to back (or back to front).
    // The new characters' formats are found first, from the text as it was.
    std::vector<std::vector<uint32_t>> formats(reps.size());
    for (size_t i = 0; i < reps.size(); ++i) newFormats(reps[i], formats[i]);
    const bool shrinks = std::all_of(reps.begin(), reps.end(), [](const Replacement& r) { return r.text.size() <= static_cast<size_t>(r.end - r.start); });
    if (shrinks) {
      size_t w = static_cast<size_t>(reps.front().start);
      for (size_t i = 0; i < reps.size(); ++i) {
        const Replacement& r = reps[i];
        std::copy(r.text.begin(), r.text.end(), text_.begin() + static_cast<std::ptrdiff_t>(w));
        std::copy(formats[i].begin(), formats[i].end(), fmt_.begin() + static_cast<std::ptrdiff_t>(w));
        w += r.text.size();
        const size_t from = static_cast<size_t>(r.end), to = i + 1 < reps.size() ? static_cast<size_t>(reps[i + 1].start) : text_.size();
        std::copy(text_.begin() + static_cast<std::ptrdiff_t>(from), text_.begin() + static_cast<std::ptrdiff_t>(to), text_.begin() + static_cast<std::ptrdiff_t>(w));
        std::copy(fmt_.begin() + static_cast<std::ptrdiff_t>(from), fmt_.begin() + static_cast<std::ptrdiff_t>(to), fmt_.begin() + static_cast<std::ptrdiff_t>(w));
        w += to - from;
      }
      text_.resize(w);
      fmt_.resize(w);
    } else {
      size_t grown = text_.size();
      for (const auto& r : reps) grown += r.text.size() - static_cast<size_t>(r.end - r.start);
      size_t readEnd = text_.size(), w = grown;
      text_.resize(grown);
      fmt_.resize(grown);
      for (size_t i = reps.size(); i-- > 0;) {
        const Replacement& r = reps[i];
        const auto from = static_cast<std::ptrdiff_t>(r.end), to = static_cast<std::ptrdiff_t>(readEnd);
        std::copy_backward(text_.begin() + from, text_.begin() + to, text_.begin() + static_cast<std::ptrdiff_t>(w));
        std::copy_backward(fmt_.begin() + from, fmt_.begin() + to, fmt_.begin() + static_cast<std::ptrdiff_t>(w));
        w -= readEnd - static_cast<size_t>(r.end) + r.text.size();
        std::copy(r.text.begin(), r.text.end(), text_.begin() + static_cast<std::ptrdiff_t>(w));
        std::copy(formats[i].begin(), formats[i].end(), fmt_.begin() + static_cast<std::ptrdiff_t>(w));
        readEnd = static_cast<size_t>(r.start);
      }
    }
  } else {
    std::u16string text;
    std::vector<uint32_t> fmt;
    text.reserve(text_.size());
    fmt.reserve(fmt_.size());
    size_t at = 0;
    for (const auto& r : reps) {
      text.append(text_, at, static_cast<size_t>(r.start) - at);
      fmt.insert(fmt.end(), fmt_.begin() + static_cast<std::ptrdiff_t>(at), fmt_.begin() + r.start);
      newFormats(r, fmt);
      text.append(r.text);
      at = static_cast<size_t>(r.end);
    }
    text.append(text_, at);
    fmt.insert(fmt.end(), fmt_.begin() + static_cast<std::ptrdiff_t>(at), fmt_.end());
    text_ = std::move(text);
    fmt_ = std::move(fmt);
  }
  for (auto it = reps.rbegin(); it != reps.rend(); ++it) {
    Adjust(it->start, it->end, static_cast<int32_t>(it->text.size()));
  }
  std::unique_ptr<SearchIndex> search = std::move(search_);
  Touch();
  if (search) {
    std::vector<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>> edits;
    edits.reserve(reps.size());
    int32_t shift = 0;
    for (const auto& r : reps) {
      const int32_t len = static_cast<int32_t>(r.text.size());
      edits.push_back({{r.start, r.end}, {r.start + shift, len}});
      shift += len - (r.end - r.start);
    }
    if (search->Follow(*this, edits)) search_ = std::move(search);
  }
}

void Document::Reformat(int32_t start, int32_t end, const std::function<void(CharFormat&)>& change) {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, start, Length());
  std::unordered_map<uint32_t, uint32_t> done;
  for (int32_t p = start; p < end; ++p) {
    uint32_t& id = fmt_[static_cast<size_t>(p)];
    auto it = done.find(id);
    if (it == done.end()) {
      CharFormat c = formats_[id];
      change(c);
      it = done.emplace(id, Intern(c)).first;
    }
    id = it->second;
  }
  std::unique_ptr<SearchIndex> search = std::move(search_);  // the text stays as it is
  Touch();
  if (search) {
    search->Refont(*this, start, end);
    search_ = std::move(search);
  }
}

void Document::Rearrange(int32_t spanStart, const std::vector<std::pair<int32_t, int32_t>>& blocks) {
  if (blocks.empty()) return;
  int32_t spanEnd = spanStart;
  for (const auto& b : blocks) spanEnd = std::max(spanEnd, b.second);
  std::u16string text;
  std::vector<uint32_t> fmt;
  std::vector<std::pair<std::pair<int32_t, int32_t>, int32_t>> moved;  // old block -> new start
  int32_t at = spanStart;
  for (const auto& b : blocks) {
    if (b.first < spanStart || b.second > spanEnd || b.second < b.first) Fail(kErrBadArgument, "Invalid block.");
    text.append(text_, static_cast<size_t>(b.first), static_cast<size_t>(b.second - b.first));
    fmt.insert(fmt.end(), fmt_.begin() + b.first, fmt_.begin() + b.second);
    moved.push_back({b, at});
    at += b.second - b.first;
  }
  if (at != spanEnd) Fail(kErrBadArgument, "The blocks do not cover the span.");
  std::copy(text.begin(), text.end(), text_.begin() + spanStart);
  std::copy(fmt.begin(), fmt.end(), fmt_.begin() + spanStart);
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
  Layout l;
  const int32_t n = Length();
  int32_t paraStart = 0;
  int32_t table = -1;  // open table index
  int32_t tableSource = -2;
  bool rowOpen = false, cellOpen = false;
  RowInfo row;
  int32_t cellStart = 0;
  auto closeTable = [&] {
    table = -1;
    rowOpen = cellOpen = false;
    row = RowInfo{};
  };
  for (int32_t pos = 0; pos < n; ++pos) {
    if (text_[static_cast<size_t>(pos)] != kParagraphMark) continue;
    const bool withCell = pos + 1 < n && text_[static_cast<size_t>(pos) + 1] == kCellMark;
    const Mark m = FormatAt(pos).mark;
    const int32_t pend = withCell ? pos + 2 : pos + 1;
    if (!withCell && m != Mark::CellPara) {
      closeTable();
      l.paras.push_back({paraStart, pend, -1});
      paraStart = pend;
      continue;
    }
    const CharFormat& cm = withCell ? FormatAt(pos + 1) : FormatAt(pos);
    if (table < 0) {
      l.tables.push_back({paraStart, pend, {}});
      table = static_cast<int32_t>(l.tables.size()) - 1;
      tableSource = -2;
    }
    if (!rowOpen) {
      row = RowInfo{};
      row.start = paraStart;
      rowOpen = true;
    }
    if (withCell && cm.mark == Mark::RowEnd) {
      if (tableSource != -2 && cm.table != tableSource && !l.tables[static_cast<size_t>(table)].rows.empty()) {
        // A row of another table: the tables stand side by side.
        l.tables.push_back({row.start, pend, {}});
        table = static_cast<int32_t>(l.tables.size()) - 1;
        for (auto& p : l.paras) {
          if (p.start >= row.start) p.table = table;
        }
      }
      tableSource = cm.table;
      row.end = pend;
      if (cellOpen) {  // text before the row mark belongs to no cell: keep it with the row
        cellOpen = false;
      }
      l.tables[static_cast<size_t>(table)].rows.push_back(row);
      l.tables[static_cast<size_t>(table)].end = pend;
      rowOpen = false;
      paraStart = pend;
      continue;
    }
    if (!cellOpen) {
      cellStart = paraStart;
      cellOpen = true;
    }
    l.paras.push_back({paraStart, pend, table});
    if (withCell) {
      row.cells.push_back({cellStart, pend});
      cellOpen = false;
    }
    paraStart = pend;
  }
  layout_ = std::move(l);
  layoutValid_ = true;
  return layout_;
}

struct Document::UndoEntry {
  std::u16string name;
  std::u16string text;
  std::vector<uint32_t> fmt;
  std::vector<std::pair<std::weak_ptr<RangeState>, std::pair<int32_t, int32_t>>> ranges;
  uint64_t edits = 0;
};

void Document::StartCustomRecord(std::u16string name) {
  if (undoDepth_++ > 0) return;
  auto e = std::make_unique<UndoEntry>();
  e->name = std::move(name);
  e->text = text_;
  e->fmt = fmt_;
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
  fmt_ = e->fmt;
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

std::unique_ptr<Document> Document::Open(const std::filesystem::path& file) {
  auto d = ReadDocx(Package::FromFile(file), file);
  d->file_ = file;
  return d;
}

std::unique_ptr<Document> Document::FromBytes(std::string_view bytes, const std::filesystem::path& file) {
  auto d = ReadDocx(Package::FromBytes(bytes, file), file);
  d->file_ = file;
  return d;
}

std::string Document::ToBytes() const { return WriteDocx(*this); }

void Document::Save() {
  if (file_.empty()) Fail(kErrBadArgument, "The document has no file name.");
  SaveAs(file_);
}

void Document::SaveAs(const std::filesystem::path& file) {
  SaveFileBytes(file, ToBytes());
  file_ = file;
  savedEdits_ = edits_;
}

// ---- Range ----------------------------------------------------------------------------

Document& Range::Doc() const {
  if (!s_ || !s_->doc) Fail(91, "Object variable not set.");
  return *s_->doc;
}

int32_t Range::Start() const {
  Doc().Clamp(*s_);
  return s_->start;
}

int32_t Range::End() const {
  Doc().Clamp(*s_);
  return s_->end;
}

void Range::SetRange(int32_t start, int32_t end) {
  Document& d = Doc();
  s_->start = std::clamp(std::min(start, end), 0, d.Length());
  s_->end = std::clamp(std::max(start, end), 0, d.Length());
}

std::u16string Range::Text() const {
  const int32_t a = Start(), b = End();
  return Doc().Text().substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

void Range::Text(std::u16string_view text) {
  const int32_t a = Start(), b = End();
  Doc().ReplaceText(a, b, text);  // keeps the story's last mark
  s_->start = a;
  s_->end = a + static_cast<int32_t>(text.size());
}

Find& Range::Find() {
  Doc();
  if (!s_->find) {
    s_->find = std::make_unique<word::Find>();
    s_->find->Replacement.owner = s_->find.get();
  }
  // The find object searches from this range (held weakly through the state it lives in).
  s_->find->scope_ = s_;
  return *s_->find;
}

namespace {

// The end of the word that starts at p.
int32_t WordEnd(const std::u16string& t, int32_t p) {
  const int32_t n = static_cast<int32_t>(t.size());
  int32_t q = p;
  const char16_t c = t[static_cast<size_t>(p)];
  if (c == kParagraphMark || c == kCellMark) {
    return (c == kParagraphMark && p + 1 < n && t[static_cast<size_t>(p) + 1] == kCellMark) ? p + 2 : p + 1;
  }
  if (IsWordChar(c)) {
    while (q < n && IsWordChar(t[static_cast<size_t>(q)])) ++q;
  } else if (c != u' ') {
    ++q;
  }
  while (q < n && t[static_cast<size_t>(q)] == u' ') ++q;
  return q;
}

// The start of the paragraph (or cell) holding p.
int32_t ParaStart(const std::u16string& t, int32_t p) {
  while (p > 0 && t[static_cast<size_t>(p) - 1] != kParagraphMark && t[static_cast<size_t>(p) - 1] != kCellMark) --p;
  return p;
}

}  // namespace

namespace {

// The extents of the words a range touches, in order; no more than `limit` of them.
std::vector<std::pair<int32_t, int32_t>> WordExtents(const Document& d, int32_t a, int32_t b, size_t limit) {
  const auto& t = d.Text();
  const int32_t n = d.Length();
  std::vector<std::pair<int32_t, int32_t>> out;
  int32_t p = ParaStart(t, std::min(a, n - 1));
  while (p < n && out.size() < limit) {
    const int32_t q = WordEnd(t, p);
    if (q > a || (a == b && q > a)) {
      if (p >= b && !(a == b && out.empty())) break;
      out.push_back({p, q});
      if (a == b) break;
    }
    p = q;
  }
  return out;
}

}  // namespace

std::vector<Range> Range::Words() const {
  Document& d = Doc();
  std::vector<Range> out;
  for (const auto& [p, q] : WordExtents(d, Start(), End(), SIZE_MAX)) out.push_back(d.MakeRange(p, q));
  return out;
}

int32_t Range::WordsCount() const {
  Document& d = Doc();
  return static_cast<int32_t>(WordExtents(d, Start(), End(), SIZE_MAX).size());
}

Range Range::Word(int32_t index) const {
  Document& d = Doc();
  if (index < 1) Fail(kErrNoSuchMember, "The requested member of the collection does not exist.");
  const auto w = WordExtents(d, Start(), End(), static_cast<size_t>(index));
  if (index > static_cast<int32_t>(w.size())) Fail(kErrNoSuchMember, "The requested member of the collection does not exist.");
  const auto& [p, q] = w[static_cast<size_t>(index - 1)];
  return d.MakeRange(p, q);
}

std::vector<Range> Range::Paragraphs() const {
  Document& d = Doc();
  const int32_t a = Start(), b = End();
  std::vector<Range> out;
  for (const auto& p : d.GetLayout().paras) {
    if ((p.start < b && p.end > a) || (a == b && p.start <= a && a < p.end)) out.push_back(d.MakeRange(p.start, p.end));
  }
  return out;
}

std::vector<Table> Range::Tables() const {
  Document& d = Doc();
  const int32_t a = Start(), b = End();
  std::vector<Table> out;
  for (const auto& t : d.GetLayout().tables) {
    if ((t.start < b && t.end > a) || (a == b && t.start <= a && a < t.end)) out.emplace_back(d.MakeRange(t.start, t.start));
  }
  return out;
}

bool Range::Information_WithInTable() const {
  const int32_t a = Start();
  for (const auto& p : Doc().GetLayout().paras) {
    if (p.start <= a && a < p.end) return p.table >= 0;
  }
  return false;
}

void Range::Select() const {
  Document& d = Doc();
  d.Selection().SetRange(Start(), End());
}

bool Range::SpellingChecked() const { return Doc(), s_->spellingChecked; }
void Range::SpellingChecked(bool on) {
  Doc();
  s_->spellingChecked = on;
}

void Range::Sort(const SortArgs& args) {
  Document& d = Doc();
  if (args.SortFieldType != wdSortFieldAlphanumeric) Fail(kErrBadArgument, "Only text sort is available.");
  if (args.SortOrder != wdSortOrderAscending && args.SortOrder != wdSortOrderDescending) Fail(kErrBadArgument, "Bad sort order.");
  const int32_t a = Start(), b = End();
  const Layout& l = d.GetLayout();
  const auto& text = d.Text();
  std::vector<std::pair<int32_t, int32_t>> blocks;
  std::vector<std::u16string> keys;
  int32_t column = 0;
  const std::u16string& field = args.FieldNumber;
  const bool byParagraph = field == u"Paragraphs";
  if (!byParagraph) {
    std::u16string_view f = field;
    if (f.rfind(u"Column ", 0) == 0) f.remove_prefix(7);
    if (f.empty() || f.size() > 3) Fail(kErrBadArgument, "Bad sort field.");
    for (char16_t c : f) {
      if (c < u'0' || c > u'9') Fail(kErrBadArgument, "Bad sort field.");
      column = column * 10 + (c - u'0');
    }
    if (column < 1) Fail(kErrBadArgument, "Bad sort field.");
  }
  const ParaInfo* first = nullptr;
  for (const auto& p : l.paras) {
    if (p.start <= a && a < p.end) {
      first = &p;
      break;
    }
  }
  if (first && first->table >= 0) {
    const TableInfo& t = l.tables[static_cast<size_t>(first->table)];
    size_t r0 = t.rows.size(), r1 = 0;
    for (size_t i = 0; i < t.rows.size(); ++i) {
      if (t.rows[i].start < b && t.rows[i].end > a) {
        r0 = std::min(r0, i);
        r1 = i;
      }
    }
    if (r0 >= t.rows.size() || r0 == r1) {  // in one cell, or one row: the whole table
      r0 = 0;
      r1 = t.rows.size() - 1;
    }
    if (args.ExcludeHeader) ++r0;
    for (size_t i = r0; i <= r1 && i < t.rows.size(); ++i) {
      const RowInfo& row = t.rows[i];
      blocks.push_back({row.start, row.end});
      std::u16string key;
      const int32_t ci = byParagraph ? 0 : column - 1;
      if (ci < static_cast<int32_t>(row.cells.size())) {
        const CellInfo& c = row.cells[static_cast<size_t>(ci)];
        key = text.substr(static_cast<size_t>(c.start), static_cast<size_t>(c.end - c.start - 2));
      }
      keys.push_back(std::move(key));
    }
  } else {
    if (!byParagraph && column != 1) Fail(kErrBadArgument, "The selection is not in a table.");
    for (const auto& p : l.paras) {
      const bool touches = (p.start < b && p.end > a) || (a == b && p.start <= a && a < p.end);
      if (!touches) continue;
      if (p.table >= 0) Fail(kErrNotAvailable, "Paragraphs and table rows cannot be sorted together.");
      if (!blocks.empty() && blocks.back().second != p.start) Fail(kErrNotAvailable, "The paragraphs are not together.");
      blocks.push_back({p.start, p.end});
      keys.push_back(text.substr(static_cast<size_t>(p.start), static_cast<size_t>(p.end - p.start - 1)));
    }
  }
  if (blocks.size() < 2) return;
  if (!args.CaseSensitive) {
    for (auto& k : keys) {
      for (auto& c : k) c = FoldCase(c);
    }
  }
  std::vector<size_t> order(blocks.size());
  std::iota(order.begin(), order.end(), 0);
  const bool desc = args.SortOrder == wdSortOrderDescending;
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return desc ? keys[y] < keys[x] : keys[x] < keys[y]; });
  std::vector<std::pair<int32_t, int32_t>> newOrder;
  for (size_t i : order) newOrder.push_back(blocks[i]);
  d.Rearrange(blocks.front().first, newOrder);
}

// ---- Font -----------------------------------------------------------------------------

namespace {

// The formats a font read looks at: the range's characters without marks (unless it holds
// nothing else); a collapsed range reads the character before it.
template <class Get>
auto ReadCommon(const RangeState& r, Get get, decltype(get(FontProps{})) mixed) {
  const Document& d = *r.doc;
  const auto& t = d.Text();
  int32_t a = std::clamp(r.start, 0, d.Length()), b = std::clamp(r.end, a, d.Length());
  if (a == b) {
    const int32_t p = a > 0 ? a - 1 : 0;
    return get(d.FormatAt(p).font);
  }
  std::optional<decltype(get(FontProps{}))> v;
  bool anyText = false;
  for (int pass = 0; pass < 2 && !v; ++pass) {
    for (int32_t p = a; p < b; ++p) {
      const char16_t c = t[static_cast<size_t>(p)];
      const bool isMark = c == kParagraphMark || c == kCellMark;
      if (pass == 0 && isMark) continue;
      anyText = true;
      auto x = get(d.FormatAt(p).font);
      if (!v) v = x;
      else if (*v != x) return mixed;
    }
    if (anyText) break;
  }
  return v ? *v : mixed;
}

}  // namespace

std::u16string FontRef::Name() const {
  return ReadCommon(*r_, [](const FontProps& f) { return f.name; }, std::u16string());
}
double FontRef::Size() const {
  return ReadCommon(*r_, [](const FontProps& f) { return f.size; }, static_cast<double>(wdUndefined));
}
int32_t FontRef::Bold() const {
  return ReadCommon(*r_, [](const FontProps& f) { return f.bold ? -1 : 0; }, wdUndefined);
}
int32_t FontRef::Italic() const {
  return ReadCommon(*r_, [](const FontProps& f) { return f.italic ? -1 : 0; }, wdUndefined);
}
int32_t FontRef::Underline() const {
  return ReadCommon(*r_, [](const FontProps& f) { return f.underline; }, wdUndefined);
}
int32_t FontRef::Color() const {
  return ReadCommon(*r_, [](const FontProps& f) { return f.color; }, wdUndefined);
}
void FontRef::Name(std::u16string_view name) {
  r_->doc->Reformat(r_->start, r_->end, [&](CharFormat& c) { c.font.name = std::u16string(name); });
}
void FontRef::Size(double points) {
  if (!(points >= 1 && points <= 1638)) Fail(kErrBadArgument, "The size is out of range.");
  r_->doc->Reformat(r_->start, r_->end, [&](CharFormat& c) { c.font.size = points; });
}
void FontRef::Bold(bool on) {
  r_->doc->Reformat(r_->start, r_->end, [&](CharFormat& c) { c.font.bold = on; });
}
void FontRef::Italic(bool on) {
  r_->doc->Reformat(r_->start, r_->end, [&](CharFormat& c) { c.font.italic = on; });
}
void FontRef::Underline(int32_t kind) {
  r_->doc->Reformat(r_->start, r_->end, [&](CharFormat& c) { c.font.underline = kind; });
}
void FontRef::Color(int32_t color) {
  r_->doc->Reformat(r_->start, r_->end, [&](CharFormat& c) { c.font.color = color; });
}

// ---- Find -----------------------------------------------------------------------------

void Find::FontName(std::u16string name) {
  font_.Name = std::move(name);
  Format = true;
}

void Find::ClearFormatting() {
  font_ = FindFont{};
  Format = false;
}

void Find::ReplacementT::FontName(std::u16string name) {
  font.Name = std::move(name);
  if (owner) owner->Format = true;
}

void Find::ReplacementT::ClearFormatting() {
  font = FindFont{};
  if (owner) owner->Format = false;
}

namespace {

struct Matcher {
  const Document& doc;
  std::u16string pattern;  // folded when !matchCase
  bool matchCase, wholeWord;
  std::optional<std::u16string> font;
  std::unordered_map<uint32_t, bool> fontOk;

  bool At(int32_t p) {
    const auto& t = doc.Text();
    const int32_t m = static_cast<int32_t>(pattern.size());
    const int32_t n = static_cast<int32_t>(t.size());
    if (p < 0 || p + m > n) return false;
    for (int32_t k = 0; k < m; ++k) {
      const char16_t c = t[static_cast<size_t>(p + k)];
      if ((matchCase ? c : FoldCase(c)) != pattern[static_cast<size_t>(k)]) return false;
    }
    for (int32_t k = 0; k < m; ++k) {
      const char16_t c = t[static_cast<size_t>(p + k)];
      if ((c == kParagraphMark || c == kObjectChar) && doc.Protected(p + k)) return false;
    }
    if (wholeWord) {
      if (p > 0 && IsWordChar(t[static_cast<size_t>(p) - 1])) return false;
      if (p + m < n && IsWordChar(t[static_cast<size_t>(p + m)])) return false;
    }
    if (font) {
      for (int32_t k = 0; k < m; ++k) {
        const uint32_t id = doc.FormatIdAt(p + k);
        auto it = fontOk.find(id);
        if (it == fontOk.end()) it = fontOk.emplace(id, doc.Format(id).font.name == *font).first;
        if (!it->second) return false;
      }
    }
    return true;
  }

  // The matches in [lo, hi) in the direction, none overlapping the one found before it (as
  // a scan position by position finds them); at most `limit`.  Only the blocks of the search
  // index that may hold a match are looked into.
  std::vector<int32_t> Scan(int32_t lo, int32_t hi, bool forward, size_t limit) {
    std::vector<int32_t> out;
    const int32_t m = static_cast<int32_t>(pattern.size());
    if (m == 0 || hi - lo < m) return out;
    const auto& index = doc.Search();
    const int32_t n = doc.Length();
    using Index = Document::SearchIndex;
    std::u16string folded(pattern);
    for (auto& c : folded) c = FoldCase(c);
    const uint32_t first = m > 1 ? Index::Pair(folded[0], folded[1]) : Index::One(folded[0]);
    std::vector<std::pair<int32_t, uint32_t>> pairs;
    for (int32_t k = 1; k + 1 < m && k <= Index::kMaxBlock; ++k) {
      pairs.push_back({k, Index::Pair(folded[static_cast<size_t>(k)], folded[static_cast<size_t>(k) + 1])});
    }
    const uint64_t fontBit = font ? Index::FontBit(*font) : 0;
    const std::u16string& text = doc.Text();
    const size_t b0 = index.BlockOf(lo), b1 = index.BlockOf(hi - m);
    const auto& list = index.blocks[first];
    const auto from = std::lower_bound(list.begin(), list.end(), static_cast<uint32_t>(b0));
    const auto to = std::upper_bound(list.begin(), list.end(), static_cast<uint32_t>(b1));
    if (forward) {
      int32_t next = lo;  // where the next match may start
      for (auto it = from; it != to && out.size() < limit; ++it) {
        const size_t b = *it;
        if (!index.MayStartIn(b, pairs, fontBit, n)) continue;
        const int32_t end = std::min(index.End(b, n), hi - m + 1);
        for (int32_t p = std::max(next, index.starts[b]); p < end && out.size() < limit;) {
          if (matchCase) {  // straight to the next place of the first character
            p = static_cast<int32_t>(std::find(text.begin() + p, text.begin() + end, pattern[0]) - text.begin());
            if (p >= end) break;
          }
          if (At(p)) {
            out.push_back(p);
            next = p += m;
          } else {
            ++p;
          }
        }
      }
    } else {
      int32_t last = hi - m;  // where the next match may start at the latest
      for (auto it = to; it != from && out.size() < limit;) {
        const size_t b = *--it;
        if (!index.MayStartIn(b, pairs, fontBit, n)) continue;
        const int32_t start = std::max(index.starts[b], lo);
        for (int32_t p = std::min(last, index.End(b, n) - 1); p >= start && out.size() < limit;) {
          if (matchCase) {
            while (p >= start && text[static_cast<size_t>(p)] != pattern[0]) --p;
            if (p < start) break;
          }
          if (At(p)) {
            out.push_back(p);
            last = p -= m;
          } else {
            --p;
          }
        }
      }
      std::reverse(out.begin(), out.end());
    }
    return out;
  }

  // The first match in [lo, hi) in the direction; -1 when none.
  int32_t First(int32_t lo, int32_t hi, bool forward) {
    const auto hit = Scan(lo, hi, forward, 1);
    return hit.empty() ? -1 : hit.front();
  }

  std::vector<int32_t> All(int32_t lo, int32_t hi, bool forward) { return Scan(lo, hi, forward, SIZE_MAX); }
};

}  // namespace

bool Find::Execute(const ExecuteArgs& args) {
  const std::shared_ptr<RangeState> scope = scope_.lock();
  if (!scope || !scope->doc) Fail(91, "Object variable not set.");
  if (args.FindText) Text = *args.FindText;
  if (args.MatchCase) MatchCase = *args.MatchCase;
  if (args.MatchWholeWord) MatchWholeWord = *args.MatchWholeWord;
  if (args.MatchAllWordForms) MatchAllWordForms = *args.MatchAllWordForms;
  if (args.Forward) Forward = *args.Forward;
  if (args.Wrap) Wrap = *args.Wrap;
  if (args.Format) Format = *args.Format;
  if (args.ReplaceWith) Replacement.Text = *args.ReplaceWith;
  const int32_t replace = args.Replace.value_or(wdReplaceNone);
  if (replace < wdReplaceNone || replace > wdReplaceAll) Fail(kErrBadArgument, "Bad Replace argument.");
  Document& d = *scope->doc;
  RangeState& s = *scope;
  s.start = std::clamp(s.start, 0, d.Length());
  s.end = std::clamp(s.end, s.start, d.Length());
  Matcher m{d, Unescape(Text, u"", false), MatchCase, MatchWholeWord, {}, {}};
  if (!MatchCase) {
    for (auto& c : m.pattern) c = FoldCase(c);
  }
  if (Format && font_.Name) m.font = font_.Name;
  Found = false;
  if (m.pattern.empty()) return false;
  const int32_t n = d.Length();
  std::unordered_map<uint32_t, uint32_t> replacementFormats;  // by the found text's format
  auto replacementFormat = [&](int32_t at) {
    const uint32_t id = d.FormatIdAt(at);
    auto it = replacementFormats.find(id);
    if (it != replacementFormats.end()) return it->second;
    CharFormat c = d.Format(id);
    if (Format && Replacement.font.Name) c.font.name = *Replacement.font.Name;
    const uint32_t with = d.Intern(c);
    replacementFormats.emplace(id, with);
    return with;
  };
  if (replace == wdReplaceAll) {
    int32_t lo, hi;
    if (s.start != s.end) {
      lo = s.start;
      hi = s.end;
    } else if (Wrap == wdFindContinue) {
      lo = 0;
      hi = n;
    } else if (Forward) {
      lo = s.start;
      hi = n;
    } else {
      lo = 0;
      hi = s.start;
    }
    const auto hits = m.All(lo, hi, Forward);
    if (hits.empty()) return false;
    std::vector<Document::Replacement> reps;
    reps.reserve(hits.size());
    const int32_t len = static_cast<int32_t>(m.pattern.size());
    for (int32_t p : hits) {
      const std::u16string found = d.Text().substr(static_cast<size_t>(p), static_cast<size_t>(len));
      reps.push_back({p, p + len, Unescape(Replacement.Text, found, true), replacementFormat(p)});
    }
    d.ReplaceMany(reps);
    Found = true;
    return true;
  }
  const int32_t from = Forward ? s.end : s.start;
  int32_t hit = Forward ? m.First(from, n, true) : m.First(0, from, false);
  if (hit < 0 && Wrap == wdFindContinue) hit = Forward ? m.First(0, from, true) : m.First(from, n, false);
  if (hit < 0) return false;
  Found = true;
  const int32_t len = static_cast<int32_t>(m.pattern.size());
  if (replace == wdReplaceOne) {
    const std::u16string found = d.Text().substr(static_cast<size_t>(hit), static_cast<size_t>(len));
    const std::u16string with = Unescape(Replacement.Text, found, true);
    d.ReplaceMany({{hit, hit + len, with, replacementFormat(hit)}});
    s.start = hit;
    s.end = hit + static_cast<int32_t>(with.size());
  } else {
    s.start = hit;
    s.end = hit + len;
  }
  return true;
}

// ---- Table ----------------------------------------------------------------------------

TableInfo Table::Info() const {
  Document& d = anchor_.Doc();
  const int32_t a = anchor_.Start();
  for (const auto& t : d.GetLayout().tables) {
    if (t.start <= a && a < t.end) return t;
  }
  Fail(kErrNoSuchMember, "The table was deleted.");
}

int32_t Table::RowsCount() const { return static_cast<int32_t>(Info().rows.size()); }

int32_t Table::ColumnsCount() const {
  size_t c = 0;
  for (const auto& r : Info().rows) c = std::max(c, r.cells.size());
  return static_cast<int32_t>(c);
}

Cell Table::CellAt(int32_t row, int32_t column) const {
  const TableInfo t = Info();
  if (row < 1 || row > static_cast<int32_t>(t.rows.size())) Fail(kErrNoSuchMember, "The requested member of the collection does not exist.");
  const auto& cells = t.rows[static_cast<size_t>(row - 1)].cells;
  if (column < 1 || column > static_cast<int32_t>(cells.size())) Fail(kErrNoSuchMember, "The requested member of the collection does not exist.");
  const auto& c = cells[static_cast<size_t>(column - 1)];
  return Cell(anchor_.Doc().MakeRange(c.start, c.end));
}

Range Table::Row(int32_t row) const {
  const TableInfo t = Info();
  if (row < 1 || row > static_cast<int32_t>(t.rows.size())) Fail(kErrNoSuchMember, "The requested member of the collection does not exist.");
  const auto& r = t.rows[static_cast<size_t>(row - 1)];
  return anchor_.Doc().MakeRange(r.start, r.end);
}

std::vector<Cell> Table::Column(int32_t column) const {
  const TableInfo t = Info();
  if (column < 1 || column > ColumnsCount()) Fail(kErrNoSuchMember, "The requested member of the collection does not exist.");
  std::vector<Cell> out;
  for (const auto& r : t.rows) {
    if (column <= static_cast<int32_t>(r.cells.size())) {
      const auto& c = r.cells[static_cast<size_t>(column - 1)];
      out.emplace_back(anchor_.Doc().MakeRange(c.start, c.end));
    }
  }
  return out;
}

Range Table::Range() const {
  const TableInfo t = Info();
  return anchor_.Doc().MakeRange(t.start, t.end);
}

// ---- Selection, Application -------------------------------------------------------------

Selection::Selection(Document& doc) : range_(doc.NewState(0, 0)) {}

Range Selection::Range() const { return range_.Doc().MakeRange(Start(), End()); }

Find& Selection::Find() {
  word::Find& f = range_.Find();
  f.ofSelection_ = true;
  return f;
}

Application::Application(platform::Forms& forms) : Host(u"Microsoft Word", WordBarNames(), forms) {}
Application::~Application() = default;

Document& Application::Open(const std::filesystem::path& file) {
  documents_.push_back(Document::Open(file));
  return *documents_.back();
}

Document& Application::Add() {
  documents_.push_back(std::make_unique<Document>());
  return *documents_.back();
}

Document& Application::ActiveDocument() {
  if (documents_.empty()) Fail(4248, "This command is not available because no document is open.");
  return *documents_.back();
}

}  // namespace zk::office::word
