// ZK2004W: the Word converter-and-sort add-in library.  Word loads it through its registration
// (pParlex.WordAddIn under Word's Addins key, LoadBehavior 16) and connects its add-in class.
#include <string>
#include <vector>

#include "addins/shared/bas_shared_code.h"
#include "addins/word/word_addin.h"
#include "office/addins.h"
#include "base/text.h"

namespace {

using namespace zk;
using namespace zk::office;
using namespace zk::word_addin;
using namespace zk::addins_shared;

// The library's classes.  Only the add-in class is created by its ProgID.
const std::vector<AddInRegistration>& Classes() {
  static const std::vector<AddInRegistration> classes =
      LibraryClasses(u'A', {std::u16string(kWordAddInProgId), u"", u"Word", std::u16string(kWordAddInFriendlyName),
                            std::u16string(kWordAddInFriendlyName), kWordAddInLoadBehavior});
  return classes;
}

// The module variables: one set for the process.
basSharedCode& Shared() {
  static basSharedCode shared;
  return shared;
}

}  // namespace

ZK_ADDIN_LIBRARY(kWordAddInProgId, new WordAddIn(Shared()), Classes())
