/*
 * Writes and removes add-in class registrations in the settings store, and keeps the add-ins
 * connected to one host. Registration goes through Write, and each string value is stored as UTF-8
 * with a trailing NUL. AddIns::StartUp loads the command bars, then ConnectByLoadBehavior walks
 * List and calls Connect. Connect follows the ProgID to its class id and then to its library path,
 * loads the library through Library (cached in libraries_), creates the object and appends it to
 * connected_. ShutDown and the destructor disconnect the add-ins from the back of connected_, so
 * the last one connected goes first. The constructor's click hook connects "!<ProgID>" add-ins on
 * demand.
 */
#include "office/addins.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "base/error.h"
#include "base/file_checks.h"
#include "base/text.h"

namespace zk::office {

namespace {

using namespace zk::platform;

// Example: u"ab" becomes the three bytes "ab\0". ReadSz strips trailing NULs again, so a written
// value reads back as the same text.
std::string Sz(std::u16string_view text) {
  std::string s = ToUtf8(text);
  s.push_back('\0');
  return s;
}

// The key is closed before the status is checked, so no handle stays open on any path. A missing
// key, a missing value or a type other than REG_SZ or REG_EXPAND_SZ all give empty text, so
// callers treat empty as absent.
std::u16string ReadSz(IRegistry& r, uint32_t root, const std::u16string& key, std::u16string_view name) {
  HKEY k = 0;
  if (r.RegOpenKeyExA(root, key, KEY_QUERY_VALUE, k) != ERROR_SUCCESS) return {};
  RegValue v;
  const int32_t st = r.RegQueryValueExA(k, name, v);
  r.RegCloseKey(k);
  if (st != ERROR_SUCCESS || (v.type != REG_SZ && v.type != REG_EXPAND_SZ)) return {};
  std::string d = v.data;
  while (!d.empty() && d.back() == '\0') d.pop_back();
  return FromUtf8(d);
}

// Reads the four bytes as little-endian: the bytes 10 00 00 00 give 16. Any other size or type
// gives 0, which sets no LoadBehavior bit.
uint32_t ReadDword(IRegistry& r, uint32_t root, const std::u16string& key, std::u16string_view name) {
  HKEY k = 0;
  if (r.RegOpenKeyExA(root, key, KEY_QUERY_VALUE, k) != ERROR_SUCCESS) return 0;
  RegValue v;
  const int32_t st = r.RegQueryValueExA(k, name, v);
  r.RegCloseKey(k);
  if (st != ERROR_SUCCESS || v.type != REG_DWORD || v.data.size() != 4) return 0;
  uint32_t x = 0;
  for (int i = 3; i >= 0; --i) x = (x << 8) | static_cast<unsigned char>(v.data[static_cast<size_t>(i)]);
  return x;
}

// Creates the key when it is missing. Either failure throws std::runtime_error, and the key is
// closed before the value's status is checked.
void Write(IRegistry& r, uint32_t root, const std::u16string& key, std::u16string_view name, uint32_t type,
           const std::string& data) {
  HKEY k = 0;
  if (r.RegCreateKeyExA(root, key, KEY_SET_VALUE, k) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot write the registry key " + ToUtf8(key));
  }
  const int32_t st = r.RegSetValueExA(k, name, type, data);
  r.RegCloseKey(k);
  if (st != ERROR_SUCCESS) throw std::runtime_error("cannot write the registry value " + ToUtf8(key));
}

// The inverse of ReadDword: 9 becomes the bytes 09 00 00 00.
std::string Dword(uint32_t v) {
  std::string d(4, '\0');
  for (size_t i = 0; i < 4; ++i) d[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return d;
}

// ProgIDs and class ids are compared only after this folding, so two spellings that fold alike
// name the same add-in.
std::u16string Fold(std::u16string_view s) { return FoldRegistryName(s); }

// A null library gives null without calling dlsym.
void* Symbol(void* lib, const char* name) { return lib ? ::dlsym(lib, name) : nullptr; }

}  // namespace

// The three class keys come first, and a class with an empty host stops there. Each Write throws,
// so no key after a failed one is written.
void RegisterAddIn(IRegistry& r, const AddInRegistration& a, const std::string& libraryPath) {
  Write(r, HKEY_CLASSES_ROOT, a.progId + u"\\CLSID", u"", REG_SZ, Sz(a.clsid));
  const std::u16string cls = u"CLSID\\" + a.clsid;
  Write(r, HKEY_CLASSES_ROOT, cls + u"\\InprocServer32", u"", REG_SZ, Sz(FromUtf8(libraryPath)));
  Write(r, HKEY_CLASSES_ROOT, cls + u"\\ProgID", u"", REG_SZ, Sz(a.progId));
  if (a.host.empty()) return;
  const std::u16string key = u"Software\\Microsoft\\Office\\" + a.host + u"\\Addins\\" + a.progId;
  Write(r, HKEY_CURRENT_USER, key, u"FriendlyName", REG_SZ, Sz(a.friendlyName));
  Write(r, HKEY_CURRENT_USER, key, u"Description", REG_SZ, Sz(a.description));
  Write(r, HKEY_CURRENT_USER, key, u"LoadBehavior", REG_DWORD, Dword(a.loadBehavior));
}

// Subkeys are deleted before their parent, and the results of the deletions are ignored.
void UnregisterAddIn(IRegistry& r, const AddInRegistration& a) {
  const std::u16string cls = u"CLSID\\" + a.clsid;
  for (const std::u16string& k : {cls + u"\\InprocServer32", cls + u"\\ProgID", cls}) r.RegDeleteKeyA(HKEY_CLASSES_ROOT, k);
  // A ProgID that another library registered since (two libraries may offer the same public
  // class) is that library's now: it stays.
  const std::u16string owner = ReadSz(r, HKEY_CLASSES_ROOT, a.progId + u"\\CLSID", u"");
  // An empty owner (the key is gone or not text) still lets the ProgID keys be deleted.
  if (!owner.empty() && Fold(owner) != Fold(a.clsid)) return;
  for (const std::u16string& k : {a.progId + u"\\CLSID", a.progId}) r.RegDeleteKeyA(HKEY_CLASSES_ROOT, k);
  if (!a.host.empty()) r.RegDeleteKeyA(HKEY_CURRENT_USER, u"Software\\Microsoft\\Office\\" + a.host + u"\\Addins\\" + a.progId);
}

// Null arguments give 1 before the registry is touched. A throw from any write leaves Transact by
// exception and becomes 1.
int32_t RegisterServer(IRegistry* registry, const char* libraryPath, std::span<const AddInRegistration> classes) {
  if (!registry || !libraryPath) return 1;
  try {
    // All the classes' keys, or none of them.
    registry->Transact([&] {
      for (const auto& c : classes) RegisterAddIn(*registry, c, libraryPath);
      return ERROR_SUCCESS;
    });
  } catch (const std::exception&) {
    return 1;
  }
  return 0;
}

int32_t UnregisterServer(IRegistry* registry, std::span<const AddInRegistration> classes) {
  if (!registry) return 1;
  try {
    registry->Transact([&] {
      for (const auto& c : classes) UnregisterAddIn(*registry, c);
      return ERROR_SUCCESS;
    });
  } catch (const std::exception&) {
    return 1;
  }
  return 0;
}

// Points the host's settings at this store. In the click hook, the size above 3 guarantees a
// non-empty ProgID: "!<Ab>" has size 5, and substr(2, 2) gives "Ab". A failed Connect is only
// reported.
AddIns::AddIns(Host& host, IRegistry& registry) : host_(host), registry_(registry) {
  host_.Settings(&registry_);
  host_.CommandBars().beforeClick = [this](const CommandBarControl& c) {
    const std::u16string& a = c.OnAction;
    if (a.size() > 3 && a.compare(0, 2, u"!<") == 0 && a.back() == u'>') {
      const std::u16string progId = a.substr(2, a.size() - 3);
      if (!IsConnected(progId)) Connect(progId, ext_cm_AfterStartup);
    }
  };
}

// Exceptions are swallowed because a destructor must not throw. The settings are cleared only
// while they still point at this store, so a store set on the host since then is kept.
AddIns::~AddIns() {
  if (!shutDown_) {
    // Dropped without a proper close: the add-ins still get their shutdown event.
    for (auto it = connected_.rbegin(); it != connected_.rend(); ++it) {
      try {
        it->object->AddInInstance_OnDisconnection(ext_dm_HostShutdown);
      } catch (const std::exception&) {
      }
    }
  }
  connected_.clear();
  host_.CommandBars().beforeClick = nullptr;
  if (host_.Settings() == &registry_) host_.Settings(nullptr);
  for (auto& [path, lib] : libraries_) ::dlclose(lib);
}

// Example: a RegistryName of "Word" gives Software\Microsoft\Office\Word\Addins.
std::u16string AddIns::AddinsKey() const { return u"Software\\Microsoft\\Office\\" + host_.RegistryName() + u"\\Addins"; }

std::u16string AddIns::CommandBarsKey() const {
  return u"Software\\Microsoft\\Office\\" + host_.RegistryName() + u"\\CommandBars";
}

void AddIns::Report(const std::u16string& text) {
  if (report) report(text);
}

// All subkey names are collected and the enumeration key is closed before any value is read. The
// list is empty when the Addins key is missing, and enumeration stops at the first index that does
// not succeed.
std::vector<AddIns::Entry> AddIns::List() const {
  std::vector<Entry> out;
  HKEY k = 0;
  if (registry_.RegOpenKeyExA(HKEY_CURRENT_USER, AddinsKey(), KEY_ENUMERATE_SUB_KEYS, k) != ERROR_SUCCESS) return out;
  std::u16string name;
  std::vector<std::u16string> names;
  for (uint32_t i = 0; registry_.RegEnumKeyA(k, i, name) == ERROR_SUCCESS; ++i) names.push_back(name);
  registry_.RegCloseKey(k);
  for (const auto& n : names) {
    const std::u16string key = AddinsKey() + u"\\" + n;
    out.push_back({n, ReadSz(registry_, HKEY_CURRENT_USER, key, u"FriendlyName"),
                   ReadSz(registry_, HKEY_CURRENT_USER, key, u"Description"),
                   ReadDword(registry_, HKEY_CURRENT_USER, key, u"LoadBehavior"), IsConnected(n)});
  }
  return out;
}

bool AddIns::IsConnected(const std::u16string& progId) const {
  const std::u16string f = Fold(progId);
  return std::any_of(connected_.begin(), connected_.end(), [&](const Connected& c) { return Fold(c.progId) == f; });
}

// Runs at most once. The command bars are loaded before any add-in connects.
void AddIns::StartUp() {
  if (started_) return;
  started_ = true;
  host_.CommandBars().Load(registry_, CommandBarsKey());
  ConnectByLoadBehavior(ext_cm_Startup);
}

// The bit test takes 2 and 3, but also any value with that bit set, such as 10 or 18. Only exactly
// 16 is rewritten to 9, and the rewrite happens whether or not Connect succeeded; a failed write
// throws out of this loop. Values 8 and 9 fall through and wait for a click.
void AddIns::ConnectByLoadBehavior(int32_t connectMode) {
  for (const Entry& e : List()) {
    if (e.connected) continue;
    if (e.loadBehavior & 2) {
      Connect(e.progId, connectMode);
    } else if (e.loadBehavior == 16) {
      Connect(e.progId, connectMode);
      Write(registry_, HKEY_CURRENT_USER, AddinsKey() + u"\\" + e.progId, u"LoadBehavior", REG_DWORD, Dword(9));
    }
  }
}

// Each Disconnect erases the back entry, so the loop ends. A failure to save the command bars is
// reported, not thrown.
void AddIns::ShutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  while (!connected_.empty()) Disconnect(connected_.back().progId, ext_dm_HostShutdown);
  try {
    host_.CommandBars().Save(registry_, CommandBarsKey());
  } catch (const std::exception& e) {
    Report(u"The command bars could not be saved: " + FromUtf8(e.what()));
  }
}

// A path already in libraries_ is returned without repeating the checks. A library refused for its
// entry points or its version is closed and not cached, so a later Connect checks it again.
void* AddIns::Library(const std::string& path, std::u16string& error) {
  if (auto it = libraries_.find(path); it != libraries_.end()) return it->second;
  if (path.empty() || path[0] != '/') {
    error = u"its registration names no absolute library path";
    return nullptr;
  }
  // Only a library that nobody but the user or root could have put there or changed.
  if (::access(path.c_str(), F_OK) != 0) {
    error = u"its library could not be loaded (" + FromUtf8(path) + u": " + FromUtf8(std::strerror(errno)) + u")";
    return nullptr;
  }
  if (const auto why = WhyNotTrustedLibrary(path)) {
    error = u"the library " + FromUtf8(*why);
    return nullptr;
  }
  ::dlerror();
  // Kept mapped after dlclose: what an add-in hands the host (a font's encoding, a callback)
  // may be called or destroyed by the host's own objects after the add-in is let go.
  void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!lib) {
    const char* e = ::dlerror();
    error = u"its library could not be loaded (" + FromUtf8(e ? e : "unknown") + u")";
    return nullptr;
  }
  auto abi = reinterpret_cast<ZkAddInAbiFn>(Symbol(lib, "ZkAddInAbi"));
  if (!abi || !Symbol(lib, "ZkAddInCreate")) {
    ::dlclose(lib);
    error = u"its library " + FromUtf8(path) + u" is not an add-in library (no entry point)";
    return nullptr;
  }
  if (abi() != kAddInAbiVersion) {
    ::dlclose(lib);
    error = u"its library was built for another version of the host";
    return nullptr;
  }
  libraries_.emplace(path, lib);
  return lib;
}

