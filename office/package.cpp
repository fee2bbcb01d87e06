#include "office/package.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "office/archive.h"

namespace zk::office {

Package Package::FromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileFormatError(file, "cannot be read (" + std::string(std::strerror(errno)) + ")");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw FileFormatError(file, "cannot be read");
  return FromBytes(bytes, file);
}

Package Package::FromBytes(std::string_view bytes, const std::filesystem::path& file) {
  Package p;
  ReadArchive(bytes, file, {kMaxParts, kMaxPartBytes, kMaxTotalBytes}, [&](std::string name, std::string data) {
    if (p.index_.count(name)) throw FileFormatError(file, "is damaged (part " + name + " twice)");
    p.names_.push_back(name);
    p.index_.emplace(std::move(name), std::move(data));
  });
  if (!p.Has("[Content_Types].xml")) throw FileFormatError(file, "is not an Office document (no [Content_Types].xml)");
  return p;
}

const std::string* Package::Part(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &it->second;
}

void Package::SetPart(const std::string& name, std::string bytes) {
  auto it = index_.find(name);
  if (it == index_.end()) {
    names_.push_back(name);
    index_.emplace(name, std::move(bytes));
  } else {
    it->second = std::move(bytes);
  }
}

void Package::RemovePart(const std::string& name) {
  if (!index_.erase(name)) return;
  names_.erase(std::remove(names_.begin(), names_.end(), name), names_.end());
}

std::vector<Relationship> Package::Relationships(const std::string& sourcePart) const {
  const std::string* rels = Part(RelationshipsPart(sourcePart));
  return rels ? ReadRelationships(*rels, sourcePart) : std::vector<Relationship>{};
}

std::optional<std::string> Package::RelationshipTarget(const std::string& sourcePart,
                                                       std::string_view typeSuffix) const {
  return TargetOfType(Relationships(sourcePart), typeSuffix);
}

std::string Package::ToBytes(int level) const {
  std::vector<ArchiveEntry> entries;
  entries.reserve(names_.size());
  for (const auto& name : names_) entries.push_back({name, index_.at(name)});
  return WriteArchive(entries, level);
}

}  // namespace zk::office
