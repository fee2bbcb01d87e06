#include "office/word_selection.h"

#include "office/word_document.h"

namespace zk::office::word {

Selection::Selection(Document& doc) : range_(doc.NewState(0, 0)) {}

Range Selection::Range() const { return range_.Doc().MakeRange(Start(), End()); }

}  // namespace zk::office::word
