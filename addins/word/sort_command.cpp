#include "addins/word/sort_command.h"

namespace zk {

void SortCommand(office::word::Application& /*word*/) {}

}  // namespace zk
