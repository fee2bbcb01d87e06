// MUtility's members that reach the system, on a machine of the platform: the mouse pointer,
// colours, waiting on the message loop, the sound device, the process, and files on drives
// that are folders of the host.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <regex>
#include <stdexcept>

#include "../../platform/temp_folder.h"
#include "addins/general/m_errors.h"
#include "addins/general/m_utility.h"
#include "base/text.h"
#include "platform/last_error.h"
#include "tests/base/raised.h"

namespace zk::general {
namespace {

using namespace MUtility;
using platform::ReadFile;
using platform::WriteFile;
using testing::Raised;
namespace fs = std::filesystem;

// Every member that can raise gets this add-in file as its first argument, and the error sources
// expected below, such as "ZK2004W.Utility" and "ZK2004W.Windows", are the ones seen with it.
constexpr std::string_view kFile = kWordAddInFile;

// A pointer object that fails on both the read and the write of its property, raising error 438
// each time, to check that HourGlass copes when the object itself throws.
class ThrowingPointer : public platform::IMousePointer {
 public:
  int32_t MousePointer() const override { throw ZkError(438, "Object", "Object doesn't support this property or method"); }
  void MousePointer(int32_t) override { throw ZkError(438, "Object", "Object doesn't support this property or method"); }
};

// HourGlass keeps its saved pointer and its on flag in the HourGlassState it is given, so paired
// calls must share one state object: the first call saves the pointer and shows the hourglass, the
// next puts the saved pointer back.
TEST(MUtilitySystem, HourGlassTogglesAndPutsThePointerBack) {
  HourGlassState state;
  int32_t pointer = platform::vbSizeAll;
  platform::MousePointerProperty object(pointer);
  HourGlass(kFile, state, &object);
  EXPECT_EQ(pointer, platform::vbHourglass);
  // The restore uses the value saved by the first call, not what the property holds now, so the 3
  // written here is replaced by vbSizeAll.
  pointer = 3;  // changed meanwhile: the saved one comes back all the same
  HourGlass(kFile, state, &object);
  EXPECT_EQ(pointer, platform::vbSizeAll);
  HourGlass(kFile, state, &object);
  EXPECT_EQ(pointer, platform::vbHourglass);

  // No object: the module's error; the state is left as it was.
  const ZkError e = Raised([&] { HourGlass(kFile, state, nullptr); });
  // A null object raises the number MErrors::ObjectErrorNumber gives for this routine. state.on is
  // still true from the third call, so a call that raises does not count as a toggle.
  EXPECT_EQ(e.Number(), MErrors::ObjectErrorNumber(kErrorHourGlass));
  EXPECT_EQ(e.Source(), "ZK2004W.Utility");
  EXPECT_EQ(e.Description(), "HourGlass: Object doesn't have mouse pointer");
  EXPECT_TRUE(state.on);

  // An object that fails: skipped, and the toggle goes on.
  HourGlassState other;
  // Both the read and the write throw, yet no error escapes and each call still flips other.on:
  // true after the first call, false after the second.
  ThrowingPointer failing;
  EXPECT_NO_THROW(HourGlass(kFile, other, &failing));
  EXPECT_TRUE(other.on);
  EXPECT_NO_THROW(HourGlass(kFile, other, &failing));
  EXPECT_FALSE(other.on);
}

// Values up to 0xFFFFFF are plain RGB and come back unchanged. Values with the top bit set name a
// system colour by their low bits: 0x0F and 0x05 give this machine's button face and window
// colours. Index 0x19 is past the system colours, and the palette index and all-ones cases also
// give -1.
TEST(MUtilitySystem, TranslateColor) {
  const struct {
    uint32_t colour;
    int32_t rgb;
  } cases[] = {
      {0x0000FF, 0x0000FF},
      {0xFFFFFF, 0xFFFFFF},
      {0x8000000F, 0xF0F0F0},  // the button face
      {0x80000005, 0xFFFFFF},  // the window
      {0x80000019, -1},        // past the system colours
      {0x01000005, -1},        // a palette index
      {0xFFFFFFFF, -1},
  };
  // The cast turns colours with the top bit set, such as 0x8000000F, into the negative int32_t
  // values TranslateColor takes.
  for (const auto& c : cases) EXPECT_EQ(TranslateColor(static_cast<int32_t>(c.colour)), c.rgb) << std::hex << c.colour;
}

// The loop's clock is simulated, so the times are exact. After a 35 ms wait the 10 ms repeating
// timer has fired at 10, 20 and 30, three ticks, and the message posted before the wait has run
// once.
TEST(MUtilitySystem, WaitMillisecondsLetsTheLoopRunForThatLong) {
  platform::MessageLoop loop;
  platform::Timer timer(loop, 10, true);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  int posted = 0;
  loop.Post([&] { ++posted; });
  WaitMilliseconds(loop, 35);
  EXPECT_EQ(loop.Now(), 35);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(posted, 1);
  loop.Post([&] { ++posted; });
  // A zero wait still runs the pending messages, so the second post is handled without the clock
  // moving.
  WaitMilliseconds(loop, 0);  // the messages run once, no time passes
  EXPECT_EQ(posted, 2);
  // A negative wait neither raises nor moves the clock, which stays at 35.
  WaitMilliseconds(loop, -5);
  EXPECT_EQ(loop.Now(), 35);
}

// A wave file of PCM samples.
std::vector<uint8_t> Wave(std::vector<uint8_t> samples) {
  // Builds a 44-byte header followed by the samples, all numbers little-endian as the RIFF format
  // requires.
  std::vector<uint8_t> w;
  const auto put32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) w.push_back(static_cast<uint8_t>(v >> (8 * k)));
  };
  const auto put16 = [&](uint16_t v) {
    w.push_back(static_cast<uint8_t>(v));
    w.push_back(static_cast<uint8_t>(v >> 8));
  };
  const auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size counts everything after its own field: 4 bytes for "WAVE", 24 for the fmt chunk
  // with its header, and 8 for the data header, so 36 plus the samples. For four samples that
  // gives 40.
  put32(static_cast<uint32_t>(36 + samples.size()));
  tag("WAVE");
  tag("fmt ");
  // The fmt chunk body is 16 bytes: format, channels, rate, byte rate, block size and bits per
  // sample.
  put32(16);
  put16(1);      // PCM
  put16(1);      // mono
  put32(8000);   // samples per second
  // With one 8-bit channel, each block is one byte, so bytes per second equals samples per second.
  put32(8000);   // bytes per second
  put16(1);      // block
  put16(8);      // bits
  tag("data");
  put32(static_cast<uint32_t>(samples.size()));
  w.insert(w.end(), samples.begin(), samples.end());
  return w;
}

