/*
 * Builds the notes text from the rows of notes-text.tsv: each row's piece, then as many CR LF
 * breaks as its third field asks, up to nine.
 */
#include "accessories/m_notes.h"

#include "accessories/data.h"
#include "base/text.h"

namespace zk::accessories::mNotes {

std::u16string NotesText() {
  constexpr std::string_view kFile = "notes-text.tsv";
  std::u16string text;
  int expected = 1;
  for (const TsvRecord& r : ParseTsv(AccessoryDataFile(kFile))) {
    // Field 0 numbers the pieces from 1, so a gap or repeat is a data error.
    if (DataNumber(kFile, r, 0) != expected++) DataError(kFile, r, "pieces out of order");
    const int breaks = DataNumber(kFile, r, 2);
    if (breaks < 0 || breaks > 9) DataError(kFile, r, "bad number of line breaks");
    text += FromUtf8(r.Field(1));
    for (int i = 0; i < breaks; ++i) text += u"\r\n";
  }
  return text;
}

}  // namespace zk::accessories::mNotes
