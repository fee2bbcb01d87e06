#include "base/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "base/file_checks.h"

namespace zk {

namespace {

constexpr char kSource[] = "SafeFile";
constexpr int kMaxLinks = 40;

[[noreturn]] void Fail(int32_t number, const std::filesystem::path& file, const std::string& why) {
  throw ZkError(number, kSource, "cannot save " + file.string() + ": " + why);
}

std::string ErrnoText(int e) { return std::strerror(e); }

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Whether this process may write what `st` describes.  The superuser may write anything, so
// for it a file or folder without any write permission counts as read-only, as for everyone.
bool MayWrite(const std::filesystem::path& p, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return false;
  return ::geteuid() == 0 || ::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) == 0;
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

struct Target {
  std::filesystem::path path;
  bool exists = false;
  struct stat st {};
};

// The target of a replacement, checked as ReplaceFile needs it.
Target Prepare(const std::filesystem::path& file) {
  Target t;
  t.path = LinkTarget(file);
  if (::lstat(t.path.c_str(), &t.st) == 0) {
    t.exists = true;
    if (!S_ISREG(t.st.st_mode)) Fail(kErrPathAccess, t.path, "it is not a plain file");
    if (!MayWrite(t.path, t.st)) Fail(kErrPermissionDenied, t.path, "the file is read-only");
    const int fd = OpenRetrying(t.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) Fail(kErrPermissionDenied, t.path, "the file cannot be read (" + ErrnoText(errno) + ")");
    ::close(fd);
  } else if (errno != ENOENT) {
    Fail(kErrPathAccess, t.path, ErrnoText(errno));
  }
  const std::filesystem::path folder = FolderOf(t.path);
  struct stat dst {};
  if (::stat(folder.c_str(), &dst) != 0) {
    Fail(kErrPathAccess, t.path, "the folder " + folder.string() + " cannot be used (" + ErrnoText(errno) + ")");
  }
  if (!S_ISDIR(dst.st_mode)) Fail(kErrPathAccess, t.path, folder.string() + " is not a folder");
  if (!MayWrite(folder, dst)) Fail(kErrPermissionDenied, t.path, "the folder " + folder.string() + " is read-only");
  return t;
}

// Creates a temporary beside the target under a name of its own ("<target>.tmp-XXXXXX"),
// exclusively: never an existing file, never through a link.  Two writers of one target never
// share one, and what lies beside the target under any other name is left alone.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& tmp) {
  std::string name = target.string() + ".tmp-XXXXXX";
  int fd;
  do {
    fd = ::mkostemp(name.data(), O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(kErrPathAccess, target, "cannot create a temporary file beside it (" + ErrnoText(errno) + ")");
  tmp = name;
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

int64_t Nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

}  // namespace

std::filesystem::path LinkTarget(const std::filesystem::path& file) {
  std::filesystem::path p = file;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    if (hops >= kMaxLinks) {
      throw ZkError(kErrPathAccess, kSource, "cannot follow " + file.string() + ": too many symbolic links");
    }
    // In a sticky folder that everyone may write (/tmp), follow only the links the kernel
    // would follow itself: this user's own and the folder owner's.
    struct stat folder {};
    if (::stat(FolderOf(p).c_str(), &folder) == 0 && !MayFollowLink(st, folder)) {
      throw ZkError(kErrPermissionDenied, kSource,
                    "cannot follow " + p.string() + ": it is another user's link in the shared folder " +
                        FolderOf(p).string());
    }
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(p, ec);
    if (ec) throw ZkError(kErrPathAccess, kSource, "cannot read the link " + p.string() + ": " + ec.message());
    p = next.is_absolute() ? next : (FolderOf(p) / next).lexically_normal();
  }
}

void CheckReplaceable(const std::filesystem::path& file) { Prepare(file); }

void ReplaceFile(const std::filesystem::path& file, std::string_view bytes, mode_t newFileMode) {
  const Target t = Prepare(file);
  std::filesystem::path tmp;
  int fd = CreateTemporary(t.path, tmp);
  auto fail = [&](const std::string& why) {
    const int e = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    Fail(kErrFileIO, t.path, why + " (" + ErrnoText(e) + ")");
  };
  const mode_t mode = t.exists ? (t.st.st_mode & 07777) : (newFileMode & 0777);
  if (::fchmod(fd, mode) != 0) fail("cannot set the mode of " + tmp.string());
  if (t.exists && ::geteuid() == 0) {
    // Keep the owner of a file the superuser writes for someone else.
    if (::fchown(fd, t.st.st_uid, t.st.st_gid) != 0) fail("cannot keep the owner of " + t.path.string());
  }
  if (!WriteAll(fd, bytes)) fail("cannot write " + tmp.string());
  if (::fsync(fd) != 0) fail("cannot flush " + tmp.string());
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) fail("cannot write " + tmp.string());
  if (::rename(tmp.c_str(), t.path.c_str()) != 0) fail("cannot rename " + tmp.string());
  // The rename is in the folder: flush it too.  The new content is in place even when this
  // fails, so a failure here is not reported as a lost write.
  const int dfd = OpenRetrying(FolderOf(t.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

std::optional<FileStamp> StampOf(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                   static_cast<uint64_t>(st.st_size), Nanoseconds(st.st_ctim), Nanoseconds(st.st_mtim)};
}

std::filesystem::path FileLock::LockFileOf(const std::filesystem::path& file) {
  return LinkTarget(file).string() + ".lock";
}

FileLock::FileLock(const std::filesystem::path& file, LockSlot slot, bool wait) {
  const std::filesystem::path lockFile = LockFileOf(file);
  auto fail = [&](const std::string& why) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    throw ZkError(kErrPathAccess, kSource, "cannot take the lock file " + lockFile.string() + ": " + why);
  };
  fd_ = OpenRetrying(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd_ < 0) fail(errno == ELOOP ? "it is a symbolic link" : ErrnoText(errno));
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) fail("it is not a plain file");
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(slot);
  fl.l_len = 1;
  int r;
  do {
    r = ::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
  } while (r != 0 && errno == EINTR);
  if (r == 0) {
    held_ = true;
  } else if (wait || (errno != EAGAIN && errno != EACCES)) {
    fail(ErrnoText(errno));
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace zk
