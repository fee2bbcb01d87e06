// The machine's drives.  Each drive letter stands for a folder of the host and has its volume
// label; Windows' full paths ("C:\dir\name.txt") name the files under those folders.  Names are
// compared without regard to the case of their letters, as on Windows: a name that exists
// under another case is found under it.
#pragma once

#include "base/export.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zk::platform {

class IVolumes {
 public:
  virtual ~IVolumes() = default;
  // The host path a full Windows path names; none when it names nothing on this machine: no
  // drive letter or no such drive, a "." or ".." in it, or a character that Windows refuses
  // in names (< > : " / | ? * and the control characters).  A missing name is kept as written.
  virtual std::optional<std::filesystem::path> HostPath(std::u16string_view windowsPath) const = 0;
  // The volume label of a drive (letter in either case); none when there is no such drive.
  virtual std::optional<std::u16string> Label(char16_t letter) const = 0;
};

class Volumes : public IVolumes {
 public:
  // Drive `letter` is the host folder, with this label.
  void Mount(char16_t letter, std::filesystem::path hostFolder, std::u16string label);
  std::optional<std::filesystem::path> HostPath(std::u16string_view windowsPath) const override;
  std::optional<std::u16string> Label(char16_t letter) const override;

 private:
  struct Drive {
    std::filesystem::path folder;
    std::u16string label;
  };
  std::map<char16_t, Drive> drives_;  // by upper-case letter
};

// Whether a name may stand in a Windows path (not empty, no character Windows refuses).
ZK_HOST_API bool IsValidFileName(std::u16string_view name);
// Letters' case folded the way names are compared here (the Latin letters).
ZK_HOST_API std::u16string FoldNameCase(std::u16string_view name);

}  // namespace zk::platform
