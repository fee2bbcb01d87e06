// ZK2004E: the Excel sort add-in library.  Excel loads it through its registration
// (pParlex.ExcelAddIn under Excel's Addins key, LoadBehavior 16) and connects its add-in class.
// Like ZK2004W it also registers the public classes of the converter and the general modules it
// is built with, under class ids of its own.
#include <string>
#include <vector>

#include "addins/excel/excel_addin.h"
#include "addins/shared/bas_shared_code.h"
#include "office/addins.h"
#include "base/text.h"

namespace {

using namespace zk;
using namespace zk::office;
using namespace zk::excel_addin;
using namespace zk::addins_shared;

const std::vector<AddInRegistration>& Classes() {
  static const std::vector<AddInRegistration> classes =
      LibraryClasses(u'E', {std::u16string(kExcelAddInProgId), u"", u"Excel", std::u16string(kExcelAddInFriendlyName),
                            std::u16string(kExcelAddInDescription), kExcelAddInLoadBehavior});
  return classes;
}

// The module variables: one set for the process.
basSharedCode& Shared() {
  static basSharedCode shared;
  return shared;
}

}  // namespace

ZK_ADDIN_LIBRARY(kExcelAddInProgId, new ExcelAddIn(Shared()), Classes())
