#include "addins/word/convert_text.h"

namespace zk {

void ConvertTextCommand(office::Host& /*host*/) {}

}  // namespace zk
