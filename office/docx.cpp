// The Word document's file members: a document opens from, and saves as, a .docx file.
#include "office/docx.h"

namespace zk::office {

std::unique_ptr<Document> Document::Open(const std::filesystem::path& file) {
  return ReadDocx(Package::FromFile(file), file);
}

std::unique_ptr<Document> Document::FromBytes(std::string_view bytes, const std::filesystem::path& file) {
  return ReadDocx(Package::FromBytes(bytes, file), file);
}

std::string Document::ToBytes() const { return WriteDocx(*this); }

}  // namespace zk::office
