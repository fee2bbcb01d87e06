#include "addins/word/convert_selection.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <vector>

#include "addins/word/frm_fonts.h"
#include "addins/word/word_fonts.h"
#include "convsort/convsort.h"
#include "office/host.h"
#include "base/error.h"
#include "base/text.h"

namespace zk::word_addin {

using office::Host;

namespace {

// Word's word delimiters, and the characters that are never part of a word: the object
// placeholder, the cell mark, the line and page breaks.
constexpr char16_t kDelimiters[] = {u' ', u'.', u'\r', u'\n', u'\t', u'\0', office::kObjectChar, office::kCellMark, u'\v', u'\f'};
constexpr int32_t kHourglass = 11, kDefaultPointer = 0;

// A step of the conversion that failed: what it was doing and why.
struct StepFailed {
  std::u16string what;
  std::u16string why;
};

template <class F>
void Step(const std::u16string& what, F&& statement) {
  try {
    statement();
  } catch (const ZkError& e) {
    throw StepFailed{what, FromUtf8(e.Description())};
  }
}

// Whatever way the command ends, the screen updates again, the pointer is the default one and
// spelling errors show.
struct ViewGuard {
  Host& host;
  office::Document& doc;
  ~ViewGuard() {
    host.ScreenUpdating = true;
    host.MousePointer = kDefaultPointer;
    doc.ShowSpellingErrors = true;
  }
};

// The converted text with the selection's own leading and trailing spaces, and without the
// space the converter appends.
std::u16string ConvertWhole(convsort::clsConvert& conv, std::u16string_view text, convsort::eConvertType source) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return std::u16string(text);
  const size_t last = text.find_last_not_of(u' ');
  std::u16string core = conv.ConvertValue(text.substr(first, last - first + 1), source);
  if (!core.empty() && core.back() == u' ') core.pop_back();
  std::u16string out(text.substr(0, first));
  out.append(core).append(text.substr(last + 1));
  return out;
}

// A piece of the selection's text, [from, to), and what it becomes.
struct Piece {
  size_t from, to;
  std::u16string converted;
};

bool IsDelimiter(char16_t c) { return std::find(std::begin(kDelimiters), std::end(kDelimiters), c) != std::end(kDelimiters); }

// The pieces of `text` that the conversion changes.  The text between paragraph marks and
// objects (a stretch) is converted as a whole; when its words and the delimiters between them,
// each converted on its own, make the same text, they are replaced one by one, so that what
// stands between two words (a bookmark's end, a field's characters, a comment range) stays
// between them.  Paragraph marks and objects are never replaced.
std::vector<Piece> ChangedPieces(convsort::clsConvert& conv, std::u16string_view text, convsort::eConvertType source) {
  std::vector<Piece> out;
  size_t from = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != office::kParagraphMark && text[i] != office::kObjectChar) continue;
    const std::u16string_view stretch = text.substr(from, i - from);
    std::u16string whole = ConvertWhole(conv, stretch, source);
    std::vector<Piece> pieces;
    std::u16string joined;
    for (size_t a = 0; a < stretch.size();) {
      const bool delimiter = IsDelimiter(stretch[a]);
      size_t b = a + 1;
      while (b < stretch.size() && IsDelimiter(stretch[b]) == delimiter) ++b;
      const std::u16string_view piece = stretch.substr(a, b - a);
      std::u16string converted = ConvertWhole(conv, piece, source);
      joined += converted;
      if (converted != piece) pieces.push_back({from + a, from + b, std::move(converted)});
      a = b;
    }
    if (joined == whole) {
      for (Piece& p : pieces) out.push_back(std::move(p));
    } else if (whole != stretch) {
      out.push_back({from, i, std::move(whole)});
    }
    from = i + 1;
  }
  return out;
}

