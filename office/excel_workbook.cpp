/*
 * Holds a workbook's sheets and the cell formats they share, and answers format questions by a
 * cell's style index. Both the constructor and Load leave at least one cell format, so style 0
 * always names a real format. Sheets are counted from 1. WithNumberFormat reuses a matching format
 * or appends one and records it for the writer. Saving goes through ToBytes and the shared file
 * writer.
 */
#include "office/excel_workbook.h"

#include <algorithm>

#include "office/errors.h"
#include "office/files.h"

namespace zk::office {

Workbook::Workbook() {
  sheets_.push_back(std::make_unique<Worksheet>(*this, u"Sheet1"));
  styles_.cellFormats.push_back({});
  styles_.fonts.push_back(u"Calibri");
}

Workbook::~Workbook() = default;

void Workbook::Load(WorkbookStyles styles, std::vector<std::unique_ptr<Worksheet>> sheets, int32_t active,
                    std::unique_ptr<WorkbookFile> file, std::filesystem::path fullName) {
  // Every check runs before anything is moved in, so a refused load leaves the workbook as it was.
  if (sheets.empty()) ThrowExcelError(kExcelErrBadArgument, "A workbook has at least one sheet.");
  for (const auto& s : sheets) {
    if (!s || &s->Book() != this) ThrowExcelError(kExcelErrBadArgument, "The sheet belongs to another workbook.");
  }
  if (styles.cellFormats.empty()) styles.cellFormats.push_back({});
  styles_ = std::move(styles);
  // Formats added to the old styles do not belong to the new ones.
  addedXfs_.clear();
  sheets_ = std::move(sheets);
  // Clamped against the new sheets, e.g. 0 becomes 1, and 5 with three sheets becomes 3.
  active_ = std::clamp(active, 1, Count());
  file_ = std::move(file);
  fullName_ = std::move(fullName);
}

void Workbook::Save() {
  if (fullName_.empty()) ThrowExcelError(kExcelErrBadArgument, "The workbook has no file name.");
  SaveAs(fullName_);
}

void Workbook::SaveAs(const std::filesystem::path& file) {
  SaveFileBytes(file, ToBytes());
  // The name changes only after the write returns, so a failed save keeps the old name.
  fullName_ = file;
}

Worksheet& Workbook::Sheet(int32_t index) {
  if (index < 1 || index > Count()) ThrowExcelError(9, "Subscript out of range");
  return *sheets_[static_cast<size_t>(index - 1)];
}

const Worksheet& Workbook::Sheet(int32_t index) const {
  if (index < 1 || index > Count()) ThrowExcelError(9, "Subscript out of range");
  return *sheets_[static_cast<size_t>(index - 1)];
}

void Workbook::Activate(int32_t index) {
  // Called only to throw on a bad index before active_ changes.
  Sheet(index);
  active_ = index;
}

namespace {
// Outside quotes and brackets, any d, m, y, h or s in either case marks a date code. So "[Red]0"
// is not one, but "yyyy" is.
bool DateCode(const std::u16string& code) {
  bool quoted = false, bracket = false;
  for (char16_t c : code) {
    if (c == u'"') quoted = !quoted;
    else if (!quoted && c == u'[') bracket = true;
    else if (!quoted && c == u']') bracket = false;
    else if (!quoted && !bracket) {
      const char16_t l = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
      if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u's') return true;
    }
  }
  return false;
}
}  // namespace

bool Workbook::IsTextFormat(int32_t style) const {
  if (style < 0 || static_cast<size_t>(style) >= styles_.cellFormats.size()) return false;
  const int32_t f = styles_.cellFormats[static_cast<size_t>(style)].numFmt;
  // Id 49 counts as text on its own; other ids count only when the file's code is exactly "@".
  if (f == 49) return true;
  auto it = styles_.numFmtCodes.find(f);
  return it != styles_.numFmtCodes.end() && it->second == u"@";
}

bool Workbook::IsDateFormat(int32_t style) const {
  if (style < 0 || static_cast<size_t>(style) >= styles_.cellFormats.size()) return false;
  const int32_t f = styles_.cellFormats[static_cast<size_t>(style)].numFmt;
  if ((f >= 14 && f <= 22) || (f >= 45 && f <= 47)) return true;
  auto it = styles_.numFmtCodes.find(f);
  return it != styles_.numFmtCodes.end() && DateCode(it->second);
}

int32_t Workbook::WithNumberFormat(int32_t style, int32_t numFmtId) {
  // An out-of-range style falls back to style 0 for both the search and the copy.
  if (style < 0 || static_cast<size_t>(style) >= styles_.cellFormats.size()) style = 0;
  // Reuses the first format with the same number format and font, so repeating a call adds
  // nothing.
  for (size_t i = 0; i < styles_.cellFormats.size(); ++i) {
    if (styles_.cellFormats[i].numFmt == numFmtId && styles_.cellFormats[i].font == styles_.cellFormats[static_cast<size_t>(style)].font) return static_cast<int32_t>(i);
  }
  CellFormat f = styles_.cellFormats[static_cast<size_t>(style)];
  f.numFmt = numFmtId;
  styles_.cellFormats.push_back(f);
  addedXfs_.push_back({style, numFmtId});
  return static_cast<int32_t>(styles_.cellFormats.size()) - 1;
}

std::u16string Workbook::FontName(int32_t style) const {
  if (style < 0 || static_cast<size_t>(style) >= styles_.cellFormats.size()) style = 0;
  // Tested after the fallback, because style 0 does not exist in an empty list.
  if (styles_.cellFormats.empty()) return u"";
  const int32_t font = styles_.cellFormats[static_cast<size_t>(style)].font;
  // A font index outside the font list also gives empty text.
  return font >= 0 && static_cast<size_t>(font) < styles_.fonts.size() ? styles_.fonts[static_cast<size_t>(font)] : u"";
}

}  // namespace zk::office
