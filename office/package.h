// An Open Packaging Conventions package (.docx, .xlsx): named parts in a zip archive.  Read
// whole into memory, parts kept in their order; written back as a new archive whose parts
// the caller did not replace are byte for byte those it read, copied as they were stored in
// the archive read (not deflated again).  A copy costs no copy of the
// parts (they are shared until replaced).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/archive.h"
#include "office/files.h"
#include "office/read_limits.h"
#include "office/relationships.h"

namespace pugi {
class xml_document;
}

namespace zk::office {

class Package {
 public:
  // Reads a package from its bytes; `file` names it in errors.  The limits are held before
  // anything is unpacked (the number of parts, the sizes the archive declares) and while a
  // part is unpacked (its real size), and they stay with the package for its XML parts
  // (LoadXml).
  static Package FromBytes(std::string_view bytes, const std::filesystem::path& file,
                           const ReadLimits& limits = ReadLimits::FromEnvironment());
  // Reads a package from a file, which must be a regular file within limits.fileBytes.
  static Package FromFile(const std::filesystem::path& file, const ReadLimits& limits = ReadLimits::FromEnvironment());
  const ReadLimits& Limits() const { return limits_; }
  // The file the package was read from, as errors name it.
  const std::filesystem::path& File() const { return file_; }
  // Holds an XML part's text (UTF-8) to the limits (CheckXmlLimits), its elements counted
  // together with those of the other parts read from the package before it; a part read again
  // replaces its own count.
  void CheckXml(std::string_view xml, const std::string& part) const;

  bool Has(const std::string& name) const { return index_.count(name) != 0; }
  // The part's bytes; nullptr when there is none.
  const std::string* Part(const std::string& name) const;
  // Replaces a part or adds it at the end.
  void SetPart(const std::string& name, std::string bytes);
  void RemovePart(const std::string& name);
  // Moves out the bytes of a part that is as it was read, which is still written back (copied
  // from the archive read); Part then gives it empty.  Nothing when the part was not read or
  // has been replaced.
  std::optional<std::string> TakeStored(const std::string& name);
  const std::vector<std::string>& Names() const { return names_; }

  // The archive's bytes, its parts deflated at `level` (see archive.h) but those read and not
  // replaced, which are copied as they were stored.
  std::string ToBytes(int level = kDefaultDeflateLevel) const;
  // The same with one part replaced (added at the end when there is no such part) by a part
  // deflated already (finished), written as it was deflated, without copying the package.
  std::string ToBytesWith(const std::string& name, const DeflatedPart& part, int level = kDefaultDeflateLevel) const;

  // The relationships of a part ("" for the package's own); none when its .rels part is missing
  // or damaged.  A .rels part beyond the limits is refused (FileFormatError).
  std::vector<Relationship> Relationships(const std::string& sourcePart) const;
  // The target of the part's relationship of this type ending (e.g. "/officeDocument").
  std::optional<std::string> RelationshipTarget(const std::string& sourcePart, std::string_view typeSuffix) const;


 private:
  static Package Read(std::shared_ptr<const std::string> bytes, const std::filesystem::path& file,
                      const ReadLimits& limits);
  // The archive with the part `replaced` (if not null) holding `bytes`.
  std::string Write(const std::string* replaced, const ArchiveEntry& with, int level) const;

  struct Stored {
    std::shared_ptr<std::string> bytes;
    int64_t source = -1;  // its index in the archive read, while it is as read
  };
  ReadLimits limits_;
  std::filesystem::path file_;
  mutable std::map<std::string, uint64_t> xmlElements_;  // by part, as last read
  std::vector<std::string> names_;
  // The parts' bytes, shared by the copies of a package until one of them replaces a part
  // (never changed while shared).
  std::map<std::string, Stored> index_;
  std::shared_ptr<const std::string> source_;  // the archive read (shared by copies)
};

// What the package's [Content_Types].xml says, read once.  A [Content_Types].xml beyond the
// package's limits is refused (FileFormatError); a damaged one says nothing.
class ContentTypes {
 public:
  explicit ContentTypes(const Package& pkg);
  // The part's content type: its override, else the default of its extension; "" when neither
  // says.
  std::string Of(const std::string& partName) const;

 private:
  std::map<std::string, std::string> overrides_, defaults_;  // keys in lower case
};

// Parses an XML part of the package for reading or editing: converted to UTF-8 under a
// declaration that says so (XmlAsUtf8) and held to the package's limits (CheckXmlLimits)
// before it is parsed.  Throws FileFormatError naming the package's file and the part when it is
// refused or damaged.
void LoadXml(pugi::xml_document& doc, const Package& pkg, const std::string& part, unsigned parseOptions);
// The same for a part the reader can do without: false when it is missing or damaged, but a
// part beyond the limits or in an encoding that cannot be read is refused all the same.
bool TryLoadXml(pugi::xml_document& doc, const Package& pkg, const std::string& part, unsigned parseOptions);
// LoadXml on a part's bytes held by the caller, parsed where they lie (pugixml's in-place
// parsing: the bytes are changed and must outlive `doc`).
void LoadXmlInPlace(pugi::xml_document& doc, std::string& bytes, const Package& pkg, const std::string& part,
                    unsigned parseOptions);

}  // namespace zk::office
