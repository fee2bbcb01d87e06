/*
 * Gives a range over a document's story: bounds, text, words, paragraphs, tables, font and its
 * Find, all read through the shared RangeState. Each member first calls Doc(), which throws error
 * 91 once the state or its document is gone. Start and End let the document clamp the stored
 * bounds before reading them. Words come from a scan of the raw text, paragraphs and tables from
 * the document's layout. Font reads ask for one value common to the range, and font writes
 * reformat the whole range.
 */
#include "office/word_range.h"

#include <algorithm>
#include <optional>

#include "office/characters.h"
#include "office/errors.h"
#include "office/word_document.h"

namespace zk::office {

Document& WordRange::Doc() const {
  if (!s_ || !s_->doc) ThrowWordError(91, "Object variable not set.");
  return *s_->doc;
}

int32_t WordRange::Start() const {
  Doc().Clamp(*s_);
  return s_->start;
}

int32_t WordRange::End() const {
  Doc().Clamp(*s_);
  return s_->end;
}

void WordRange::SetRange(int32_t start, int32_t end) {
  Document& d = Doc();
  // Reversed bounds are swapped. For example, SetRange(9, 3) on a story of length 5 gives start 3
  // and end 5.
  s_->start = std::clamp(std::min(start, end), 0, d.Length());
  s_->end = std::clamp(std::max(start, end), 0, d.Length());
}

std::u16string WordRange::Text() const {
  const int32_t a = Start(), b = End();
  return Doc().Text().substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

void WordRange::Text(std::u16string_view text) {
  const int32_t a = Start(), b = End();
  Doc().ReplaceText(a, b, text);  // keeps the story's last mark
  // The range then covers exactly the new text.
  s_->start = a;
  s_->end = a + static_cast<int32_t>(text.size());
}

Find& WordRange::Find() {
  Doc();
  // One Find lives in each range state and is reused. `owner` lets the replacement's font calls
  // switch the Find's Format.
  if (!s_->find) {
    s_->find = std::make_unique<office::Find>();
    s_->find->Replacement.owner = s_->find.get();
  }
  // The find object searches from this range (held weakly through the state it lives in).
  s_->find->scope_ = s_;
  return *s_->find;
}

namespace {

// The end of the word that starts at p.
int32_t WordEnd(const Story& t, int32_t p) {
  const int32_t n = static_cast<int32_t>(t.size());
  int32_t q = p;
  // p must lie inside the text. A "\r\a" pair counts as a single word, a run of word characters is
  // a word, and any other non-space character is a word of one. Trailing spaces go with the word.
  // In "ab, c", the words are (0,2), (2,4) and (4,5).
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
int32_t ParaStart(const Story& t, int32_t p) {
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
  // The scan starts at the paragraph start so that word boundaries are the same however far into a
  // word the range begins.
  int32_t p = ParaStart(t, std::min(a, n - 1));
  while (p < n && out.size() < limit) {
    const int32_t q = WordEnd(t, p);
    if (q > a || (a == b && q > a)) {
      // A word starting at or after b ends the list. A collapsed range keeps exactly one word: the
      // one holding its position, or the one starting there.
      if (p >= b && !(a == b && out.empty())) break;
      out.push_back({p, q});
      if (a == b) break;
    }
    p = q;
  }
  return out;
}

}  // namespace

std::vector<WordRange> WordRange::Words() const {
  Document& d = Doc();
  std::vector<WordRange> out;
  for (const auto& [p, q] : WordExtents(d, Start(), End(), SIZE_MAX)) out.push_back(d.MakeRange(p, q));
  return out;
}

int32_t WordRange::WordsCount() const {
  Document& d = Doc();
  return static_cast<int32_t>(WordExtents(d, Start(), End(), SIZE_MAX).size());
}

WordRange WordRange::Word(int32_t index) const {
  Document& d = Doc();
  if (index < 1) ThrowWordError(kErrNoSuchMember, "The requested member of the collection does not exist.");
  // The limit stops the scan once the wanted word is reached. A later check throws when the range
  // has fewer words.
  const auto w = WordExtents(d, Start(), End(), static_cast<size_t>(index));
  if (index > static_cast<int32_t>(w.size())) ThrowWordError(kErrNoSuchMember, "The requested member of the collection does not exist.");
  const auto& [p, q] = w[static_cast<size_t>(index - 1)];
  return d.MakeRange(p, q);
}

std::vector<WordRange> WordRange::Paragraphs() const {
  Document& d = Doc();
  const int32_t a = Start(), b = End();
  std::vector<WordRange> out;
  for (const auto& p : d.GetLayout().paras) {
    // A collapsed range gets the paragraph that holds its position; otherwise every paragraph
    // overlapping [a, b) is returned.
    if ((p.start < b && p.end > a) || (a == b && p.start <= a && a < p.end)) out.push_back(d.MakeRange(p.start, p.end));
  }
  return out;
}

std::vector<Table> WordRange::Tables() const {
  Document& d = Doc();
  const int32_t a = Start(), b = End();
  std::vector<Table> out;
  for (const auto& t : d.GetLayout().tables) {
    // Each table is handed out as a collapsed range at its start.
    if ((t.start < b && t.end > a) || (a == b && t.start <= a && a < t.end)) out.emplace_back(d.MakeRange(t.start, t.start));
  }
  return out;
}

bool WordRange::Information_WithInTable() const { return TableAt(Doc().GetLayout(), Start()) >= 0; }

void WordRange::Select() const {
  Document& d = Doc();
  d.Selection().SetRange(Start(), End());
}

// The comma operator runs Doc() only for its check.
bool WordRange::SpellingChecked() const { return Doc(), s_->spellingChecked; }
void WordRange::SpellingChecked(bool on) {
  Doc();
  s_->spellingChecked = on;
}

namespace {

// The formats a font read looks at: the range's characters without marks (unless it holds
// nothing else); a collapsed range reads the character before it.
template <class Get>
auto ReadCommon(const RangeState& r, Get get, decltype(get(FontProps{})) mixed) {
  const Document& d = *r.doc;
  const auto& t = d.Text();
  int32_t a = std::clamp(r.start, 0, d.Length()), b = std::clamp(r.end, a, d.Length());
  if (a == b) {
    // A collapsed range at 0 reads the first character instead.
    const int32_t p = a > 0 ? a - 1 : 0;
    return get(d.FormatAt(p).font);
  }
  std::optional<decltype(get(FontProps{}))> v;
  bool anyText = false;
  // The first pass skips paragraph and cell marks. The marks are read only when the range holds
  // nothing else. Any difference returns `mixed`: for example, a range "ab\r" with only "a" bold
  // reads wdUndefined for Bold.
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
  // A bold character reads -1 and a non-bold one reads 0.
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
  // Written as a negated range test, so NaN also throws.
  if (!(points >= 1 && points <= 1638)) ThrowWordError(kWordErrBadArgument, "The size is out of range.");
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

}  // namespace zk::office
