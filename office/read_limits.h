// How much of a document or workbook file the host agrees to read, and the checks that hold
// a file to it before anything is built from it.  A file beyond a limit is refused with a
// FileFormatError that names the file, the part and the limit.
//
// Every limit can be set through the environment (a whole number; the README lists them):
//   ZK_MAX_FILE_BYTES      size of the file itself                            256 MiB
//   ZK_MAX_PART_BYTES      size of one part once unpacked                     256 MiB
//   ZK_MAX_UNPACKED_BYTES  size of all parts together once unpacked           512 MiB
//   ZK_MAX_PARTS           number of parts                                    10,000
//   ZK_MAX_XML_DEPTH       nesting of the elements of one part                256
//   ZK_MAX_XML_ELEMENTS    elements of the XML parts read from a file          4,000,000
//   ZK_MAX_XML_VALUE_BYTES one attribute value or one run of text             16 MiB
//   ZK_MAX_CELLS           cells and rows of the sheets of a workbook          8,000,000
// A sheet's cells are read without a tree of its elements: the cells' limit holds them (with
// the model's cost a cell, it bounds what they take about as the elements' limit bounds a tree),
// the elements' limit the rest of the sheet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zk::office {

struct ReadLimits {
  uint64_t fileBytes = 256ull << 20;
  uint64_t partBytes = 256ull << 20;
  uint64_t unpackedBytes = 512ull << 20;
  uint64_t parts = 10000;
  uint64_t xmlDepth = 256;
  uint64_t xmlElements = 4000000;
  uint64_t xmlValueBytes = 16ull << 20;
  uint64_t cells = 8000000;

  // The defaults above, each replaced by its environment variable when that holds a number.
  static ReadLimits FromEnvironment();
};

// The bytes of an XML part as UTF-8 under a declaration that says so: a part in UTF-16 (by
// its byte order mark or its first characters) or declaring ISO-8859-1, US-ASCII or
// windows-1252 is converted, and its declaration made to say UTF-8, so that what is written
// back says what it is.  Nothing when the part is UTF-8 already (it is used as it is).  Throws
// FileFormatError for an encoding it cannot read.
std::optional<std::string> XmlAsUtf8(std::string_view bytes, const std::filesystem::path& file, const std::string& part);

// Holds an XML part (UTF-8) to the limits without building anything: elements nested deeper
// than xmlDepth, more than xmlElements elements together with the `elementsBefore` of the parts
// read before it, or an attribute value or text longer than xmlValueBytes make it throw
// FileFormatError.  Malformed XML is left to the parser.  Returns the part's elements.
uint64_t CheckXmlLimits(std::string_view xml, const ReadLimits& limits, const std::filesystem::path& file,
                        const std::string& part, uint64_t elementsBefore = 0);

}  // namespace zk::office
