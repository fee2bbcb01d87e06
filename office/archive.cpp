#include "office/archive.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "office/files.h"

namespace zk::office {

namespace {

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};

// The archive in `bytes`, opened for reading (the bytes must outlive it); null with the reason
// in `why` (empty when not even the bytes could be taken) when they are no archive.
std::unique_ptr<zip_t, ZipCloser> OpenForReading(std::string_view bytes, std::string& why) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!src) {
    zip_error_fini(&err);
    return nullptr;
  }
  zip_t* raw = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!raw) {
    zip_source_free(src);
    why = zip_error_strerror(&err);
  }
  zip_error_fini(&err);
  return std::unique_ptr<zip_t, ZipCloser>(raw);
}

}  // namespace

void ReadArchive(std::string_view bytes, const std::filesystem::path& file, const ArchiveLimits& limits,
                 const std::function<void(std::string name, std::string data, int64_t index)>& entry) {
  std::string why;
  std::unique_ptr<zip_t, ZipCloser> z = OpenForReading(bytes, why);
  if (!z) throw FileFormatError(file, why.empty() ? "cannot be read" : "is not a valid package (" + why + ")");
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  if (n < 0 || static_cast<uint64_t>(n) > limits.maxEntries) {
    throw FileFormatError(file, "has more parts than the limit of " + std::to_string(limits.maxEntries) + " (ZK_MAX_PARTS)");
  }
  auto tooLarge = [&](const std::string& partName, uint64_t size) {
    return FileFormatError(file, partName + " unpacks to " + std::to_string(size) + " bytes, more than the limit of " +
                                     std::to_string(limits.maxEntryBytes) + " (ZK_MAX_PART_BYTES)");
  };
  auto tooLargeTotal = [&] {
    return FileFormatError(file, "unpacks to more than the limit of " + std::to_string(limits.maxTotalBytes) +
                                     " bytes (ZK_MAX_UNPACKED_BYTES)");
  };
  // What the archive declares, before anything is unpacked.
  uint64_t declared = 0;
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) continue;
    if (st.size > limits.maxEntryBytes) {
      throw tooLarge((st.valid & ZIP_STAT_NAME) && st.name ? st.name : "a part", st.size);
    }
    declared += st.size;
    if (declared > limits.maxTotalBytes) throw tooLargeTotal();
  }
  // What the entries really unpack to, held to the same limits as it streams in.
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(z.get(), i, ZIP_FL_ENC_GUESS);
    if (!name) throw FileFormatError(file, "is damaged (an entry without a name)");
    std::string partName = name;
    if (partName.empty() || partName.back() == '/') continue;  // folders
    zip_file_t* f = zip_fopen_index(z.get(), i, 0);
    if (!f) throw FileFormatError(file, "is damaged (" + partName + ": " + zip_strerror(z.get()) + ")");
    std::string data;
    // Room for the size the archive declares (held to the limits before).
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
      data.reserve(static_cast<size_t>(std::min<uint64_t>(st.size, limits.maxEntryBytes)));
    }
    char buf[65536];
    zip_int64_t got;
    while ((got = zip_fread(f, buf, sizeof buf)) > 0) {
      data.append(buf, static_cast<size_t>(got));
      total += static_cast<uint64_t>(got);
      if (data.size() > limits.maxEntryBytes) {
        zip_fclose(f);
        throw tooLarge(partName, data.size());
      }
      if (total > limits.maxTotalBytes) {
        zip_fclose(f);
        throw tooLargeTotal();
      }
    }
    const bool failed = got < 0;
    std::string why = failed ? zip_file_strerror(f) : "";
    zip_fclose(f);
    if (failed) throw FileFormatError(file, "is damaged (" + partName + ": " + why + ")");
    if (data.capacity() / 2 > data.size()) data.shrink_to_fit();  // it declared more than it held
    entry(std::move(partName), std::move(data), i);
  }
}

std::string WriteArchive(const std::vector<ArchiveEntry>& entries, int level, std::string_view source) {
  if (level < kFastestDeflateLevel || level > kSmallestDeflateLevel)
    throw FileSaveError("cannot write the package at compression level " + std::to_string(level));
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
  // The archive the entries with a source come from: open until the new one is written.
  std::unique_ptr<zip_t, ZipCloser> from;
  if (!source.empty() && std::any_of(entries.begin(), entries.end(), [](const ArchiveEntry& e) { return e.source >= 0; })) {
    std::string why;
    from = OpenForReading(source, why);
  }
  for (const auto& e : entries) {
    const std::string name(e.name);
    // An entry of the source archive is copied as it is stored there: neither inflated nor
    // deflated again.
    const bool copied = from && e.source >= 0 && e.source < zip_get_num_entries(from.get(), 0);
    zip_source_t* s = copied ? zip_source_zip(z, from.get(), static_cast<zip_uint64_t>(e.source), ZIP_FL_COMPRESSED, 0, -1)
                             : zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    const zip_int64_t index = s ? zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (s) zip_source_free(s);
      zip_discard(z);
      zip_source_free(out);
      throw FileSaveError("cannot add " + name + " to the package");
    }
    // The source now belongs to the archive: zip_discard frees it.
    if (!copied && zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                            static_cast<zip_uint32_t>(level)) < 0) {
      zip_discard(z);
      zip_source_free(out);
      throw FileSaveError("cannot compress " + name + " in the package");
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

}  // namespace zk::office
