// Opening and saving office files: the errors that name the file, and the one safe writer the
// documents and workbooks save with.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zk::office {

// A document or workbook file that cannot be opened: not a package, damaged, or lacking the
// part the host needs.  The message names the file.
class FileFormatError : public std::runtime_error {
 public:
  FileFormatError(const std::filesystem::path& file, const std::string& why);
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};

// A file that cannot be written (read-only, folder missing, disk full); the target is intact.
class FileSaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes a file safely (zk::ReplaceFile); FileSaveError names the file and the reason
// when it is refused or fails, and the file is then as it was.  A new file gets the mode
// every editor gives a new document (0666 less the umask).
void SaveFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace zk::office
