// ZK2004W: the Word converter-and-sort add-in library.  Word loads it through its registration
// (pParlex.WordAddIn under Word's Addins key, LoadBehavior 16) and connects its add-in class.
#include <string>

#include "addins/word/bas_shared_code.h"
#include "addins/word/word_addin.h"
#include "office/addins.h"
#include "platform/text.h"

namespace {

using namespace zk;
using namespace zk::office;

// The library's classes.  Only the add-in class is created by its ProgID.
const AddInRegistration kClasses[] = {
    {std::u16string(kWordAddInProgId), u"{3E1A6C20-7B2F-4D0E-9A51-2004000000A1}", u"Word",
     std::u16string(kWordAddInFriendlyName), std::u16string(kWordAddInFriendlyName), kWordAddInLoadBehavior},
    {u"pParlex.clsConvert", u"{3E1A6C20-7B2F-4D0E-9A51-2004000000A2}", u"", u"", u"", 0},
    {u"pParlex.ISortHelper", u"{3E1A6C20-7B2F-4D0E-9A51-2004000000A3}", u"", u"", u"", 0},
    {u"pParlex.CSortHelper", u"{3E1A6C20-7B2F-4D0E-9A51-2004000000A4}", u"", u"", u"", 0},
    {u"pParlex.CStack", u"{3E1A6C20-7B2F-4D0E-9A51-2004000000A5}", u"", u"", u"", 0},
};

// The module variables: one set for the process.
basSharedCode& Shared() {
  static basSharedCode shared;
  return shared;
}

}  // namespace

extern "C" uint32_t ZkAddInAbi() { return kAddInAbiVersion; }

extern "C" IAddIn* ZkAddInCreate(const char* progId) {
  if (!progId || FromUtf8(progId) != kWordAddInProgId) return nullptr;
  return new WordAddIn(Shared());
}

extern "C" int32_t ZkDllRegisterServer(zk::platform::IRegistry* registry, const char* libraryPath) {
  return RegisterServer(registry, libraryPath, kClasses);
}

extern "C" int32_t ZkDllUnregisterServer(zk::platform::IRegistry* registry) { return UnregisterServer(registry, kClasses); }
