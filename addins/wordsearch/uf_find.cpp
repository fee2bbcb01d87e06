/*
 * Runs the find-and-replace dialog over Word's find, searching a phrase under each of its
 * homophone spellings in turn. The constructor lays out the controls with captions read once per
 * process from a data file. Find Next and Replace share one walk: phraseVariants_ gives spelling
 * lVariantIndex, FindPhrase searches it from the dialog's own Selection, and GoOnWithNextSpelling
 * returns to startRange_ and tries the next spelling until bFinished is set. Replace All gathers
 * every whole-word hit of every spelling and replaces them in one edit. replaced_ keeps text
 * replaced during the walk out of later searches.
 */
#include "addins/wordsearch/uf_find.h"

#include <algorithm>
#include <map>
#include <string>

#include "addins/wordsearch/data.h"
#include "convsort/data.h"
#include "base/data_file.h"
#include "base/error.h"
#include "base/text.h"
#include "platform/windows.h"
#include "convsort/convsort.h"
#include "platform/typeface.h"

namespace zk::wordsearch {


namespace {

// Both the data file to read and the name that DataFileError and the record failures report.
constexpr std::string_view kCaptionsFile = "find-dialog-captions.tsv";
// Key codes as txtFind's KeyDown reports them.
constexpr int32_t kKeyTab = 9, kKeyEnter = 13;

// Each (control, item) pair in targets names the field of c it fills; controls with a single
// caption use the item "-". A record must name a known pair, name it once, and parse to non-empty
// text, or it is rejected through r.Fail with a message naming the record.
FindDialogCaptions ReadCaptions() {
  FindDialogCaptions c;
  // The pointers aim into the local c and are only used before c is returned.
  const std::map<std::pair<std::string_view, std::string_view>, std::u16string*> targets = {
      {{"tbQuorvel", "0"}, &c.tabFind},         {{"tbQuorvel", "1"}, &c.tabReplace},
      {{"cboDirection", "0"}, &c.directionDown}, {{"cboDirection", "1"}, &c.directionUp},
      {{"Label3", "-"}, &c.Label3},             {{"Label2", "-"}, &c.Label2},
      {{"Label4", "-"}, &c.Label4},             {{"cmdReplace", "-"}, &c.cmdReplace},
      {{"cmdReplaceAll", "-"}, &c.cmdReplaceAll}, {{"cmdFind", "-"}, &c.cmdFind},
      {{"cmdClose", "-"}, &c.cmdClose},         {{"chKTig", "-"}, &c.chKTig}};
  for (const TsvRecord& r : ReadTsv(WordSearchDataFile(kCaptionsFile), kCaptionsFile, {"control", "item", "bytes"})) {
    const auto it = targets.find({r.Field(0), r.Field(1)});
    if (it == targets.end()) r.Fail("no caption of the dialog is " + std::string(r.Field(0)) + " " + std::string(r.Field(1)));
    // A filled field is never empty because of the check below, so a non-empty field means an
    // earlier record already named this pair.
    if (!it->second->empty()) r.Fail("the caption is given twice");
    // ParseCell signals a malformed cell with a logic_error; turning it into r.Fail ties the
    // message to this record.
    try {
      *it->second = convsort::ParseCell(r.Field(2));
    } catch (const std::logic_error& e) {
      r.Fail(e.what());
    }
    // This check also keeps the duplicate test above sound.
    if (it->second->empty()) r.Fail("the caption is empty");
  }
  for (const auto& [key, text] : targets) {
    if (text->empty()) {
      throw DataFileError(kCaptionsFile, 0, "no caption for " + std::string(key.first) + " " + std::string(key.second));
    }
  }
  return c;
}

// For example, 10000 becomes u"10000".
std::u16string Decimal(std::uint64_t n) { return FromUtf8(std::to_string(n)); }

}  // namespace

// Each code unit is folded on its own, so the result has the length of text and can be looked up
// among the folded spellings.
std::u16string FoldedText(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = office::FoldCase(c);
  return out;
}

// A function-local static: the file is read on the first call and shared by every dialog. If
// ReadCaptions throws, the static stays uninitialised and the next call reads the file again.
const FindDialogCaptions& TheFindDialogCaptions() {
  static const FindDialogCaptions captions = ReadCaptions();
  return captions;
}

// document_ is declared before oSelection in the class, so it is bound first, and the selection is
// taken from the document the dialog was opened for.
ufFind::ufFind(platform::Forms& forms, office::Document& document)
    : Form(forms, u"ufFind", 5595, 2805), document_(document), oSelection(document.Selection()) {
  Caption = u"Geez Find and Replace (Zanvik)";
  const FindDialogCaptions& c = TheFindDialogCaptions();
  const platform::Font legacy{u"ZK2000 Main", 9.75, false};
  // Registers the legacy font's mapping to Unicode before any control that uses the legacy font is
  // added.
  platform::Typefaces::InstallEncoding("ZK2000 Main", convsort::LegacyFontToUnicode);
  const platform::Font unicode{u"Zanvik Unicode", 9.75, false};
  // Buttons and labels draw their text in dark grey.
  constexpr int64_t kDarkGrey = 0x535353;
  // Two tabs; TabClick receives their index, 0 for Find and 1 for Replace.
  tbQuorvel.Tabs = {u"", u""};
  tbQuorvel.font = legacy;
  tbQuorvel.TabClick = [this](int32_t index) { TabClick(index); };
  AddControl(tbQuorvel);
  AddControl(frameFind);
  Label3.Caption = c.Label3;
  Label3.font = legacy;
  Label3.ForeColor = kDarkGrey;
  AddControl(Label3, &frameFind);
  txtFind.font = unicode;
  // Enter or Tab in the search box moves focus to the replacement box, but only while the Replace
  // tab shows it.
  txtFind.KeyDown = [this](int32_t& keyCode, int32_t) {
    if (txtReplace.Shown() && (keyCode == kKeyEnter || keyCode == kKeyTab)) txtReplace.SetFocus();
  };
  AddControl(txtFind, &frameFind);
  // The dialog opens on the Find tab, so the Replace controls stay hidden until TabClick shows
  // them.
  frameReplace.Visible = false;
  AddControl(frameReplace);
  Label2.Caption = c.Label2;
  Label2.font = legacy;
  Label2.ForeColor = kDarkGrey;
  AddControl(Label2, &frameReplace);
  txtReplace.font = unicode;
  AddControl(txtReplace, &frameReplace);
  Label4.Caption = c.Label4;
  Label4.font = legacy;
  Label4.ForeColor = kDarkGrey;
  AddControl(Label4);
  cboDirection.font = legacy;
  AddControl(cboDirection);
  for (auto [button, caption] : {std::pair{&cmdReplace, &c.cmdReplace}, {&cmdReplaceAll, &c.cmdReplaceAll},
                                 {&cmdFind, &c.cmdFind}, {&cmdClose, &c.cmdClose}}) {
    button->Caption = *caption;
    button->font = legacy;
    button->ForeColor = kDarkGrey;
    AddControl(*button);
  }
  // These two appear only on the Replace tab.
  cmdReplace.Visible = false;
  cmdReplaceAll.Visible = false;
  cmdFind.Click = [this] { FindNext(); };
  cmdReplace.Click = [this] { Replace(); };
  cmdReplaceAll.Click = [this] { ReplaceAll(); };
  cmdClose.Click = [this] { Close(); };
  chKTig.Caption = c.chKTig;
  chKTig.font = legacy;
  AddControl(chKTig);
  // The tab order, each control among those of its container.
  for (auto [control, index] : {std::pair<platform::Control*, int32_t>{&tbQuorvel, 9}, {&frameFind, 8}, {&Label3, 1},
                                {&txtFind, 0}, {&frameReplace, 7}, {&Label2, 0}, {&txtReplace, 1}, {&Label4, 5},
                                {&cboDirection, 3}, {&cmdReplace, 2}, {&cmdReplaceAll, 1}, {&cmdFind, 0},
                                {&cmdClose, 4}, {&chKTig, 10}}) {
    // Within the form the order is cmdFind 0, cmdReplaceAll 1, cmdReplace 2, cboDirection 3,
    // cmdClose 4, Label4 5, frameReplace 7, frameFind 8, tbQuorvel 9 and chKTig 10. Inside the
    // frames it is txtFind before Label3 and Label2 before txtReplace.
    control->TabIndex = index;
  }
  // The walk starts here until MakeVariants takes the selection again for a new phrase.
  startRange_ = oSelection.Range();
}

void ufFind::FillDirCombo() {
  const FindDialogCaptions& c = TheFindDialogCaptions();
  // Clearing first means a second call does not add the items twice. FindPhrase reads ListIndex as
  // the direction, 0 forward and 1 backward.
  cboDirection.Clear();
  cboDirection.AddItem(c.directionDown);
  cboDirection.AddItem(c.directionUp);
  cboDirection.ListIndex(0);
}

void ufFind::ReleaseVariants() {
  // With both optionals empty, SameSearch and KeepsItsSpellings are false, so the next press
  // builds the spellings anew.
  phraseVariants_.reset();
  foldedVariants_.reset();
  // Text replaced in the ended walk may be found again.
  replaced_.clear();
}

// cancel is left untouched, so the unload goes ahead.
void ufFind::Form_Unload(int32_t&) { ReleaseVariants(); }

void ufFind::TabClick(int32_t index) {
  // Any index other than 0 shows the Replace controls.
  const bool replace = index != 0;
  frameReplace.Visible = replace;
  cmdReplace.Visible = replace;
  cmdReplaceAll.Visible = replace;
}

void ufFind::Message(std::u16string_view text) {
  // The dialog is hidden while the modal box is up and shown again once it is dismissed.
  Hide();
  forms_.messageBoxes.MsgBox(std::u16string(text), platform::vbOKOnly | platform::vbInformation,
                             std::u16string(kMessageTitle));
  Show();
}

// The spellings are computed before the old ones are released, and bFinished and lVariantIndex are
// reset even when the phrase is refused, which leaves no spellings at all. For example, with the
// limit 10000, ten ሀ letters give 60,466,176 spellings and the message quotes that count. When the
// count overflows 64 bits, the message says more than 18446744073709551615.
bool ufFind::MakeVariants() {
  const std::u16string phrase(TrimSpaces(txtFind.Text()));
  const bool amharic = Amharic();
  WordForms forms(phrase, amharic);
  ReleaseVariants();
  bFinished = false;
  lVariantIndex = 0;
  if (!forms.WithinLimit(spellingLimit)) {
    const auto count = forms.Count();
    Message(u"The phrase has too many spellings to search (" +
            (count ? Decimal(*count) : u"more than " + Decimal(UINT64_MAX)) + u"; at most " + Decimal(spellingLimit) +
            u" are searched). Please enter a shorter phrase.");
    return false;
  }
  // The folded phrase under the same rules, so IndexOf of a folded selection recognises a spelling
  // in any letter case.
  foldedVariants_.emplace(FoldedText(phrase), amharic);
  phraseVariants_.emplace(std::move(forms));
  // Remembered for SameSearch, so that ticking or clearing the Tigrigna box starts a new search.
  variantsAmharic_ = amharic;
  // Every spelling of the new phrase is searched from here.
  startRange_ = oSelection.Range();
  return true;
}

bool ufFind::SameSearch() const {
  // The stored phrase is the trimmed one, so spaces typed around the same phrase keep the search
  // going.
  return phraseVariants_ && phraseVariants_->Phrase() == TrimSpaces(txtFind.Text()) && variantsAmharic_ == Amharic();
}

bool ufFind::KeepsItsSpellings(const std::u16string& lastPhrase) const {
  // The raw box text must equal the remembered text exactly, and the rules are not compared, so a
  // change of the Tigrigna box is ignored here.
  return phraseVariants_ && txtFind.Text() == lastPhrase && phraseVariants_->Phrase() == TrimSpaces(lastPhrase);
}

bool ufFind::EnsureVariants(const std::u16string& lastPhrase) {
  // Short-circuit order: current spellings are kept whenever either test holds, and only otherwise
  // is a new set made, which may be refused.
  return KeepsItsSpellings(lastPhrase) || SameSearch() || MakeVariants();
}

// Requires spellings to exist and lVariantIndex below Count(); otherwise Spelling throws
// std::out_of_range.
std::u16string ufFind::CurrentSpelling() const { return phraseVariants_->Spelling(lVariantIndex); }

bool ufFind::SelectionIsASpelling() const {
  const office::Selection& sel = oSelection;
  // An insertion point never counts. The optional converts to bool by whether it holds a value, so
  // index 0 (the phrase itself) still counts.
  return sel.Type() != office::wdSelectionIP && foldedVariants_ && foldedVariants_->IndexOf(FoldedText(sel.Text()));
}

bool ufFind::FindPhrase(const std::u16string& spelling, int32_t direction) {
  // An empty spelling is reported as not found without touching Word's find.
  if (spelling.empty()) return false;
  office::Selection& sel = oSelection;
  office::Find& find = sel.Find();
  find.Text = spelling;
  find.ClearFormatting();
  if (direction == 0) find.Forward = true;
  if (direction == 1) find.Forward = false;
  // The search stops at the document's end or start instead of wrapping, so an exhausted spelling
  // ends in not found.
  find.Wrap = office::wdFindStop;
  while (true) {
    // A hit becomes the selection, so the next Execute starts past it; this is how hits inside
    // replaced text are stepped over.
    find.Execute();
    if (!find.Found) return false;
    const bool inReplaced = std::any_of(replaced_.begin(), replaced_.end(), [&](const office::WordRange& r) {
      // A hit is skipped only if it lies wholly inside one replaced range.
      return sel.Start() >= r.Start() && sel.End() <= r.End();
    });
    if (!inReplaced) return true;
  }
}

void ufFind::GoOnWithNextSpelling() {
  // An overflowing count reads as 0 here, which ends the walk at once.
  const std::uint64_t count = phraseVariants_->Count().value_or(0);
  while (true) {
    // The selection is reset before each spelling, so every spelling is searched from where the
    // search began, and the walk also finishes there.
    startRange_.Select();
    // For example, with 4 spellings and lVariantIndex 3, 3 + 1 >= 4 marks the walk finished.
    if (lVariantIndex + 1 >= count) {
      bFinished = true;
      return;
    }
    ++lVariantIndex;
    if (FindPhrase(CurrentSpelling(), cboDirection.ListIndex())) return;
  }
}

void ufFind::EndOfSpellings() {
  // Reset before the dialog unloads, so a later search starts at the first spelling.
  lVariantIndex = 0;
  bFinished = true;
  Hide();
  forms_.messageBoxes.MsgBox(std::u16string(kFinishedSearchingDocument), platform::vbOKOnly | platform::vbInformation,
                             std::u16string(kMessageTitle));
  ReleaseVariants();
  Unload();
}

void ufFind::FindNext() {
  // A finished walk ends the dialog only while the search it finished still applies; a changed
  // phrase or changed rules fall through and start afresh.
  if (bFinished && (KeepsItsSpellings(sLastFindPhrase) || SameSearch())) {
    EndOfSpellings();
    return;
  }
  if (TrimSpaces(txtFind.Text()).empty()) {
    Message(kEnterSearchPhrase);
    return;
  }
  if (!EnsureVariants(sLastFindPhrase)) return;
  // Taken before FindPhrase because a hit replaces the selection.
  const bool fromSelection = oSelection.Type() != office::wdSelectionIP;
  if (FindPhrase(CurrentSpelling(), cboDirection.ListIndex())) {
    // The text is remembered only when the search began from a real selection and hit, so later
    // presses keep these spellings while the box holds it.
    if (fromSelection) sLastFindPhrase = txtFind.Text();
    return;
  }
  GoOnWithNextSpelling();
}

void ufFind::Replace() {
  // The replacement is checked first, so a missing replacement is reported even when the walk has
  // finished.
  if (TrimSpaces(txtReplace.Text()).empty()) {
    Message(kEnterReplacement);
    return;
  }
  if (bFinished && (KeepsItsSpellings(sLastReplacePhrase) || SameSearch())) {
    EndOfSpellings();
    return;
  }
  if (TrimSpaces(txtFind.Text()).empty()) {
    Message(kEnterSearchPhrase);
    return;
  }
  if (!EnsureVariants(sLastReplacePhrase)) return;
  office::Selection& sel = oSelection;
  const bool fromSelection = sel.Type() != office::wdSelectionIP;
  // Only a selection holding some spelling, in any letter case, is replaced, so a first press on
  // an unrelated selection just searches.
  if (SelectionIsASpelling()) {
    try {
      sel.Text(txtReplace.Text());
    } catch (const ZkError& e) {
      // Nothing is recorded in replaced_ when Word refuses the edit.
      Message(u"Word could not replace the selection: " + FromUtf8(e.Description()));
      return;
    }
    // Recorded so that FindPhrase never lands inside the new text, for example when the
    // replacement contains the phrase.
    replaced_.push_back(sel.Range());
  }
  if (FindPhrase(CurrentSpelling(), cboDirection.ListIndex())) {
    if (fromSelection) sLastReplacePhrase = txtFind.Text();
    return;
  }
  GoOnWithNextSpelling();
}

bool ufFind::ReplaceAndFindNext(const std::u16string& spelling, const std::u16string& replacement,
                                int32_t direction) {
  office::Selection& sel = oSelection;
  // Only the given spelling matches here, compared after folding both sides; the range is recorded
  // only when SkipOnError reports that the edit went through.
  if (sel.Type() != office::wdSelectionIP && !spelling.empty() && FoldedText(sel.Text()) == FoldedText(spelling) &&
      SkipOnError([&] { sel.Text(replacement); })) {
    replaced_.push_back(sel.Range());
  }
  return FindPhrase(spelling, direction);
}

// Each spelling is searched from lo with a range collapsed there. Each Execute moves r onto the
// next whole-word hit, and a spelling's loop stops at its first hit ending past hi. The hits of
// all spellings are then sorted by start and taken greedily.
std::vector<office::Document::Replacement> ufFind::Replacements(int32_t lo, int32_t hi) {
  struct Hit {
    int32_t start, end;
  };
  std::vector<Hit> hits;
  const std::uint64_t count = phraseVariants_->Count().value_or(0);
  std::u16string spelling;
  for (std::uint64_t k = 0; k < count; ++k) {
    // Writes into the one buffer, so its storage is reused across spellings.
    phraseVariants_->Spelling(k, spelling);
    if (spelling.empty()) continue;
    office::WordRange r = document_.MakeRange(lo, lo);
    office::Find& find = r.Find();
    find.ClearFormatting();
    find.Text = spelling;
    find.Forward = true;
    find.Wrap = office::wdFindStop;
    find.MatchWholeWord = true;
    while (find.Execute() && r.End() <= hi) hits.push_back({r.Start(), r.End()});
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.start < b.start; });
  std::vector<office::Document::Replacement> reps;
  reps.reserve(hits.size());
  int32_t taken = lo;
  for (const Hit& h : hits) {
    // For example, with hits [10,14), [12,16) and [14,18): the second starts before 14 and is
    // dropped, while the third starts at 14 and is kept.
    if (h.start < taken) continue;  // overlaps an occurrence already taken
    // Each replacement keeps the format found at its start.
    reps.push_back({h.start, h.end, txtReplace.Text(), document_.FormatIdAt(h.start)});
    taken = h.end;
  }
  return reps;
}

