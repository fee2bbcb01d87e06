// The shell's ShellExecuteA: starts a program or opens a document with its associated
// program.  Nothing really runs: the shell records what it was asked and answers as Windows
// does (a value above 32 on success, SE_ERR_FNF when the file is not there).
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/windows.h"

namespace zk::platform {

inline constexpr intptr_t SE_ERR_FNF = 2;
inline constexpr intptr_t SE_ERR_NOASSOC = 31;

class IShell {
 public:
  virtual ~IShell() = default;
  virtual intptr_t ShellExecuteA(HWND owner, const std::u16string& verb, const std::u16string& file,
                                const std::u16string& parameters, const std::u16string& directory,
                                int32_t showCmd) = 0;
  // A plain process start of a command line (no file association): false when there is no
  // such program.
  virtual bool StartProcess(const std::u16string& commandLine, int32_t showCmd) = 0;
};

class Shell : public IShell {
 public:
  intptr_t ShellExecuteA(HWND owner, const std::u16string& verb, const std::u16string& file,
                        const std::u16string& parameters, const std::u16string& directory,
                        int32_t showCmd) override;
  // The program is the quoted first part, else the longest part up to a blank that names a
  // program (.exe, .com, .bat); a relative name is looked for in the current directory.
  bool StartProcess(const std::u16string& commandLine, int32_t showCmd) override;

  // Files that are not on the machine (full paths, case ignored); every other file is.
  std::set<std::u16string> missing;
  void Remove(const std::u16string& fullPath);

  struct Started {
    std::u16string file;        // as asked
    std::u16string path;        // the full path it resolved to
    std::u16string parameters;
    std::u16string directory;
    int32_t showCmd = 0;
    bool document = false;      // opened with its associated program
  };
  std::vector<Started> started;
  // Told of each program started or document opened.
  std::function<void(const Started&)> onStarted;
  // Every call, also the failed ones: "file|parameters|directory|show".
  std::vector<std::u16string> calls;
};

}  // namespace zk::platform
