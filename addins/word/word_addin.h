// WordAddIn: the Word add-in class of ZK2004W.  Its connection puts the add-in's buttons on
// Word's command bars and its button variables route their clicks to the two commands,
// Convert Text and Sort.
//
// The buttons live in Word's command bars and outlast the add-in: they are created at the
// first connection and found again by their tags at every later one.  Disconnection by the
// user (RemoveMode 1) deletes only the "Tools" bar's Convert Text button; the "Table" bar's Sort
// button and the context bars' Convert Text buttons stay.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "addins/shared/bas_shared_code.h"
#include "office/addins.h"
#include "office/command_bars.h"
#include "office/word.h"

namespace zk::word_addin {

// The add-in's registration.
inline constexpr std::u16string_view kWordAddInProgId = u"pParlex.WordAddIn";
inline constexpr std::u16string_view kWordAddInFriendlyName = u"Zanvik 2004 Sorting and Converter Add-in";
inline constexpr uint32_t kWordAddInLoadBehavior = 16;

// The Sort button of the "Table" bar.
inline constexpr std::u16string_view kSortTag = u"Sort";
inline constexpr std::u16string_view kSortCaption = u"Sort (Zanvik)";

// The context bars that get a Convert Text button, in this order.
inline constexpr std::array<std::u16string_view, 11> kConvertContextBars = {
    u"Table Text", u"Text", u"Tables", u"Whole Tables", u"Whole Table", u"Spelling",
    u"Table Cells", u"Lists", u"Table Lists", u"Table Headings", u"Headings"};

class WordAddIn : public office::IAddIn {
 public:
  // shared: the library's host variables (one set per process).
  explicit WordAddIn(addins_shared::basSharedCode& shared) : shared_(shared) {}

  void AddInInstance_OnConnection(office::Host& application, int32_t connectMode, office::AddInInstance& addInInst) override;
  void AddInInstance_OnDisconnection(int32_t removeMode) override;

  // The commands (a click on their buttons).
  void ConvertSelection();
  void SortSelection();

  // Button variables held with their events.  offCBarB receives every Convert Text button in
  // turn and keeps the last one (the "Headings" bar's); a click on any button with its tag
  // reaches it.  offCBarB1 holds the "Table" bar's Sort button.  Nothing sets ZKButton.
  std::unique_ptr<office::ButtonEvents> offCBarB, offCBarB1, ZKButton;
  // The Word application, taken from the host at the start of each command.
  office::WordApplication* wdApp = nullptr;

  addins_shared::basSharedCode& Shared() { return shared_; }

 private:
  // The buttons' clicks: Convert Text, Sort, and ZKButton's, which does nothing.  Neither
  // command reads the clicked control or cancels the host's default.
  void offCBarB_Click(office::CommandBarControl& Ctrl, bool& CancelDefault);
  void offCBarB1_Click(office::CommandBarControl& Ctrl, bool& CancelDefault);
  void ZKButton_Click();

  addins_shared::basSharedCode& shared_;
};

}  // namespace zk::word_addin
