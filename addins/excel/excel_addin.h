// ExcelAddIn: the add-in class of ZK2004E.  Its connection puts one button, "Sort (Zanvik)",
// on Excel's "Data" bar (found again by its tag at every later connection, so there is never
// a second one); a click on it runs the Sort command on the selected range.  The button lives
// in Excel's command bars and outlasts the add-in: disconnection deletes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "addins/shared/bas_shared_code.h"
#include "office/addins.h"
#include "office/command_bars.h"
#include "office/excel.h"

namespace zk::excel_addin {

// The add-in's registration.
inline constexpr std::u16string_view kExcelAddInProgId = u"pParlex.ExcelAddIn";
inline constexpr std::u16string_view kExcelAddInFriendlyName = u"Sort Data (Geez)";
inline constexpr std::u16string_view kExcelAddInDescription = u"Sorts Amharic and Tigrigna Data";
inline constexpr uint32_t kExcelAddInLoadBehavior = 16;

// The button: on the "Data" bar, at its end.
inline constexpr std::u16string_view kDataBar = u"Data";
inline constexpr std::u16string_view kSortButtonTag = u"Sort";
inline constexpr std::u16string_view kSortButtonCaption = u"Sort (Zanvik)";

class ExcelAddIn : public office::IAddIn {
 public:
  // shared: the library's host variables (one set per process).
  explicit ExcelAddIn(addins_shared::basSharedCode& shared) : shared_(shared) {}

  void AddInInstance_OnConnection(office::Host& application, int32_t connectMode, office::AddInInstance& addInInst) override;
  void AddInInstance_OnDisconnection(int32_t removeMode) override;

  // The "Data" bar's Sort button, held with its events.
  std::unique_ptr<office::ButtonEvents> mcbb;
  // The Excel application, taken from the host at each click.
  office::ExcelApplication* xlApp = nullptr;

 private:
  // The Sort button's click; Ctrl and CancelDefault are not read.
  void mcbb_Click(office::CommandBarControl& Ctrl, bool& CancelDefault);
  // What the user's removal of the add-in does to its button: nothing, the button stays.
  void RemoveSortButton() {}

  addins_shared::basSharedCode& shared_;
};

}  // namespace zk::excel_addin
