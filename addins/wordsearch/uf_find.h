// ufFind: the modeless, always-on-top find-and-replace dialog.  The user types an Ethiopic
// phrase and finds or replaces it in the Word document under all its homophone spellings.
//
// The Find tab holds the search box, the direction, Find Next and Close; the Replace tab adds
// the replacement box, Replace and Replace All.  Find Next and Replace walk the spellings in
// order: the current spelling is searched from the selection; once it is found no more, the
// selection goes back to where this search began and the next spelling is searched, until
// every spelling has been tried.  Replace All replaces every spelling in one run.
//
// Each dialog keeps its own state (the spellings, where its search began, what it replaced)
// and works on the document it was opened for, whichever document is active later.  The
// spellings are computed one by one (WordForms), never built whole; a phrase with more
// spellings than the limit is refused with a message.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "addins/wordsearch/m_word_forms.h"
#include "office/word.h"
#include "platform/forms.h"

namespace zk::wordsearch {

// The dialog's messages.
inline constexpr std::u16string_view kFinishedSearchingDocument = u"Word has finshed searching the document.";
inline constexpr std::u16string_view kFinishedSearching = u"Word has finshed searching.";
inline constexpr std::u16string_view kFinishedReplacements = u"Word has finshed making replacements.";
inline constexpr std::u16string_view kEnterSearchPhrase = u"Please enter the search phrase.";
inline constexpr std::u16string_view kEnterReplacement = u"Please enter the replacement phrase.";
// The title of the dialog's message boxes: the library's name.
inline constexpr std::u16string_view kMessageTitle = u"ZK2004F";

// The legacy-font captions of the dialog (data/wordsearch/find-dialog-captions.tsv), as text
// of one character per byte.
struct FindDialogCaptions {
  std::u16string tabFind, tabReplace;           // tbQuorvel's tabs 0 and 1
  std::u16string directionDown, directionUp;    // cboDirection's items 0 and 1
  std::u16string Label3, Label2, Label4, cmdReplace, cmdReplaceAll, cmdFind, cmdClose, chKTig;
};
const FindDialogCaptions& TheFindDialogCaptions();

// Text with its letters' case folded as Word's find folds it (Ethiopic letters have none).
std::u16string FoldedText(std::u16string_view text);

class AddInDesigner1;

class ufFind : public platform::Form {
 public:
  // A dialog for one document of Word; its search begins at the document's selection.
  ufFind(platform::Forms& forms, office::Document& document);

  platform::TabStrip tbQuorvel{u"tbQuorvel", 120, 120, 5400, 2640};
  platform::Frame frameFind{u"frameFind", 240, 600, 5160, 600};
  platform::Label Label3{u"Label3", 120, 200, 1080, 360};
  platform::TextBox txtFind{u"txtFind", 1200, 120, 4560, 360};
  platform::Frame frameReplace{u"frameReplace", 360, 1100, 5040, 600};
  platform::Label Label2{u"Label2", 0, 160, 1080, 360};
  platform::TextBox txtReplace{u"txtReplace", 1080, 140, 4560, 360};
  platform::Label Label4{u"Label4", 240, 1640, 1680, 240};
  platform::ComboBox cboDirection{u"cboDirection", 240, 1880, 1320, 360};
  platform::Button cmdReplace{u"cmdReplace", 1680, 1880, 720, 400};
  platform::Button cmdReplaceAll{u"cmdReplaceAll", 2520, 1880, 1200, 400};
  platform::Button cmdFind{u"cmdFind", 3840, 1880, 720, 400};
  platform::Button cmdClose{u"cmdClose", 4680, 1880, 720, 400};
  platform::CheckBox chKTig{u"chKTig", 240, 2280, 2340, 360};

