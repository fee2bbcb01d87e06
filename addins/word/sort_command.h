// The Sort command: puts the selected paragraphs, or the rows of the selected table, of the
// active Word document into Ethiopic alphabetical order.
#pragma once

#include "office/word.h"

namespace zk {

// Asks for the options in the sort dialog and sorts the selection.
void SortCommand(office::word::Application& word);

}  // namespace zk
