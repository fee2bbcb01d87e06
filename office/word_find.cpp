#include "office/word_find.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "office/characters.h"
#include "office/errors.h"
#include "office/word_document.h"
#include "office/word_search_index.h"

namespace zk::office {

namespace {

// The search text with its escapes resolved; `usesFound` tells whether the found text went in.
std::u16string Unescape(std::u16string_view s, std::u16string_view found, bool replacement, bool* usesFound = nullptr) {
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
    else if (n == u'&' && replacement) {
      out.append(found);
      if (usesFound) *usesFound = true;
    }
    else {
      out.push_back(u'^');
      continue;
    }
    ++i;
  }
  return out;
}

}  // namespace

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

// The blocks a match may start in, in order: those of a list of blocks (positions lo to hi
// in it), or the blocks lo to hi whose filter has the match's first bit.
struct Candidates {
  const SearchIndex& index;
  const std::vector<uint32_t>* list;
  uint32_t bit;
  size_t lo, hi;

  bool Passes(size_t b) const { return list || (b < index.filters.size() && SearchIndex::Has(index.filters[b], bit)); }
  // The next block from the front (false when none is left).
  bool Next(size_t& b) {
    while (lo < hi) {
      b = list ? (*list)[lo++] : lo++;
      if (Passes(b)) return true;
    }
    return false;
  }
  // The next block from the back.
  bool Previous(size_t& b) {
    while (hi > lo) {
      b = list ? (*list)[--hi] : --hi;
      if (Passes(b)) return true;
    }
    return false;
  }
};

struct Matcher {
  const Document& doc;
  std::u16string pattern;  // folded when !matchCase
  bool matchCase, wholeWord;
  std::optional<std::u16string> font;
  std::vector<int8_t> fontOk;  // by font id: 1 of the font's name, 0 not, -1 not known yet

  bool InFont(uint32_t id) {
    const uint32_t fontId = doc.FontIdOf(id);
    if (fontId >= fontOk.size()) fontOk.resize(static_cast<size_t>(fontId) + 1, -1);
    int8_t& ok = fontOk[fontId];
    if (ok < 0) ok = doc.Font(fontId).name == *font ? 1 : 0;
    return ok == 1;
  }

  // The run holding position p: a scan asks for the same run again and again.
  RunSpan lastRun;
  RunSpan Run(int32_t p) {
    if (p < lastRun.start || p >= lastRun.end) lastRun = doc.RunAt(p);
    return lastRun;
  }

  bool At(int32_t p) {
    const auto& t = doc.Text();
    const int32_t m = static_cast<int32_t>(pattern.size());
    const int32_t n = static_cast<int32_t>(t.size());
    if (p < 0 || p + m > n) return false;
    if (matchCase) {
      if (!t.Holds(static_cast<size_t>(p), pattern)) return false;
    } else {
      for (int32_t k = 0; k < m; ++k) {
        if (SearchIndex::Fold(t[static_cast<size_t>(p + k)]) != pattern[static_cast<size_t>(k)]) return false;
      }
    }
    for (int32_t k = 0; k < m; ++k) {
      // The text holds the pattern here (folded: read it).
      const char16_t c = matchCase ? pattern[static_cast<size_t>(k)] : t[static_cast<size_t>(p + k)];
      // A match never covers an object (a picture, a note or comment reference ...).
      if (c == kObjectChar || (c == kParagraphMark && doc.Protected(p + k))) return false;
    }
    if (wholeWord) {
      if (p > 0 && SearchIndex::WordChar(t[static_cast<size_t>(p) - 1])) return false;
      if (p + m < n && SearchIndex::WordChar(t[static_cast<size_t>(p + m)])) return false;
    }
    if (font) {  // every run the match touches is in the font
      for (int32_t at = p; at < p + m;) {
        const RunSpan r = Run(at);
        if (!InFont(r.id)) return false;
        at = r.end;
      }
    }
    return true;
  }

