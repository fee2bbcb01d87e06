// MUtility: texts, paths, arrays and collections for the add-ins' general modules.
//
// The routines that read or wrote raw memory take the memory as a span whose bounds are known,
// and positions outside a text raise error 5 instead of writing past it.  The system's services
// come from the platform layer, each through its seam: the mouse pointer, the message loop's
// clock, the sound device, the process, the drives and the environment.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "addins/general/collection.h"
#include "addins/general/m_errors.h"
#include "addins/general/value.h"
#include "platform/environment.h"
#include "platform/message_loop.h"
#include "platform/mouse_pointer.h"
#include "platform/os_version.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "platform/volumes.h"

namespace zk::general::MUtility {

inline constexpr int32_t kErrorBase = 13000;
inline constexpr int32_t kErrorHourGlass = 13001;
inline constexpr int32_t kErrorGetOption = 13002;
inline constexpr int32_t kErrorNotControlArray = 13003;
inline constexpr int32_t kErrorInStrR = 13004;
inline constexpr int32_t kErrorWordWrap = 13005;

// Raises a MUtility error: source "<file>.Utility" with its description (or "<file>.VBError").
[[noreturn]] void RaiseError(std::string_view file, int32_t number);

int32_t PassLong(int32_t n);
std::u16string EmptyText();
void ClearIntegerPair(int16_t& a, int16_t& b);
void ClearLongPair(int32_t& a, int32_t& b);
void ClearBytePair(uint8_t& a, uint8_t& b);

// The text's length up to its first character 0, and the text up to it.
int32_t WideLength(std::u16string_view text);
std::u16string TextToNul(std::u16string_view text);
// The text that starts at offset in the memory and ends at its first 0 (or at the memory's
// end): ANSI bytes (read as Windows-1252), or 16-bit characters.  Error 5 when offset lies past
// the memory.
std::u16string AnsiPointerText(std::span<const uint8_t> memory, std::size_t offset = 0);
std::u16string PointerText(std::span<const uint8_t> memory, std::size_t offset = 0);
std::u16string WidePointerText(std::span<const char16_t> memory, std::size_t offset = 0);
// Exchanges the two texts without copying them.
void SwapReferences(std::u16string& a, std::u16string& b);
// The 16-bit code at a position from 1, read or written in place; error 5 outside the text.
void PutCharCode(std::u16string& text, int32_t code, int32_t position);
int32_t GetCharCode(std::u16string_view text, int32_t position);
// Puts a one-character text at a position from 1; error 5 for another length or a position
// outside the text.
void PutChar(std::u16string& text, std::u16string_view character, int32_t position);
// The text as ANSI bytes (Windows-1252; characters without a byte become "?"), and back.
std::string ToAnsi(std::u16string_view text);
std::u16string FromAnsi(std::string_view bytes);

std::u16string WithoutTrailingNewLine(std::u16string_view text);
// left True: padded with spaces on the right and cut to width; False: padded on the left, the
// last width characters.
std::u16string PadText(std::u16string_view text, int32_t width, bool left);
// right True: n right-aligned in width; False: left-aligned.
std::u16string PadNumber(int16_t n, int32_t width, bool right);
// Hex of n (a negative n in 32 bits) with leading zeros, the last width characters.
std::u16string HexPadded(int32_t n, int32_t width);

// Dumps: formats 0 and 3 put 8 bytes on a line, 1 and 4 put 16, 2 puts all on one line.
std::u16string HexDump(std::span<const uint8_t> bytes, int32_t format);
std::u16string HexDumpText(std::u16string_view text, int32_t format);
std::u16string HexDumpAnsiText(std::u16string_view text, int32_t format);
// length bytes of the memory from offset; error 5 when they lie outside it.
std::u16string HexDumpMemory(std::span<const uint8_t> memory, std::size_t offset, std::size_t length,
                             int32_t format);

// Lines of at most width characters, each ending at the last space, tab, CR or LF within its
// width; error 13005 when a line holds no such character.
std::u16string WordWrap(std::string_view file, std::u16string_view text, int32_t width);
Value WordWrapValue(std::string_view file, std::u16string_view text, int32_t width);

// Successive lines of a text, each with its CR LF.
struct NextLineState {
  std::u16string text;
  std::size_t position = 0;
};
std::u16string NextLine(NextLineState& state, std::u16string_view text);

// Options of FindText.
inline constexpr int32_t kFindMatchCase = 1;
inline constexpr int32_t kFindBackwards = 2;
inline constexpr int32_t kFindWholeWord = 4;
// The position (from 1) of find in text from start (0 means 1), or 0.
int32_t FindText(std::u16string_view text, std::u16string_view find, int32_t start, int32_t options);
bool IsWholeWordAt(std::u16string_view text, int32_t position, int32_t length);
// InStrRev: the last occurrence of find that ends by start (-1: the end); compare 1 ignores letter
// case.  Error 13004 when the text or find is missing.
int32_t InStrR(std::string_view file, std::optional<int32_t> start,
               std::optional<std::u16string_view> text, std::optional<std::u16string_view> find,
               int32_t compare = 0);

bool ArrayContains(const Value& value, const std::vector<Value>& array);
std::vector<Value> ReversedArray(std::vector<Value> array);
// The texts that contain the pattern (keep True), or that do not (False).
std::vector<std::u16string> FilterArray(const std::vector<std::u16string>& texts,
                                        std::u16string_view pattern, bool keep);
// Replaces the item under a text key (the new one goes to the end), or at a position.
void ReplaceCollectionItem(Collection& collection, std::u16string_view key, Value item);
void ReplaceCollectionItem(Collection& collection, int32_t position, Value item);

// The first position of the option buttons' values that is True (from 0); error 13002 when none
// is.
int32_t GetOption(std::string_view file, const std::vector<bool>& options);

// The platform's own random numbers (Rnd): each draw in [0, 1), the same sequence in every run
// unless reseeded.
struct RndState {
  uint32_t seed = 0x50000;
  float Next();
};
// Int(a + Rnd * (b - a + 1)).
int32_t RandomBetween(RndState& rnd, int32_t a, int32_t b);

// Left + Width and Top + Height of an object on a form.
struct Placement {
  float Left = 0, Top = 0, Width = 0, Height = 0;
};
float RightEdge(const Placement& object);
float BottomEdge(const Placement& object);

// Arrays here have one dimension: 1, or 0 when the array is empty.
int32_t ArrayDimensions(const std::vector<Value>& array);
bool IsArrayEmpty(const std::vector<Value>& array);

// The system's version: NT family (True for every version from NT on), and 4 or later.
bool IsNTFamily(const platform::IOsVersion& os);
bool IsVersion4OrLater(const platform::IOsVersion& os);
// %NAME% references replaced by the variables' values.
std::u16string ExpandEnvironment(const platform::IEnvironment& environment, std::u16string_view text);

// Files of this machine, by path (UTF-8).  ReadFileText: the whole file as ANSI text;
// ReadFileLines: its lines (ending at CR LF, CR or LF); both raise error 53 when there is no
// such file.  FileExists: a file whose length can be read.  IsRtfFile: longer than 4 bytes and
// beginning with "{\rtf".  PathExists: a folder.
std::u16string ReadFileText(std::string_view file, const std::string& path);
std::vector<std::u16string> ReadFileLines(std::string_view file, const std::string& path);
bool FileExists(const std::string& path);
bool IsRtfFile(const std::string& path);
bool PathExists(const std::string& path);

std::u16string WithTrailingBackslash(std::u16string_view path);
void TrimTrailingBackslash(std::u16string& path);
// The position (from 1) of the last "." after the last "\" or ":", else 0.
int32_t ExtensionDotPosition(std::u16string_view path);

// Positions (from 1) in a full path: where the root ends ("C:\" 3; "\\server\share\" the "\"
// after the share name), where the file name starts, and where its extension's "." stands (the
// length + 1 when the name has none; a dot in a folder's name is no extension).  A path that
// starts with neither a drive nor "\\" raises Windows error 161.
struct PathParts {
  int32_t name_start = 0;
  int32_t root_end = 0;
  int32_t extension_start = 0;
};
PathParts PathPositions(std::string_view file, std::u16string_view path);

// The full form of a path: "/" read as "\", "." and ".." folders resolved.  Paths here are full
// already (a drive or "\\server\share"); any other raises Windows error 161, as does ".." above
// the root.  FullPath of an empty path is empty.
std::u16string FullPath(std::string_view file, std::u16string_view path);
// FullPath, and the positions of its parts.
PathParts SplitFullPath(std::string_view file, std::u16string_view path, std::u16string& full);
// The full path up to and including its last "\"; the file name with its extension; the
// extension with its "." (empty when none); the file name without its extension.
std::u16string FolderOfPath(std::string_view file, std::u16string_view path);
std::u16string FileNameOfPath(std::string_view file, std::u16string_view path);
std::u16string ExtensionOfPath(std::string_view file, std::u16string_view path);
std::u16string BaseNameOfPath(std::string_view file, std::u16string_view path);

// The memory address of a variable.
template <class T>
intptr_t VariableAddress(const T& variable) {
  return reinterpret_cast<intptr_t>(&variable);
}

// HourGlass's saved pointer: on after a first call, off again after the next.
struct HourGlassState {
  bool on = false;
  int32_t saved = platform::vbDefault;
};
// Toggles an object's mouse pointer: the first call saves it and shows the hourglass (11), the
// next puts the saved one back.  Error 13001 when the object has no mouse pointer (nothing);
// errors of the object itself are skipped.
void HourGlass(std::string_view file, HourGlassState& state, platform::IMousePointer* object);

// The RGB value of a colour of the forms toolkit (RGB, or a system colour &H800000xx), -1 when
// it stands for none.  The colours here need no palette: the palette is not consulted.
int32_t TranslateColor(int32_t colour, intptr_t palette = 0);

// Lets window messages run until the clock of the message loop has advanced n milliseconds (a
// negative or zero n lets them run once).
void WaitMilliseconds(platform::MessageLoop& loop, int32_t n);

// Plays the wave file held in the bytes (sndPlaySound of the memory, flags added to
// SND_MEMORY); True when it played.  Error 9 for an empty array (it has no first byte).
bool PlaySoundBytes(std::string_view file, platform::ISoundDevice& device, std::span<const uint8_t> bytes,
                    uint32_t flags);

// The path of the process's executable in upper case (at most 255 characters).
std::u16string ProcessFileName(const platform::IProcess& process);
// The two letters that begin the names of the development environment's executables.
inline constexpr std::u16string_view kDevelopmentLetters = u"ZD";
// False when the process runs in the development environment: its executable's name ends in
// ".EXE" and begins with kDevelopmentLetters or has a number from its third character up to
// its first "." ("ZD6.EXE"); else True.
bool IsCompiledProcess(const platform::IProcess& process);

// The system's services the file members use: the drives, the process (its folder and its
// current folder) and the environment (PATH, TMP, TEMP, SystemRoot).  Paths are Windows paths;
// one without a drive counts from the current folder.
struct FileSystem {
  const platform::IVolumes& volumes;
  const platform::IProcess& process;
  const platform::IEnvironment& environment;
};

// SearchPath: the full path of the file in the folders of searchPath (separated by ";"), or,
// when it is empty, in the folder of the executable, the current folder, the system folders
// (SystemRoot's System32 and System, SystemRoot) and the folders of PATH, in this order.  The
// extension (with its ".") is added to a name that has none.  Empty when the file is not
// found (the last error then 2); an empty name raises Windows error 87.  parts: the positions
// in the path found (all 0 when none is).
std::u16string SearchFile(std::string_view file, const FileSystem& fs, std::u16string_view name,
                          std::u16string_view extension, std::u16string_view searchPath, PathParts& parts);
// The first hit of SearchFile with ".EXE", ".COM", ".PIF", ".BAT" and ".CMD", or empty.
std::u16string FindProgram(std::string_view file, const FileSystem& fs, std::u16string_view name);
// GetTempPath: the folder TMP names, else TEMP, else USERPROFILE, else the Windows folder,
// ending with "\".  A folder too long for a path (260 characters) raises Windows error 206.
std::u16string TempFolder(std::string_view file, const platform::IEnvironment& environment);
// GetTempFileName: creates a new empty file "<folder>\<first 3 characters of the prefix><4 hex
// digits>.TMP" (exclusively: never an existing file; private to its owner) and returns its
// full path.  An empty folder is the temporary folder.  A folder that is not there raises
// Windows error 267; no free number, 80.
std::u16string NewTempFile(std::string_view file, const FileSystem& fs, std::u16string_view prefix,
                           std::u16string_view folder);
// The volume label of the drive the path is on (the current folder's drive for a path without
// one); error 52 when there is no such drive.
std::u16string VolumeLabel(std::string_view file, const FileSystem& fs, std::u16string_view drivePath);
// GetFileAttributes succeeds: a file or a folder of that path exists.
bool ExistsByAttributes(const FileSystem& fs, std::u16string_view path);

// Attributes of ListFiles (Dir).
inline constexpr int32_t vbNormal = 0, vbReadOnly = 1, vbHidden = 2, vbSystem = 4, vbVolume = 8,
                         vbDirectory = 16, vbArchive = 32;
// Dir: the names in the folder of the pattern that match its last part ("*" any characters,
// "?" any one; "*.*" every name), letter case ignored, in the order of their names.  Files are
// listed; folders too with vbDirectory ("." and ".." first below a drive's root); vbVolume
// lists the drive's label alone.  No name, or no such folder: an empty array.
std::vector<std::u16string> ListFiles(std::string_view file, const FileSystem& fs, std::u16string_view pattern,
                                      int32_t attributes);
// Writes the value as one line (its text in ANSI and CR LF) as the file's new content, through
// the safe writer: the old content is replaced whole or not at all, the file's mode is kept, a
// new file is private, and a read-only file is refused (error 70).  A folder that is not there
// raises error 76; a path that names no file, 52.
void WriteTextFile(std::string_view file, const FileSystem& fs, std::u16string_view path, const Value& value);
// WriteTextFile, returning the error's number instead (0 when written).
int32_t TryWriteTextFile(std::string_view file, const FileSystem& fs, std::u16string_view path, const Value& value);

}  // namespace zk::general::MUtility
