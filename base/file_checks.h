// Checks on files that come from outside the program: who may have written them, whether a
// link may be followed, whether a name is a regular file of a reasonable size, and the mode a
// new file gets.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zk {

// Why a file may not say which code this process runs, or nothing when it may: the file must
// be owned by this process's user and writable by nobody else, and its folder must let nobody
// else replace it (owned by the user or root, and writable by others only when sticky, as
// /tmp).  The reason starts with the file's absolute name.
std::optional<std::string> WhyNotOwnFile(const std::filesystem::path& file);

// Why a library may not be loaded, or nothing when it may: the library (its real path) must
// be owned by this process's user or by root and writable by nobody else, and every folder
// above it, up to the root folder, must let nobody else replace what it holds.  The reason
// starts with the library's absolute name.
std::optional<std::string> WhyNotTrustedLibrary(const std::filesystem::path& library);

// Whether this process may follow the link `link` lying in a folder described by `folder`,
// as the kernel's protected_symlinks rule allows: outside a sticky world-writable folder
// always; inside one only a link owned by this process's user or by the folder's owner.
bool MayFollowLink(const struct stat& link, const struct stat& folder);

// The error number of a file beyond the size a reader accepts (as the runtime's "Out of memory").
inline constexpr int32_t kErrFileTooLarge = 7;

// The whole content of a regular file, read through a descriptor that is checked to be a
// regular file before a byte is read (never a device, a FIFO or a folder), and at most
// `maxBytes` long.  Throws ZkError naming the file otherwise; nothing when it does not exist.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, uint64_t maxBytes);

// The mode a new document gets: 0666 less the process's umask, as every editor creates files.
mode_t NewDocumentMode();

}  // namespace zk
