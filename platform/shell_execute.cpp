#include "platform/shell_execute.h"

#include "platform/registry.h"
#include "base/text.h"

namespace zk::platform {

namespace {
constexpr intptr_t kSuccess = 42;

bool IsFullPath(const std::u16string& f) {
  return (f.size() >= 3 && f[1] == u':' && f[2] == u'\\') || (f.size() >= 2 && f[0] == u'\\' && f[1] == u'\\');
}

std::u16string Extension(const std::u16string& f) {
  size_t dot = f.rfind(u'.');
  size_t slash = f.rfind(u'\\');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return u"";
  return FoldRegistryName(f.substr(dot + 1));
}
}  // namespace

void Shell::Remove(const std::u16string& fullPath) { missing.insert(FoldRegistryName(fullPath)); }

intptr_t Shell::ShellExecute(HWND /*owner*/, const std::u16string& /*verb*/, const std::u16string& file,
                             const std::u16string& parameters, const std::u16string& directory, int32_t showCmd) {
  calls.push_back(file + u"|" + parameters + u"|" + directory + u"|" + FromUtf8(std::to_string(showCmd)));
  // A name with quotes or wildcards is no file name.
  if (file.empty() || file.find_first_of(u"\"*?<>|") != std::u16string::npos) return SE_ERR_FNF;
  std::u16string path = file;
  if (!IsFullPath(file)) {
    std::u16string dir = directory.empty() ? u"C:\\Users\\User" : directory;
    if (dir.back() != u'\\') dir += u'\\';
    path = dir + file;
  }
  if (missing.count(FoldRegistryName(path))) return SE_ERR_FNF;
  const std::u16string ext = Extension(path);
  const bool program = ext == u"EXE" || ext == u"COM" || ext == u"BAT";
  const bool known = program || ext == u"CHM" || ext == u"TXT" || ext == u"HTM" || ext == u"ICO";
  if (!known) return SE_ERR_NOASSOC;
  started.push_back({file, path, parameters, directory, showCmd, !program});
  return kSuccess;
}

}  // namespace zk::platform
