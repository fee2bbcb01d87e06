// The machine's sound device (sndPlaySound).  Nothing is heard: the device records what it
// was given to play, and answers as Windows does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zk::platform {

// sndPlaySound's flags.
inline constexpr uint32_t SND_SYNC = 0x0, SND_ASYNC = 0x1, SND_NODEFAULT = 0x2, SND_MEMORY = 0x4,
                          SND_LOOP = 0x8, SND_NOSTOP = 0x10;

class ISoundDevice {
 public:
  virtual ~ISoundDevice() = default;
  // Plays a sound: with SND_MEMORY the bytes are a whole wave file (RIFF "WAVE" with its
  // "fmt " and "data" chunks).  A sound that cannot be played is not played: the system's
  // default sound plays instead unless SND_NODEFAULT is given, and the answer is false.
  virtual bool PlaySound(std::span<const uint8_t> sound, uint32_t flags) = 0;
};

class SoundDevice : public ISoundDevice {
 public:
  bool PlaySound(std::span<const uint8_t> sound, uint32_t flags) override;

  struct Played {
    std::vector<uint8_t> wave;  // the wave file played; empty for the default sound
    uint32_t flags = 0;
    bool defaultSound = false;
  };
  // Every sound played, in order.
  std::vector<Played> played;
};

// Whether the bytes are a wave file a device can play: "RIFF", a size that fits the bytes,
// "WAVE", then chunks that lie within it, among them a "fmt " chunk of PCM or another format
// (at least 16 bytes, 1 to 8 channels, a non-zero sample rate) before a "data" chunk.
bool IsPlayableWave(std::span<const uint8_t> bytes);

}  // namespace zk::platform
