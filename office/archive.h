// The zip archive a package lives in, behind a small interface: its file entries read whole,
// in order, and a new archive written from entries.  libzip does the work; nothing else in
// the host sees it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk::office {

struct ArchiveLimits {
  uint64_t maxEntries = 0;     // file entries (folders are skipped)
  uint64_t maxEntryBytes = 0;  // one entry, unpacked
  uint64_t maxTotalBytes = 0;  // all entries, unpacked
};

// Calls `entry` with each file entry's name, bytes and index in the archive, in the archive's
// order.  FileFormatError
// (naming `file`) when the bytes are no zip archive, an entry is damaged, or a limit is passed:
// the limits are held to the sizes the archive declares before anything is unpacked, and to
// what each entry really unpacks to as it streams in.
void ReadArchive(std::string_view bytes, const std::filesystem::path& file, const ArchiveLimits& limits,
                 const std::function<void(std::string name, std::string data, int64_t index)>& entry);

// Deflate levels an archive is written at: 1 (fastest) to 9 (smallest).  The default is zlib's
// own, the level other office tools write at; the maximum costs about a third more time for a
// few per cent of size.
constexpr int kFastestDeflateLevel = 1;
constexpr int kSmallestDeflateLevel = 9;
constexpr int kDefaultDeflateLevel = 6;

// A part deflated as it is written, as a zip entry stores it: the writer appends the part's
// bytes piece by piece and only the deflated bytes are kept, never the whole part (the
// document part of a long document is several times its deflated size), deflated by a thread
// of its own while the writer goes on.  FileSaveError when zlib fails or the level is out of
// range (from Append or Finish).  The bytes, checksum and size are the part's once finished.
class DeflatedPart {
 public:
  explicit DeflatedPart(int level = kDefaultDeflateLevel);
  ~DeflatedPart();
  DeflatedPart(const DeflatedPart&) = delete;
  DeflatedPart& operator=(const DeflatedPart&) = delete;
  void Append(std::string_view bytes);
  // Ends the part: what was appended is all deflated.  Nothing may be appended after.
  void Finish();
  bool Finished() const { return finished_; }
  const std::string& Bytes() const { return out_; }
  uint32_t Crc() const { return crc_; }
  uint64_t Size() const { return size_; }

 private:
  struct Stream;
  void Work();
  void Deflate(std::string_view in, bool finish);
  std::unique_ptr<Stream> z_;
  std::string out_;
  uint32_t crc_ = 0;
  uint64_t size_ = 0;
  bool finished_ = false;
};

struct ArchiveEntry {
  std::string_view name;
  std::string_view data;
  // The index of the same entry in the archive the new one is written from, whose stored
  // (compressed) bytes are then copied as they are instead of deflating `data` again; -1: none.
  int64_t source = -1;
  // The entry deflated already (finished), written as it is instead of `data`.
  const DeflatedPart* deflated = nullptr;
};
// A new archive of the entries, in order, each deflated at `level` but those copied from
// `source` (the bytes of an archive ReadArchive read); FileSaveError when it cannot be made or
// the level is none of the above.
std::string WriteArchive(const std::vector<ArchiveEntry>& entries, int level = kDefaultDeflateLevel,
                         std::string_view source = {});

}  // namespace zk::office
