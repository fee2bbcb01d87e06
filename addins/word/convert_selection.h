// The Convert Text command: rewrites the selection of Word's active document from one Ethiopic
// encoding into another, through Word's object model only.
//
// It guesses the source encoding from the font of the selection's first words, asks for the
// source, the target and the way in frmFonts, and then either replaces each word of the
// selection in place through Find and Replace restricted to the source encoding's fonts ("Keep
// Document Formatting": every other attribute of the text stays), or replaces the selection's
// text as a whole and gives it the target's font.
//
// A step that fails stops the command: the document is taken back to what it was before (one
// undo record holds all the command's edits) and a message says what failed; "Conversion was
// complete." is shown only when every step went through.
#pragma once

#include <string>
#include <string_view>

#include "office/word.h"

namespace zk::office {
class Host;
}

namespace zk::word_addin {

inline constexpr std::u16string_view kConversionComplete = u"Conversion was complete.";

// The command, on the host's active document (nothing happens without a Word document or with
// a selection of spaces only).
void ConvertSelection(office::Host& host);

// The selection's text becomes `text`, then the selection (the new text) gets the font.
void SetSelectionText(office::Selection& selection, const std::u16string& fontName, std::u16string_view text);

// One Replace All of the whole word `findText` (match case) in `sourceFont` inside the range,
// by `replacement` in `targetFont`.  Both texts are in Word's find notation ("^^" for "^").
// A find text whose first character, spaces trimmed, is U+0001 replaces nothing.
void ReplaceInFont(office::WordRange range, const std::u16string& sourceFont, const std::u16string& targetFont,
                   const std::u16string& findText, const std::u16string& replacement);

// The text with every "^" written "^^", so that Word's find takes it literally.
std::u16string EscapeFindText(std::u16string_view text);

}  // namespace zk::word_addin