// The chain runs ProgID, then class id, then InprocServer32 path; an empty result at any step
// reports the add-in as not registered. The object is owned by a unique_ptr, so if OnConnection
// throws it is destroyed and never listed, while its library stays cached.
bool AddIns::Connect(const std::u16string& progId, int32_t connectMode) {
  if (IsConnected(progId)) return true;
  const std::u16string key = AddinsKey() + u"\\" + progId;
  const std::u16string clsid = ReadSz(registry_, HKEY_CLASSES_ROOT, progId + u"\\CLSID", u"");
  const std::u16string path = clsid.empty() ? u"" : ReadSz(registry_, HKEY_CLASSES_ROOT, u"CLSID\\" + clsid + u"\\InprocServer32", u"");
  auto fail = [&](const std::u16string& why) {
    Report(u"The add-in " + progId + u" could not be loaded: " + why + u".");
    return false;
  };
  if (path.empty()) return fail(u"it is not registered");
  // What runs in the host is decided by the settings file and the library: both must be out
  // of other users' reach (as ssh's StrictModes asks of its files).
  if (const auto file = registry_.File()) {
    if (const auto why = WhyNotOwnFile(*file)) return fail(u"the settings file " + FromUtf8(*why));
  }
  std::u16string error;
  void* lib = Library(ToUtf8(path), error);
  if (!lib) return fail(error);
  auto create = reinterpret_cast<ZkAddInCreateFn>(Symbol(lib, "ZkAddInCreate"));
  std::unique_ptr<IAddIn> object(create(ToUtf8(progId).c_str()));
  if (!object) return fail(u"its library has no class " + progId);
  Connected c;
  c.progId = progId;
  // Kept on the heap so that the reference handed to the add-in stays valid when connected_ grows
  // and moves its entries.
  c.instance = std::make_unique<AddInInstance>();
  c.instance->ProgId = progId;
  c.instance->Description = ReadSz(registry_, HKEY_CURRENT_USER, key, u"FriendlyName");
  c.instance->Connect = true;
  try {
    object->AddInInstance_OnConnection(host_, connectMode, *c.instance);
  } catch (const std::exception& e) {
    return fail(u"it failed while connecting (" + FromUtf8(e.what()) + u")");
  }
  c.object = std::move(object);
  connected_.push_back(std::move(c));
  return true;
}

