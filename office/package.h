// An Open Packaging Conventions package (.docx, .xlsx): named parts in a zip archive.  Read
// whole into memory, parts kept in their order; written back as a new archive whose parts
// the caller did not replace are byte for byte those it read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/archive.h"
#include "office/files.h"
#include "office/relationships.h"

namespace zk::office {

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
  void RemovePart(const std::string& name);
  const std::vector<std::string>& Names() const { return names_; }

  // The archive's bytes, its parts deflated at `level` (see archive.h).
  std::string ToBytes(int level = kDefaultDeflateLevel) const;

  // The relationships of a part ("" for the package's own).
  std::vector<Relationship> Relationships(const std::string& sourcePart) const;
  // The target of the part's relationship of this type ending (e.g. "/officeDocument").
  std::optional<std::string> RelationshipTarget(const std::string& sourcePart, std::string_view typeSuffix) const;

  static constexpr uint64_t kMaxPartBytes = 256ull << 20;
  static constexpr uint64_t kMaxTotalBytes = 1ull << 30;
  static constexpr uint64_t kMaxParts = 10000;

 private:
  std::vector<std::string> names_;
  std::map<std::string, std::string> index_;
};

}  // namespace zk::office
