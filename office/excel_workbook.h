// An Excel workbook: its sheets, the cell formats they refer to (number format and font), and
// its file.
//
// The model does not know the .xlsx format: the reader (office/xlsx.h) builds a workbook with
// Load, and the writer reads it back through the sheets, AddedCellFormats and File; the file
// members (Open, FromBytes, ToBytes) are the format's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/export.h"
#include "office/excel_sheet.h"

namespace zk::office {

class ExcelApplication;

// What a workbook keeps of the file it was read from, to write it back: the reader makes it
// and the writer reads it; the workbook holds it without looking inside.
class WorkbookFile {
 public:
  virtual ~WorkbookFile() = default;
};

// A cell format: its number format and font.
struct CellFormat {
  int32_t numFmt = 0;
  int32_t font = 0;
};

// The formats a workbook's cells refer to.
struct WorkbookStyles {
  std::vector<CellFormat> cellFormats;              // by a cell's style
  std::vector<std::u16string> fonts;                // font names, by CellFormat::font
  std::map<int32_t, std::u16string> numFmtCodes;    // the codes of the file's own number formats
};

class ZK_HOST_API Workbook {
 public:
  Workbook();  // a new workbook with one sheet
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  static std::unique_ptr<Workbook> Open(const std::filesystem::path& file);
  static std::unique_ptr<Workbook> FromBytes(std::string_view bytes, const std::filesystem::path& file);
  void Save();
  void SaveAs(const std::filesystem::path& file);
  std::string ToBytes() const;
  const std::filesystem::path& FullName() const { return fullName_; }

  // Makes this the workbook read from a file: its cell formats, its sheets (made for this
  // workbook) with the active one (1-based), what the file keeps beside them, and the file's
  // name.
  void Load(WorkbookStyles styles, std::vector<std::unique_ptr<Worksheet>> sheets, int32_t active,
            std::unique_ptr<WorkbookFile> file, std::filesystem::path fullName);
  // What the file gave beside the cells (nullptr for a new workbook).
  const WorkbookFile* File() const { return file_.get(); }

  int32_t Count() const { return static_cast<int32_t>(sheets_.size()); }
  Worksheet& Sheet(int32_t index);  // 1-based
  const Worksheet& Sheet(int32_t index) const;
  Worksheet& ActiveSheet() { return Sheet(active_); }
  void Activate(int32_t index);

  // Cell formats: whether one is text or a date, and a format like it with a date format.
  bool IsTextFormat(int32_t style) const;
  bool IsDateFormat(int32_t style) const;
  int32_t WithNumberFormat(int32_t style, int32_t numFmtId);
  // The cell formats WithNumberFormat added, in order, as (the format it was made from, its
  // number format).
  const std::vector<std::pair<int32_t, int32_t>>& AddedCellFormats() const { return addedXfs_; }
  std::u16string FontName(int32_t style) const;
  ExcelApplication* App() const { return app_; }
  bool date1904 = false;
  // The year for dates typed without one (the current year unless set).
  int32_t defaultYear = 0;

 private:
  friend class ExcelApplication;
  ExcelApplication* app_ = nullptr;
  std::vector<std::unique_ptr<Worksheet>> sheets_;
  int32_t active_ = 1;
  std::filesystem::path fullName_;
  WorkbookStyles styles_;
  std::vector<std::pair<int32_t, int32_t>> addedXfs_;  // (base style, numFmt) appended when saved
  std::unique_ptr<WorkbookFile> file_;
};

}  // namespace zk::office
