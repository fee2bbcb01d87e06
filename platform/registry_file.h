// The registry's file: the key tree in the text of a .reg export (reader and writer), and the
// file a registry is bound to (persistence shared safely between processes).
//
// The text: the first line "Windows Registry Editor Version 5.00", then for each key that holds
// values (or that is empty and has no subkeys) a line "[ROOT\path\to\key]" followed by its
// values, one a line: "name"=data or @=data for the default value.  Data are "text" (REG_SZ
// ending in a NUL, the ANSI code page written as UTF-8, with the escapes \\, \" and \xHH),
// dword:XXXXXXXX, hex:bytes (REG_BINARY) or hex(TYPE):bytes.  A key's parents exist without a
// line of their own.  Names and depth are bounded as in the registry of Windows: a key name at
// most 255 characters, at most 512 keys below a root, a value name at most 16383 characters.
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

#include "base/safe_file.h"

namespace zk::platform {

inline constexpr size_t kMaxKeyNameLength = 255, kMaxKeyDepth = 512, kMaxValueNameLength = 16383;
// A settings file larger than this is refused before it is read.
inline constexpr uint64_t kMaxSettingsFileBytes = 16ull << 20;

struct RegValue {
  uint32_t type = 0;
  std::string data;  // the raw bytes
};

// One key: its name as created, its subkeys and values by folded name.
struct RegistryKey {
  std::u16string name;
  std::map<std::u16string, std::unique_ptr<RegistryKey>> subkeys;
  std::map<std::u16string, std::pair<std::u16string, RegValue>> values;  // folded -> (name, value)
};

// The three roots (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE) by their handle.
using RegistryRoots = std::map<uint32_t, std::unique_ptr<RegistryKey>>;
RegistryRoots EmptyRegistryRoots();

// A damaged registry file: what is wrong, in which file, on which line (0: the whole file).
class RegistryFileError : public std::runtime_error {
 public:
  RegistryFileError(const std::filesystem::path& file, int line, const std::string& what);
  const std::filesystem::path& File() const { return file_; }
  int Line() const { return line_; }

 private:
  std::filesystem::path file_;
  int line_;
};

// The names of a key path ("a\b\c"); empty names (doubled or outer backslashes) are dropped.
std::vector<std::u16string> SplitKeyPath(std::u16string_view path);
// Whether names can be stored and read back: within the limits, without control characters,
// unpaired surrogates or U+FFFD in key names, without unpaired surrogates or U+FFFD in value
// names.
bool ValidKeyPath(const std::vector<std::u16string>& names);
bool ValidValueName(std::u16string_view name);
// Name comparison of the registry: case-insensitive (ASCII and Latin-1 letters).
std::u16string FoldRegistryName(std::u16string_view name);

// The text of a tree, and the tree of a text (throws RegistryFileError; `file` names it).
std::string RegistryText(const RegistryRoots& roots);
RegistryRoots ParseRegistryText(std::string_view text, const std::filesystem::path& file);

// The file a registry is bound to.  Changes are applied under the file's update lock to its
// current content, so that processes (and objects) sharing the file never lose each other's
// changes; the file is written with ReplaceFile.
class RegistryFile {
 public:
  // Creates the file's folder when missing, refuses a file that could not be replaced
  // (ZkError: read-only file or folder, not a plain file) and reads it (RegistryFileError when
  // damaged or unreadable).  A missing file is an empty registry.
  RegistryFile(std::filesystem::path file, RegistryRoots& roots);
  const std::filesystem::path& Path() const { return file_; }

  // Takes in what another writer changed since this object last read or wrote the file (a
  // cheap check first); a file that cannot be read now leaves `roots` as they are.
  void Refresh(RegistryRoots& roots);
  // Under the update lock: reads the file and puts its content into `roots` when another
  // writer changed it, runs `apply` (which changes `roots` and returns 0, or returns a failure
  // status without changing them), and writes the result.  When the file cannot be read or
  // written, `roots` are left as before `apply` and the result is ERROR_REGISTRY_IO_FAILED
  // with LastError() saying why.
  int32_t Update(RegistryRoots& roots, const std::function<int32_t()>& apply);
  const std::string& LastError() const { return lastError_; }
  // How many times this object has written the file.
  uint64_t Writes() const { return writes_; }

 private:
  // The file's text now ("" when it does not exist).
  std::string ReadText() const;

  std::filesystem::path file_;
  std::string text_;  // what this object last read or wrote
  std::optional<FileStamp> stamp_;
  std::string lastError_;
  uint64_t writes_ = 0;
};

}  // namespace zk::platform
