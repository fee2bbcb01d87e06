// The registry: three roots of keys, each key holding subkeys and typed values.  Key and value
// names ignore case and keep the case they were created with; value data are raw bytes with a
// type, exactly as the registry functions store them.
//
// Keys are reached through handles, as with RegOpenKeyExA ... RegCloseKey; the count of open
// handles shows a caller that leaks one.  Each root has an access policy (HKLM read-only is a
// user without administrator rights) and failures can be injected per operation.
//
// A registry can be bound to a text file in the style of a .reg export (registry_file.h): it
// is read when bound, and every change is applied under the file's lock to its current content
// and written at once, safely (safe_file.h).  Programs sharing the file see each other's
// changes.  A damaged file is reported with its name and line and is never overwritten; a
// read-only one is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "platform/registry_file.h"

namespace zk::platform {

// Root keys.
inline constexpr uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;

// Value types.
inline constexpr uint32_t REG_NONE = 0, REG_SZ = 1, REG_EXPAND_SZ = 2, REG_BINARY = 3,
                          REG_DWORD = 4, REG_DWORD_BIG_ENDIAN = 5, REG_LINK = 6,
                          REG_MULTI_SZ = 7;

// Access rights.
inline constexpr uint32_t KEY_QUERY_VALUE = 0x1, KEY_SET_VALUE = 0x2, KEY_CREATE_SUB_KEY = 0x4,
                          KEY_ENUMERATE_SUB_KEYS = 0x8, KEY_NOTIFY = 0x10,
                          KEY_CREATE_LINK = 0x20;

// Status codes of the registry functions.
inline constexpr int32_t ERROR_SUCCESS = 0, ERROR_FILE_NOT_FOUND = 2, ERROR_ACCESS_DENIED = 5,
                         ERROR_INVALID_HANDLE = 6, ERROR_INVALID_DATA = 13,
                         ERROR_INVALID_PARAMETER = 87,
                         ERROR_MORE_DATA = 234, ERROR_NO_MORE_ITEMS = 259,
                         ERROR_REGISTRY_IO_FAILED = 1016, ERROR_KEY_DELETED = 1018;

using HKEY = uint32_t;  // an open key's handle; 0 is none

// What RegQueryInfoKeyA tells of a key: its numbers of subkeys and values and the lengths of the
// longest subkey name and value name, in characters without the terminating NUL.
struct RegKeyInfo {
  uint32_t subKeys = 0, maxSubKeyLen = 0, values = 0, maxValueNameLen = 0;
};

// A name buffer of no set size: any name fits.
inline constexpr uint32_t kAnyNameLength = UINT32_MAX;

// The registry functions the system's code calls.
class IRegistry {
 public:
  virtual ~IRegistry() = default;
  virtual int32_t RegOpenKeyExA(uint32_t root, std::u16string_view subKey, uint32_t access,
                               HKEY& key) = 0;
  virtual int32_t RegCreateKeyExA(uint32_t root, std::u16string_view subKey, uint32_t access,
                                 HKEY& key) = 0;
  virtual int32_t RegQueryValueExA(HKEY key, std::u16string_view name, RegValue& value) = 0;
  virtual int32_t RegSetValueExA(HKEY key, std::u16string_view name, uint32_t type,
                                std::string_view data) = 0;
  virtual int32_t RegDeleteValueA(HKEY key, std::u16string_view name) = 0;
  virtual int32_t RegDeleteKeyA(uint32_t root, std::u16string_view subKey) = 0;
  // nameCapacity: the caller's name buffer in characters, the terminating NUL included; a name
  // that does not fit gives ERROR_MORE_DATA.
  virtual int32_t RegEnumValueA(HKEY key, uint32_t index, std::u16string& name,
                                uint32_t nameCapacity = kAnyNameLength) = 0;
  virtual int32_t RegEnumKeyA(HKEY key, uint32_t index, std::u16string& name) = 0;
  virtual int32_t RegQueryInfoKeyA(HKEY key, RegKeyInfo& info) = 0;
  virtual int32_t RegCloseKey(HKEY key) = 0;
  // Several changes as one: `changes` makes them through the functions above and returns
  // ERROR_SUCCESS to keep them; any other status undoes them all and is returned.  A registry
  // bound to a file applies them under the file's lock to its current content and writes the
  // file once, atomically: another program sees all of them or none.  Transactions nest (the
  // outermost one writes).
  virtual int32_t Transact(const std::function<int32_t()>& changes) { return changes(); }
  // The file the registry is kept in, if any: whoever may write it decides what it says.
  virtual std::optional<std::filesystem::path> File() const { return std::nullopt; }
};

enum class RootAccess { ReadWrite, ReadOnly, Denied };

enum class RegOp { Open, Create, Query, Set, DeleteValue, DeleteKey, Enum };

class ZK_HOST_API Registry : public IRegistry {
 public:
  Registry();
  ~Registry() override;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Binds the registry to a file: reads it when it exists, then writes it after every change.
  // A damaged or unreadable file throws RegistryFileError, a file or folder that could not be
  // written throws ZkError; either leaves the registry unbound.
  void BindFile(const std::filesystem::path& file);
  std::optional<std::filesystem::path> File() const override;
  // Why the first change that could not be written to the file failed (the change was
  // refused and undone); nothing when every change was written.
  const std::optional<std::string>& WriteFailure() const { return writeFailure_; }

