// The character rules that find and sort share, in the Word and the Excel stand-ins: what a
// word character is (a whole-word find, the words of a range) and the simple case folding
// that a search or sort without regard to case compares.
#pragma once

#include "base/export.h"

namespace zk::office {

// Letters, marks and digits (Unicode classes); a surrogate counts as a letter (characters
// beyond the first plane).
bool IsWordChar(char16_t c);
// Simple case folding; a surrogate folds to itself.
ZK_HOST_API char16_t FoldCase(char16_t c);

}  // namespace zk::office