// The whole selection converted in place, piece by piece (see ChangedPieces), so that the
// paragraphs and the objects stay as they are and the elements Word keeps at the edges of
// what it replaces stay at the words they were at; then the selection takes the target font.
void ConvertStretches(office::Document& doc, office::Selection& sel, convsort::clsConvert& conv, convsort::eConvertType source,
                      const std::u16string& targetFont) {
  const std::u16string text = sel.Text();
  if (text.find(office::kCellMark) != std::u16string::npos) {
    // Across cells: Word refuses to replace such a selection.
    SetSelectionText(sel, targetFont, ConvertWhole(conv, text, source));
    return;
  }
  const int32_t start = sel.Start();
  const std::vector<Piece> pieces = ChangedPieces(conv, text, source);
  // All in one edit, each piece taking the format a range's new text would: the document is
  // moved once, not once for every piece.  A piece that becomes nothing (whose elements Word
  // keeps would join the next piece's in one edit), or an edit the document refuses, goes the
  // way of one range after another instead.
  bool together = std::none_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.converted.empty(); });
  if (together) {
    std::vector<office::Document::Replacement> reps;
    reps.reserve(pieces.size());
    for (const Piece& p : pieces) {
      const int32_t a = start + static_cast<int32_t>(p.from), b = start + static_cast<int32_t>(p.to);
      reps.push_back({a, b, p.converted, doc.ReplacingFormat(a, b)});
    }
    try {
      doc.ReplaceMany(reps);
    } catch (const ZkError&) {
      together = false;  // nothing was replaced
    }
  }
  // The last first, so that the places of the others stay as found.
  for (auto it = pieces.rbegin(); !together && it != pieces.rend(); ++it) {
    doc.MakeRange(start + static_cast<int32_t>(it->from), start + static_cast<int32_t>(it->to)).Text(it->converted);
  }
  sel.Font().Name(targetFont);
}

std::u16string Quoted(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size() + 2);
  out.push_back(u'"');
  out.append(s).push_back(u'"');
  return out;
}

// The word-by-word conversion: each distinct word of the selection, longest first, replaced
// wherever it stands in one of the source encoding's fonts; then the spaces in the source font.
void ConvertWordByWord(Host& host, office::Document& doc, office::Selection& sel, convsort::clsConvert& conv,
                       convsort::eConvertType source, const std::u16string& detectedFont, const std::u16string& sourceFont,
                       const std::u16string& targetFont) {
  // Each word of the selection once: a long selection holds the same words again and again.
  std::vector<std::u16string> words;
  {
    const std::u16string_view delimiters(kDelimiters, std::size(kDelimiters));
    std::unordered_set<std::u16string> distinct;
    convsort::TokenizerState state;
    for (std::u16string t = convsort::NextToken(state, sel.Range().Text(), delimiters); !t.empty();
         t = convsort::NextToken(state, {}, delimiters)) {
      distinct.emplace(TrimSpaces(t));
    }
    words.assign(distinct.begin(), distinct.end());
  }
  host.ScreenUpdating = false;
  host.MousePointer = kHourglass;
  SkipOnError([&] { sel.Range().SpellingChecked(true); });
  doc.ShowSpellingErrors = false;
  host.StatusBar(u"Converting...Please wait");
  // The longest first, so that no word is replaced inside a longer one; equal lengths in
  // descending order of their text.
  std::sort(words.begin(), words.end(), [](const std::u16string& a, const std::u16string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a > b;
  });
  const std::vector<std::u16string> fonts = SearchedFonts(source, detectedFont);
  std::unordered_set<std::u16string> done;
  for (std::u16string& word : words) {
    // A token of a table cell starts with the cell's mark.
    if (!word.empty() && word.front() < 32) word.erase(0, 1);
    // A word that came before is replaced already.
    if (word.empty() || !done.insert(word).second) continue;
    if (source == convsort::eZKUnicode && IsSingleByteText(word)) continue;
    if (fonts.empty()) continue;
    const std::u16string replacement = EscapeFindText(TrimSpaces(conv.ConvertValue(word, source)));
    if (replacement.empty()) continue;
    const std::u16string find = EscapeFindText(word);
    for (const auto& font : fonts) {
      Step(u"Replacing " + Quoted(word) + u" in the font " + Quoted(font),
           [&] { ReplaceInFont(sel.Range(), font, targetFont, find, replacement); });
    }
  }
  // Spaces in the source font: runs of two become one, and all take the target font.
  Step(u"Setting the font of the spaces", [&] {
    office::Find& f = sel.Find();
    f.Forward = false;
    f.Wrap = office::wdFindStop;
    f.ClearFormatting();
    f.FontName(sourceFont);
    f.Replacement.FontName(targetFont);
    for (const char16_t* spaces : {u"  ", u" "}) {
      f.Execute({.FindText = spaces, .MatchCase = true, .MatchWholeWord = false, .ReplaceWith = u" ",
                 .Replace = office::wdReplaceAll});
    }
  });
  doc.ShowSpellingErrors = true;
  host.ScreenUpdating = true;
}

}  // namespace

