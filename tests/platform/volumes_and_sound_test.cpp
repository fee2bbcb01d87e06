// The machine's drives (Windows paths onto host folders, names in any letter case) and the
// sound device's test of what it can play.
#include <gtest/gtest.h>

#include <optional>

#include "base/text.h"
#include "platform/sound.h"
#include "platform/volumes.h"
#include "temp_folder.h"

namespace zk::platform {
namespace {

namespace fs = std::filesystem;

TEST(Volumes, WindowsPathsNameHostFiles) {
  TempFolder t;
  fs::create_directories(t / "c" / "Program Files" / "Zanvik");
  WriteFile(t / "c" / "Program Files" / "Zanvik" / "ReadMe.txt", "x");
  Volumes v;
  // Drive c maps to the folder t/c with the label SYSTEM, and no other drive is mounted.
  v.Mount(u'c', t / "c", u"SYSTEM");
  const fs::path c = t / "c";
  // Existing parts match in any case and come back in the host's spelling; a part that does not
  // exist keeps its own spelling below them, as New does; doubled and trailing backslashes are
  // dropped; an unmounted drive, a UNC or relative path, . or .., a forward slash, a wildcard or a
  // control character give no host path.
  const struct {
    std::u16string path;
    std::optional<fs::path> host;
  } cases[] = {
      {u"C:\\", c},
      {u"c:", c},
      {u"C:\\Program Files\\Zanvik\\ReadMe.txt", c / "Program Files" / "Zanvik" / "ReadMe.txt"},
      {u"C:\\PROGRAM FILES\\zanvik\\README.TXT", c / "Program Files" / "Zanvik" / "ReadMe.txt"},
      {u"C:\\program files\\New\\ReadMe.txt", c / "Program Files" / "New" / "ReadMe.txt"},  // kept below a new name
      {u"C:\\Program Files\\\\Zanvik\\", c / "Program Files" / "Zanvik"},
      {u"D:\\x", std::nullopt},
      {u"\\\\server\\share\\x", std::nullopt},
      {u"x.txt", std::nullopt},
      {u"C:\\..\\escape", std::nullopt},
      {u"C:\\.\\x", std::nullopt},
      {u"C:\\a/b", std::nullopt},
      {u"C:\\a*", std::nullopt},
      {u"C:\\a\x01", std::nullopt},
  };
  for (const auto& k : cases) EXPECT_EQ(v.HostPath(k.path), k.host) << ToUtf8(k.path);
  // Labels are found by drive letter in either case.
  EXPECT_EQ(v.Label(u'C'), u"SYSTEM");
  EXPECT_EQ(v.Label(u'c'), u"SYSTEM");
  // A drive that is not mounted has no label.
  EXPECT_EQ(v.Label(u'D'), std::nullopt);
}

TEST(SoundDevice, PlaysOnlyWholeWaveFiles) {
  // RIFF header, "fmt " chunk (PCM, channels, 8000 Hz), "data" chunk of two samples.
  const auto wave = [](uint16_t channels, uint32_t rate, bool dataFirst, uint32_t fmtSize = 16) {
    // The byte-rate field is fixed whatever the channels and rate are, and only the two low bytes
    // of rate are set.
    std::vector<uint8_t> fmt = {'f', 'm', 't', ' ', static_cast<uint8_t>(fmtSize), 0, 0, 0, 1, 0,
                                static_cast<uint8_t>(channels), 0, static_cast<uint8_t>(rate), static_cast<uint8_t>(rate >> 8),
                                0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0};
    // Resizing to 8 + fmtSize adds two zero bytes for 18 and cuts the last two bytes, the
    // bits-per-sample field, for 14.
    fmt.resize(8 + fmtSize, 0);
    const std::vector<uint8_t> data = {'d', 'a', 't', 'a', 2, 0, 0, 0, 128, 129};
    std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // The two chunks follow the 12-byte RIFF header in either order.
    for (const auto* chunk : {dataFirst ? &data : &fmt, dataFirst ? &fmt : &data}) {
      for (uint8_t byte : *chunk) w.push_back(byte);
    }
    // The RIFF size counts everything after the first 8 bytes: 12 + 24 + 10 = 46 bytes give 38,
    // stored little-endian.
    const uint32_t size = static_cast<uint32_t>(w.size() - 8);
    for (int k = 0; k < 4; ++k) w[4 + static_cast<size_t>(k)] = static_cast<uint8_t>(size >> (8 * k));
    return w;
  };
  std::vector<uint8_t> oddChunk = wave(1, 8000, false);
  // Inserted right after WAVE at offset 12, the chunk states size 1 but takes 10 bytes with its
  // pad byte, so a reader must round odd sizes up.
  oddChunk.insert(oddChunk.begin() + 12, {'L', 'I', 'S', 'T', 1, 0, 0, 0, 'x', 0});  // padded to even
  // The RIFF size goes from 38 to 48; only the low byte changes, as there is no carry.
  oddChunk[4] = static_cast<uint8_t>(oddChunk[4] + 10);
  std::vector<uint8_t> hugeChunk = wave(1, 8000, false);
  // Byte 16 is the low byte of the fmt chunk's size, just after "fmt ".
  hugeChunk[16] = 0xFF;  // the "fmt " chunk claims more than the file holds
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool playable;
  } cases[] = {
      {"mono", wave(1, 8000, false), true},
      {"stereo", wave(2, 8000, false), true},
      {"a longer format chunk", wave(1, 8000, false, 18), true},
      {"another chunk first, padded", oddChunk, true},
      {"no channel", wave(0, 8000, false), false},
      {"no rate", wave(1, 0, false), false},
      {"data before the format", wave(1, 8000, true), false},
      {"a short format chunk", wave(1, 8000, false, 14), false},
      {"a chunk past the end", hugeChunk, false},
      {"nothing", {}, false},
      {"RIFF only", {'R', 'I', 'F', 'F'}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPlayableWave(c.bytes), c.playable) << c.what;
    SoundDevice device;
    // PlaySound reports success exactly when the bytes are playable, and only then is an entry
    // played.
    EXPECT_EQ(device.PlaySound(c.bytes, SND_MEMORY | SND_NODEFAULT), c.playable) << c.what;
    EXPECT_EQ(device.played.size(), c.playable ? 1u : 0u) << c.what;
  }
  // Without SND_MEMORY the bytes are no sound of memory.
  SoundDevice device;
  // Without SND_MEMORY and SND_NODEFAULT the call fails, yet the default sound is recorded as
  // played.
  EXPECT_FALSE(device.PlaySound(wave(1, 8000, false), SND_SYNC));
  ASSERT_EQ(device.played.size(), 1u);
  EXPECT_TRUE(device.played[0].defaultSound);
}

}  // namespace
}  // namespace zk::platform
