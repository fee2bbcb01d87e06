/*
 * Implements basSharedCode's routines against the host's command bars. SetHost must run first:
 * every routine returns null or does nothing while oApp is unset, and ButtonAction needs the
 * add-in instance that SetHost copies. Buttons are looked up by tag before any is added, so
 * repeated connections reuse them. LibraryClasses builds a library's registration list.
 */
#include "addins/shared/bas_shared_code.h"

#include <utility>

#include "base/text.h"
#include "office/excel_cell.h"

namespace zk::addins_shared {

void basSharedCode::SetHost(office::Host& application, const office::AddInInstance& addInInst) {
  oHost = &application;
  oApp = &application;
  oAddInInst = addInInst;
}

std::optional<std::u16string> basSharedCode::ButtonAction() const {
  if (!oAddInInst) return std::nullopt;
  // E.g. ProgId "Lib.Connect" gives "!<Lib.Connect>".
  return u"!<" + oAddInInst->ProgId + u">";
}

office::ControlPtr basSharedCode::AddBarButton(std::u16string_view barName, std::u16string_view tag,
                                               std::u16string_view caption, int16_t before) {
  if (!oApp) return nullptr;
  office::CommandBar* bar = nullptr;
  // Fetching an unknown bar fails inside SkipOnError and ends the call with null.
  if (!SkipOnError([&] { bar = &oApp->CommandBars().Item(barName); })) return nullptr;
  office::ControlPtr button;
  SkipOnError([&] { button = bar->FindControl(tag); });
  if (button) return button;
  // before is passed through; a failed add returns null before any property is set.
  SkipOnError([&] { button = bar->Add(office::msoControlButton, before); });
  if (!button) return nullptr;
  button->Caption = std::u16string(caption);
  button->Tag = std::u16string(tag);
  if (auto action = ButtonAction()) button->OnAction = *action;
  return button;
}

office::ControlPtr basSharedCode::AddConvertButton(std::u16string_view barName) {
  if (!oApp) return nullptr;
  office::CommandBar* bar = nullptr;
  if (!SkipOnError([&] { bar = &oApp->CommandBars().Item(barName); })) return nullptr;
  office::ControlPtr button;
  SkipOnError([&] { button = bar->FindControl(kConvertTextTag); });
  if (!button) {
    SkipOnError([&] { button = bar->Add(office::msoControlButton); });
    if (!button) return nullptr;
    button->Caption = std::u16string(kConvertTextCaption);
  }
  // Tag and action are rewritten on a found button too, so an existing button gets this instance's
  // action.
  button->Tag = std::u16string(kConvertTextTag);
  if (auto action = ButtonAction()) button->OnAction = *action;
  return button;
}

void basSharedCode::RemoveConvertButton() {
  if (!oApp) return;
  // The control is found by caption, not tag; any failure, including no such control, is ignored.
  SkipOnError([&] { oApp->CommandBars().Item(u"Tools").Item(kConvertTextCaption)->Delete(); });
}

void basSharedCode::ShowErrorMessage(const ZkError& error) {
  if (!oApp) return;
  const std::u16string prompt = u"Error :" + FromUtf8(error.Description()) + u" (" +
                                FromUtf8(std::to_string(error.Number())) + u")";
  oApp->Forms().messageBoxes.MsgBox(prompt, platform::vbOKOnly, u"Error in " + oApp->Name());
}

std::u16string basSharedCode::ColumnLetter(int32_t lColumn) {
  // The range check runs before ColumnLetters, so it only ever receives 1 to kMaxColumns.
  if (lColumn < 1 || lColumn > office::kMaxColumns) throw ZkError(5, "basSharedCode", "Invalid procedure call or argument");
  return office::ColumnLetters(lColumn);
}

std::vector<office::AddInRegistration> LibraryClasses(char16_t libraryLetter, office::AddInRegistration addIn) {
  auto clsid = [libraryLetter](char16_t number) {
    return u"{3E1A6C20-7B2F-4D0E-9A51-2004000000" + std::u16string{libraryLetter, number} + u"}";
  };
  addIn.clsid = clsid(u'1');
  std::vector<office::AddInRegistration> classes{std::move(addIn)};
  // Class numbers advance by character: the add-in is 1 and the four listed classes get 2 to 5 in
  // order, each with empty remaining fields and 0.
  char16_t number = u'2';
  for (const char16_t* progId : {u"pParlex.clsConvert", u"pParlex.ISortHelper", u"pParlex.CSortHelper", u"pParlex.CStack"}) {
    classes.push_back({progId, clsid(number++), u"", u"", u"", 0});
  }
  return classes;
}

}  // namespace zk::addins_shared
