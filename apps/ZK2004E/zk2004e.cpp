// ZK2004E: the Excel sort add-in library.  Excel loads it through its registration
// (pParlex.ExcelAddIn under Excel's Addins key, LoadBehavior 16) and connects its add-in class.
// It also registers the public classes of the Word add-in's sources it is built with, under
// class ids of its own.
#include <string>

#include "addins/excel/excel_addin.h"
#include "addins/word/bas_shared_code.h"
#include "office/addins.h"
#include "platform/text.h"

namespace {

using namespace zk;
using namespace zk::office;
using namespace zk::excel_addin;

const AddInRegistration kClasses[] = {
    {std::u16string(kExcelAddInProgId), u"{3E1A6C20-7B2F-4D0E-9A51-2004000000E1}", u"Excel",
     std::u16string(kExcelAddInFriendlyName), std::u16string(kExcelAddInDescription), kExcelAddInLoadBehavior},
    {u"pParlex.clsConvert", u"{3E1A6C20-7B2F-4D0E-9A51-2004000000E2}", u"", u"", u"", 0},
    {u"pParlex.ISortHelper", u"{3E1A6C20-7B2F-4D0E-9A51-2004000000E3}", u"", u"", u"", 0},
    {u"pParlex.CSortHelper", u"{3E1A6C20-7B2F-4D0E-9A51-2004000000E4}", u"", u"", u"", 0},
    {u"pParlex.CStack", u"{3E1A6C20-7B2F-4D0E-9A51-2004000000E5}", u"", u"", u"", 0},
};

// The module variables: one set for the process.
basSharedCode& Shared() {
  static basSharedCode shared;
  return shared;
}

}  // namespace

extern "C" uint32_t ZkAddInAbi() { return kAddInAbiVersion; }

extern "C" IAddIn* ZkAddInCreate(const char* progId) {
  if (!progId || FromUtf8(progId) != kExcelAddInProgId) return nullptr;
  return new ExcelAddIn(Shared());
}

extern "C" int32_t ZkDllRegisterServer(zk::platform::IRegistry* registry, const char* libraryPath) {
  return RegisterServer(registry, libraryPath, kClasses);
}

extern "C" int32_t ZkDllUnregisterServer(zk::platform::IRegistry* registry) { return UnregisterServer(registry, kClasses); }