  int32_t RegOpenKeyExA(uint32_t root, std::u16string_view subKey, uint32_t access,
                       HKEY& key) override;
  int32_t RegCreateKeyExA(uint32_t root, std::u16string_view subKey, uint32_t access,
                         HKEY& key) override;
  int32_t RegQueryValueExA(HKEY key, std::u16string_view name, RegValue& value) override;
  int32_t RegSetValueExA(HKEY key, std::u16string_view name, uint32_t type,
                        std::string_view data) override;
  int32_t RegDeleteValueA(HKEY key, std::u16string_view name) override;
  int32_t RegDeleteKeyA(uint32_t root, std::u16string_view subKey) override;
  int32_t RegEnumValueA(HKEY key, uint32_t index, std::u16string& name,
                        uint32_t nameCapacity = kAnyNameLength) override;
  int32_t RegEnumKeyA(HKEY key, uint32_t index, std::u16string& name) override;
  int32_t RegQueryInfoKeyA(HKEY key, RegKeyInfo& info) override;
  int32_t RegCloseKey(HKEY key) override;
  int32_t Transact(const std::function<int32_t()>& changes) override;
  // How many times the bound file has been written (a transaction writes it once).
  uint64_t FileWrites() const { return file_ ? file_->Writes() : 0; }

  // Policy, failure injection and inspection.
  void SetAccess(uint32_t root, RootAccess access);
  // The next `times` calls of `op` fail with `status`.
  void FailNext(RegOp op, int32_t status = ERROR_ACCESS_DENIED, int times = 1);
  size_t OpenHandles() const { return handles_.size(); }
  // Direct reads for tests and tools, bypassing policy and handles.
  std::optional<RegValue> Peek(uint32_t root, std::u16string_view subKey,
                               std::u16string_view name) const;
  bool KeyPresent(uint32_t root, std::u16string_view subKey) const;
  // Writes a value directly, creating the keys on the way (settings given to a program
  // before it starts); written to the bound file like any change.  Throws ZkError when the
  // names are past the limits or the file cannot be written.
  void Put(uint32_t root, std::u16string_view subKey, std::u16string_view name, RegValue value);

  // The whole registry as the text of its file.
  std::string ExportText() const;
  // Replaces the whole registry by the content of such a text; `file` names it in errors.
  void ImportText(std::string_view text, const std::filesystem::path& file);

  using Key = RegistryKey;

 private:
  struct Handle {
    uint32_t root = 0;
    std::vector<std::u16string> path;  // folded names
    uint32_t access = 0;
  };
  bool Fails(RegOp op, int32_t& status);
  bool Writable(uint32_t root) const;
  bool Readable(uint32_t root) const;
  Key* RootKey(uint32_t root) const;
  Key* Resolve(const Handle& h) const;
  Key* Find(uint32_t root, std::u16string_view subKey) const;
  // Takes in what other writers of the bound file changed.
  void Refresh();
  // Runs a change (which finds its keys itself, as the tree may be read again first) and
  // writes it to the bound file; a change that cannot be written is undone.
  int32_t Change(const std::function<int32_t()>& apply);
  // The handle behind `key`, when it allows `need` (and writing, if asked).
  const Handle* Opened(HKEY key, RegOp op, uint32_t need, bool write, int32_t& status);
  static Key* MakePath(Key* k, const std::vector<std::u16string>& names);
  HKEY NewHandle(uint32_t root, std::u16string_view subKey, uint32_t access);

  std::map<uint32_t, std::unique_ptr<Key>> roots_;
  std::map<uint32_t, RootAccess> access_;
  std::map<RegOp, std::pair<int32_t, int>> failures_;
  std::map<HKEY, Handle> handles_;
  HKEY nextHandle_ = 0x100;
  std::unique_ptr<RegistryFile> file_;
  std::optional<std::string> writeFailure_;
  bool transacting_ = false;  // a transaction's changes are being made
};

// Where a program keeps its registry file when none is given: $XDG_CONFIG_HOME/zanvik/
// registry.reg, else ~/.config/zanvik/registry.reg.  A relative XDG_CONFIG_HOME is ignored;
// without an absolute HOME it throws ZkError.
ZK_HOST_API std::filesystem::path DefaultRegistryFile();

}  // namespace zk::platform
