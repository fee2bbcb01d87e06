// Reading and replacing users' files safely: the one place where the system writes a file the
// user keeps (the settings file now, documents and workbooks later).
//
// ReplaceFile(file, bytes) replaces a file's content atomically:
//   - a symbolic link is written through: the file replaced is the link's final target (a link
//     to a missing file creates that file); the link itself stays as it is.  In a sticky
//     folder that everyone may write (/tmp) a link is followed only where the kernel's
//     protected_symlinks would follow it: the user's own link or the folder owner's;
//   - the new content goes to a temporary file beside the target under a name of its own
//     ("<target>.tmp-XXXXXX"), created exclusively: never opened through a link, never an
//     existing file, never shared with another writer.  Files beside the target are never
//     removed: only the temporary this call created, when it fails;
//   - the temporary gets the mode of the file it replaces; a new file gets `newFileMode`
//     (private, 0600, unless the caller says otherwise: NewDocumentMode() for documents);
//   - a read-only file or a read-only folder is refused, as is a target that is not a plain
//     file or that cannot be read: nothing is written over data that could not be read;
//   - the temporary is flushed to disk (fsync), renamed over the target, and the folder is
//     flushed so that the rename survives a crash.  Readers see the old or the new content,
//     never a mixture.
// Every refusal and failure throws zk::ZkError naming the file and the reason; the target is
// then unchanged and no temporary is left behind.
//
// Several writers of one file (processes or objects) serialise their read-modify-write cycles
// with a FileLock on LockSlot::Update: it is what makes "read the current content, apply my
// change, replace" safe against another writer's change.
#pragma once

#include "base/export.h"
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zk {

// Error numbers of the file errors (as the system's runtime reports them).
inline constexpr int32_t kErrFileNotFound = 53, kErrFileIO = 57, kErrPermissionDenied = 70,
                         kErrPathAccess = 75;

// The file a path names after following its symbolic links (the path itself when it is no
// link).  A relative link target counts from the link's folder.  Throws ZkError for a loop or
// a chain of more than 40 links.
std::filesystem::path LinkTarget(const std::filesystem::path& file);

// Throws ZkError, as ReplaceFile would, when the file (through links) could not be replaced:
// it is read-only, is no plain file or cannot be read, or its folder is read-only or missing.
// Lets a program refuse before it starts changing anything.
void CheckReplaceable(const std::filesystem::path& file);

// Replaces the file's content as described above.  The target's folder must exist.
ZK_HOST_API void ReplaceFile(const std::filesystem::path& file, std::string_view bytes, mode_t newFileMode = 0600);

// What identifies a file's current content cheaply (device, inode, size, change time): a
// changed stamp means another writer replaced or changed the file.
struct FileStamp {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t changedNs = 0, modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> StampOf(const std::filesystem::path& file);

// The two locks of a file, taken on its lock file "<target>.lock" (the target as LinkTarget
// finds it, so every name of one file shares them).  Instance: held by the one program that
// owns the file for as long as it runs.  Update: held by a writer around one read-modify-write.
enum class LockSlot { Instance = 0, Update = 1 };

// An advisory lock (an open-file-description lock on one byte of the lock file), held while
// the object lives.  Works between processes and between objects of one process.  The lock
// file is created private and never opened through a link.
class FileLock {
 public:
  // Throws ZkError when the lock file cannot be created or opened (a folder or a link in its
  // place, a read-only folder).  With `wait`, blocks until the lock is free; without, Held()
  // tells whether it was.
  FileLock(const std::filesystem::path& file, LockSlot slot, bool wait);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return held_; }
  // The lock file of a file.
  static std::filesystem::path LockFileOf(const std::filesystem::path& file);

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace zk