void ufFind::ReplaceAll() {
  // Any earlier walk is ended here, since MakeVariants below always builds a fresh set and retakes
  // startRange_.
  if (bFinished) {
    // The search before this one had gone through every spelling: it is ended, and this
    // Replace All starts afresh.
    Message(kFinishedReplacements);
    ReleaseVariants();
    bFinished = false;
  }
  if (TrimSpaces(txtReplace.Text()).empty()) {
    Message(kEnterReplacement);
    return;
  }
  if (TrimSpaces(txtFind.Text()).empty()) {
    Message(kEnterSearchPhrase);
    return;
  }
  // Refused phrases have already been reported by MakeVariants.
  if (!MakeVariants()) return;
  // Every occurrence of every spelling in the text as it stands, whole words, forward from
  // where the selection starts to the end of the document; then all of them replaced in one
  // edit, so that the replacement is never searched itself.
  const std::vector<office::Document::Replacement> reps = Replacements(oSelection.Start(), document_.Length());
  // The walk of Find Next and Replace starts afresh from here.
  ReleaseVariants();
  lVariantIndex = 0;
  try {
    // An empty list skips the edit but still gives the final message.
    if (!reps.empty()) document_.ReplaceMany(reps);
  } catch (const ZkError& e) {
    Message(u"Word could not make the replacements; nothing was replaced: " + FromUtf8(e.Description()));
    return;
  }
  Message(kFinishedSearching);
}

void ufFind::Close() {
  // The add-in's handler, when one is set, runs before the dialog unloads.
  if (DoClose) DoClose();
  Unload();
}

}  // namespace zk::wordsearch
