/*
 * Forwards the Convert Text command to word_addin::ConvertSelection on the same host, adding
 * nothing.
 */
#include "addins/word/convert_text.h"

#include "addins/word/convert_selection.h"

namespace zk {

void ConvertTextCommand(office::Host& host) { word_addin::ConvertSelection(host); }

}  // namespace zk
