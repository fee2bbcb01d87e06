/*
 * Connects the add-in to its host and sends button clicks to Convert Text and Sort. The host
 * variables in shared_ are set at connection, and each command reads Word from them again when it
 * runs. Each command returns early while no host is recorded.
 */
#include "addins/word/word_addin.h"

#include "addins/word/convert_selection.h"
#include "addins/word/sort_command.h"

namespace zk::word_addin {

void WordAddIn::AddInInstance_OnConnection(office::Host& application, int32_t /*connectMode*/,
                             office::AddInInstance& addInInst) {
  // Recorded before any button is made; both commands return at once while shared_ holds no host.
  shared_.SetHost(application, addInInst);
  office::CommandBars& bars = application.CommandBars();
  offCBarB = std::make_unique<office::ButtonEvents>(bars);
  offCBarB1 = std::make_unique<office::ButtonEvents>(bars);
  ZKButton = std::make_unique<office::ButtonEvents>(bars);
  offCBarB->Click = [this](office::CommandBarControl& Ctrl, bool& CancelDefault) { offCBarB_Click(Ctrl, CancelDefault); };
  offCBarB1->Click = [this](office::CommandBarControl& Ctrl, bool& CancelDefault) { offCBarB1_Click(Ctrl, CancelDefault); };
  ZKButton->Click = [this](office::CommandBarControl&, bool&) { ZKButton_Click(); };

  *offCBarB1 = shared_.AddBarButton(u"Table", kSortTag, kSortCaption, 0);
  *offCBarB = shared_.AddBarButton(u"Tools", addins_shared::kConvertTextTag, addins_shared::kConvertTextCaption, 0);
  // One button per context bar, in the array's order.
  for (std::u16string_view bar : kConvertContextBars) *offCBarB = shared_.AddConvertButton(bar);
}

void WordAddIn::AddInInstance_OnDisconnection(int32_t removeMode) {
  // Any other remove mode leaves every button in place.
  if (removeMode == office::ext_dm_UserClosed) shared_.RemoveConvertButton();
}

void WordAddIn::offCBarB_Click(office::CommandBarControl& /*Ctrl*/, bool& /*CancelDefault*/) { ConvertSelection(); }

void WordAddIn::offCBarB1_Click(office::CommandBarControl& /*Ctrl*/, bool& /*CancelDefault*/) { SortSelection(); }

void WordAddIn::ZKButton_Click() {}

void WordAddIn::ConvertSelection() {
  if (!shared_.oHost) return;
  wdApp = shared_.oHost->Word();
  // Unlike Sort, Convert Text catches nothing here, so its errors leave the click.
  word_addin::ConvertSelection(*shared_.oHost);
}

void WordAddIn::SortSelection() {
  if (!shared_.oHost) return;
  wdApp = shared_.oHost->Word();
  // A host with no Word makes Sort do nothing.
  if (!wdApp) return;
  // The options step has no trap of its own: what fails there ends the command with its error.
  try {
    word_addin::SortSelection(*wdApp);
  } catch (const ZkError& e) {
    shared_.ShowErrorMessage(e);
  }
}

}  // namespace zk::word_addin
