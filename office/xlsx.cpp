// The Excel workbook's file members: a workbook opens from, and saves as, an .xlsx file.
#include "office/xlsx.h"

namespace zk::office {

std::unique_ptr<Workbook> Workbook::Open(const std::filesystem::path& file) {
  return ReadXlsx(Package::FromFile(file), file);
}

std::unique_ptr<Workbook> Workbook::FromBytes(std::string_view bytes, const std::filesystem::path& file) {
  return ReadXlsx(Package::FromBytes(bytes, file), file);
}

std::string Workbook::ToBytes() const { return WriteXlsx(*this); }

}  // namespace zk::office

namespace zk::office {

std::string_view XlsxFile::SheetPart::Text(const Package& pkg) const {
  if (converted) return *converted;
  const std::string* bytes = pkg.Part(part);
  return bytes ? std::string_view(*bytes) : std::string_view();
}

}  // namespace zk::office