std::u16string EscapeFindText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    out.push_back(c);
    if (c == u'^') out.push_back(u'^');
  }
  return out;
}

void SetSelectionText(office::Selection& selection, const std::u16string& fontName, std::u16string_view text) {
  selection.Text(text);
  selection.Font().Name(fontName);
}

void ReplaceInFont(office::WordRange range, const std::u16string& sourceFont, const std::u16string& targetFont,
                   const std::u16string& findText, const std::u16string& replacement) {
  office::Find& f = range.Find();
  f.Forward = true;
  f.ClearFormatting();
  f.Wrap = office::wdFindStop;
  f.FontName(sourceFont);
  const std::u16string_view trimmed = TrimSpaces(findText);
  if (!trimmed.empty() && trimmed.front() == u'\x01') return;
  const auto& current = f.Replacement.font.Name;
  if (!(current && *current == targetFont && !targetFont.empty())) f.Replacement.FontName(targetFont);
  f.Execute({.FindText = findText, .MatchCase = true, .MatchWholeWord = true, .MatchAllWordForms = false,
             .ReplaceWith = replacement, .Replace = office::wdReplaceAll});
}

void ConvertSelection(Host& host) {
  office::WordApplication* wdApp = host.Word();
  if (!wdApp || !wdApp->HasDocument()) return;
  office::Document& doc = wdApp->ActiveDocument();
  office::Selection& sel = doc.Selection();
  if (TrimSpaces(sel.Text()).empty()) return;

  frmFonts form(host.Forms(), host.Settings());
  form.Load();
  // The font of the first of the selection's first four words that is not spaces only.
  std::u16string fontName;
  for (int32_t i = 1; i <= 4; ++i) {
    bool found = false;
    SkipOnError([&] {
      const office::WordRange word = sel.Word(i);
      if (!TrimSpaces(word.Text()).empty()) {
        fontName = word.Font().Name();
        found = true;
      }
    });
    if (found) break;
  }
  convsort::clsConvert conv;
  const int32_t detected = EncodingFromFontName(fontName);
  form.lblFrom.Visible = true;
  form.cboFrom.Visible = true;
  for (int32_t i = 0; i < form.cboFrom.ListCount(); ++i) {
    if (form.cboFrom.ItemData(i) == detected) {
      form.cboFrom.ListIndex(i);
      break;
    }
  }
  form.Show(true);
  const std::optional<int32_t> from = frmFonts::ChosenEncoding(form.cboFrom);
  const std::optional<int32_t> to = frmFonts::ChosenEncoding(form.cboTO);
  if (form.bCancel || !from || !to) {
    form.Unload();
    return;
  }
  const auto source = static_cast<convsort::eConvertType>(*from);
  const auto target = static_cast<convsort::eConvertType>(*to);
  conv.ConvertFrom(source);
  conv.ConvertTo(target);
  conv.FillDic(source, target);
  const std::u16string sourceFont = DefaultFontName(source);
  const std::u16string targetFont = DefaultFontName(target);

  ViewGuard view{host, doc};
  doc.StartCustomRecord(u"Convert Text");
  try {
    if (form.chkFormat.Value() != platform::vbChecked) {
      // Word keeps the story's last paragraph mark: a selection that holds it is replaced up
      // to it, or the mark would come back as a new empty paragraph.
      if (sel.End() == doc.Length() && sel.End() > sel.Start()) sel.SetRange(sel.Start(), sel.End() - 1);
      Step(u"Replacing the selection", [&] { ConvertStretches(doc, sel, conv, source, targetFont); });
    } else {
      form.Unload();
      ConvertWordByWord(host, doc, sel, conv, source, fontName, sourceFont, targetFont);
    }
    doc.EndCustomRecord();
  } catch (const StepFailed& failed) {
    doc.Undo();
    SkipOnError([&] { sel.Find().ClearFormatting(); });
    host.StatusBar(u"Conversion failed");
    form.Unload();
    host.MsgBox(failed.what + u" failed: " + failed.why + u"\nThe document was left as it was.", platform::vbCritical);
    return;
  }
  host.MousePointer = kDefaultPointer;
  SkipOnError([&] { sel.Find().ClearFormatting(); });
  doc.ShowSpellingErrors = true;
  host.StatusBar(u"Conversion Complete...");
  form.Unload();
  host.MsgBox(std::u16string(kConversionComplete), platform::vbInformation);
}

}  // namespace zk::word_addin