TEST(MUtilitySystem, PlaySoundBytesPlaysAWaveFromMemory) {
  const std::vector<uint8_t> wave = Wave({128, 200, 60, 128});
  std::vector<uint8_t> cut = wave;
  // Dropping 2 bytes leaves 46 bytes, while the header still claims a RIFF size of 40 and 4 data
  // bytes. Only 2 of those data bytes remain.
  cut.resize(cut.size() - 2);  // the RIFF size says more than there is
  const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t flags;
    bool played;
    // True when the device was asked for its default sound because the given bytes were not a
    // playable wave.
    bool defaultSound;  // the system's default sound was played instead
  } cases[] = {
      {"a wave file", wave, platform::SND_ASYNC, true, false},
      {"a cut wave file", cut, platform::SND_SYNC, false, true},
      {"no wave file", text, platform::SND_SYNC, false, true},
      {"no wave file, no default", text, platform::SND_NODEFAULT, false, false},
  };
  // Each case gets a fresh device. A played wave or a default sound leaves exactly one record, and
  // its flags are the caller's flags with SND_MEMORY added. The recorded wave holds the bytes only
  // when they played, and is empty for the default sound. SND_NODEFAULT stops the default sound,
  // leaving no record at all.
  for (const auto& c : cases) {
    platform::SoundDevice device;
    EXPECT_EQ(PlaySoundBytes(kFile, device, c.bytes, c.flags), c.played) << c.what;
    const std::size_t heard = c.played || c.defaultSound ? 1 : 0;
    ASSERT_EQ(device.played.size(), heard) << c.what;
    if (heard == 0) continue;
    EXPECT_EQ(device.played[0].flags, c.flags | platform::SND_MEMORY) << c.what;
    EXPECT_EQ(device.played[0].defaultSound, c.defaultSound) << c.what;
    EXPECT_EQ(device.played[0].wave, c.played ? c.bytes : std::vector<uint8_t>{}) << c.what;
  }
  platform::SoundDevice device;
  // Empty bytes raise error 9 before the device is reached, so it records nothing.
  EXPECT_EQ(Raised([&] { PlaySoundBytes(kFile, device, {}, 0); }).Number(), 9);
  EXPECT_TRUE(device.played.empty());
}

