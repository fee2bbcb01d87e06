/*
 * Wires the add-in to its host. Connection records the host, puts the Sort button on the Data bar
 * with its events and sends its clicks to the sort command. A disconnection by the user leaves the
 * button where it is.
 */
#include "addins/excel/excel_addin.h"

#include "addins/excel/sort_command.h"

namespace zk::excel_addin {

void ExcelAddIn::AddInInstance_OnConnection(office::Host& application, int32_t /*connectMode*/, office::AddInInstance& addInInst) {
  shared_.SetHost(application, addInInst);
  mcbb = std::make_unique<office::ButtonEvents>(application.CommandBars());
  *mcbb = shared_.AddBarButton(kDataBar, kSortButtonTag, kSortButtonCaption, 0);
  mcbb->Click = [this](office::CommandBarControl& Ctrl, bool& CancelDefault) { mcbb_Click(Ctrl, CancelDefault); };
}

void ExcelAddIn::AddInInstance_OnDisconnection(int32_t removeMode) {
  if (removeMode == office::ext_dm_UserClosed) RemoveSortButton();
}

void ExcelAddIn::mcbb_Click(office::CommandBarControl& /*Ctrl*/, bool& /*CancelDefault*/) {
  // The Excel object is fetched again at each click, so a click with no host set does nothing.
  xlApp = shared_.oHost ? shared_.oHost->Excel() : nullptr;
  if (!xlApp) return;
  // A selection that is no range of cells (or no workbook) leaves nothing to sort.
  office::ExcelRange selection;
  // A selection that cannot be read ends the click quietly.
  if (!SkipOnError([&] { selection = xlApp->Selection(); })) return;
  SortSelectedRange(*xlApp, selection, [this](const ZkError& e) { shared_.ShowErrorMessage(e); });
}

}  // namespace zk::excel_addin
