#include "addins/wordsearch/add_in_designer.h"

#include <algorithm>

#include "office/word.h"
#include "base/error.h"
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
  SkipOnError([&] { shared.oApp->CommandBars().Item(kEditBar).Item(kButtonCaption)->Delete(); });
}

AddInDesigner1::~AddInDesigner1() {
  // The dialogs go with the add-in; none may call back into it on its way out.
  for (auto& d : dialogs_) d->DoClose = nullptr;
}

void AddInDesigner1::OnConnection(office::Host& application, int32_t, office::AddInInstance& addInInst) {
  shared_.SetHost(application, addInInst);
  offCBarB_ = std::make_unique<office::ButtonEvents>(application.CommandBars());
  *offCBarB_ = AddFindAndReplaceButton(shared_, 0);
  offCBarB_->Click = [this](office::CommandBarControl&, bool&) { ShowDialog(); };
}

void AddInDesigner1::OnDisconnection(int32_t removeMode) {
  if (removeMode == office::ext_dm_UserClosed) RemoveFindAndReplaceButton(shared_);
}

void AddInDesigner1::ShowDialog() {
  if (!shared_.oHost) return;
  office::WordApplication* wdApp = shared_.oHost->Word();
  if (!wdApp) throw ZkError(13, "ZK2004F", "Type mismatch");
  office::Document& document = wdApp->ActiveDocument();
  // Dialogs closed since the last click are let go (none of them is running now).
  std::erase_if(dialogs_, [&](const std::unique_ptr<ufFind>& d) { return !d->Loaded() && d.get() != uf_; });
  auto dialog = std::make_unique<ufFind>(shared_.oHost->Forms(), document);
  ufFind& f = *dialog;
  dialogs_.push_back(std::move(dialog));
  uf_ = &f;
  f.Load();
  f.bFinished = false;
  f.FillDirCombo();
  const FindDialogCaptions& c = TheFindDialogCaptions();
  f.tbQuorvel.Tabs = {c.tabFind, c.tabReplace};
  f.DoClose = [this, &f] { uf_DoClose(f); };
  f.Show(false);
  shared_.oHost->Forms().windows.SetWindowPos(f.hWnd(), platform::HWND_TOPMOST, 0, 0, 0, 0,
                                               platform::SWP_NOMOVE | platform::SWP_NOSIZE);
}

std::vector<ufFind*> AddInDesigner1::Dialogs() const {
  std::vector<ufFind*> out;
  for (const auto& d : dialogs_) {
    if (d->Loaded()) out.push_back(d.get());
  }
  return out;
}

void AddInDesigner1::uf_DoClose(ufFind& dialog) {
  dialog.ReleaseVariants();
  dialog.Unload();
}

}  // namespace zk::wordsearch
