/*
 * Examines files and folders with stat before they are used. WhyNotOwnFile and
 * WhyNotTrustedLibrary return a reason text, or nullopt when the checks pass. ReadRegularFile
 * reads a regular file up to a byte limit and throws ZkError on failure. MayFollowLink decides
 * whether a link in a folder may be followed. NewDocumentMode derives the permission bits for new
 * files from the process umask.
 */
#include "base/file_checks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "base/error.h"

namespace zk {

namespace {

constexpr char kSource[] = "FileChecks";
// The numbers of the ZkErrors thrown by ReadRegularFile.
constexpr int32_t kErrPathAccess = 75, kErrPermissionDenied = 70, kErrFileIO = 57;

// Keeps only the permission and special bits; for example, a mode of 0100644 prints as "0644".
std::string Octal(mode_t mode) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(mode & 07777));
  return buf;
}

// True when the group or other users have write permission.
bool OthersMayWrite(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

std::string OwnerText(const struct stat& st) { return "uid " + std::to_string(st.st_uid); }

// Why a folder lets someone else replace what it holds: it belongs to another user (not root),
// or others may write it and it is not sticky (in a sticky folder only an entry's owner may
// rename or remove it).
std::optional<std::string> WhyFolderIsOpen(const std::filesystem::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return "the folder " + folder.string() + " cannot be checked (" + std::strerror(errno) + ")";
  // A folder owned by root is accepted just like one owned by the effective user.
  if (st.st_uid != ::geteuid() && st.st_uid != 0) {
    return "is in the folder " + folder.string() + ", which belongs to another user (" + OwnerText(st) + ")";
  }
  if (OthersMayWrite(st) && (st.st_mode & S_ISVTX) == 0) {
    return "is in the folder " + folder.string() + ", which other users may write (mode " + Octal(st.st_mode) + ")";
  }
  return std::nullopt;
}

std::filesystem::path Absolute(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(file, ec);
  return ec ? file : p;
}

}  // namespace

std::optional<std::string> WhyNotOwnFile(const std::filesystem::path& file) {
  // The absolute form is used only in messages; it falls back to the path as given when absolute()
  // fails.
  const std::string name = Absolute(file).string();
  struct stat st {};
  // stat follows a link, so the owner and mode checked are the target's.
  if (::stat(file.c_str(), &st) != 0) return name + " cannot be checked (" + std::strerror(errno) + ")";
  if (st.st_uid != ::geteuid()) return name + " belongs to another user (" + OwnerText(st) + ")";
  if (OthersMayWrite(st)) return name + " may be written by other users (mode " + Octal(st.st_mode) + ")";
  std::error_code ec;
  // canonical resolves links, so the folder checked next is the one that really holds the file.
  const std::filesystem::path real = std::filesystem::canonical(file, ec);
  if (ec) return name + " cannot be checked (" + ec.message() + ")";
  // Only the file's own folder is checked here, while WhyNotTrustedLibrary checks every folder up
  // to the root.
  if (const auto why = WhyFolderIsOpen(real.parent_path())) return name + " " + *why;
  return std::nullopt;
}

std::optional<std::string> WhyNotTrustedLibrary(const std::filesystem::path& library) {
  const std::string name = Absolute(library).string();
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(library, ec);
  if (ec) return name + " cannot be checked (" + ec.message() + ")";
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0) return name + " cannot be checked (" + std::strerror(errno) + ")";
  if (!S_ISREG(st.st_mode)) return name + " is not a regular file";
  // Unlike WhyNotOwnFile, a root-owned file also passes this check.
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return name + " belongs to another user (" + OwnerText(st) + ")";
  if (OthersMayWrite(st)) return name + " may be written by other users (mode " + Octal(st.st_mode) + ")";
  // Checks each folder from the library's own up to the root; for /usr/lib/x.so that is /usr/lib,
  // then /usr, then /, and the loop stops after checking /.
  for (std::filesystem::path p = real.parent_path();; p = p.parent_path()) {
    if (const auto why = WhyFolderIsOpen(p)) return name + " " + *why;
    if (!p.has_relative_path()) break;  // the root folder
  }
  return std::nullopt;
}

// A link is followed freely except in a sticky, world-writable folder, where the link must belong
// to the effective user or to the folder's owner.
bool MayFollowLink(const struct stat& link, const struct stat& folder) {
  const bool stickyWorldWritable = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  if (!stickyWorldWritable) return true;
  return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, uint64_t maxBytes) {
  int fd;
  do {
    // O_NONBLOCK keeps the open of a FIFO or device from blocking, and the fstat below then
    // rejects it. The open is retried when a signal interrupts it.
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A missing file is not an error: it gives nullopt, while every other open failure throws.
    if (errno == ENOENT) return std::nullopt;
    throw ZkError(kErrPermissionDenied, kSource, "cannot read " + file.string() + ": " + std::strerror(errno));
  }
  // Closes the descriptor on every way out, including throws.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    throw ZkError(kErrPathAccess, kSource, "cannot read " + file.string() + ": it is not a regular file");
  }
  auto tooLarge = [&] {
    return ZkError(kErrFileTooLarge, kSource,
                   "cannot read " + file.string() + ": it is larger than the limit of " + std::to_string(maxBytes) + " bytes");
  };
  // The size is checked before reading and again while reading, because the file can grow in
  // between.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) throw tooLarge();
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ZkError(kErrFileIO, kSource, "cannot read " + file.string() + ": " + std::strerror(errno));
    // A read of 0 bytes marks the end of the file.
    if (n == 0) break;
    if (out.size() + static_cast<uint64_t>(n) > maxBytes) throw tooLarge();  // grew while read
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

mode_t NewDocumentMode() {
  // The umask from the process status: reading it with umask() would change it for a moment
  // under the other threads' feet.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      try {
        // The value is octal; "Umask:\t0022" gives 0666 & ~022 = 0644. stoul skips the leading
        // whitespace, and a failed parse falls through to the fallback below.
        return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
      } catch (const std::exception&) {
        break;
      }
    }
  }
  // The fallback sets the umask and immediately restores the value it returned.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace zk