  // True once every spelling has been searched by Find Next or Replace: the next press of
  // either ends the dialog with its message (unless the phrase or the rules changed: a new
  // search then begins).
  bool bFinished = false;
  // The position of the spelling being searched among the spellings.
  std::uint64_t lVariantIndex = 0;
  // The search box's text, as typed, that Find Next and Replace each remember after a search
  // from a selection found the next hit (empty at first).  While the box holds that text and
  // the spellings are of its phrase, that button goes on with the spellings it has: ticking or
  // clearing the Tigrigna box then takes effect only once they are made again.
  std::u16string sLastFindPhrase;
  std::u16string sLastReplacePhrase;
  // The most spellings a search goes through; a phrase with more is refused.
  std::uint64_t spellingLimit = kDefaultSpellingLimit;
  // Raised by Close; the add-in answers it.
  std::function<void()> DoClose;

  // Fills the direction box with its two items and chooses the first (down).
  void FillDirCombo();

  // The document the dialog works on, and the spellings of the phrase being searched (none
  // before the first search, nor after a search has ended).
  office::Document& Document() const { return document_; }
  const std::optional<WordForms>& PhraseVariants() const { return phraseVariants_; }
  // Where the search of the spellings begins.
  const office::WordRange& StartRange() const { return startRange_; }
  // Forgets the spellings (the add-in does so when the dialog closes).
  void ReleaseVariants();

  // The buttons' work (their Click events call these).
  void FindNext();
  void Replace();
  void ReplaceAll();
  void Close();

 protected:
  void Form_Unload(int32_t& cancel) override;

 private:
  friend class AddInDesigner1;  // its procedures are variants of the ones below
  friend struct AddInDesigner1Access;

  // The spellings the press of a button searches: those it has when the search box holds the
  // text the button remembers (lastPhrase) and they are of its phrase; else the spellings of
  // the search box's phrase under the chosen rules, made anew when the phrase or the rules
  // differ from the ones of the current spellings; a new set starts at the first spelling
  // from the selection as it is now.  False (and the user told) when the phrase has more
  // spellings than the limit.
  bool EnsureVariants(const std::u16string& lastPhrase);
  // Whether the search box and the rules are those of the current spellings.
  bool SameSearch() const;
  // Whether the search box holds the text a button remembers and the spellings are of it.
  bool KeepsItsSpellings(const std::u16string& lastPhrase) const;
  bool MakeVariants();
  bool Amharic() const { return chKTig.Value() != platform::vbChecked; }
  // The spelling at lVariantIndex.
  std::u16string CurrentSpelling() const;
  // Searches a spelling from the selection in the direction (0 forward, 1 backward, anything
  // else as the find object had it); a hit is selected.  Text this search replaced is
  // skipped.
  bool FindPhrase(const std::u16string& spelling, int32_t direction);
  // Replaces the selection when it holds the spelling (in any letter case), then searches the
  // spelling on in the direction.  Replace does the same with its messages.
  bool ReplaceAndFindNext(const std::u16string& spelling, const std::u16string& replacement, int32_t direction);
  // Back to where the search began, and on with the next spelling until one is found or
  // every spelling has been tried.
  void GoOnWithNextSpelling();
  // Every spelling has been searched: the message, and the dialog ends.
  void EndOfSpellings();
  // Every occurrence of every spelling in [lo, hi) of the text as it stands, whole words, as
  // replacements by the replacement box's text; an occurrence that overlaps one before it is
  // left out.
  std::vector<office::Document::Replacement> Replacements(int32_t lo, int32_t hi);
  // Whether the selection holds a spelling of the phrase (found, or selected by the user).
  bool SelectionIsASpelling() const;
  void Message(std::u16string_view text);
  void TabClick(int32_t index);

  office::Document& document_;
  // Word's Selection taken when the dialog opened: every search runs through it.  Each dialog
  // keeps its own, as each keeps its own spellings.
  office::Selection& oSelection;
  std::optional<WordForms> phraseVariants_;
  // The phrase of the spellings with its case folded, to recognise a spelling in any case.
  std::optional<WordForms> foldedVariants_;
  bool variantsAmharic_ = true;
  office::WordRange startRange_;
  // What this search has replaced so far: never searched again.
  std::vector<office::WordRange> replaced_;
};

}  // namespace zk::wordsearch
