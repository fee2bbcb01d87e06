/*
 * Selection starts as an empty range at 0; Range makes a fresh range over its current extent.
 */
#include "office/word_selection.h"

#include "office/word_document.h"

namespace zk::office {

Selection::Selection(Document& doc) : range_(doc.NewState(0, 0)) {}

WordRange Selection::Range() const { return range_.Doc().MakeRange(Start(), End()); }

}  // namespace zk::office