// The entry is moved out and erased before the event, so IsConnected is false during
// OnDisconnection and a nested Disconnect finds nothing. The object is destroyed when c goes out
// of scope after the event. An unknown ProgID does nothing.
void AddIns::Disconnect(const std::u16string& progId, int32_t removeMode) {
  const std::u16string f = Fold(progId);
  auto it = std::find_if(connected_.begin(), connected_.end(), [&](const Connected& c) { return Fold(c.progId) == f; });
  if (it == connected_.end()) return;
  Connected c = std::move(*it);
  connected_.erase(it);
  c.instance->Connect = false;
  try {
    c.object->AddInInstance_OnDisconnection(removeMode);
  } catch (const std::exception& e) {
    Report(u"The add-in " + progId + u" failed while disconnecting (" + FromUtf8(e.what()) + u").");
  }
}

// Only the entry under Addins is deleted; the class keys under HKEY_CLASSES_ROOT stay.
void AddIns::Remove(const std::u16string& progId) {
  Disconnect(progId, ext_dm_UserClosed);
  registry_.RegDeleteKeyA(HKEY_CURRENT_USER, AddinsKey() + u"\\" + progId);
}

namespace {

// Unlike Library, it makes no path or ownership checks. On a throw the library is already closed;
// on success lib stays open for the caller to close.
template <class Fn>
Fn LibraryEntry(const std::filesystem::path& library, const char* name, void*& lib) {
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(library, ec);
  ::dlerror();
  lib = ::dlopen(abs.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!lib) {
    const char* e = ::dlerror();
    throw std::runtime_error(library.string() + " could not be loaded (" + (e ? e : "unknown") + ")");
  }
  auto fn = reinterpret_cast<Fn>(::dlsym(lib, name));
  auto abi = reinterpret_cast<ZkAddInAbiFn>(::dlsym(lib, "ZkAddInAbi"));
  if (!fn || !abi || abi() != kAddInAbiVersion) {
    ::dlclose(lib);
    throw std::runtime_error(library.string() + " is not an add-in library of this host");
  }
  return fn;
}

}  // namespace

// The library gets its absolute, weakly canonical path to register, the only form Library accepts.
// The library is closed whatever the result.
void AddIns::RegisterLibrary(IRegistry& registry, const std::filesystem::path& library) {
  void* lib = nullptr;
  auto fn = LibraryEntry<ZkDllRegisterServerFn>(library, "ZkDllRegisterServer", lib);
  std::error_code ec;
  const std::string path = std::filesystem::weakly_canonical(std::filesystem::absolute(library, ec), ec).string();
  const int32_t rc = fn(&registry, path.c_str());
  ::dlclose(lib);
  if (rc != 0) throw std::runtime_error(library.string() + " could not register itself");
}

// Closed before the result is checked, as in RegisterLibrary.
void AddIns::UnregisterLibrary(IRegistry& registry, const std::filesystem::path& library) {
  void* lib = nullptr;
  auto fn = LibraryEntry<ZkDllUnregisterServerFn>(library, "ZkDllUnregisterServer", lib);
  const int32_t rc = fn(&registry);
  ::dlclose(lib);
  if (rc != 0) throw std::runtime_error(library.string() + " could not unregister itself");
}

}  // namespace zk::office
