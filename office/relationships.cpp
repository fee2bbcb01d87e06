/*
 * Maps a part to the name of its .rels part and reads that part's relationship elements into
 * structs, resolving internal targets to package part names against the source part's folder.
 * TargetOfType then picks the first internal relationship whose type has the given ending.
 */
#include "office/relationships.h"

#include <sstream>

#include <pugixml.hpp>

namespace zk::office {

namespace {

// "word/document.xml" + "../media/x.png" -> "media/x.png" (relative to the part's folder).
std::string ResolvePartName(const std::string& sourcePart, const std::string& target) {
  // A target starting with '/' is from the package root: "/word/x.xml" becomes "word/x.xml".
  if (!target.empty() && target[0] == '/') return target.substr(1);
  std::vector<std::string> parts;
  const size_t slash = sourcePart.rfind('/');
  std::string base = slash == std::string::npos ? "" : sourcePart.substr(0, slash);
  std::stringstream in(base + "/" + target);
  std::string seg;
  while (std::getline(in, seg, '/')) {
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      // ".." past the root is dropped: "../../x.png" from "a.xml" gives "x.png".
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

std::string RelationshipsPart(const std::string& sourcePart) {
  if (sourcePart.empty()) return "_rels/.rels";
  const size_t slash = sourcePart.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : sourcePart.substr(0, slash + 1);
  // A part with no folder, such as "a.xml", gives "_rels/a.xml.rels".
  return dir + "_rels/" + sourcePart.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

std::vector<Relationship> ReadRelationships(const pugi::xml_document& rels, const std::string& sourcePart) {
  std::vector<Relationship> out;
  for (pugi::xml_node r : rels.document_element().children()) {
    if (r.type() != pugi::node_element) continue;
    Relationship rel;
    rel.id = r.attribute("Id").value();
    rel.type = r.attribute("Type").value();
    // TargetMode must be exactly "External"; any other value counts as internal.
    rel.external = std::string_view(r.attribute("TargetMode").value()) == "External";
    rel.target = rel.external ? r.attribute("Target").value() : ResolvePartName(sourcePart, r.attribute("Target").value());
    out.push_back(std::move(rel));
  }
  return out;
}

std::optional<std::string> TargetOfType(const std::vector<Relationship>& rels, std::string_view typeSuffix) {
  for (const auto& r : rels) {
    // The first match in document order wins, and external relationships are skipped even when
    // their type matches.
    if (!r.external && r.type.size() >= typeSuffix.size() &&
        r.type.compare(r.type.size() - typeSuffix.size(), typeSuffix.size(), typeSuffix) == 0) {
      return r.target;
    }
  }
  return std::nullopt;
}

}  // namespace zk::office