  // The matches in [lo, hi) in the direction, none overlapping the one found before it (as
  // a scan position by position finds them); at most `limit`.  Only the blocks of the search
  // index that may hold a match are looked into.  With `ids`, the format of each match's first
  // character goes there, in the matches' order.
  std::vector<int32_t> Scan(int32_t lo, int32_t hi, bool forward, size_t limit, std::vector<uint32_t>* ids = nullptr) {
    std::vector<int32_t> out;
    const int32_t m = static_cast<int32_t>(pattern.size());
    if (m == 0 || hi - lo < m) return out;
    const auto& index = doc.Search();
    const int32_t n = doc.Length();
    using Index = SearchIndex;
    std::u16string folded(pattern);
    for (auto& c : folded) c = FoldCase(c);
    // A whole-word match of three characters or more starts where a word can start.
    const bool byWordStart = wholeWord && m > 2 && !Index::Separates(folded[0]) && !Index::Separates(folded[1]) &&
                             !Index::Separates(folded[2]);
    const uint32_t first = m > 1 ? Index::Pair(folded[0], folded[1]) : Index::One(folded[0]);
    std::vector<std::pair<int32_t, uint32_t>> pairs;
    for (int32_t k = 1; k + 1 < m && k <= Index::kMaxBlock; ++k) {
      pairs.push_back({k, Index::Pair(folded[static_cast<size_t>(k)], folded[static_cast<size_t>(k) + 1])});
    }
    const uint64_t fontBit = font ? Index::FontBit(*font) : 0;
    if (fontBit && !(index.allFonts & fontBit)) return out;  // no text is in the font
    const Story& text = doc.Text();
    const size_t b0 = index.BlockOf(lo), b1 = index.BlockOf(hi - m);
    const std::vector<uint32_t>* list =
        byWordStart ? &index.wordStarts.All(index.StartKey(folded[0], folded[1], folded[2])) : nullptr;
    Candidates blocks{index, list, first, b0, b1 + 1};
    if (list) {
      blocks.lo = static_cast<size_t>(std::lower_bound(list->begin(), list->end(), static_cast<uint32_t>(b0)) - list->begin());
      blocks.hi = static_cast<size_t>(std::upper_bound(list->begin(), list->end(), static_cast<uint32_t>(b1)) - list->begin());
    }
    if (forward) {
      int32_t next = lo;  // where the next match may start
      for (size_t b = 0; out.size() < limit && blocks.Next(b);) {
        if (!index.MayStartIn(b, pairs, fontBit, n)) continue;
        const int32_t end = std::min(index.End(b, n), hi - m + 1);
        for (int32_t p = std::max(next, index.starts[b]); p < end && out.size() < limit;) {
          if (matchCase) {  // straight to the next place of the first character
            const size_t at = text.find(pattern[0], static_cast<size_t>(p), static_cast<size_t>(end));
            if (at == Story::npos) break;
            p = static_cast<int32_t>(at);
          }
          if (At(p)) {
            out.push_back(p);
            if (ids) ids->push_back(Run(p).id);
            next = p += m;
          } else {
            ++p;
          }
        }
      }
    } else {
      int32_t last = hi - m;  // where the next match may start at the latest
      for (size_t b = 0; out.size() < limit && blocks.Previous(b);) {
        if (!index.MayStartIn(b, pairs, fontBit, n)) continue;
        const int32_t start = std::max(index.starts[b], lo);
        for (int32_t p = std::min(last, index.End(b, n) - 1); p >= start && out.size() < limit;) {
          if (matchCase) {
            while (p >= start && text[static_cast<size_t>(p)] != pattern[0]) --p;
            if (p < start) break;
          }
          if (At(p)) {
            out.push_back(p);
            if (ids) ids->push_back(Run(p).id);
            last = p -= m;
          } else {
            --p;
          }
        }
      }
      std::reverse(out.begin(), out.end());
      if (ids) std::reverse(ids->begin(), ids->end());
    }
    return out;
  }

  // The first match in [lo, hi) in the direction; -1 when none.
  int32_t First(int32_t lo, int32_t hi, bool forward) {
    const auto hit = Scan(lo, hi, forward, 1);
    return hit.empty() ? -1 : hit.front();
  }

  std::vector<int32_t> All(int32_t lo, int32_t hi, bool forward, std::vector<uint32_t>& ids) {
    return Scan(lo, hi, forward, SIZE_MAX, &ids);
  }
};

}  // namespace

bool Find::Execute(const ExecuteArgs& args) {
  const std::shared_ptr<RangeState> scope = scope_.lock();
  if (!scope || !scope->doc) ThrowWordError(91, "Object variable not set.");
  if (args.FindText) Text = *args.FindText;
  if (args.MatchCase) MatchCase = *args.MatchCase;
  if (args.MatchWholeWord) MatchWholeWord = *args.MatchWholeWord;
  if (args.MatchAllWordForms) MatchAllWordForms = *args.MatchAllWordForms;
  if (args.Forward) Forward = *args.Forward;
  if (args.Wrap) Wrap = *args.Wrap;
  if (args.Format) Format = *args.Format;
  if (args.ReplaceWith) Replacement.Text = *args.ReplaceWith;
  const int32_t replace = args.Replace.value_or(wdReplaceNone);
  if (replace < wdReplaceNone || replace > wdReplaceAll) ThrowWordError(kWordErrBadArgument, "Bad Replace argument.");
  Document& d = *scope->doc;
  RangeState& s = *scope;
  s.start = std::clamp(s.start, 0, d.Length());
  s.end = std::clamp(s.end, s.start, d.Length());
  Matcher m{d, Unescape(Text, u"", false), MatchCase, MatchWholeWord, {}, {}, {}};
  if (!MatchCase) {
    for (auto& c : m.pattern) c = FoldCase(c);
  }
  if (Format && font_.Name) m.font = font_.Name;
  Found = false;
  if (m.pattern.empty()) return false;
  const int32_t n = d.Length();
  std::unordered_map<uint32_t, uint32_t> renamedFonts;  // by font, for the replacement's font name
  // The format of a replacement of text whose first character has the format `id`.
  auto replacementFormat = [&](uint32_t id) {
    return Format && Replacement.font.Name ? d.WithFontName(id, *Replacement.font.Name, renamedFonts) : id;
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
    std::vector<uint32_t> formats;  // of each hit's first character, then of its replacement
    const auto hits = m.All(lo, hi, Forward, formats);
    if (hits.empty()) return false;
    const int32_t len = static_cast<int32_t>(m.pattern.size());
    bool usesFound = false;
    const std::u16string same = Unescape(Replacement.Text, u"", true, &usesFound);  // when the found text is not in it
    // The formats are found before anything changes; the texts as the edit goes (each hit is
    // as it was until its own replacement).
    for (uint32_t& id : formats) id = replacementFormat(id);
    const Story& text = d.Text();
    d.ReplaceEach(hits.size(), [&](size_t i) {
      const int32_t p = hits[i];
      return Document::Replacement{
          p, p + len, usesFound ? Unescape(Replacement.Text, text.substr(static_cast<size_t>(p), static_cast<size_t>(len)), true) : same,
          formats[i]};
    });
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
    d.ReplaceMany({{hit, hit + len, with, replacementFormat(m.Run(hit).id)}});
    s.start = hit;
    s.end = hit + static_cast<int32_t>(with.size());
  } else {
    s.start = hit;
    s.end = hit + len;
  }
  return true;
}

}  // namespace zk::office
