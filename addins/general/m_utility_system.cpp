// MUtility's members that reach the system: the mouse pointer, colours, waiting, sounds, the
// process, and the files and folders of the machine's drives.
#include <fcntl.h>
#include <unicode/uchar.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include "addins/general/m_utility.h"
#include "base/error.h"
#include "base/safe_file.h"
#include "base/text.h"
#include "platform/canvas.h"
#include "platform/last_error.h"

namespace zk::general::MUtility {

namespace {

// Error numbers raised through RaiseError; kFileNameTooLong is a platform error code and goes
// through RaiseLastError instead.
constexpr int32_t kSubscriptOutOfRange = 9, kBadFileName = 52, kPathFileAccess = 75, kPathNotFound = 76;
constexpr uint32_t kFileNameTooLong = 206;
// Path length limit: TempFolder refuses a folder whose text, trailing backslash included, is this
// long or longer.
constexpr std::size_t kMaxPath = 260;

// Stores the code as the platform's last error before raising, so a caller that reads the last
// error after catching sees the same code; never returns.
[[noreturn]] void RaiseLastError(std::string_view file, uint32_t code) {
  platform::SetLastError(code);
  MErrors::RaiseWindowsError(file, static_cast<int32_t>(code));
}

// The value of an environment variable, empty when it is not defined.
std::u16string Variable(const platform::IEnvironment& environment, std::string_view name) {
  // The expansion leaves an undefined name as "%name%", and that unchanged text is how an
  // undefined variable is told apart.
  const std::string reference = "%" + std::string(name) + "%";
  const std::string value = environment.ExpandEnvironmentStringsA(reference);
  return value == reference ? std::u16string() : FromAnsi(value);
}

// The full path of a path that may count from the current folder ("name", "\name" on the
// current drive, "C:name" from the drive's root).  Windows error 161 when it has no full form.
std::u16string Resolve(std::string_view file, const FileSystem& fs, std::u16string_view path) {
  std::u16string p(path);
  // Both separators are accepted; everything after this works on backslashes only.
  std::replace(p.begin(), p.end(), u'/', u'\\');
  if (p.size() >= 2 && p[1] == u':') {
    // A bare "C:" or a "C:name" gets a backslash after the colon, e.g. "C:tmp" becomes "C:\tmp".
    if (p.size() == 2 || p[2] != u'\\') p.insert(2, u"\\");
  } else if (!p.starts_with(u"\\\\")) {
    // UNC paths ("\\server\...") pass on unchanged; any other path takes its base from the current
    // folder.
    const std::u16string current = fs.process.CurrentDirectory();
    // A rooted "\name" takes only the current folder's first two characters, e.g. current
    // "D:\work" gives "D:\name"; any other relative path is appended, giving "D:\work\name".
    p = p.starts_with(u'\\') ? current.substr(0, 2) + p : WithTrailingBackslash(current) + p;
  }
  // FullPath does the final normalisation and raises when the path has no full form.
  return FullPath(file, p);
}

bool Exists(const std::optional<std::filesystem::path>& host) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is missing still counts as
  // existing; no host path, or an error, gives false.
  return host && std::filesystem::exists(std::filesystem::symlink_status(*host, ec));
}

bool IsFolder(const std::optional<std::filesystem::path>& host) {
  std::error_code ec;
  // Unlike Exists this follows links, so a link to a folder counts as a folder; an error reads as
  // not a folder.
  return host && std::filesystem::is_directory(*host, ec);
}

// The folders SearchFile looks in.
std::vector<std::u16string> SearchFolders(const FileSystem& fs, std::u16string_view searchPath) {
  std::vector<std::u16string> folders;
  const auto addList = [&](std::u16string_view list) {
    while (!list.empty()) {
      // Entries are split at ";", trimmed and dropped when empty: "a; ;b;" yields "a" and "b".
      const std::size_t end = std::min(list.find(u';'), list.size());
      const std::u16string_view folder = TrimSpaces(list.substr(0, end));
      if (!folder.empty()) folders.emplace_back(folder);
      // Skips the ";" as well; on the last entry min keeps the removal inside the view.
      list.remove_prefix(std::min(end + 1, list.size()));
    }
  };
  // A given search path replaces the default list entirely.
  if (!searchPath.empty()) {
    addList(searchPath);
    return folders;
  }
  const std::u16string exe = fs.process.ModuleFileName();
  // Default order: the running module's folder, the current folder, System32, System and the
  // system root (only when SystemRoot is set), then each PATH entry.
  if (const std::size_t slash = exe.rfind(u'\\'); slash != std::u16string::npos) folders.push_back(exe.substr(0, slash));
  folders.push_back(fs.process.CurrentDirectory());
  if (const std::u16string root = Variable(fs.environment, "SystemRoot"); !root.empty()) {
    folders.push_back(root + u"\\System32");
    folders.push_back(root + u"\\System");
    folders.push_back(root);
  }
  addList(Variable(fs.environment, "PATH"));
  return folders;
}

// A name against a pattern of "*" (any characters) and "?" (any one), letters' case folded.
bool Wildcard(std::u16string_view name, std::u16string_view pattern) {
  // star remembers the last "*" seen and resume the name position it is absorbing up to; on a
  // mismatch the star swallows one more character and matching restarts just after it.
  std::size_t n = 0, p = 0, star = std::u16string_view::npos, resume = 0;
  while (n < name.size()) {
    // Characters are compared by exact code unit; MatchesPattern folds both sides before calling.
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      // Trace "abc" against "a*c": "a" matches, "*" is noted with resume 1, "b" fails against "c",
      // so the star takes "b" and "c" then matches at n 2.
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

// Dir's matching: "*.*" is every name, and a name without a "." matches "x.*" and "x." as "x".
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern) {
  const std::u16string n = platform::FoldNameCase(name), p = platform::FoldNameCase(pattern);
  // Both sides are folded first so letter case is ignored; "*.*" accepts every name, including
  // names without a dot.
  if (p == u"*.*" || Wildcard(n, p)) return true;
  // Only dotless names get the extra forms below: "readme" fails "readme.*" in Wildcard because
  // the "." has nothing to match, but matches once ".*" is cut off.
  if (n.find(u'.') != std::u16string::npos) return false;
  if (p.ends_with(u".*")) return Wildcard(n, std::u16string_view(p).substr(0, p.size() - 2));
  if (p.ends_with(u'.')) return Wildcard(n, std::u16string_view(p).substr(0, p.size() - 1));
  return false;
}

}  // namespace

void HourGlass(std::string_view file, HourGlassState& state, platform::IMousePointer* object) {
  // A null object raises kErrorHourGlass before the state is touched.
  if (!object) RaiseError(file, kErrorHourGlass);
  // Calls alternate: the first saves the current pointer and then shows the hourglass, the next
  // restores the saved pointer. Failures of either call are ignored and the state flips
  // regardless, so the next call still does the opposite step.
  if (!state.on) {
    SkipOnError([&] { state.saved = object->MousePointer(); });
    SkipOnError([&] { object->MousePointer(platform::vbHourglass); });
  } else {
    SkipOnError([&] { object->MousePointer(state.saved); });
  }
  state.on = !state.on;
}

int32_t TranslateColor(int32_t colour, intptr_t /*palette*/) {
  platform::COLORREF rgb = 0;
  // The colour is widened through uint32_t so a negative value keeps its bit pattern, e.g. -1
  // becomes 4294967295; a colour that cannot be translated gives -1, and the palette is ignored.
  if (!platform::TranslateColor(static_cast<int64_t>(static_cast<uint32_t>(colour)), rgb)) return -1;
  return static_cast<int32_t>(rgb);
}

void WaitMilliseconds(platform::MessageLoop& loop, int32_t n) {
  // A positive count advances the message loop by that many milliseconds; zero or a negative count
  // only processes pending events.
  if (n > 0) {
    loop.Advance(n);
  } else {
    loop.DoEvents();
  }
}

bool PlaySoundBytes(std::string_view file, platform::ISoundDevice& device, std::span<const uint8_t> bytes,
                    uint32_t flags) {
  // An empty buffer raises error 9; SND_MEMORY is always added so the bytes are played as the
  // sound itself, whatever flags the caller passed.
  if (bytes.empty()) RaiseError(file, kSubscriptOutOfRange);
  return device.PlaySound(bytes, flags | platform::SND_MEMORY);
}

std::u16string ProcessFileName(const platform::IProcess& process) {
  // At most the first 255 code units, each upper-cased on its own, so callers can test for
  // upper-case text such as ".EXE".
  std::u16string name = process.ModuleFileName().substr(0, 255);
  for (char16_t& c : name) c = static_cast<char16_t>(u_toupper(c));
  return name;
}

bool IsCompiledProcess(const platform::IProcess& process) {
  const std::u16string path = ProcessFileName(process);
  const std::size_t slash = path.rfind(u'\\');
  // Only the part after the last backslash is tested, or the whole path when there is none.
  const std::u16string_view name = std::u16string_view(path).substr(slash == std::u16string::npos ? 0 : slash + 1);
  // Anything not ending in ".EXE" counts as compiled.
  if (!name.ends_with(u".EXE")) return true;
  if (name.starts_with(kDevelopmentLetters)) return false;
  const std::size_t dot = name.find(u'.');
  // A first dot at index 2 or earlier counts as compiled; otherwise the characters from index 2 up
  // to the first dot decide: "AB12.EXE" has "12", all digits, so it is not compiled, while
  // "ABCD.EXE" has "CD" and is.
  if (dot <= 2) return true;
  const std::u16string_view middle = name.substr(2, dot - 2);
  return !std::all_of(middle.begin(), middle.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

std::u16string SearchFile(std::string_view file, const FileSystem& fs, std::u16string_view name,
                          std::u16string_view extension, std::u16string_view searchPath, PathParts& parts) {
  // parts is cleared first, so it stays empty whenever nothing is found.
  parts = {};
  if (name.empty()) RaiseLastError(file, platform::ERROR_INVALID_PARAMETER);
  std::u16string wanted(name);
  // The extension is added only when the last path component has no dot: "x" with ".EXE" becomes
  // "x.EXE", as does "a.b\x", but "x.txt" stays.
  const std::size_t separator = wanted.find_last_of(u"\\/:");
  const bool hasExtension =
      wanted.find(u'.', separator == std::u16string::npos ? 0 : separator + 1) != std::u16string::npos;
  if (!hasExtension) wanted += extension;
  std::vector<std::u16string> candidates;
  // A name that has a separator and starts with a backslash or a drive colon is tried as is; every
  // other name, including "sub\x", is tried under each search folder in order.
  if (separator != std::u16string::npos && (wanted[0] == u'\\' || (wanted.size() >= 2 && wanted[1] == u':'))) {
    candidates.push_back(wanted);  // a path from a root is looked at alone
  } else {
    for (const std::u16string& folder : SearchFolders(fs, searchPath)) candidates.push_back(WithTrailingBackslash(folder) + wanted);
  }
  for (const std::u16string& candidate : candidates) {
    std::u16string full;
    // Candidates that cannot be resolved are skipped instead of raising.
    if (!SkipOnError([&] { full = Resolve(file, fs, candidate); })) continue;
    const auto host = fs.volumes.HostPath(full);
    std::error_code ec;
    // The first regular file wins, and a folder of the same name does not count. Success or
    // ERROR_FILE_NOT_FOUND is left as the last error, and when nothing is found the result is
    // empty.
    if (host && std::filesystem::is_regular_file(*host, ec)) {
      parts = PathPositions(file, full);
      platform::SetLastError(platform::ERROR_SUCCESS);
      return full;
    }
  }
  platform::SetLastError(platform::ERROR_FILE_NOT_FOUND);
  return {};
}

std::u16string FindProgram(std::string_view file, const FileSystem& fs, std::u16string_view name) {
  // Each extension gets a complete search of every folder before the next is tried, so an .EXE in
  // a later folder beats a .COM in an earlier one.
  for (std::u16string_view extension : {u".EXE", u".COM", u".PIF", u".BAT", u".CMD"}) {
    PathParts parts;
    std::u16string found = SearchFile(file, fs, name, extension, u"", parts);
    if (!found.empty()) return found;
  }
  return {};
}

std::u16string TempFolder(std::string_view file, const platform::IEnvironment& environment) {
  std::u16string folder;
  // The first of these variables that is set wins, and with none a fixed fallback is used; the
  // folder is neither resolved nor checked here.
  for (std::string_view name : {"TMP", "TEMP", "USERPROFILE", "SystemRoot"}) {
    folder = Variable(environment, name);
    if (!folder.empty()) break;
  }
  if (folder.empty()) folder = u"C:\\WINDOWS";
  folder = WithTrailingBackslash(folder);
  if (folder.size() >= kMaxPath) RaiseLastError(file, kFileNameTooLong);
  return folder;
}

std::u16string NewTempFile(std::string_view file, const FileSystem& fs, std::u16string_view prefix,
                           std::u16string_view folder) {
  // An empty folder means the temporary folder; either one is made absolute and ends with a
  // backslash.
  const std::u16string dir =
      WithTrailingBackslash(Resolve(file, fs, folder.empty() ? TempFolder(file, fs.environment) : std::u16string(folder)));
  // Only the first three characters of the prefix are used, and they must form a valid file name.
  const std::u16string start(prefix.substr(0, 3));
  if (!start.empty() && !platform::IsValidFileName(start)) RaiseLastError(file, platform::ERROR_INVALID_NAME);
  const auto host = fs.volumes.HostPath(dir);
  if (!IsFolder(host)) RaiseLastError(file, platform::ERROR_DIRECTORY);
  // The numbers are tried from one the clock gives, as Windows does, each at most once.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  uint32_t unique = static_cast<uint32_t>(ms.count() & 0xFFFF);
  for (uint32_t tried = 0; tried < 0xFFFF; ++tried) {
    // The modulo keeps the sequence inside 1 to FFFF: from FFFF the next is 1, so 0xFFFF tries
    // visit each number once and never 0.
    unique = unique % 0xFFFF + 1;  // 1 to FFFF
    const std::u16string name = start + HexPadded(static_cast<int32_t>(unique), 4) + u".TMP";
    if (Exists(fs.volumes.HostPath(dir + name))) continue;  // also under another letter case
    const std::filesystem::path target = *host / ToUtf8(name);
    // O_EXCL makes the create fail with EEXIST if the name appeared after the check, and
    // O_NOFOLLOW refuses a link at that name; the file is left empty, readable and writable by its
    // owner only.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      platform::SetLastError(platform::ERROR_SUCCESS);
      return dir + name;
    }
    // A name taken in the meantime moves on to the next number; permission and read-only errors
    // raise ERROR_ACCESS_DENIED, and any other failure ERROR_DIRECTORY.
    if (errno == EEXIST) continue;
    RaiseLastError(file, errno == EACCES || errno == EPERM || errno == EROFS ? platform::ERROR_ACCESS_DENIED
                                                                            : platform::ERROR_DIRECTORY);
  }
  // Reached only when every number from 1 to FFFF was taken.
  RaiseLastError(file, platform::ERROR_FILE_EXISTS);
}

std::u16string VolumeLabel(std::string_view file, const FileSystem& fs, std::u16string_view drivePath) {
  std::u16string path(drivePath);
  if (path.size() < 2 || path[1] != u':') {
    // Without a drive letter, UNC paths raise error 52 and anything else uses the current folder's
    // drive.
    if (path.starts_with(u"\\\\") || path.starts_with(u"//")) RaiseError(file, kBadFileName);
    path = fs.process.CurrentDirectory();
  }
  // Only the drive letter is looked up; a path still without one, or a drive whose label lookup
  // gives nothing, raises error 52.
  const auto label = path.size() >= 2 && path[1] == u':' ? fs.volumes.Label(path[0]) : std::nullopt;
  if (!label) RaiseError(file, kBadFileName);
  return *label;
}

bool ExistsByAttributes(const FileSystem& fs, std::u16string_view path) {
  std::u16string full;
  // Empty or unresolvable paths count as missing; Resolve gets kWordAddInFile as its source, and
  // its errors are swallowed.
  const bool exists =
      !path.empty() && SkipOnError([&] { full = Resolve(kWordAddInFile, fs, path); }) && Exists(fs.volumes.HostPath(full));
  // The last error is set either way, so callers can read why false came back.
  platform::SetLastError(exists ? platform::ERROR_SUCCESS : platform::ERROR_FILE_NOT_FOUND);
  return exists;
}

std::vector<std::u16string> ListFiles(std::string_view file, const FileSystem& fs, std::u16string_view pattern,
                                      int32_t attributes) {
  std::vector<std::u16string> names;
  // The volume bit overrides every other bit: the result is just the label of the pattern's drive,
  // or empty when that label is empty.
  if ((attributes & vbVolume) != 0) {
    std::u16string label = VolumeLabel(file, fs, pattern);
    if (!label.empty()) names.push_back(std::move(label));
    return names;
  }
  const std::size_t separator = pattern.find_last_of(u"\\/:");
  // A pattern without a separator names entries of the current folder; one ending in a separator
  // lists "*", so "C:\data\" lists everything in C:\data.
  const std::u16string_view folderPart = separator == std::u16string_view::npos ? u"." : pattern.substr(0, separator + 1);
  const std::u16string_view namePart = separator == std::u16string_view::npos ? pattern : pattern.substr(separator + 1);
  const std::u16string_view wanted = namePart.empty() ? u"*" : namePart;
  std::u16string folder;
  // A folder that cannot be resolved or does not exist gives an empty list, not an error.
  if (!SkipOnError([&] { folder = Resolve(file, fs, folderPart); })) return names;
  const auto host = fs.volumes.HostPath(folder);
  if (!IsFolder(host)) return names;
  const bool folders = (attributes & vbDirectory) != 0;
  // At a drive's root nothing follows the root part, e.g. "C:\" has root_end 3, equal to its size;
  // there "." and ".." are not listed.
  const bool atRoot = PathPositions(file, folder).root_end >= static_cast<int32_t>(folder.size());
  // The dot entries come first, ahead of the sorted names, and only when folders are asked for and
  // they match the pattern.
  if (folders && !atRoot) {
    for (std::u16string_view dots : {u".", u".."}) {
      if (MatchesPattern(dots, wanted)) names.emplace_back(dots);
    }
  }
  std::vector<std::u16string> found;
  std::error_code ec;
  // An iterator error ends the listing quietly, keeping what was collected so far.
  for (auto it = std::filesystem::directory_iterator(*host, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string raw = it->path().filename().string();
    std::u16string name = FromUtf8(raw);
    if (ToUtf8(name) != raw || !platform::IsValidFileName(name)) continue;  // a name Windows cannot have
    std::error_code kind;
    const bool isFolder = it->is_directory(kind);
    // Folders appear only with vbDirectory; entries that are neither folders nor regular files are
    // always left out, and links are judged by their targets.
    if (isFolder ? !folders : !it->is_regular_file(kind)) continue;
    if (MatchesPattern(name, wanted)) found.push_back(std::move(name));
  }
  // Sorted by folded name, with an exact comparison to break ties, so "A" comes before "a" and the
  // order does not depend on the directory's own.
  std::sort(found.begin(), found.end(), [](const std::u16string& a, const std::u16string& b) {
    const std::u16string fa = platform::FoldNameCase(a), fb = platform::FoldNameCase(b);
    return fa != fb ? fa < fb : a < b;
  });
  names.insert(names.end(), found.begin(), found.end());
  return names;
}

void WriteTextFile(std::string_view file, const FileSystem& fs, std::u16string_view path, const Value& value) {
  std::u16string full;
  // An empty or unresolvable path raises error 52.
  if (path.empty() || !SkipOnError([&] { full = Resolve(file, fs, path); })) RaiseError(file, kBadFileName);
  const auto host = fs.volumes.HostPath(full);
  // No host location raises 52 when the drive has a label and 76 when it does not; after that, a
  // missing parent folder raises 76 and a folder at the path raises 75.
  if (!host) RaiseError(file, fs.volumes.Label(full[0]) ? kBadFileName : kPathNotFound);
  if (!IsFolder(host->parent_path())) RaiseError(file, kPathNotFound);
  if (IsFolder(host)) RaiseError(file, kPathFileAccess);
  // The value is written as ANSI text with CRLF appended, replacing any previous contents.
  ReplaceFile(*host, ToAnsi(ValueText(value)) + "\r\n");
}

// Only ZkError is turned into its number, and 0 means written; any other exception still
// propagates.
int32_t TryWriteTextFile(std::string_view file, const FileSystem& fs, std::u16string_view path, const Value& value) {
  try {
    WriteTextFile(file, fs, path, value);
    return 0;
  } catch (const ZkError& e) {
    return e.Number();
  }
}

}  // namespace zk::general::MUtility
