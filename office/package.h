// An Open Packaging Conventions package (.docx, .xlsx): a zip archive of named parts.  Read
// whole into memory, parts kept in their order; written back as a new archive whose parts
// the caller did not replace are byte for byte those it read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

class Package {
 public:
  // Reads a package from its bytes; `file` names it in errors.  Limits guard against archives
  // that expand beyond reason.
  static Package FromBytes(std::string_view bytes, const std::filesystem::path& file);
  static Package FromFile(const std::filesystem::path& file);

  bool Has(const std::string& name) const { return index_.count(name) != 0; }
  // The part's bytes; nullptr when there is none.
  const std::string* Part(const std::string& name) const;
  // Replaces a part or adds it at the end.
  void SetPart(const std::string& name, std::string bytes);
  const std::vector<std::string>& Names() const { return names_; }

  // The archive's bytes.
  std::string ToBytes() const;

  struct Relationship {
    std::string id, type, target;  // the target resolved to a part name
    bool external = false;
  };
  // The relationships of a part ("" for the package's own).
  std::vector<Relationship> Relationships(const std::string& sourcePart) const;
  static std::string RelationshipsPart(const std::string& sourcePart);
  void RemovePart(const std::string& name);

  // The target of the package relationship of this type ending (e.g. "/officeDocument"),
  // and of a part's relationship (resolved against the part's folder).
  std::optional<std::string> RelationshipTarget(const std::string& sourcePart, std::string_view typeSuffix) const;

  static constexpr uint64_t kMaxPartBytes = 256ull << 20;
  static constexpr uint64_t kMaxTotalBytes = 1ull << 30;
  static constexpr uint64_t kMaxParts = 10000;

 private:
  std::vector<std::string> names_;
  std::map<std::string, std::string> index_;
};

// Writes a file safely (zk::ReplaceFile); FileSaveError names the file and the reason
// when it is refused or fails, and the file is then as it was.
void SaveFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace zk::office
