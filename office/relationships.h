// The relationships of a package part (its .rels part): which parts, or outside targets, it
// refers to and in what role.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace zk::office {

struct Relationship {
  std::string id, type, target;  // the target resolved to a part name
  bool external = false;
};

// The relationships part of a part ("" for the package's own): "_rels/.rels",
// "word/_rels/document.xml.rels".
std::string RelationshipsPart(const std::string& sourcePart);
// The relationships in a parsed .rels part, internal targets resolved against the folder of
// `sourcePart`.
std::vector<Relationship> ReadRelationships(const pugi::xml_document& rels, const std::string& sourcePart);
// The target of the first internal relationship whose type ends with `typeSuffix`
// (e.g. "/officeDocument").
std::optional<std::string> TargetOfType(const std::vector<Relationship>& rels, std::string_view typeSuffix);

}  // namespace zk::office
