// The Word document's file members: a document opens from, and saves as, a .docx file.
#include "office/docx.h"

#include "office/errors.h"

namespace zk::office {

std::unique_ptr<Document> Document::Open(const std::filesystem::path& file) {
  return ReadDocx(Package::FromFile(file), file);
}

std::unique_ptr<Document> Document::FromBytes(std::string_view bytes, const std::filesystem::path& file) {
  return ReadDocx(Package::FromBytes(bytes, file), file);
}

std::string Document::ToBytes() const { return WriteDocx(*this); }

void DocxFile::Editing(const Document& d) {
  readText = d.Text();
  readRuns = d.Runs();
}

int32_t DocxFile::JoinAnchors(int32_t a, int32_t b) {
  const auto ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
  if (a < 0 || b < 0 || ia >= anchors.size() || ib >= anchors.size()) {
    ThrowWordError(kWordErrBadArgument, "No such group of elements.");
  }
  std::vector<pugi::xml_node> joined = anchors[ia];
  joined.insert(joined.end(), anchors[ib].begin(), anchors[ib].end());
  anchors.push_back(std::move(joined));
  return static_cast<int32_t>(anchors.size()) - 1;
}

}  // namespace zk::office
