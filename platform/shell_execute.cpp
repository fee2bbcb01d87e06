/*
 * Both methods record the request and answer as Windows would, without starting anything. A
 * relative name is joined to the given folder or a fixed current directory. The resulting full
 * path is looked up, case ignored, in `missing`. A success is appended to `started` and then
 * passed to `onStarted`. ShellExecuteA logs every call to `calls` before checking it, and
 * StartProcess first splits a command line into program and parameters.
 */
#include "platform/shell_execute.h"

#include "platform/registry.h"
#include "base/text.h"

namespace zk::platform {

namespace {
// Any value above 32 means success to callers.
constexpr intptr_t kSuccess = 42;
constexpr char16_t kCurrentDirectory[] = u"C:\\Users\\User";

bool IsFullPath(const std::u16string& f) {
  // A drive path such as "C:\x" or a network path starting with two backslashes.
  return (f.size() >= 3 && f[1] == u':' && f[2] == u'\\') || (f.size() >= 2 && f[0] == u'\\' && f[1] == u'\\');
}

std::u16string Extension(const std::u16string& f) {
  size_t dot = f.rfind(u'.');
  size_t slash = f.rfind(u'\\');
  // A dot before the last backslash belongs to a folder name, so "C:\a.b\readme" has no extension.
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return u"";
  // Folded, so the comparisons below ignore case.
  return FoldRegistryName(f.substr(dot + 1));
}
}  // namespace

void Shell::Remove(const std::u16string& fullPath) { missing.insert(FoldRegistryName(fullPath)); }

intptr_t Shell::ShellExecuteA(HWND /*owner*/, const std::u16string& /*verb*/, const std::u16string& file,
                             const std::u16string& parameters, const std::u16string& directory, int32_t showCmd) {
  calls.push_back(file + u"|" + parameters + u"|" + directory + u"|" + FromUtf8(std::to_string(showCmd)));
  // A name with quotes or wildcards is no file name.
  if (file.empty() || file.find_first_of(u"\"*?<>|") != std::u16string::npos) return SE_ERR_FNF;
  std::u16string path = file;
  if (!IsFullPath(file)) {
    std::u16string dir = directory.empty() ? kCurrentDirectory : directory;
    // `dir` is never empty here, since the fallback directory is not.
    if (dir.back() != u'\\') dir += u'\\';
    path = dir + file;
  }
  if (missing.count(FoldRegistryName(path))) return SE_ERR_FNF;
  const std::u16string ext = Extension(path);
  const bool program = ext == u"EXE" || ext == u"COM" || ext == u"BAT";
  const bool known = program || ext == u"CHM" || ext == u"TXT" || ext == u"HTM" || ext == u"ICO";
  if (!known) return SE_ERR_NOASSOC;
  // Only non-programs are marked as documents.
  started.push_back({file, path, parameters, directory, showCmd, !program});
  if (onStarted) onStarted(started.back());
  return kSuccess;
}

bool Shell::StartProcess(const std::u16string& commandLine, int32_t showCmd) {
  auto isProgram = [](const std::u16string& f) {
    const std::u16string ext = Extension(f);
    return ext == u"EXE" || ext == u"COM" || ext == u"BAT";
  };
  std::u16string file, parameters;
  if (!commandLine.empty() && commandLine[0] == u'"') {
    const size_t close = commandLine.find(u'"', 1);
    if (close == std::u16string::npos) return false;
    file = commandLine.substr(1, close - 1);
    parameters = commandLine.substr(close + 1);
  } else {
    // Tries the whole line, then each prefix ending before a blank, longest first. For "C:\My
    // Apps\run.exe -q", the whole line's extension is "exe -q", so the next try, "C:\My
    // Apps\run.exe", wins, with parameters " -q".
    for (size_t end = commandLine.size(); end != std::u16string::npos && end > 0;
         end = commandLine.rfind(u' ', end - 1)) {
      if (isProgram(commandLine.substr(0, end))) {
        file = commandLine.substr(0, end);
        parameters = commandLine.substr(end);
        break;
      }
    }
  }
  // This also rejects a quoted name that is not a program.
  if (file.empty() || !isProgram(file) || file.find_first_of(u"\"*?<>|") != std::u16string::npos) return false;
  const size_t lead = parameters.find_first_not_of(u' ');
  parameters.erase(0, lead == std::u16string::npos ? parameters.size() : lead);
  // There is no directory argument here, and kCurrentDirectory lacks a trailing backslash, so one
  // is added.
  const std::u16string path = IsFullPath(file) ? file : std::u16string(kCurrentDirectory) + u"\\" + file;
  if (missing.count(FoldRegistryName(path))) return false;
  started.push_back({file, path, parameters, u"", showCmd, false});
  if (onStarted) onStarted(started.back());
  return true;
}

}  // namespace zk::platform
