/*
 * SortSelection shows frmSort, preselecting the encoding named by the font of the selection's
 * first nonblank word, and hands the options to SortParagraphs or SortTableOrList, both of which
 * call SortTexts. SortTexts builds a Plan before any edit, ranks the trimmed texts with
 * EthiopicOrder over SortKeys' keys, writes a zero-padded place number at each unit's start, lets
 * Word sort, checks the numbers came back once each, and deletes them. All these edits form one
 * custom undo record that a ZkError undoes. ReplaceInRange is a separate helper driving a range's
 * Find object.
 */
#include "addins/word/sort_command.h"

#include <algorithm>

#include "addins/shared/ethiopic_order.h"
#include "addins/word/word_fonts.h"
#include "convsort/convsort.h"
#include "base/error.h"
#include "base/text.h"

namespace zk::word_addin {


namespace {

constexpr std::u16string_view kSortingWait = u"Sorting...Please wait";
constexpr std::u16string_view kSortingDone = u"Sorting Complete...";
constexpr std::u16string_view kSortingFailed = u"Sorting failed...";
constexpr int32_t kHourglass = 11;
// The error number of every failure raised through Fail; SortTexts catches these ZkErrors and
// shows their description.
constexpr int32_t kSortFailed = 5;

[[noreturn]] void Fail(const std::string& what) { throw ZkError(kSortFailed, "ZK2004W", what); }

// One text to sort: where the paragraph or the sort cell starts, and its text.
struct Unit {
  // The position where the place number is inserted before the sort.
  int32_t at = 0;
  std::u16string text;
};

// What the sort works on, found before anything changes.
struct Plan {
  std::vector<Unit> units;
  bool inTable = false;
  // A table: its rows first..last (from 1) take part, the units in column `column`.
  int32_t firstRow = 0, lastRow = 0, column = 1;
  // Paragraphs: the span they make up.
  int32_t spanStart = 0, spanEnd = 0;
};

// The text of [start, end) up to its first `words` words (all of it when words is 0).
std::u16string LeadingWords(office::Document& doc, int32_t start, int32_t end, int32_t words) {
  // With a positive count, the end is clipped to the end of the words-th word, but only when the
  // span holds that many words. Fewer words, or a count of 0, keep the whole span. For example, 3
  // words of a 5-word paragraph end at the third word's End(), and any trailing spaces this keeps
  // are trimmed later in SortTexts.
  if (words > 0) {
    const std::vector<office::WordRange> w = doc.MakeRange(start, end).Words();
    if (static_cast<size_t>(words) <= w.size()) end = std::min(end, w[static_cast<size_t>(words) - 1].End());
  }
  // The max guards against an end that falls before the start, giving an empty text instead of a
  // negative length.
  return doc.Text().substr(static_cast<size_t>(start), static_cast<size_t>(std::max(0, end - start)));
}

Plan MakePlan(office::Document& doc, const office::WordRange& selection, const SortOptions& o, bool byParagraphs) {
  Plan plan;
  const int32_t a = selection.Start(), b = selection.End();
  const int32_t words = byParagraphs ? o.words : 0;
  plan.inTable = selection.Information_WithInTable();
  if (plan.inTable) {
    const std::vector<office::Table> tables = selection.Tables();
    if (tables.empty()) Fail("The selection is in no table.");
    const office::Table& t = tables.front();
    const int32_t rows = t.RowsCount();
    // r0 starts past the last row, so a selection that overlaps no row is caught below. A row
    // overlaps the selection [a, b) when it starts before b and ends after a: a selection over
    // rows 2 to 4 gives r0 = 2 and r1 = 4.
    int32_t r0 = rows + 1, r1 = 0;
    for (int32_t r = 1; r <= rows; ++r) {
      const office::WordRange row = t.Row(r);
      if (row.Start() < b && row.End() > a) {
        r0 = std::min(r0, r);
        r1 = r;
      }
    }
    // In one cell or one row, Word sorts the whole table.
    if (r0 > rows || r0 == r1) {
      r0 = 1;
      r1 = rows;
    }
    // With a header row, the first row is left out of the units; SortTexts widens the sorted range
    // back by one row and sets ExcludeHeader.
    if (o.header) ++r0;
    plan.firstRow = r0;
    plan.lastRow = r1;
    // A paragraph sort inside a table reads the first column.
    plan.column = byParagraphs ? 1 : o.column;
    for (int32_t r = r0; r <= r1; ++r) {
      office::WordRange cell;
      // A row that lacks the column fails the whole command before anything is edited.
      if (!SkipOnError([&] { cell = t.CellAt(r, plan.column).Range(); })) {
        Fail("Row " + std::to_string(r) + " of the table has no column " + std::to_string(plan.column) + ".");
      }
      // The cell's text ends before its "\r\a".
      plan.units.push_back({cell.Start(), LeadingWords(doc, cell.Start(), cell.End() - 2, words)});
    }
  } else {
    const std::vector<office::WordRange> paras = selection.Paragraphs();
    for (const office::WordRange& p : paras) {
      // End() - 1 leaves out the paragraph mark.
      plan.units.push_back({p.Start(), LeadingWords(doc, p.Start(), p.End() - 1, words)});
    }
    if (!paras.empty()) {
      // The span runs from the first paragraph's start to the last one's end, including its mark.
      plan.spanStart = paras.front().Start();
      plan.spanEnd = paras.back().End();
    }
  }
  return plan;
}

std::u16string PlaceText(size_t place, size_t width) {
  std::u16string digits = FromUtf8(std::to_string(place));
  // Pads with leading zeros to the width: place 7 with width 3 gives "007", so Word's alphanumeric
  // order of the prefixes equals numeric order.
  if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
  return digits;
}

// Whether a whole-word, case-matching search for find (Word's syntax) would find it in text.
bool HoldsWord(std::u16string_view text, std::u16string_view find) {
  std::u16string literal;
  for (size_t k = 0; k < find.size(); ++k) {
    // Undoes the "^^" escape, so "a^^b" becomes the literal "a^b". The test below is a plain
    // substring search, so a literal inside a longer word also counts.
    if (find[k] == u'^' && k + 1 < find.size() && find[k + 1] == u'^') ++k;
    literal.push_back(find[k]);
  }
  // An empty literal never counts as held.
  return !literal.empty() && text.find(literal) != std::u16string_view::npos;
}

}  // namespace

void ReplaceInRange(office::WordRange& range, std::u16string_view find, std::u16string_view replacement) {
  const std::u16string_view trimmed = TrimSpaces(find);
  // Only a trimmed find text that begins with U+0001 turns replacing off; an all-space find text
  // trims to empty and still replaces.
  const bool replaces = trimmed.empty() || trimmed.front() != u'\x01';
  const int runs = HoldsWord(replacement, find) ? 1 : 2;
  for (int run = 0; run < runs; ++run) {
    // The find settings are set on every run even when nothing is replaced. Each step is wrapped
    // on its own, so one failure doesn't stop the rest.
    SkipOnError([&] { range.Find().Forward = false; });
    SkipOnError([&] { range.Find().ClearFormatting(); });
    SkipOnError([&] { range.Find().Wrap = office::wdFindStop; });
    if (!replaces) continue;
    SkipOnError([&] {
      office::ExecuteArgs args;
      args.FindText = std::u16string(find);
      args.MatchCase = true;
      args.MatchWholeWord = true;
      args.MatchAllWordForms = false;
      args.ReplaceWith = std::u16string(replacement);
      args.Replace = office::wdReplaceAll;
      range.Find().Execute(args);
    });
  }
}

namespace {

// The sort itself, once the dialog is done.  Returns whether it went through.
bool SortTexts(office::WordApplication& app, const SortOptions& o, bool byParagraphs) {
  office::Document& doc = app.ActiveDocument();
  office::Selection& sel = doc.Selection();
  // A selection of spaces only sorts nothing: false is returned with no message, no undo record
  // and no screen changes.
  if (TrimSpaces(sel.Text()).empty()) return false;
  const office::WordRange selection = sel.Range();

  // Screen updating and the pointer are restored after the try, whether the sort went through or
  // failed.
  app.ScreenUpdating = false;
  app.MousePointer = kHourglass;
  std::u16string failure;
  // Every edit from here to EndCustomRecord forms one undo record, so the single Undo in the catch
  // takes back the insertions and the sort together.
  doc.StartCustomRecord(u"Sort (Zanvik)");
  try {
    Plan plan = MakePlan(doc, selection, o, byParagraphs);
    const size_t n = plan.units.size();
    std::vector<std::u16string> texts(n);
    // Keys come from the trimmed texts, so leading or trailing spaces don't change the order.
    for (size_t i = 0; i < n; ++i) texts[i] = std::u16string(TrimSpaces(plan.units[i].text));
    // order lists unit indices by rank, so order[rank] is the unit at that place.
    const std::vector<uint32_t> order = addins_shared::EthiopicOrder(texts, SortKeys(texts, o), o.order == office::wdSortOrderDescending);

    office::WordRange range = selection;
    range.SpellingChecked(true);
    doc.ShowSpellingErrors = false;
    app.StatusBar(kSortingWait);

    // Each text gets the number of its place in front of it, of one width for all, so that
    // Word's text order is the order wanted.  Descending, Word reverses it.
    const size_t width = std::to_string(n == 0 ? 0 : n - 1).size();
    std::vector<std::u16string> place(n);
    for (size_t rank = 0; rank < n; ++rank) {
      // In descending order, the first text in Ethiopic order takes the highest number, so Word's
      // descending sort still puts it first: with n = 3, ranks 0, 1 and 2 get "2", "1" and "0".
      const size_t p = o.order == office::wdSortOrderDescending ? n - 1 - rank : rank;
      place[order[rank]] = PlaceText(p, width);
    }
    // From the last text to the first, so that the positions of the others stay as found.
    for (size_t i = n; i-- > 0;) doc.MakeRange(plan.units[i].at, plan.units[i].at).Text(place[i]);
    // The paragraph span grows by exactly this many characters, one width per unit; table bounds
    // are found by row instead.
    const int32_t added = static_cast<int32_t>(n * width);

    office::SortArgs args;
    args.SortOrder = o.order;
    args.CaseSensitive = true;
    args.SortFieldType = office::wdSortFieldAlphanumeric;
    office::WordRange sorted;
    if (plan.inTable) {
      // The table is looked up again at the first unit's position, where an insertion was just
      // made.
      const office::Table t = doc.MakeRange(plan.units.front().at, plan.units.front().at).Tables().at(0);
      // With a header, the range starts one row above firstRow, so Word sees the header row and
      // ExcludeHeader keeps it in place.
      sorted = doc.MakeRange(t.Row(plan.firstRow - (o.header ? 1 : 0)).Start(), t.Row(plan.lastRow).End());
      args.ExcludeHeader = o.header;
      args.FieldNumber = byParagraphs ? u"Paragraphs" : u"Column " + FromUtf8(std::to_string(plan.column));
    } else {
      sorted = doc.MakeRange(plan.spanStart, plan.spanEnd + added);
      args.ExcludeHeader = false;
      args.FieldNumber = byParagraphs ? u"Paragraphs" : u"Column " + FromUtf8(std::to_string(o.column));
    }
    // The range is selected before Word sorts it.
    sorted.Select();
    sorted.Sort(args);

    // The numbers are found again where the texts now stand, each once, and taken away.
    std::vector<int32_t> starts;
    if (plan.inTable) {
      // After the sort the rows keep their indices, so the sort column's cells in rows firstRow to
      // lastRow now hold the numbers in their new order.
      const office::Table t = doc.MakeRange(sorted.Start(), sorted.Start()).Tables().at(0);
      for (int32_t r = plan.firstRow; r <= plan.lastRow; ++r) starts.push_back(t.CellAt(r, plan.column).Range().Start());
    } else {
      // The paragraphs are read again over the span as widened by the inserted numbers.
      for (const office::WordRange& p : doc.MakeRange(plan.spanStart, plan.spanEnd + added).Paragraphs()) starts.push_back(p.Start());
    }
    const office::Story& text = doc.Text();
    std::vector<bool> seen(n, false);
    // A count other than n, a non-digit, a value of n or more, or a repeat stops the command. The
    // numbers are removed only when 0 to n-1 each appear exactly once.
    if (starts.size() != n) Fail("The sorted texts could not be found again.");
    for (int32_t s : starts) {
      size_t value = 0;
      // The bounds are checked before any character is read, so a start too near the story's end
      // fails rather than reading past it.
      bool digits = static_cast<size_t>(s) + width <= text.size();
      for (size_t k = 0; digits && k < width; ++k) {
        const char16_t c = text[static_cast<size_t>(s) + k];
        digits = c >= u'0' && c <= u'9';
        value = value * 10 + static_cast<size_t>(c - u'0');
      }
      if (!digits || value >= n || seen[value]) Fail("The sorted texts could not be found again.");
      seen[value] = true;
    }
    // Removal runs from the last start back, so the earlier starts stay valid.
    for (size_t i = starts.size(); i-- > 0;) doc.MakeRange(starts[i], starts[i] + static_cast<int32_t>(width)).Text(u"");
    doc.EndCustomRecord();
    (plan.inTable ? sorted : doc.MakeRange(plan.spanStart, plan.spanEnd)).Select();
  } catch (const ZkError& e) {
    failure = FromUtf8(e.Description());
    doc.EndCustomRecord();
    // The record is closed first, so Undo takes back all of the command's edits and the document
    // returns to its state before the command.
    doc.Undo();
  }
  // These are restored on both paths, failure included.
  doc.ShowSpellingErrors = true;
  app.ScreenUpdating = true;
  app.MousePointer = 0;
  SkipOnError([&] { doc.Selection().Find().ClearFormatting(); });
  if (!failure.empty()) {
    app.StatusBar(kSortingFailed);
    app.MsgBox(u"Sorting failed: " + failure + u" The document was left as it was.",
               platform::vbOKOnly | platform::vbCritical);
    return false;
  }
  app.StatusBar(kSortingDone);
  app.MsgBox(std::u16string(kSortingComplete), platform::vbOKOnly | platform::vbInformation);
  return true;
}

}  // namespace

addins_shared::CompactSortKeys SortKeys(const std::vector<std::u16string>& texts, const SortOptions& o) {
  convsort::CZanvikSort sorter;
  // ZK2000 text and Unicode text are keyed directly, and the sorter is told which source it reads.
  // Any other legacy encoding is converted to Unicode first.
  const bool direct = o.unicode || o.encoding == convsort::eZK2000;
  const int32_t source = direct && !o.unicode ? convsort::kSortSourceZK2000 : convsort::kSortSourceUnicode;
  const auto digits = sorter.CompactSortDigits(source, o.tigrigna);
  // The key store is sized from the sorter's compact-digit parameters, with room for one key per
  // text.
  addins_shared::CompactSortKeys keys(digits.count, digits.first_letter, digits.last_letter, texts.size());
  std::u16string key;
  const auto add = [&](std::u16string_view text) {
    // The key is cleared for each text because AppendCompactSortValue appends to it.
    key.clear();
    sorter.AppendCompactSortValue(text, source, o.tigrigna, key);
    keys.Add(key);
  };
  if (direct) {
    for (const std::u16string& text : texts) add(text);
    return keys;
  }
  // Another legacy font: its text in Unicode first.
  convsort::clsConvert convert;
  const auto from = static_cast<convsort::eConvertType>(o.encoding);
  // The converter is given its source and target and fills its dictionary before any ConvertValue
  // call.
  convert.ConvertFrom(from);
  convert.ConvertTo(convsort::eZKUnicode);
  convert.FillDic(from, convsort::eZKUnicode);
  for (const std::u16string& text : texts) add(convert.ConvertValue(text, from));
  return keys;
}

// The paragraph sort reads o.words leading words and, in a table, the first column.
bool SortParagraphs(office::WordApplication& app, const SortOptions& options) { return SortTexts(app, options, true); }

// The table or list sort keys the whole text of the chosen column, since the word count is 0.
bool SortTableOrList(office::WordApplication& app, const SortOptions& options) { return SortTexts(app, options, false); }

void SortSelection(office::WordApplication& app) {
  frmSort form(app.Forms());
  form.Load();
  form.FillSortFields();
  // The font of the selection's first word that is not blank.
  std::u16string fontName;
  office::Selection& sel = app.Selection();
  // Only the first four words are looked at. A Word(i) that fails ends the search, and fontName
  // stays empty when none of those words has text.
  for (int32_t i = 1; i <= 4; ++i) {
    office::WordRange w;
    if (!SkipOnError([&] { w = sel.Word(i); })) break;
    if (!TrimSpaces(w.Text()).empty()) {
      fontName = w.Font().Name();
      break;
    }
  }
  form.PreselectEncoding(EncodingFromFontName(fontName));
  const platform::ModalEnd end = form.Show(true);
  // The sort goes on only when the modal dialog ended by being hidden with bCancel false; any
  // other end unloads it and returns.
  if (end != platform::ModalEnd::Hidden || form.bCancel) {
    form.Unload();
    return;
  }
  SortOptions options;
  // Options can raise the type mismatch; the form is unloaded before the error is passed on.
  try {
    options = form.Options();
  } catch (...) {
    form.Unload();
    throw;
  }
  form.Unload();
  // The chosen selection type picks the sort; each sort shows its own messages.
  if (options.tableOrList) {
    SortTableOrList(app, options);
  } else {
    SortParagraphs(app, options);
  }
}

}  // namespace zk::word_addin
