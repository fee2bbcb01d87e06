/*
 * Maps Windows drive paths onto host folders: Volumes keeps one Drive entry per upper-cased
 * letter, set by Mount, and HostPath walks a path name by name from that drive's folder. Where a
 * name is not found as written, HostPath looks in the folder for the same name in another case.
 * IsValidFileName and FoldNameCase are the checks and the case folding that the walk uses.
 */
#include "platform/volumes.h"

#include "base/text.h"

namespace zk::platform {

namespace {

// Only 'a' to 'z' change, so "é" and other non-ASCII letters keep their case and never match
// another case.
char16_t UpperLetter(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// The entry of `folder` whose name is `name` in another case, if there is one.
std::optional<std::filesystem::path> SameNameInOtherCase(const std::filesystem::path& folder, std::u16string_view name) {
  // A folder that cannot be read, or an error part way through the listing, ends the loop and
  // yields none; with several matches the first in listing order wins.
  std::error_code ec;
  const std::u16string wanted = FoldNameCase(name);
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (FoldNameCase(FromUtf8(it->path().filename().string())) == wanted) return it->path();
  }
  return std::nullopt;
}

}  // namespace

bool IsValidFileName(std::u16string_view name) {
  if (name.empty()) return false;
  for (char16_t c : name) {
    // The backslash is refused here too, so a name from HostPath's split can never hold a
    // separator.
    if (c < 32 || std::u16string_view(u"<>:\"/\\|?*").find(c) != std::u16string_view::npos) return false;
  }
  return true;
}

std::u16string FoldNameCase(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) c = UpperLetter(c);
  return out;
}

void Volumes::Mount(char16_t letter, std::filesystem::path hostFolder, std::u16string label) {
  // Mounting a letter again, in either case, replaces the folder and label it had.
  drives_[UpperLetter(letter)] = {std::move(hostFolder), std::move(label)};
}

std::optional<std::u16string> Volumes::Label(char16_t letter) const {
  const auto it = drives_.find(UpperLetter(letter));
  if (it == drives_.end()) return std::nullopt;
  return it->second.label;
}

std::optional<std::filesystem::path> Volumes::HostPath(std::u16string_view windowsPath) const {
  // "C:" alone passes and yields the drive's folder itself; "C:dir" is read as if written
  // "C:\dir".
  if (windowsPath.size() < 2 || windowsPath[1] != u':') return std::nullopt;
  const auto drive = drives_.find(UpperLetter(windowsPath[0]));
  if (drive == drives_.end()) return std::nullopt;
  std::u16string_view rest = windowsPath.substr(2);
  std::filesystem::path host = drive->second.folder;
  // Once a name is missing, each later name is appended exactly as written: "c:\Docs\New\x.txt"
  // with only "docs" present gives folder/docs/New/x.txt.
  bool exists = true;  // whether `host` exists so far: below a missing name nothing is looked up
  while (!rest.empty()) {
    const size_t end = std::min(rest.find(u'\\'), rest.size());
    const std::u16string_view name = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // Doubled or trailing backslashes add nothing: "C:\a\\b\" is the same as "C:\a\b".
    if (name.empty()) continue;
    if (name == u"." || name == u".." || !IsValidFileName(name)) return std::nullopt;
    std::filesystem::path next = host / ToUtf8(name);
    std::error_code ec;
    // symlink_status is used so that a link, even one whose target is gone, counts as existing and
    // is taken as written.
    if (exists && !std::filesystem::exists(std::filesystem::symlink_status(next, ec))) {
      if (const auto other = SameNameInOtherCase(host, name)) {
        next = *other;
      } else {
        exists = false;
      }
    }
    host = std::move(next);
  }
  return host;
}

}  // namespace zk::platform