// ProcessFileName gives the process path in upper case. In these cases IsCompiledProcess is false
// only for .EXE names ZD and ZDEBUG and for names ending in 6 or 2004. A letter after the digit,
// another extension, no extension, or names like AB or 12 count as compiled.
TEST(MUtilitySystem, TheProcessAndWhetherItIsCompiled) {
  const struct {
    std::u16string path;
    std::u16string upper;
    bool compiled;
  } cases[] = {
      {u"C:\\Program Files\\Microsoft Office\\Office\\WINWORD.EXE",
       u"C:\\PROGRAM FILES\\MICROSOFT OFFICE\\OFFICE\\WINWORD.EXE", true},
      {u"c:\\dev\\zd.exe", u"C:\\DEV\\ZD.EXE", false},
      {u"C:\\dev\\ZDebug.EXE", u"C:\\DEV\\ZDEBUG.EXE", false},
      {u"C:\\dev\\xy6.exe", u"C:\\DEV\\XY6.EXE", false},
      {u"C:\\dev\\xy2004.exe", u"C:\\DEV\\XY2004.EXE", false},
      {u"C:\\dev\\xy6a.exe", u"C:\\DEV\\XY6A.EXE", true},
      {u"C:\\dev\\ab.exe", u"C:\\DEV\\AB.EXE", true},
      {u"C:\\dev\\12.exe", u"C:\\DEV\\12.EXE", true},
      {u"C:\\dev\\zd6.dll", u"C:\\DEV\\ZD6.DLL", true},
      {u"C:\\x.y\\prog6", u"C:\\X.Y\\PROG6", true},
      {u"C:\\d\\é1.exe", u"C:\\D\\É1.EXE", true},
  };
  for (const auto& c : cases) {
    const platform::Process process(c.path, u"C:\\");
    EXPECT_EQ(ProcessFileName(process), c.upper);
    // The paths are UTF-16, so they are converted for the failure message.
    EXPECT_EQ(IsCompiledProcess(process), c.compiled) << ToUtf8(c.path);
  }
  const platform::Process longPath(u"C:\\" + std::u16string(300, u'a') + u".exe", u"C:\\");
  EXPECT_EQ(ProcessFileName(longPath), u"C:\\" + std::u16string(252, u'A'));
}

// A machine with two drives: C: (label "SYSTEM") and D: (label "DATA"), Word's executable in
// C:\Office, the current folder C:\Work, PATH C:\Tools;D:\Bin, TMP C:\Temp.
class Drives : public ::testing::Test {
 protected:
  // Drive letters are mounted on host folders. Drive d is mounted with a lower-case letter, yet
  // the tests reach it as D:. The PATH holds a blank entry between its two folders, which the
  // searches must pass over.
  Drives() {
    fs::create_directories(host_ / "c");
    fs::create_directories(host_ / "d");
    volumes_.Mount(u'C', host_ / "c", u"SYSTEM");
    volumes_.Mount(u'd', host_ / "d", u"DATA");
    environment_.Set("SystemRoot", "C:\\WINDOWS");
    environment_.Set("PATH", "C:\\Tools; ;D:\\Bin");
    environment_.Set("TMP", "C:\\Temp");
    for (const char* folder : {"c/Office", "c/Work/sub", "c/WINDOWS/System32", "c/Tools", "c/Temp", "d/Bin"}) {
      fs::create_directories(host_ / folder);
    }
  }
  // A file on the host under drive folder c or d.
  void Plant(const std::string& path, const std::string& content = "x") { WriteFile(host_ / path, content); }
  fs::path Host(const std::string& path) const { return host_ / path; }

