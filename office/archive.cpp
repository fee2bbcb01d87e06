#include "office/archive.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "office/files.h"

namespace zk::office {

// The deflating is done by a thread of its own, piece by piece as the writer appends them,
// while the writer makes the next: the pieces waiting are held to a few megabytes.
struct DeflatedPart::Stream {
  static constexpr size_t kMaxWaiting = size_t{4} << 20;
  z_stream z{};
  std::mutex m;
  std::condition_variable changed;
  std::deque<std::string> waiting;  // appended, not deflated yet
  size_t waitingBytes = 0;
  bool ending = false;     // nothing more is appended
  bool abandoned = false;  // the part is dropped unfinished
  std::exception_ptr failed;
  std::thread worker;
};

DeflatedPart::DeflatedPart(int level) : z_(std::make_unique<Stream>()) {
  if (level < kFastestDeflateLevel || level > kSmallestDeflateLevel)
    throw FileSaveError("cannot write the package at compression level " + std::to_string(level));
  // Raw deflate (no zlib header), as zip entries hold it, with zlib's default memory level.
  if (deflateInit2(&z_->z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw FileSaveError("cannot compress a part of the package");
  }
  crc_ = static_cast<uint32_t>(crc32(0, nullptr, 0));
  try {
    z_->worker = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // No thread to be had: the writer deflates each piece itself.
  }
}

DeflatedPart::~DeflatedPart() {
  if (z_->worker.joinable()) {
    {
      std::lock_guard<std::mutex> lock(z_->m);
      z_->ending = z_->abandoned = true;
    }
    z_->changed.notify_all();
    z_->worker.join();
  }
  deflateEnd(&z_->z);
}

void DeflatedPart::Work() {
  for (;;) {
    std::string piece;
    bool last = false;
    {
      std::unique_lock<std::mutex> lock(z_->m);
      z_->changed.wait(lock, [&] { return !z_->waiting.empty() || z_->ending; });
      if (z_->abandoned) return;
      if (z_->waiting.empty()) {
        last = true;
      } else {
        piece = std::move(z_->waiting.front());
        z_->waiting.pop_front();
        z_->waitingBytes -= piece.size();
      }
    }
    z_->changed.notify_all();
    try {
      Deflate(piece, last);
    } catch (...) {
      std::lock_guard<std::mutex> lock(z_->m);
      z_->failed = std::current_exception();
      z_->waiting.clear();
      z_->waitingBytes = 0;
      last = true;
    }
    if (last) {
      z_->changed.notify_all();
      return;
    }
  }
}

void DeflatedPart::Append(std::string_view bytes) {
  if (finished_) throw FileSaveError("cannot add to a part that is finished");
  if (!z_->worker.joinable()) {
    Deflate(bytes, false);
    return;
  }
  std::unique_lock<std::mutex> lock(z_->m);
  z_->changed.wait(lock, [&] { return z_->waitingBytes < Stream::kMaxWaiting || z_->failed; });
  if (z_->failed) std::rethrow_exception(z_->failed);
  z_->waiting.emplace_back(bytes);
  z_->waitingBytes += bytes.size();
  lock.unlock();
  z_->changed.notify_all();
}

void DeflatedPart::Finish() {
  if (finished_) return;
  if (z_->worker.joinable()) {
    {
      std::lock_guard<std::mutex> lock(z_->m);
      z_->ending = true;
    }
    z_->changed.notify_all();
    z_->worker.join();
    if (z_->failed) std::rethrow_exception(z_->failed);
  } else {
    Deflate({}, true);
  }
  finished_ = true;
}

void DeflatedPart::Deflate(std::string_view in, bool finish) {
  // zlib takes at most 4 GiB at a time.
  constexpr size_t kStep = size_t{1} << 30;
  do {
    const size_t take = std::min(in.size(), kStep);
    // (crc32 of no buffer is the starting value, not the checksum so far.)
    if (take > 0) crc_ = static_cast<uint32_t>(crc32(crc_, reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(take)));
    size_ += take;
    z_->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z_->z.avail_in = static_cast<uInt>(take);
    in.remove_prefix(take);
    const int flush = finish && in.empty() ? Z_FINISH : Z_NO_FLUSH;
    int rc;
    do {
      char buf[65536];
      z_->z.next_out = reinterpret_cast<Bytef*>(buf);
      z_->z.avail_out = sizeof buf;
      rc = deflate(&z_->z, flush);
      if (rc == Z_STREAM_ERROR) throw FileSaveError("cannot compress a part of the package");
      out_.append(buf, sizeof buf - z_->z.avail_out);
    } while (z_->z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
  } while (!in.empty());
}

namespace {

// Gives libzip an entry deflated already: its stored bytes, and what libzip needs to write it
// as it is (method, sizes, checksum).
struct DeflatedState {
  const DeflatedPart* part;
  size_t at = 0;  // the next byte to read
  zip_error_t error{};
};

zip_int64_t DeflatedSource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* s = static_cast<DeflatedState*>(state);
  const std::string& bytes = s->part->Bytes();
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      s->at = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const size_t n = static_cast<size_t>(std::min<zip_uint64_t>(len, bytes.size() - s->at));
      std::copy_n(bytes.data() + s->at, n, static_cast<char*>(data));
      s->at += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      if (len < sizeof(zip_stat_t)) {
        zip_error_set(&s->error, ZIP_ER_INVAL, 0);
        return -1;
      }
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
      st->size = s->part->Size();
      st->comp_size = bytes.size();
      st->comp_method = ZIP_CM_DEFLATE;
      st->crc = s->part->Crc();
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s->error, data, len);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&s->error);
      delete s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
      zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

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
  for (const auto& e : entries) {
    if (e.deflated && !e.deflated->Finished()) throw FileSaveError("cannot add " + std::string(e.name) + " to the package before it is finished");
  }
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
    zip_source_t* s = nullptr;
    if (e.deflated) {
      auto* state = new DeflatedState{e.deflated};
      zip_error_init(&state->error);
      s = zip_source_function(z, DeflatedSource, state);
      if (!s) {
        zip_error_fini(&state->error);
        delete state;
      }
    } else {
      s = copied ? zip_source_zip(z, from.get(), static_cast<zip_uint64_t>(e.source), ZIP_FL_COMPRESSED, 0, -1)
                 : zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    }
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
