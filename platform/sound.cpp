/*
 * IsPlayableWave walks the RIFF chunks of a byte buffer, reading little-endian fields. PlaySound
 * uses it to decide whether SND_MEMORY bytes are recorded in `played` or the default sound is
 * recorded instead.
 */
#include "platform/sound.h"

namespace zk::platform {

namespace {

uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Le16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
bool Tag(std::span<const uint8_t> b, size_t at, const char (&tag)[5]) {
  for (size_t k = 0; k < 4; ++k) {
    if (b[at + k] != static_cast<uint8_t>(tag[k])) return false;
  }
  return true;
}

}  // namespace

bool IsPlayableWave(std::span<const uint8_t> bytes) {
  if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) return false;
  // The RIFF size counts bytes after its 8-byte header. It is summed in 64 bits so a size near
  // 2^32 cannot wrap.
  const uint64_t riffEnd = uint64_t{Le32(bytes, 4)} + 8;
  if (riffEnd > bytes.size()) return false;
  bool format = false;
  // Each chunk needs a whole 8-byte header: its tag and size.
  for (uint64_t at = 12; at + 8 <= riffEnd;) {
    const size_t chunk = static_cast<size_t>(at);
    const uint64_t size = Le32(bytes, chunk + 4);
    if (at + 8 + size > riffEnd) return false;
    if (Tag(bytes, chunk, "fmt ")) {
      if (size < 16) return false;
      // Channels come after the 2-byte format tag, at offset 8 + 2.
      const uint16_t channels = Le16(bytes, chunk + 10);
      const uint32_t rate = Le32(bytes, chunk + 12);
      if (channels < 1 || channels > 8 || rate == 0) return false;
      format = true;
    } else if (Tag(bytes, chunk, "data")) {
      // The first "data" chunk decides: it is playable only if a valid "fmt " came before it.
      return format;
    }
    // For example, a 5-byte chunk advances by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  return false;
}

bool SoundDevice::PlaySound(std::span<const uint8_t> sound, uint32_t flags) {
  if ((flags & SND_MEMORY) != 0 && IsPlayableWave(sound)) {
    played.push_back({std::vector<uint8_t>(sound.begin(), sound.end()), flags, false});
    return true;
  }
  // The default sound is recorded with an empty wave.
  if ((flags & SND_NODEFAULT) == 0) played.push_back({{}, flags, true});
  return false;
}

}  // namespace zk::platform
