// The find-and-replace add-in ZK2004F: its registration, its Edit-bar button routines (through
// the host objects of basSharedCode, which the office add-ins share) and its add-in class
// AddInDesigner1, which puts "Find and Replace (Geez)" on Word's "Edit" bar and opens a ufFind
// dialog at each click.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "addins/shared/bas_shared_code.h"
#include "addins/wordsearch/uf_find.h"
#include "office/addins.h"
#include "office/command_bars.h"
#include "office/host.h"

namespace zk::wordsearch {

inline constexpr std::u16string_view kProgId = u"pQuorvel.AddInDesigner1";
inline constexpr std::u16string_view kClsid = u"{5D2B7C31-8E4A-4F6B-A7D2-2004000000F1}";
inline constexpr std::u16string_view kFriendlyName = u"GeezQuorvel";
inline constexpr std::u16string_view kDescription = u"This Add-in is used to find and replace Geez words";
inline constexpr uint32_t kLoadBehavior = 3;
inline constexpr std::u16string_view kEditBar = u"Edit";
inline constexpr std::u16string_view kButtonTag = u"Quorvel";
inline constexpr std::u16string_view kButtonCaption = u"Find and Replace (Geez)";

office::AddInRegistration Registration();

// The Edit bar's button with the tag "Quorvel", found again, or a new one (before the position
// `before` when it is not 0, else at the end) with its caption and the action "!<ProgId>".
// Nothing when Word has no "Edit" bar or the button cannot be added; every failing step is
// skipped.
office::ControlPtr AddFindAndReplaceButton(addins_shared::basSharedCode& shared, int16_t before);
// Deletes the button captioned "Find and Replace (Geez)" from the Edit bar, if there is one.
void RemoveFindAndReplaceButton(addins_shared::basSharedCode& shared);

class AddInDesigner1 : public office::IAddIn {
 public:
  explicit AddInDesigner1(addins_shared::basSharedCode& shared) : shared_(shared) {}
  ~AddInDesigner1() override;

  void AddInInstance_OnConnection(office::Host& application, int32_t connectMode, office::AddInInstance& addInInst) override;
  void AddInInstance_OnDisconnection(int32_t removeMode) override;

  // Opens a new dialog on the active document of Word, with its search beginning at the
  // selection of this moment, shown modeless and topmost.  A failing call into Word ends the
  // click (the error goes to the host) and no dialog is shown.
  void ShowDialog();

  // The newest dialog opened, and every dialog still loaded (each one keeps its own state).
  ufFind* uf() const { return uf_; }
  std::vector<ufFind*> Dialogs() const;

 private:
  friend struct AddInDesigner1Access;  // the tests reach the procedures nothing calls

  // Opens a new dialog as ShowDialog describes it, shown modally or modeless.
  void OpenDialog(bool modal);
  void uf_DoClose(ufFind& dialog);
  // The Edit bar button's click: a new dialog, modeless.
  void offCBarB_Click(office::CommandBarControl& Ctrl, bool& CancelDefault);
  // The click of the second button variable, offCBarB1: a new dialog, shown modally.  Nothing
  // puts a button into offCBarB1, so no click reaches it.
  void offCBarB1_Click(office::CommandBarControl& Ctrl, bool& CancelDefault);

  // Variants of the dialog's routines, on the newest dialog; nothing calls them.
  // Find Next's walk without its messages: the current spelling from the selection, then the
  // following ones from where the search began.  True when one is found (it is selected).
  bool FindNextSpelling();
  // A find of whole words of the spelling from the selection: direction 0 forward and 1
  // backward, stopping at the end of the document; above 1 in the find's own direction, going
  // on past the end from the other end.  An empty spelling is not searched.
  bool FindWholeWord(const std::u16string& spelling, int32_t direction);
  // Replace's walk without its messages: the selected spelling replaced, the next one found.
  bool ReplaceNextSpelling();
  // Replace All in a direction: 0 from the selection to the end, 1 from the start to the
  // selection, any other the whole document; every occurrence of every spelling (whole words)
  // replaced once, in one edit.  The number of occurrences replaced.
  size_t ReplaceAllSpellings(int32_t direction);

  addins_shared::basSharedCode& shared_;
  std::unique_ptr<office::ButtonEvents> offCBarB_, offCBarB1_;
  std::vector<std::unique_ptr<ufFind>> dialogs_;
  ufFind* uf_ = nullptr;
};

}  // namespace zk::wordsearch
