/*
 * Registers the find-and-replace add-in, puts its button on Word's Edit bar and opens find dialogs
 * when it is clicked. Each click makes a new ufFind owned by dialogs_ and points uf_ at it. Older
 * dialogs stay until a later click finds them unloaded. The destructor clears every dialog's
 * DoClose so none calls back into the add-in after it is gone. The private walk routines act only
 * on uf_, the newest dialog.
 */
#include "addins/wordsearch/add_in_designer.h"

#include <algorithm>

#include "office/word.h"
#include "base/error.h"
#include "base/text.h"
#include "platform/windows.h"

namespace zk::wordsearch {

office::AddInRegistration Registration() {
  return {std::u16string(kProgId),       std::u16string(kClsid),       u"Word",
          std::u16string(kFriendlyName), std::u16string(kDescription), kLoadBehavior};
}

office::ControlPtr AddFindAndReplaceButton(addins_shared::basSharedCode& shared, int16_t before) {
  return shared.AddBarButton(kEditBar, kButtonTag, kButtonCaption, before);
}

void RemoveFindAndReplaceButton(addins_shared::basSharedCode& shared) {
  if (!shared.oApp) return;
  // The bar lookup, the button lookup and the delete run as one step under SkipOnError; the button
  // is found by its caption, not by its tag.
  SkipOnError([&] { shared.oApp->CommandBars().Item(kEditBar).Item(kButtonCaption)->Delete(); });
}

AddInDesigner1::~AddInDesigner1() {
  // The dialogs go with the add-in; none may call back into it on its way out.
  for (auto& d : dialogs_) d->DoClose = nullptr;
}

void AddInDesigner1::AddInInstance_OnConnection(office::Host& application, int32_t, office::AddInInstance& addInInst) {
  shared_.SetHost(application, addInInst);
  offCBarB_ = std::make_unique<office::ButtonEvents>(application.CommandBars());
  offCBarB1_ = std::make_unique<office::ButtonEvents>(application.CommandBars());
  *offCBarB_ = AddFindAndReplaceButton(shared_, 0);
  offCBarB_->Click = [this](office::CommandBarControl& Ctrl, bool& CancelDefault) { offCBarB_Click(Ctrl, CancelDefault); };
  offCBarB1_->Click = [this](office::CommandBarControl& Ctrl, bool& CancelDefault) { offCBarB1_Click(Ctrl, CancelDefault); };
}

void AddInDesigner1::AddInInstance_OnDisconnection(int32_t removeMode) {
  // Other remove modes keep the button on the bar.
  if (removeMode == office::ext_dm_UserClosed) RemoveFindAndReplaceButton(shared_);
}

void AddInDesigner1::ShowDialog() { OpenDialog(false); }

void AddInDesigner1::offCBarB_Click(office::CommandBarControl& /*Ctrl*/, bool& /*CancelDefault*/) { ShowDialog(); }

void AddInDesigner1::offCBarB1_Click(office::CommandBarControl& /*Ctrl*/, bool& /*CancelDefault*/) { OpenDialog(true); }

void AddInDesigner1::OpenDialog(bool modal) {
  if (!shared_.oHost) return;
  office::WordApplication* wdApp = shared_.oHost->Word();
  // A host without Word raises error 13 before any dialog exists.
  if (!wdApp) throw ZkError(13, "ZK2004F", "Type mismatch");
  office::Document& document = wdApp->ActiveDocument();
  // Dialogs closed since the last click are let go (none of them is running now).
  std::erase_if(dialogs_, [&](const std::unique_ptr<ufFind>& d) { return !d->Loaded() && d.get() != uf_; });
  auto dialog = std::make_unique<ufFind>(shared_.oHost->Forms(), document);
  ufFind& f = *dialog;
  // Owned by the vector before Load runs, so a throwing step still leaves it held. f stays valid
  // because moving the unique_ptr does not move its target.
  dialogs_.push_back(std::move(dialog));
  uf_ = &f;
  f.Load();
  f.bFinished = false;
  f.FillDirCombo();
  const FindDialogCaptions& c = TheFindDialogCaptions();
  f.tbQuorvel.Tabs = {c.tabFind, c.tabReplace};
  // Captures this and f; the destructor clears it for every dialog still held.
  f.DoClose = [this, &f] { uf_DoClose(f); };
  if (modal) {
    f.Show(true);
    return;
  }
  f.Show(false);
  // SWP_NOMOVE and SWP_NOSIZE make the zero coordinates ignored, so only the z-order changes, to
  // topmost; modal dialogs returned above without this.
  shared_.oHost->Forms().windows.SetWindowPos(f.hWnd(), platform::HWND_TOPMOST, 0, 0, 0, 0,
                                               platform::SWP_NOMOVE | platform::SWP_NOSIZE);
}

std::vector<ufFind*> AddInDesigner1::Dialogs() const {
  std::vector<ufFind*> out;
  for (const auto& d : dialogs_) {
    // Unloaded dialogs still held until the next click are left out.
    if (d->Loaded()) out.push_back(d.get());
  }
  return out;
}

void AddInDesigner1::uf_DoClose(ufFind& dialog) {
  // The dialog stays in dialogs_ after unloading; the next OpenDialog erases it unless it is still
  // uf_.
  dialog.ReleaseVariants();
  dialog.Unload();
}

namespace {
// The newest dialog while it is loaded, with a search phrase.
ufFind* Searching(ufFind* dialog) {
  return dialog && dialog->Loaded() && !TrimSpaces(dialog->txtFind.Text()).empty() ? dialog : nullptr;
}
}  // namespace

bool AddInDesigner1::FindNextSpelling() {
  ufFind* f = Searching(uf_);
  // Stops when the last walk finished on the same search, or when the spellings for the last find
  // phrase cannot be made.
  if (!f || (f->bFinished && f->SameSearch()) || !f->EnsureVariants(f->sLastFindPhrase)) return false;
  if (f->FindPhrase(f->CurrentSpelling(), f->cboDirection.ListIndex())) return true;
  // The current spelling was not found, so the walk moves on; true only if that left it
  // unfinished.
  f->GoOnWithNextSpelling();
  return !f->bFinished;
}

bool AddInDesigner1::FindWholeWord(const std::u16string& spelling, int32_t direction) {
  if (!uf_ || spelling.empty()) return false;
  office::Find& find = uf_->Document().Selection().Find();
  find.Text = spelling;
  find.ClearFormatting();
  find.MatchWholeWord = true;
  // Above 1, Forward keeps whatever the find already had.
  if (direction == 0) find.Forward = true;
  if (direction == 1) find.Forward = false;
  find.Wrap = direction > 1 ? office::wdFindContinue : office::wdFindStop;
  return find.Execute();
}

bool AddInDesigner1::ReplaceNextSpelling() {
  ufFind* f = Searching(uf_);
  if (!f || TrimSpaces(f->txtReplace.Text()).empty() || (f->bFinished && f->SameSearch()) ||
      !f->EnsureVariants(f->sLastReplacePhrase)) {
    return false;
  }
  if (f->ReplaceAndFindNext(f->CurrentSpelling(), f->txtReplace.Text(), f->cboDirection.ListIndex())) return true;
  f->GoOnWithNextSpelling();
  return !f->bFinished;
}

size_t AddInDesigner1::ReplaceAllSpellings(int32_t direction) {
  ufFind* f = Searching(uf_);
  if (!f || TrimSpaces(f->txtReplace.Text()).empty() || !f->MakeVariants()) return 0;
  office::Document& document = f->Document();
  const office::Selection& sel = document.Selection();
  // With a selection of 100 to 120 in a document 500 long, direction 0 gives 100 to 500, 1 gives 0
  // to 120, and 2 gives 0 to 500.
  const int32_t lo = direction == 0 ? sel.Start() : 0;
  const int32_t hi = direction == 1 ? sel.End() : document.Length();
  // Collected while the variants still exist, then the variants are released and the index reset.
  // They are applied in one ReplaceMany call, and an empty list leaves the document untouched.
  const std::vector<office::Document::Replacement> reps = f->Replacements(lo, hi);
  f->ReleaseVariants();
  f->lVariantIndex = 0;
  if (!reps.empty()) document.ReplaceMany(reps);
  return reps.size();
}

}  // namespace zk::wordsearch
