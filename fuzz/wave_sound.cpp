// The sound device on any bytes given as a wave file in memory: it plays them or refuses them,
// reading only inside the bytes, and plays exactly what it was given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  zk::platform::SoundDevice device;
  const bool played = device.PlaySound(bytes, zk::platform::SND_MEMORY | zk::platform::SND_NODEFAULT);
  if (played != zk::platform::IsPlayableWave(bytes)) std::abort();
  if (played != (device.played.size() == 1)) std::abort();
  if (played && (device.played[0].wave.size() != size || !std::equal(bytes.begin(), bytes.end(), device.played[0].wave.begin()))) {
    std::abort();
  }
  return 0;
}