  // Members are initialised in declaration order: host_ reads folder_, and fs_ takes the volumes,
  // process and environment, so this order must be kept.
  platform::TempFolder folder_;
  fs::path host_ = folder_.Path();
  platform::Volumes volumes_;
  platform::Process process_{u"C:\\Office\\WINWORD.EXE", u"C:\\Work"};
  platform::Environment environment_;
  FileSystem fs_{volumes_, process_, environment_};
};

TEST_F(Drives, SearchFileLooksWhereWindowsLooksInItsOrder) {
  Plant("c/Work/notes.txt");
  Plant("c/Work/sub/deep.txt");
  Plant("c/Office/WinWord.exe");
  Plant("c/WINDOWS/System32/both.dll");
  Plant("c/Tools/both.dll");
  Plant("d/Bin/tool.exe");
  fs::create_directories(Host("c/Work/folder.txt"));
  // The found path keeps the name's letter case as given, not the case on the disk, as with
  // NOTES.TXT and winword.EXE. A name starting at a root is checked alone, ignoring the search
  // path, and a given search path replaces the default folders entirely.
  const struct {
    std::u16string name, extension, searchPath;
    std::u16string found;
  } cases[] = {
      {u"notes.txt", u"", u"", u"C:\\Work\\notes.txt"},                  // the current folder
      {u"NOTES.TXT", u"", u"", u"C:\\Work\\NOTES.TXT"},                  // in any letter case
      {u"winword", u".EXE", u"", u"C:\\Office\\winword.EXE"},            // the executable's folder
      {u"both.dll", u"", u"", u"C:\\WINDOWS\\System32\\both.dll"},        // the system folder before PATH
      {u"tool", u".exe", u"", u"D:\\Bin\\tool.exe"},                     // PATH
      {u"tool.exe", u".com", u"", u"D:\\Bin\\tool.exe"},                 // a name with its extension keeps it
      {u"tool", u"", u"", u""},
      {u"sub\\deep.txt", u"", u"", u"C:\\Work\\sub\\deep.txt"},
      {u"C:\\Work\\sub\\..\\notes.txt", u"", u"D:\\Bin", u"C:\\Work\\notes.txt"},  // from a root: alone
      {u"notes.txt", u"", u"D:\\Bin;C:\\Tools", u""},                   // only the given folders
      {u"tool.exe", u"", u"C:\\Tools; D:\\bin ", u"D:\\bin\\tool.exe"},
      {u"deep.txt", u"", u"sub", u"C:\\Work\\sub\\deep.txt"},            // a folder from the current one
      {u"folder.txt", u"", u"", u""},                                    // a folder is no file
      {u"..\\..\\..\\notes.txt", u"", u"", u""},                          // above the root: nothing
      {u"a?b", u"", u"", u""},
  };
  for (const auto& c : cases) {
    // The parts start at 9 so a failed search can be seen to reset all three to zero.
    PathParts parts{9, 9, 9};
    // The last error is preset so each call must overwrite it: 0 when a file is found, 2 when none
    // is.
    platform::SetLastError(12345);
    EXPECT_EQ(SearchFile(kFile, fs_, c.name, c.extension, c.searchPath, parts), c.found) << ToUtf8(c.name);
    EXPECT_EQ(platform::GetLastError(), c.found.empty() ? 2u : 0u) << ToUtf8(c.name);
    if (c.found.empty()) {
      EXPECT_EQ(parts.name_start + parts.root_end + parts.extension_start, 0);
    } else {
      const PathParts expected = PathPositions(kFile, c.found);
      EXPECT_EQ(parts.name_start, expected.name_start);
      EXPECT_EQ(parts.extension_start, expected.extension_start);
      // Every found path starts with a drive letter, so the root always ends after the 3
      // characters of a form like C:\.
      EXPECT_EQ(parts.root_end, 3);
    }
  }
  // An empty name with an extension is refused with the number made from system error 87, under
  // the Windows source rather than the module's own.
  const ZkError e = Raised([&] {
    PathParts parts;
    SearchFile(kFile, fs_, u"", u".exe", u"", parts);
  });
  EXPECT_EQ(e.Number(), MErrors::NumberFromWindowsError(87));
  EXPECT_EQ(e.Source(), "ZK2004W.Windows");
}

