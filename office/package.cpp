/*
 * Reads a package archive into named parts, kept in a vector for their order and a map for lookup.
 * Each part's bytes are shared by copies of the package and tagged with its index in the archive
 * read until the part is replaced. Writing walks that order and hands WriteArchive the untouched
 * parts' indexes together with the source archive. XML parts pass through XmlAsUtf8 and CheckXml
 * before pugixml parses them, with element counts kept per part across the package. Content types
 * and relationships are read from their XML parts on demand.
 */
#include "office/package.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>

#include <pugixml.hpp>

#include "base/error.h"
#include "base/file_checks.h"
#include "office/archive.h"

namespace zk::office {

Package Package::FromFile(const std::filesystem::path& file, const ReadLimits& limits) {
  std::optional<std::string> bytes;
  try {
    bytes = ReadRegularFile(file, limits.fileBytes);
  } catch (const ZkError& e) {
    // The reason without the file's name, which FileFormatError puts first.
    const std::string& d = e.Description();
    // FileFormatError puts the file's name first, so only the text after the last ": " is kept
    // ("A: B" gives "B"); a description without one is used whole, and the variable's name is
    // added when the file was too large.
    const size_t at = d.rfind(": ");
    throw FileFormatError(file, (at == std::string::npos ? d : d.substr(at + 2)) +
                                    (e.Number() == zk::kErrFileTooLarge ? " (ZK_MAX_FILE_BYTES)" : ""));
  }
  // A result of nothing is reported with the system's text for ENOENT.
  if (!bytes) throw FileFormatError(file, "cannot be read (" + std::string(std::strerror(ENOENT)) + ")");
  return Read(std::make_shared<const std::string>(std::move(*bytes)), file, limits);
}

Package Package::FromBytes(std::string_view bytes, const std::filesystem::path& file, const ReadLimits& limits) {
  return Read(std::make_shared<const std::string>(bytes), file, limits);
}

Package Package::Read(std::shared_ptr<const std::string> bytes, const std::filesystem::path& file,
                      const ReadLimits& limits) {
  Package p;
  p.limits_ = limits;
  p.file_ = file;
  // Each unpacked part arrives with its index in the archive; the part-count and size limits go to
  // ReadArchive.
  ReadArchive(*bytes, file, {limits.parts, limits.partBytes, limits.unpackedBytes},
              [&](std::string name, std::string data, int64_t index) {
                // A name seen twice makes the archive damaged, rather than letting the later part
                // replace the earlier one.
                if (p.index_.count(name)) throw FileFormatError(file, "is damaged (part " + name + " twice)");
                p.names_.push_back(name);
                p.index_.emplace(std::move(name), Stored{std::make_shared<std::string>(std::move(data)), index});
              });
  if (!p.Has("[Content_Types].xml")) throw FileFormatError(file, "is not an Office document (no [Content_Types].xml)");
  // Kept so that Write can copy the untouched parts from the archive read instead of deflating
  // them again.
  p.source_ = std::move(bytes);
  // Read now although only a save edits it, so that one beyond the limits is refused at opening.
  (void)ContentTypes(p);
  return p;
}

void Package::CheckXml(std::string_view xml, const std::string& part) const {
  // Sums the counts of every other part and then stores this part's own, so rereading a part
  // replaces its count rather than adding to it: with a=100 and b=50 recorded, reading a again
  // starts from 50.
  uint64_t others = 0;
  for (const auto& [name, elements] : xmlElements_) {
    if (name != part) others += elements;
  }
  xmlElements_[part] = CheckXmlLimits(xml, limits_, file_, part, others);
}

const std::string* Package::Part(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : it->second.bytes.get();
}

void Package::SetPart(const std::string& name, std::string bytes) {
  auto it = index_.find(name);
  if (it == index_.end()) {
    names_.push_back(name);
    index_.emplace(name, Stored{std::make_shared<std::string>(std::move(bytes)), -1});
  } else {
    // The index of -1 makes Write deflate the new bytes instead of copying the stored entry, and
    // the new shared_ptr leaves copies of the package holding the old bytes unchanged.
    it->second = Stored{std::make_shared<std::string>(std::move(bytes)), -1};
  }
}

std::optional<std::string> Package::TakeStored(const std::string& name) {
  auto it = index_.find(name);
  // Nothing for a missing part, for a part added or replaced (index -1), or for a package with no
  // archive read.
  if (it == index_.end() || it->second.source < 0 || !source_) return std::nullopt;
  // Moved out when this package alone holds the bytes, else copied (a copy keeps them).
  std::shared_ptr<std::string> bytes = std::exchange(it->second.bytes, std::make_shared<std::string>());
  // A count of 1 means no copy of the package shares these bytes, so they can be moved.
  if (bytes.use_count() == 1) return std::move(*bytes);
  return *bytes;
}

void Package::RemovePart(const std::string& name) {
  // A name that is not present leaves names_ alone; otherwise removing it keeps the order of the
  // other parts.
  if (!index_.erase(name)) return;
  names_.erase(std::remove(names_.begin(), names_.end(), name), names_.end());
}

std::vector<Relationship> Package::Relationships(const std::string& sourcePart) const {
  pugi::xml_document doc;
  // A missing or unparsable .rels part gives no relationships, but errors for limits or encoding
  // from TryLoadXml still propagate.
  if (!TryLoadXml(doc, *this, RelationshipsPart(sourcePart), pugi::parse_default)) return {};
  return ReadRelationships(doc, sourcePart);
}

std::optional<std::string> Package::RelationshipTarget(const std::string& sourcePart,
                                                       std::string_view typeSuffix) const {
  return TargetOfType(Relationships(sourcePart), typeSuffix);
}

namespace {

std::string Lower(std::string t) {
  for (char& c : t) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return t;
}

}  // namespace

ContentTypes::ContentTypes(const Package& pkg) {
  pugi::xml_document doc;
  // A missing or unparsable part leaves both maps empty, so Of gives "" for every part.
  if (!TryLoadXml(doc, pkg, "[Content_Types].xml", pugi::parse_default)) return;
  for (pugi::xml_node n : doc.document_element().children()) {
    const std::string_view kind = n.name();
    if (kind == "Override") {
      // Override names keep their leading '/', which Of adds back. emplace keeps the first of
      // duplicate overrides, while a repeated Default below keeps the last.
      overrides_.emplace(Lower(n.attribute("PartName").value()), n.attribute("ContentType").value());
    } else if (kind == "Default") {
      defaults_[Lower(n.attribute("Extension").value())] = n.attribute("ContentType").value();
    }
  }
}

std::string ContentTypes::Of(const std::string& partName) const {
  // "word/document.xml" is looked up as "/word/document.xml"; failing that, its extension "xml" is
  // looked up among the defaults.
  if (auto it = overrides_.find(Lower("/" + partName)); it != overrides_.end()) return it->second;
  const size_t dot = partName.rfind('.');
  // No dot, a trailing dot, or a dot only in a folder name (as in "a.b/c") means there is no
  // extension, so no default applies.
  if (dot == std::string::npos || dot + 1 == partName.size() || partName.find('/', dot) != std::string::npos) {
    return "";
  }
  const auto it = defaults_.find(Lower(partName.substr(dot + 1)));
  return it == defaults_.end() ? "" : it->second;
}

std::string Package::ToBytes(int level) const { return Write(nullptr, {}, level); }

std::string Package::ToBytesWith(const std::string& name, const DeflatedPart& part, int level) const {
  return Write(&name, ArchiveEntry{name, {}, -1, &part}, level);
}

std::string Package::Write(const std::string* replaced, const ArchiveEntry& with, int level) const {
  std::vector<ArchiveEntry> entries;
  entries.reserve(names_.size() + 1);
  for (const auto& name : names_) {
    const Stored& part = index_.at(name);
    // Entries follow names_ order; an untouched part carries its source index, so WriteArchive can
    // copy it as stored.
    entries.push_back(replaced && name == *replaced ? with : ArchiveEntry{name, *part.bytes, part.source, nullptr});
  }
  // A replaced name that is not in the package is appended after all the others.
  if (replaced && !index_.count(*replaced)) entries.push_back(with);
  // With no archive read, WriteArchive gets an empty view to copy from.
  return WriteArchive(entries, level, source_ ? std::string_view(*source_) : std::string_view());
}

namespace {

pugi::xml_parse_result ParsePart(pugi::xml_document& doc, const std::string& bytes, const Package& pkg,
                                 const std::string& part, unsigned parseOptions) {
  // converted owns the UTF-8 text, so the view stays valid through load_buffer.
  const std::optional<std::string> converted = XmlAsUtf8(bytes, pkg.File(), part);
  const std::string_view xml = converted ? std::string_view(*converted) : std::string_view(bytes);
  // Limits are checked before parsing, so no tree is built for a refused part.
  pkg.CheckXml(xml, part);
  return doc.load_buffer(xml.data(), xml.size(), parseOptions, pugi::encoding_utf8);
}

}  // namespace

void LoadXml(pugi::xml_document& doc, const Package& pkg, const std::string& part, unsigned parseOptions) {
  const std::string* bytes = pkg.Part(part);
  if (!bytes) throw FileFormatError(pkg.File(), "is damaged (" + part + " is missing)");
  const pugi::xml_parse_result ok = ParsePart(doc, *bytes, pkg, part, parseOptions);
  if (!ok) {
    throw FileFormatError(pkg.File(), "is damaged (" + part + ": " + ok.description() + " at offset " +
                                          std::to_string(ok.offset) + ")");
  }
}

void LoadXmlInPlace(pugi::xml_document& doc, std::string& bytes, const Package& pkg, const std::string& part,
                    unsigned parseOptions) {
  // The caller's bytes become the converted UTF-8 text, because the in-place parse and anything
  // written from it work on them.
  if (std::optional<std::string> converted = XmlAsUtf8(bytes, pkg.File(), part)) bytes = std::move(*converted);
  pkg.CheckXml(bytes, part);
  // pugixml's nodes point into bytes, which it rewrites while parsing.
  const pugi::xml_parse_result ok = doc.load_buffer_inplace(bytes.data(), bytes.size(), parseOptions, pugi::encoding_utf8);
  if (!ok) {
    throw FileFormatError(pkg.File(), "is damaged (" + part + ": " + ok.description() + " at offset " +
                                          std::to_string(ok.offset) + ")");
  }
}

bool TryLoadXml(pugi::xml_document& doc, const Package& pkg, const std::string& part, unsigned parseOptions) {
  const std::string* bytes = pkg.Part(part);
  // A missing part or a parse error gives false, but exceptions from XmlAsUtf8 and CheckXml still
  // propagate.
  return bytes && ParsePart(doc, *bytes, pkg, part, parseOptions);
}

}  // namespace zk::office
