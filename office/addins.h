// The add-in model: add-in libraries, their registration in the settings store, and their
// connection to a host.
//
// An add-in library is a shared library with four C entry points (below).  Registering it
// (as regsvr32 does) writes, into the settings store:
//   HKEY_CLASSES_ROOT\<ProgID>\CLSID                  (default) = the class id
//   HKEY_CLASSES_ROOT\CLSID\<class id>\InprocServer32 (default) = the library's absolute path
//   HKEY_CLASSES_ROOT\CLSID\<class id>\ProgID         (default) = <ProgID>
//   HKEY_CURRENT_USER\Software\Microsoft\Office\<Word|Excel>\Addins\<ProgID>
//       FriendlyName, Description (text), LoadBehavior (32-bit number)
// The host loads a library only from the path its registration names, and only an absolute
// one.  LoadBehavior: 2 (and 3) connects the add-in at every start; 16 connects it at the next
// start only and becomes 9 (loaded on demand); 8 and 9 load on demand, that is when a button
// whose action is "!<ProgID>" is clicked.  A library that is missing, does not load or lacks
// the entry points, or an add-in that fails while connecting, is reported; the host goes on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/export.h"
#include "office/host.h"
#include "platform/registry.h"

namespace zk::office {

inline constexpr int32_t ext_cm_AfterStartup = 0, ext_cm_Startup = 1, ext_cm_External = 2, ext_cm_CommandLine = 3;
inline constexpr int32_t ext_dm_HostShutdown = 0, ext_dm_UserClosed = 1;
inline constexpr uint32_t kAddInAbiVersion = 1;

// The add-in instance the host gives an add-in (its ProgID builds the buttons' actions).
struct AddInInstance {
  std::u16string ProgId;
  std::u16string Description;
  bool Connect = false;
};

// The connection events of an add-in class.
class IAddIn {
 public:
  virtual ~IAddIn() = default;
  virtual void AddInInstance_OnConnection(Host& application, int32_t connectMode, AddInInstance& addInInst) = 0;
  virtual void AddInInstance_OnDisconnection(int32_t removeMode) = 0;
};

// What an add-in library registers for one of its classes.
struct AddInRegistration {
  std::u16string progId;
  std::u16string clsid;         // "{...}"
  std::u16string host;          // "Word" or "Excel"; empty for a class that is no add-in
  std::u16string friendlyName;
  std::u16string description;
  uint32_t loadBehavior = 0;
};

ZK_HOST_API void RegisterAddIn(platform::IRegistry& registry, const AddInRegistration& r, const std::string& libraryPath);
ZK_HOST_API void UnregisterAddIn(platform::IRegistry& registry, const AddInRegistration& r);
// What a library's ZkDllRegisterServer and ZkDllUnregisterServer do with all of its classes:
// 0 when done, 1 when the registry or the path is missing or a write failed.
ZK_HOST_API int32_t RegisterServer(platform::IRegistry* registry, const char* libraryPath, std::span<const AddInRegistration> classes);
ZK_HOST_API int32_t UnregisterServer(platform::IRegistry* registry, std::span<const AddInRegistration> classes);

// The host's add-ins.
class ZK_HOST_API AddIns {
 public:
  AddIns(Host& host, platform::IRegistry& registry);
  ~AddIns();
  AddIns(const AddIns&) = delete;
  AddIns& operator=(const AddIns&) = delete;

  // The host starts: its command bars are read from its settings, then the add-ins whose
  // LoadBehavior asks for it are connected.
  void StartUp();
  // The host closes: every add-in is disconnected with the shutdown mode and the command bars
  // are saved.
  void ShutDown();
  // Connects every registered add-in not connected yet whose LoadBehavior loads it at a start
  // (a LoadBehavior of 16 becomes 9: on demand from now on).
  void ConnectByLoadBehavior(int32_t connectMode);
  // Connects a registered add-in; false (and reported) when it cannot be loaded.
  bool Connect(const std::u16string& progId, int32_t connectMode);
  void Disconnect(const std::u16string& progId, int32_t removeMode);
  // The user removes the add-in from the host's list: it is disconnected with RemoveMode 1 and
  // its entry under Addins is deleted.
  void Remove(const std::u16string& progId);
  bool IsConnected(const std::u16string& progId) const;

  struct Entry {
    std::u16string progId, friendlyName, description;
    uint32_t loadBehavior = 0;
    bool connected = false;
  };
  std::vector<Entry> List() const;

  // Registers or unregisters an add-in library (regsvr32): loads it and calls its entry point.
  // Throws std::runtime_error when the library cannot be loaded or refuses.
  static void RegisterLibrary(platform::IRegistry& registry, const std::filesystem::path& library);
  static void UnregisterLibrary(platform::IRegistry& registry, const std::filesystem::path& library);

  // Where problems are reported (the host's message, for instance on standard error).
  std::function<void(const std::u16string&)> report;

  std::u16string AddinsKey() const;
  std::u16string CommandBarsKey() const;

 private:
  void Report(const std::u16string& text);
  void* Library(const std::string& path, std::u16string& error);

  Host& host_;
  platform::IRegistry& registry_;
  struct Connected {
    std::u16string progId;
    std::unique_ptr<AddInInstance> instance;
    std::unique_ptr<IAddIn> object;
  };
  std::vector<Connected> connected_;
  std::map<std::string, void*> libraries_;
  bool started_ = false, shutDown_ = false;
};

}  // namespace zk::office

// The entry points of an add-in library.
extern "C" {
// The version of this interface the library was built for (kAddInAbiVersion).
typedef uint32_t (*ZkAddInAbiFn)();
// A new object of the add-in class of this ProgID (UTF-8), or null when the library has none.
typedef zk::office::IAddIn* (*ZkAddInCreateFn)(const char* progId);
// Registers the library's classes with its absolute path; 0 on success.
typedef int32_t (*ZkDllRegisterServerFn)(zk::platform::IRegistry* registry, const char* libraryPath);
typedef int32_t (*ZkDllUnregisterServerFn)(zk::platform::IRegistry* registry);
}

// Defines the four entry points of a library with one add-in class: PROGID (a std::u16string_view)
// is the class's ProgID, NEW_ADDIN the expression that makes a new object of it, and CLASSES an
// expression giving every class the library registers (a span of AddInRegistration).
#define ZK_ADDIN_LIBRARY(PROGID, NEW_ADDIN, CLASSES)                                                    \
  ZK_ADDIN_ENTRY uint32_t ZkAddInAbi() { return zk::office::kAddInAbiVersion; }                         \
  ZK_ADDIN_ENTRY zk::office::IAddIn* ZkAddInCreate(const char* progId) {                                \
    if (!progId || zk::FromUtf8(progId) != (PROGID)) return nullptr;                                    \
    return (NEW_ADDIN);                                                                                 \
  }                                                                                                     \
  ZK_ADDIN_ENTRY int32_t ZkDllRegisterServer(zk::platform::IRegistry* registry, const char* libraryPath) {\
    return zk::office::RegisterServer(registry, libraryPath, (CLASSES));                                \
  }                                                                                                     \
  ZK_ADDIN_ENTRY int32_t ZkDllUnregisterServer(zk::platform::IRegistry* registry) {                     \
    return zk::office::UnregisterServer(registry, (CLASSES));                                           \
  }
