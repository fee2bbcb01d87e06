#include "office/package.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include <pugixml.hpp>

#include "base/error.h"
#include "base/safe_file.h"

namespace zk::office {

namespace {

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};

// "word/document.xml" + "../media/x.png" -> "media/x.png" (relative to the part's folder).
std::string ResolvePartName(const std::string& sourcePart, const std::string& target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  std::vector<std::string> parts;
  const size_t slash = sourcePart.rfind('/');
  std::string base = slash == std::string::npos ? "" : sourcePart.substr(0, slash);
  std::stringstream in(base + "/" + target);
  std::string seg;
  while (std::getline(in, seg, '/')) {
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(seg);
    }
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

}  // namespace

FileFormatError::FileFormatError(const std::filesystem::path& file, const std::string& why)
    : std::runtime_error(file.string() + ": " + why), file_(file) {}

Package Package::FromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileFormatError(file, "cannot be read (" + std::string(std::strerror(errno)) + ")");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw FileFormatError(file, "cannot be read");
  return FromBytes(bytes, file);
}

Package Package::FromBytes(std::string_view bytes, const std::filesystem::path& file) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!src) throw FileFormatError(file, "cannot be read");
  zip_t* raw = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!raw) {
    zip_source_free(src);
    const std::string why = zip_error_strerror(&err);
    zip_error_fini(&err);
    throw FileFormatError(file, "is not a valid package (" + why + ")");
  }
  zip_error_fini(&err);
  std::unique_ptr<zip_t, ZipCloser> z(raw);
  Package p;
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  if (n < 0 || static_cast<uint64_t>(n) > kMaxParts) throw FileFormatError(file, "has too many parts");
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(z.get(), i, ZIP_FL_ENC_GUESS);
    if (!name) throw FileFormatError(file, "is damaged (an entry without a name)");
    std::string partName = name;
    if (partName.empty() || partName.back() == '/') continue;  // folders
    zip_file_t* f = zip_fopen_index(z.get(), i, 0);
    if (!f) throw FileFormatError(file, "is damaged (" + partName + ": " + zip_strerror(z.get()) + ")");
    std::string data;
    char buf[65536];
    zip_int64_t got;
    while ((got = zip_fread(f, buf, sizeof buf)) > 0) {
      data.append(buf, static_cast<size_t>(got));
      total += static_cast<uint64_t>(got);
      if (data.size() > kMaxPartBytes || total > kMaxTotalBytes) {
        zip_fclose(f);
        throw FileFormatError(file, "is too large once unpacked");
      }
    }
    const bool failed = got < 0;
    std::string why = failed ? zip_file_strerror(f) : "";
    zip_fclose(f);
    if (failed) throw FileFormatError(file, "is damaged (" + partName + ": " + why + ")");
    if (p.index_.count(partName)) throw FileFormatError(file, "is damaged (part " + partName + " twice)");
    p.names_.push_back(partName);
    p.index_.emplace(partName, std::move(data));
  }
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

std::string Package::RelationshipsPart(const std::string& sourcePart) {
  if (sourcePart.empty()) return "_rels/.rels";
  const size_t slash = sourcePart.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : sourcePart.substr(0, slash + 1);
  return dir + "_rels/" + sourcePart.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

std::vector<Package::Relationship> Package::Relationships(const std::string& sourcePart) const {
  std::vector<Relationship> out;
  const std::string* rels = Part(RelationshipsPart(sourcePart));
  if (!rels) return out;
  pugi::xml_document doc;
  if (!doc.load_buffer(rels->data(), rels->size())) return out;
  for (pugi::xml_node r : doc.document_element().children()) {
    if (r.type() != pugi::node_element) continue;
    Relationship rel;
    rel.id = r.attribute("Id").value();
    rel.type = r.attribute("Type").value();
    rel.external = std::string_view(r.attribute("TargetMode").value()) == "External";
    rel.target = rel.external ? r.attribute("Target").value() : ResolvePartName(sourcePart, r.attribute("Target").value());
    out.push_back(std::move(rel));
  }
  return out;
}

void Package::RemovePart(const std::string& name) {
  if (!index_.erase(name)) return;
  names_.erase(std::remove(names_.begin(), names_.end(), name), names_.end());
}

std::optional<std::string> Package::RelationshipTarget(const std::string& sourcePart,
                                                       std::string_view typeSuffix) const {
  for (const auto& r : Relationships(sourcePart)) {
    if (!r.external && r.type.size() >= typeSuffix.size() &&
        r.type.compare(r.type.size() - typeSuffix.size(), typeSuffix.size(), typeSuffix) == 0) {
      return r.target;
    }
  }
  return std::nullopt;
}

std::string Package::ToBytes() const {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (!out) throw FileSaveError("cannot create the package");
  zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &err);
  if (!z) {
    zip_source_free(out);
    throw FileSaveError("cannot create the package");
  }
  zip_source_keep(out);
  for (const auto& name : names_) {
    const std::string& data = index_.at(name);
    zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
    if (!s || zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) {
      if (s) zip_source_free(s);
      zip_discard(z);
      zip_source_free(out);
      throw FileSaveError("cannot add " + name + " to the package");
    }
  }
  if (zip_close(z) < 0) {
    zip_discard(z);
    zip_source_free(out);
    throw FileSaveError("cannot write the package");
  }
  std::string bytes;
  zip_stat_t st;
  if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
    bytes.resize(st.size);
    const zip_int64_t got = zip_source_read(out, bytes.data(), st.size);
    zip_source_close(out);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) bytes.clear();
  }
  zip_source_free(out);
  if (bytes.empty()) throw FileSaveError("cannot write the package");
  return bytes;
}

// The system's one safe writer: a new file beside the target, flushed, renamed into place,
// through links, keeping the mode, refusing read-only files.
void SaveFileBytes(const std::filesystem::path& file, std::string_view bytes) {
  try {
    zk::ReplaceFile(file, bytes);
  } catch (const ZkError& e) {
    throw FileSaveError(e.Description());
  }
}

}  // namespace zk::office
