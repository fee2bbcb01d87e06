// mNotes: the text of the notes window, the fixed usage notes on the two engines.
#pragma once

#include <string>

namespace zk::accessories::mNotes {

// The notes: each piece of data/accessories/notes-text.tsv followed by its CR LF line breaks.
std::u16string NotesText();

}  // namespace zk::accessories::mNotes
