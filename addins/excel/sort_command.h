// The Excel add-in's Sort command: the dialog for the selected range, then the sort of its
// rows by the chosen column in Ethiopic order, with the status bar and the screen as Excel's
// users know them while it runs.
#pragma once

#include <functional>
#include <string_view>

#include "office/excel.h"
#include "base/error.h"

namespace zk::excel_addin {

// "Unicode Font" as the dialog first shows it, from the font of the selection's first cell
// with a value: checked for a font whose name holds "UNICODE" (in any letter case), unchecked
// for a ZK2000 font (whose text is legacy-font text), checked for any other font (Excel shows
// Unicode Ethiopic text in its ordinary fonts too).  No font name: `current` stays.
bool UnicodeFontGuess(std::u16string_view fontName, bool current);

// The command for the selected range: the dialog (nothing changes when it is cancelled or
// closed), then the sort.  A sort that Excel refuses leaves the sheet as it was and is
// reported through `report`.
void SortSelectedRange(office::ExcelApplication& xlApp, office::ExcelRange range,
                       const std::function<void(const ZkError&)>& report);

}  // namespace zk::excel_addin