TEST_F(Drives, FindProgramTriesTheExtensionsInOrderOverAllFolders) {
  Plant("c/Work/setup.cmd");
  Plant("d/Bin/setup.bat");
  Plant("c/Tools/setup.com");
  Plant("c/Work/run.pif");
  EXPECT_EQ(FindProgram(kFile, fs_, u"setup"), u"C:\\Tools\\setup.COM");
  EXPECT_EQ(FindProgram(kFile, fs_, u"run"), u"C:\\Work\\run.PIF");
  fs::remove(Host("c/Tools/setup.com"));
  EXPECT_EQ(FindProgram(kFile, fs_, u"setup"), u"D:\\Bin\\setup.BAT");
  EXPECT_EQ(FindProgram(kFile, fs_, u"setup.cmd"), u"C:\\Work\\setup.cmd");
  EXPECT_EQ(FindProgram(kFile, fs_, u"nothing"), u"");
}

TEST_F(Drives, TempFolderAndNewTempFiles) {
  EXPECT_EQ(TempFolder(kFile, environment_), u"C:\\Temp\\");
  platform::Environment plain;  // TEMP as a current Windows has it, no TMP
  // Without TMP, the folder follows the environment's own expansion of %TEMP%, with a trailing
  // backslash added.
  EXPECT_EQ(TempFolder(kFile, plain), WithTrailingBackslash(FromAnsi(plain.ExpandEnvironmentStringsA("%TEMP%"))));
  platform::Environment deep;
  deep.Set("TMP", "C:\\" + std::string(270, 'a'));
  EXPECT_EQ(Raised([&] { TempFolder(kFile, deep); }).Number(), MErrors::NumberFromWindowsError(206));

  // A temporary name takes the first three characters of the prefix, zka from zkabc, then four hex
  // digits and .TMP.
  const std::regex name(R"(C:\\Temp\\zka[0-9A-F]{4}\.TMP)");
  const std::u16string first = NewTempFile(kFile, fs_, u"zkabc", u"");
  // An empty folder and C:\Temp both put the file in C:\Temp, and two calls in a row give
  // different names.
  const std::u16string second = NewTempFile(kFile, fs_, u"zkabc", u"C:\\Temp");
  EXPECT_TRUE(std::regex_match(ToUtf8(first), name)) << ToUtf8(first);
  EXPECT_TRUE(std::regex_match(ToUtf8(second), name)) << ToUtf8(second);
  EXPECT_NE(first, second);
  for (const std::u16string& made : {first, second}) {
    const fs::path host = Host("c/Temp/" + ToUtf8(made.substr(8)));
    ASSERT_TRUE(fs::is_regular_file(host));
    EXPECT_EQ(fs::file_size(host), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(host.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // a new file is private
  }
  // A short prefix, a folder counted from the current one.
  const std::u16string inWork = NewTempFile(kFile, fs_, u"", u"sub");
  EXPECT_TRUE(std::regex_match(ToUtf8(inWork), std::regex(R"(C:\\Work\\sub\\[0-9A-F]{4}\.TMP)"))) << ToUtf8(inWork);

  const struct {
    std::u16string prefix, folder;
    uint32_t error;
  } refused[] = {{u"zk", u"C:\\Nowhere", 267}, {u"zk", u"Q:\\", 267}, {u"a?b", u"C:\\Temp", 123}};
  for (const auto& r : refused) {
    // Each refused call raises the number made from its system error, leaves that error as the
    // last error, and sets the last DLL error message to that error's message. The count of
    // C:\Temp entries stays the same, so no file is left behind.
    const auto before = std::distance(fs::directory_iterator(Host("c/Temp")), fs::directory_iterator());
    EXPECT_EQ(Raised([&] { NewTempFile(kFile, fs_, r.prefix, r.folder); }).Number(),
              MErrors::NumberFromWindowsError(static_cast<int32_t>(r.error)));
    EXPECT_EQ(platform::GetLastError(), r.error);
    EXPECT_EQ(MErrors::LastDllErrorMessage(), MErrors::WindowsMessage(static_cast<int32_t>(r.error)));
    EXPECT_EQ(std::distance(fs::directory_iterator(Host("c/Temp")), fs::directory_iterator()), before);
  }
}

// VolumeLabel takes a root with or without its backslash, or any path on the drive. An empty path
// means the current drive, C:. An unknown drive and a network share both raise 52.
TEST_F(Drives, VolumeLabelsAndWhatExists) {
  const struct {
    std::u16string path;
    std::optional<std::u16string> label;
  } labels[] = {{u"D:\\", u"DATA"}, {u"d:", u"DATA"}, {u"C:\\Work\\", u"SYSTEM"}, {u"", u"SYSTEM"},
                {u"Q:\\", std::nullopt}, {u"\\\\server\\share\\", std::nullopt}};
  for (const auto& l : labels) {
    if (l.label) {
      EXPECT_EQ(VolumeLabel(kFile, fs_, l.path), *l.label) << ToUtf8(l.path);
    } else {
      EXPECT_EQ(Raised([&] { VolumeLabel(kFile, fs_, l.path); }).Number(), 52) << ToUtf8(l.path);
    }
  }

  Plant("c/Work/notes.txt");
  const struct {
    std::u16string path;
    bool exists;
  } cases[] = {{u"C:\\Work\\notes.txt", true}, {u"c:\\WORK\\Notes.TXT", true}, {u"notes.txt", true},
               {u"C:\\Work", true},           {u"C:\\", true},                 {u"D:\\Bin\\", true},
               {u"C:\\Work\\none.txt", false}, {u"Q:\\notes.txt", false},       {u"", false},
               {u"C:\\Work\\no?tes.txt", false}, {u"C:\\..\\c\\Work", false}};
  // ExistsByAttributes finds files and folders in any letter case, relative to the current folder
  // or at a root. C:\..\c\Work is false, so .. at a root does not climb into the host folders.
  for (const auto& c : cases) {
    EXPECT_EQ(ExistsByAttributes(fs_, c.path), c.exists) << ToUtf8(c.path);
    EXPECT_EQ(platform::GetLastError(), c.exists ? 0u : 2u) << ToUtf8(c.path);
  }
}

// In these cases the names come back sorted without regard to case, as a.b.c, notes.txt,
// Notes2.TXT, README. *. matches names with no extension, and . and .. appear only with
// vbDirectory and never at a root. vbVolume gives the label alone, even combined with vbDirectory.
TEST_F(Drives, ListFilesAsDirListsThem) {
  for (const char* name : {"c/Work/notes.txt", "c/Work/Notes2.TXT", "c/Work/README", "c/Work/a.b.c"}) Plant(name);
  using Names = std::vector<std::u16string>;
  const struct {
    std::u16string pattern;
    int32_t attributes;
    Names names;
  } cases[] = {
      {u"C:\\Work\\*.txt", vbNormal, {u"notes.txt", u"Notes2.TXT"}},
      {u"C:\\Work\\*.*", vbNormal, {u"a.b.c", u"notes.txt", u"Notes2.TXT", u"README"}},
      {u"C:\\Work\\", vbNormal, {u"a.b.c", u"notes.txt", u"Notes2.TXT", u"README"}},
      {u"C:\\Work\\*", vbDirectory, {u".", u"..", u"a.b.c", u"notes.txt", u"Notes2.TXT", u"README", u"sub"}},
      {u"C:\\Work\\*.", vbDirectory, {u".", u"..", u"README", u"sub"}},
      {u"C:\\Work\\readme.*", vbNormal, {u"README"}},
      {u"C:\\Work\\?otes*", vbNormal, {u"notes.txt", u"Notes2.TXT"}},
      {u"C:\\Work\\*.b", vbNormal, {}},
      {u"*.TXT", vbNormal, {u"notes.txt", u"Notes2.TXT"}},  // from the current folder
      {u"c:\\work\\SUB", vbDirectory, {u"sub"}},
      {u"C:\\Nowhere\\*.*", vbNormal, {}},
      {u"C:\\Work\\notes.txt\\*", vbNormal, {}},
      {u"C:\\*", vbDirectory, {u"Office", u"Temp", u"Tools", u"WINDOWS", u"Work"}},  // no dots at a root
      {u"D:\\*.*", vbNormal, {}},
      {u"D:\\", vbVolume, {u"DATA"}},
      {u"C:\\Work\\*.txt", vbVolume | vbDirectory, {u"SYSTEM"}},
  };
  // A missing folder, or a pattern under a file, gives an empty list rather than an error.
  for (const auto& c : cases) EXPECT_EQ(ListFiles(kFile, fs_, c.pattern, c.attributes), c.names) << ToUtf8(c.pattern);
  // Asking for the label of an unknown drive raises 52.
  EXPECT_EQ(Raised([&] { ListFiles(kFile, fs_, u"Q:\\", vbVolume); }).Number(), 52);
}

TEST_F(Drives, WriteTextFileReplacesTheContentSafely) {
  Plant("c/Work/shared.txt", "old\r\n");
  fs::permissions(Host("c/Work/shared.txt"), fs::perms(0640));
  Plant("c/Work/locked.txt", "keep\r\n");
  fs::permissions(Host("c/Work/locked.txt"), fs::perms(0444));
  const struct {
    const char* what;
    std::u16string path;
    Value value;
    int32_t error;
    const char* host;     // the file on the host
    const char* content;  // what it holds afterwards
    unsigned mode;
  } cases[] = {
      {"a new file is private", u"C:\\Work\\new.txt", Value(u"ab \u1230 \u00e9"), 0, "c/Work/new.txt", "ab ? \xe9\r\n", 0600},
      {"an old file keeps its mode", u"shared.txt", Value(5), 0, "c/Work/shared.txt", "5\r\n", 0640},
      {"in any letter case", u"c:\\WORK\\SHARED.TXT", Value(true), 0, "c/Work/shared.txt", "True\r\n", 0640},
      {"the empty value is an empty line", u"C:\\Work\\sub\\e.txt", Value(), 0, "c/Work/sub/e.txt", "\r\n", 0600},
      {"a read-only file is refused", u"C:\\Work\\locked.txt", Value(u"new"), 70, "c/Work/locked.txt", "keep\r\n", 0444},
      {"no such folder", u"C:\\Nowhere\\x.txt", Value(u"new"), 76, nullptr, nullptr, 0},
      {"no such drive", u"Q:\\x.txt", Value(u"new"), 76, nullptr, nullptr, 0},
      {"a folder", u"C:\\Work\\sub", Value(u"new"), 75, nullptr, nullptr, 0},
      {"a name Windows refuses", u"C:\\Work\\a|b.txt", Value(u"new"), 52, nullptr, nullptr, 0},
      {"no name", u"", Value(u"new"), 52, nullptr, nullptr, 0},
  };
  for (const auto& c : cases) {
    // A refused write must leave the old content and mode in place, as locked.txt shows with keep
    // and 0444.
    EXPECT_EQ(TryWriteTextFile(kFile, fs_, c.path, c.value), c.error) << c.what;
    if (c.error != 0) {
      EXPECT_EQ(Raised([&] { WriteTextFile(kFile, fs_, c.path, c.value); }).Number(), c.error) << c.what;
    }
    if (!c.host) continue;
    EXPECT_EQ(ReadFile(Host(c.host)), c.content) << c.what;
    // New files are created with mode 0600, while a replaced file keeps its own mode, 0640 for
    // shared.txt.
    EXPECT_EQ(static_cast<unsigned>(fs::status(Host(c.host)).permissions()) & 0777, c.mode) << c.what;
  }
  // Nothing but the files written is left in the folders.
  std::vector<std::string> left;
  // The listing covers sub as well, so any extra file left by a write in either folder would show
  // up here.
  for (const auto& e : fs::recursive_directory_iterator(Host("c/Work"))) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"e.txt", "locked.txt", "new.txt", "shared.txt", "sub"}));
}

}  // namespace
}  // namespace zk::general
