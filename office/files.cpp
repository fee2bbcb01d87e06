#include "office/files.h"

#include "base/error.h"
#include "base/file_checks.h"
#include "base/safe_file.h"

namespace zk::office {

FileFormatError::FileFormatError(const std::filesystem::path& file, const std::string& why)
    : std::runtime_error(file.string() + ": " + why), file_(file) {}

// The system's one safe writer: a new file beside the target, flushed, renamed into place,
// through links, keeping the mode, refusing read-only files.
void SaveFileBytes(const std::filesystem::path& file, std::string_view bytes) {
  try {
    zk::ReplaceFile(file, bytes, NewDocumentMode());
  } catch (const ZkError& e) {
    throw FileSaveError(e.Description());
  }
}

}  // namespace zk::office
