/*
 * Implements the MUtility helpers declared in its header: reading and writing characters at
 * positions with error 5 at bad ones, padding and hex formatting, hex dumps, word wrapping,
 * searches, small array and collection helpers, the Rnd generator, version and environment queries
 * through platform seams, file reads and Windows path parsing. Text positions count from 1, as in
 * InStr, and 0 means not found. The path routines form a chain: FullPath normalises separators and
 * dot folders, PathPositions locates the root, name and extension in the result, and FolderOfPath
 * and its siblings cut the full path at those positions. Module errors go through RaiseError,
 * which adds a description for the 13000-range numbers before handing off to RaiseModuleError.
 */
#include "addins/general/m_utility.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "addins/general/m_debug.h"
#include "base/error.h"
#include "base/text.h"

namespace zk::general::MUtility {

namespace {

// The line ending that WithoutTrailingNewLine strips, NextLine keeps on each line and WordWrap
// puts between lines.
constexpr std::u16string_view kCrLf = u"\r\n";

// The platform's error for an argument out of bounds.
[[noreturn]] void InvalidArgument() {
  // Error 5 with source MUtility; the position and offset checks below throw through here, so
  // nothing outside a text or span is read or written.
  throw ZkError(5, "MUtility", "Invalid procedure call or argument");
}

std::u16string Spaces(std::size_t n) { return std::u16string(n, u' '); }

// Maps 0..15 to '0'..'9' and 'A'..'F', so 11 gives 'B'; callers pass only a nibble.
char16_t HexDigit(unsigned v) { return static_cast<char16_t>(v < 10 ? u'0' + v : u'A' + v - 10); }

// InStr from a position (from 1): the first occurrence at or after it, or 0.
int32_t InStr(int32_t start, std::u16string_view text, std::u16string_view find) {
  // A start past the text gives 0, even for an empty find; InStr(2, "ab", "b") searches from index
  // 1 and returns 2.
  if (start < 1 || static_cast<std::size_t>(start) > text.size()) return 0;
  const std::size_t at = text.find(find, static_cast<std::size_t>(start - 1));
  return at == std::u16string_view::npos ? 0 : static_cast<int32_t>(at + 1);
}

// InStrRev up to a position (from 1; -1 the end): the last occurrence that ends by it, or 0.
int32_t InStrRev(std::u16string_view text, std::u16string_view find, int32_t start) {
  // -1 stands for the whole text; any other start counts from 1 and must lie within the text.
  if (start == -1) start = static_cast<int32_t>(text.size());
  if (start < 1 || static_cast<std::size_t>(start) > text.size()) return 0;
  // An empty find matches at start itself.
  if (find.empty()) return start;
  if (find.size() > static_cast<std::size_t>(start)) return 0;
  // Only the first start characters are searched, so a match must end at or before start:
  // InStrRev("abcab", "ab", 4) looks in "abca" and returns 1.
  const std::size_t at = text.substr(0, static_cast<std::size_t>(start)).rfind(find);
  return at == std::u16string_view::npos ? 0 : static_cast<int32_t>(at + 1);
}

// Characters that bound a whole word for IsWholeWordAt: whitespace and the punctuation , . ; : !
bool IsWordBreak(char16_t ch) {
  return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u',' || ch == u'.' ||
         ch == u';' || ch == u':' || ch == u'!';
}

// Characters WordWrap may end a line on, and skips at the start of the next line.
bool IsLineBreak(char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n'; }

}  // namespace

void RaiseError(std::string_view file, int32_t number) {
  std::string description;
  switch (number) {
    // AssertTrue(false) marks a call with the base number, which has no description of its own.
    case kErrorBase:
      MDebug::AssertTrue(false);
      break;
    case kErrorHourGlass:
      description = "HourGlass: Object doesn't have mouse pointer";
      break;
    case kErrorGetOption:
      description = "GetOption: None of the options are True";
      break;
    case kErrorNotControlArray:
      description = std::string("GetOption: Argument is not a control array") + " " + "of OptionButtons";
      break;
    case kErrorInStrR:
      description = "InStrR: One or more parameters are missing";
      break;
    case kErrorWordWrap:
      description = "WordWrap: Words are longer than lines";
      break;
    default:
      break;
  }
  // Every number, known or not, reaches RaiseModuleError with the module name Utility; numbers not
  // listed above carry an empty description.
  RaiseModuleError(file, "Utility", number, std::move(description));
}

int32_t PassLong(int32_t n) { return n; }
std::u16string EmptyText() { return {}; }
void ClearIntegerPair(int16_t& a, int16_t& b) { a = b = 0; }
void ClearLongPair(int32_t& a, int32_t& b) { a = b = 0; }
void ClearBytePair(uint8_t& a, uint8_t& b) { a = b = 0; }

// find returns npos when there is no 0, and min turns that into the full size; u"ab\0c" gives 2.
int32_t WideLength(std::u16string_view text) {
  return static_cast<int32_t>(std::min(text.find(u'\0'), text.size()));
}

// The cut comes from WideLength, so a text without a 0 is returned whole.
std::u16string TextToNul(std::u16string_view text) {
  return std::u16string(text.substr(0, static_cast<std::size_t>(WideLength(text))));
}

std::u16string AnsiPointerText(std::span<const uint8_t> memory, std::size_t offset) {
  // An offset equal to the size is allowed and gives an empty text; only an offset beyond it
  // raises error 5.
  if (offset > memory.size()) InvalidArgument();
  std::u16string text;
  // Reading stops at the first 0 byte or at the span's end, so an unterminated text is read to the
  // end and never beyond; each byte is mapped through Windows-1252.
  for (std::size_t k = offset; k < memory.size() && memory[k] != 0; ++k) {
    text.push_back(Cp1252ToUnicode(memory[k]));
  }
  return text;
}

std::u16string PointerText(std::span<const uint8_t> memory, std::size_t offset) {
  return AnsiPointerText(memory, offset);
}

std::u16string WidePointerText(std::span<const char16_t> memory, std::size_t offset) {
  if (offset > memory.size()) InvalidArgument();
  // The same bounds rule as AnsiPointerText; the view from offset to the end is cut at its first 0
  // by TextToNul.
  return TextToNul(std::u16string_view(memory.data() + offset, memory.size() - offset));
}

void SwapReferences(std::u16string& a, std::u16string& b) { a.swap(b); }

void PutCharCode(std::u16string& text, int32_t code, int32_t position) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) InvalidArgument();
  // Only the low 16 bits of code are stored; 0x10041 writes 'A' (0x41).
  text[static_cast<std::size_t>(position - 1)] = static_cast<char16_t>(code & 0xFFFF);
}

int32_t GetCharCode(std::u16string_view text, int32_t position) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) InvalidArgument();
  // Returns the single 16-bit unit; surrogate pairs are not combined.
  return text[static_cast<std::size_t>(position - 1)];
}

void PutChar(std::u16string& text, std::u16string_view character, int32_t position) {
  // A character text of any length other than 1 is error 5, before the position is checked.
  if (character.size() != 1) InvalidArgument();
  PutCharCode(text, character[0], position);
}

std::string ToAnsi(std::u16string_view text) { return ToCp1252(text); }
std::u16string FromAnsi(std::string_view bytes) { return FromCp1252(bytes); }

std::u16string WithoutTrailingNewLine(std::u16string_view text) {
  // Only one trailing CR LF is removed; a lone CR or LF stays.
  if (text.ends_with(kCrLf)) text.remove_suffix(2);
  return std::u16string(text);
}

std::u16string PadText(std::u16string_view text, int32_t width, bool left) {
  // A width of 0 or less gives an empty text.
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  // left True: append width spaces, then keep the first width characters, so "abc" at width 5 is
  // "abc  " and at width 2 is "ab".
  if (left) return (std::u16string(text) + Spaces(w)).substr(0, w);
  const std::u16string padded = Spaces(w) + std::u16string(text);
  // left False: prepend width spaces and keep the last width characters, so "abc" at width 5 is "
  // abc" and at width 2 is "bc"; the prefix keeps padded at least w long, so the subtraction
  // cannot wrap.
  return padded.substr(padded.size() - w);
}

std::u16string PadNumber(int16_t n, int32_t width, bool right) {
  // right True means right alignment, which is PadText with left False; -5 at width 4 gives "
  // -5".
  return PadText(FromUtf8(std::to_string(n)), width, !right);
}

std::u16string HexPadded(int32_t n, int32_t width) {
  std::u16string hex;
  // The cast gives a negative n its 32-bit two's complement, so -1 becomes FFFFFFFF.
  uint32_t v = static_cast<uint32_t>(n);
  // A do-while so that 0 still yields the single digit "0".
  do {
    hex.insert(hex.begin(), HexDigit(v & 0xF));
    v >>= 4;
  } while (v != 0);
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  // Zeros in front, then the last w characters: 255 at width 4 is "00FF", at width 1 only "F", and
  // width 0 gives an empty text.
  const std::u16string padded = std::u16string(w, u'0') + hex;
  return padded.substr(padded.size() - w);
}

std::u16string HexDump(std::span<const uint8_t> bytes, int32_t format) {
  // An empty span, or a format outside 0..4, gives an empty text.
  if (bytes.empty() || format < 0 || format > 4) return {};
  // Bytes per line: all of them for format 2, 16 for formats 1 and 4, 8 for formats 0 and 3.
  const std::size_t per_line = format == 2 ? bytes.size() : (format == 1 || format == 4) ? 16 : 8;
  // Each byte becomes two hex digits and a space, with one more space after every eighth byte, so
  // 8 bytes take 25 characters and 16 take 50.
  auto hex_of = [](std::span<const uint8_t> line) {
    std::u16string hex;
    for (std::size_t k = 0; k < line.size(); ++k) {
      hex.push_back(HexDigit(line[k] >> 4));
      hex.push_back(HexDigit(line[k] & 0xF));
      hex.push_back(u' ');
      if ((k + 1) % 8 == 0) hex.push_back(u' ');
    }
    return hex;
  };
  auto chars_of = [](std::span<const uint8_t> line) {
    std::u16string chars;
    // Printable ASCII 32..126 is shown as is; every other byte is shown as '.'.
    for (uint8_t b : line) chars.push_back(b >= 32 && b <= 126 ? static_cast<char16_t>(b) : u'.');
    return chars;
  };
  // Format 2: hex only, with no character column and no line break.
  if (format == 2) return hex_of(bytes);
  // Formats 3 and 4: the hex of the first line's worth of bytes, followed by "...".
  if (format >= 3) return hex_of(bytes.first(std::min(per_line, bytes.size()))) + u"...";
  // Formats 0 and 1: a short last line is padded to 26 or 53 characters before its characters; in
  // format 0 that matches a full line's 25 hex characters plus its separating space.
  const std::size_t last_width = format == 0 ? 26 : 53;
  std::u16string dump;
  for (std::size_t at = 0; at < bytes.size(); at += per_line) {
    const auto line = bytes.subspan(at, std::min(per_line, bytes.size() - at));
    std::u16string hex = hex_of(line);
    // Full lines end with CR LF and a short last line gets none, so a dump whose length is a
    // multiple of per_line ends with CR LF.
    if (line.size() == per_line) {
      dump += hex + u" " + chars_of(line) + std::u16string(kCrLf);
    } else {
      if (hex.size() < last_width) hex += Spaces(last_width - hex.size());
      dump += hex + chars_of(line);
    }
  }
  return dump;
}

std::u16string HexDumpText(std::u16string_view text, int32_t format) {
  std::vector<uint8_t> bytes;
  // Each 16-bit character gives its low byte, then its high byte, as in little-endian memory, so
  // 'A' dumps as 41 00.
  for (char16_t ch : text) {
    bytes.push_back(static_cast<uint8_t>(ch & 0xFF));
    bytes.push_back(static_cast<uint8_t>(ch >> 8));
  }
  return HexDump(bytes, format);
}

std::u16string HexDumpAnsiText(std::u16string_view text, int32_t format) {
  const std::string ansi = ToAnsi(text);
  return HexDump(std::span(reinterpret_cast<const uint8_t*>(ansi.data()), ansi.size()), format);
}

std::u16string HexDumpMemory(std::span<const uint8_t> memory, std::size_t offset, std::size_t length,
                             int32_t format) {
  // Written as two comparisons so that offset + length cannot overflow; an offset equal to the
  // size with length 0 is allowed and dumps nothing.
  if (offset > memory.size() || length > memory.size() - offset) InvalidArgument();
  return HexDump(memory.subspan(offset, length), format);
}

std::u16string WordWrap(std::string_view file, std::u16string_view text, int32_t width) {
  // A width of 0 or less leaves no room for a break, so any non-empty text raises error 13005.
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  std::u16string wrapped;
  while (text.size() > w) {
    // Scans back from the width to the last break character among the first w, which stays at the
    // end of the line: "aa bb cc" at width 5 finds the space at index 2 and emits "aa " with CR
    // LF, then "bb cc".
    std::size_t end = w;  // the line's length
    while (end > 0 && !IsLineBreak(text[end - 1])) --end;
    // No break within the width means a word longer than a line.
    if (end == 0) RaiseError(file, kErrorWordWrap);
    wrapped += text.substr(0, end);
    wrapped += kCrLf;
    // Breaks at the start of the rest are then dropped, so a run of spaces or an existing CR LF
    // does not begin the next line.
    text.remove_prefix(end);
    while (!text.empty() && IsLineBreak(text.front())) text.remove_prefix(1);
  }
  // The last piece, at most w characters, is added without CR LF.
  wrapped += text;
  return wrapped;
}

Value WordWrapValue(std::string_view file, std::u16string_view text, int32_t width) {
  return WordWrap(file, text, width);
}

std::u16string NextLine(NextLineState& state, std::u16string_view text) {
  // A non-empty text starts a new pass; an empty one continues the stored text, so a caller passes
  // the text once, then empty texts until an empty line comes back.
  if (!text.empty()) {
    state.text = text;
    state.position = 0;
  }
  // Past the end the result is empty, and since every returned line carries CR LF, an empty result
  // means done.
  if (state.position >= state.text.size()) return {};
  const std::size_t end = state.text.find(kCrLf, state.position);
  std::u16string line;
  if (end == std::u16string::npos) {
    // A last line without its own CR LF gets one, so every line ends alike.
    line = state.text.substr(state.position) + std::u16string(kCrLf);
    state.position = state.text.size();
  } else {
    // A line found with its CR LF includes it, and position moves past both characters.
    line = state.text.substr(state.position, end + 2 - state.position);
    state.position = end + 2;
  }
  return line;
}

int32_t FindText(std::u16string_view text, std::u16string_view find, int32_t start,
                 int32_t options) {
  const bool match_case = (options & kFindMatchCase) != 0;
  const bool backwards = (options & kFindBackwards) != 0;
  const bool whole_words = (options & kFindWholeWord) != 0;
  // Without kFindMatchCase both sides are compared after FoldCase, while IsWholeWordAt checks the
  // original text at the hit's position.
  const std::u16string hay = match_case ? std::u16string(text) : FoldCase(text);
  const std::u16string needle = match_case ? std::u16string(find) : FoldCase(find);
  if (start == 0) start = 1;
  const int32_t length = static_cast<int32_t>(find.size());
  // The loop repeats only while a hit fails the whole-word test; each pass resumes past the
  // rejected hit, forwards from its next character.
  while (start >= 1) {
    const int32_t at = backwards ? InStrRev(hay, needle, start) : InStr(start, hay, needle);
    if (at == 0) return 0;
    // A whole word needs a break character or the text's edge on both sides of the hit.
    if (!whole_words || IsWholeWordAt(text, at, length)) return at;
    // Past the hit: forwards from its next character, backwards to hits that start before it.
    start = backwards ? at + std::max(length, 1) - 2 : at + 1;
  }
  return 0;
}

bool IsWholeWordAt(std::u16string_view text, int32_t position, int32_t length) {
  // Positions count from 1, and a hit that runs past the text's end is not a whole word.
  if (position < 1 || length < 0) return false;
  const std::size_t before = static_cast<std::size_t>(position) - 1;  // characters before
  const std::size_t after = before + static_cast<std::size_t>(length);
  if (after > text.size()) return false;
  // In "a cat." position 3 with length 3 has a space before it and '.' after it, so True; in
  // "scat" position 2 fails on the 's'.
  if (before > 0 && !IsWordBreak(text[before - 1])) return false;
  return after == text.size() || IsWordBreak(text[after]);
}

int32_t InStrR(std::string_view file, std::optional<int32_t> start,
               std::optional<std::u16string_view> text, std::optional<std::u16string_view> find,
               int32_t compare) {
  // A missing text or find is error 13004, raised before any search.
  if (!text || !find) RaiseError(file, kErrorInStrR);
  // compare 1 folds both sides before calling InStrRev; any other value compares exact codes, and
  // a missing start means the whole text.
  if (compare == 1) return InStrRev(FoldCase(*text), FoldCase(*find), start.value_or(-1));
  return InStrRev(*text, *find, start.value_or(-1));
}

bool ArrayContains(const Value& value, const std::vector<Value>& array) {
  // Equality means CompareValues returns 0; an empty array contains nothing.
  return std::any_of(array.begin(), array.end(),
                     [&](const Value& v) { return CompareValues(v, value) == 0; });
}

std::vector<Value> ReversedArray(std::vector<Value> array) {
  // The parameter is a by-value vector, so only that copy is reversed and the caller's array is
  // untouched.
  std::reverse(array.begin(), array.end());
  return array;
}

std::vector<std::u16string> FilterArray(const std::vector<std::u16string>& texts,
                                        std::u16string_view pattern, bool keep) {
  std::vector<std::u16string> kept;
  for (const auto& t : texts) {
    // find with an empty pattern always succeeds, so keep True returns every text and False
    // returns none.
    if ((t.find(pattern) != std::u16string::npos) == keep) kept.push_back(t);
  }
  return kept;
}

void ReplaceCollectionItem(Collection& collection, std::u16string_view key, Value item) {
  // Removing first frees the key for Add; the item then goes to the end, not to the old place.
  collection.Remove(key);
  collection.Add(std::move(item), std::u16string(key));
}

void ReplaceCollectionItem(Collection& collection, int32_t position, Value item) {
  // The new item is added at position, which moves the old one to position + 1, where it is
  // removed.
  collection.Add(std::move(item), std::nullopt, position);
  collection.Remove(position + 1);
}

int32_t GetOption(std::string_view file, const std::vector<bool>& options) {
  // The first True wins, counting from 0, so {false, true, true} gives 1.
  const auto it = std::find(options.begin(), options.end(), true);
  if (it == options.end()) RaiseError(file, kErrorGetOption);
  return static_cast<int32_t>(it - options.begin());
}

float RndState::Next() {
  // A 24-bit linear congruential step: multiply, add, then keep the low 24 bits; dividing by 2^24
  // puts each draw in [0, 1).
  seed = (seed * 1140671485u + 12820163u) & 0xFFFFFFu;
  return static_cast<float>(seed) / 16777216.0f;
}

int32_t RandomBetween(RndState& rnd, int32_t a, int32_t b) {
  const double r = rnd.Next();
  // Computed in double so that b - a + 1 cannot overflow int32; with a = 1, b = 6 and a draw of
  // 0.5 it gives floor(1 + 3) = 4.
  return static_cast<int32_t>(std::floor(a + r * (static_cast<double>(b) - a + 1)));
}

float RightEdge(const Placement& object) { return object.Left + object.Width; }
float BottomEdge(const Placement& object) { return object.Top + object.Height; }

// A non-empty vector counts as one dimension, an empty one as none.
int32_t ArrayDimensions(const std::vector<Value>& array) { return array.empty() ? 0 : 1; }
bool IsArrayEmpty(const std::vector<Value>& array) { return array.empty(); }

namespace {
platform::OsVersionInfoEx VersionOf(const platform::IOsVersion& os) {
  platform::OsVersionInfoEx info;
  info.size = platform::kOsVersionInfoSize;
  // A failed query yields a default structure, so IsNTFamily and IsVersion4OrLater then answer
  // from its default fields.
  if (!os.GetVersionEx(info)) info = platform::OsVersionInfoEx{};
  return info;
}
constexpr uint32_t kPlatformWin32Nt = 2;
}  // namespace

bool IsNTFamily(const platform::IOsVersion& os) { return VersionOf(os).platformId == kPlatformWin32Nt; }
// Any major version above 3 counts, so 4 and every later version.
bool IsVersion4OrLater(const platform::IOsVersion& os) { return VersionOf(os).majorVersion > 3; }

std::u16string ExpandEnvironment(const platform::IEnvironment& environment, std::u16string_view text) {
  // The text crosses to the environment as ANSI and back, so characters without an ANSI byte do
  // not survive the round trip.
  return FromAnsi(environment.ExpandEnvironmentStringsA(ToAnsi(text)));
}

namespace {
// Error 53 is raised both when the path is not a regular file and when it cannot be opened.
constexpr int32_t kFileNotFound = 53;

std::string ReadBytes(std::string_view file, const std::string& path) {
  std::error_code error;
  // The error_code overload keeps filesystem failures from throwing; any failure counts as no
  // file.
  if (!std::filesystem::is_regular_file(path, error)) RaiseError(file, kFileNotFound);
  std::ifstream in(path, std::ios::binary);
  if (!in) RaiseError(file, kFileNotFound);
  // Binary mode reads the raw bytes, leaving CR LF intact for ReadFileLines.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

std::u16string ReadFileText(std::string_view file, const std::string& path) {
  return FromAnsi(ReadBytes(file, path));
}

std::vector<std::u16string> ReadFileLines(std::string_view file, const std::string& path) {
  const std::u16string text = ReadFileText(file, path);
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  // CR LF, a lone CR or a lone LF each end a line, so "a\r\nb\nc" gives a, b and c; a final break
  // adds no empty last line, but an empty line between two breaks is kept.
  while (start < text.size()) {
    const std::size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // compare with a count of 2 clamps at the text's end, so a CR as the last character is a
    // one-character break.
    start = end + (text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// Only whether reading the size succeeds matters; file_size fails for a folder, so only files
// count.
bool FileExists(const std::string& path) {
  std::error_code error;
  (void)std::filesystem::file_size(path, error);
  return !error;
}

bool IsRtfFile(const std::string& path) {
  if (!FileExists(path)) return false;
  std::ifstream in(path, std::ios::binary);
  char head[6] = {};
  // Reads up to 6 bytes; more than 4 read means at least 5, enough to compare with "{\rtf".
  in.read(head, sizeof head);
  return in.gcount() > 4 && std::string_view(head, 5) == "{\\rtf";
}

bool PathExists(const std::string& path) {
  std::error_code error;
  // True only for an existing folder; any error gives False.
  return std::filesystem::is_directory(path, error);
}

std::u16string WithTrailingBackslash(std::u16string_view path) {
  std::u16string out(path);
  // An empty path becomes "\".
  if (!out.ends_with(u'\\')) out.push_back(u'\\');
  return out;
}

void TrimTrailingBackslash(std::u16string& path) {
  // A drive root such as "C:\" keeps its backslash; any other single trailing backslash is
  // removed.
  const bool drive_root = path.size() == 3 && path[1] == u':';
  if (path.ends_with(u'\\') && !drive_root) path.pop_back();
}

int32_t ExtensionDotPosition(std::u16string_view path) {
  const std::size_t dot = path.rfind(u'.');
  const std::size_t separator = path.find_last_of(u"\\:");
  if (dot == std::u16string_view::npos) return 0;
  // A dot before the last "\" or ":" belongs to a folder or drive part: "C:\a.b\c" gives 0, and
  // "C:\a\c.txt" gives 7.
  if (separator != std::u16string_view::npos && separator > dot) return 0;
  return static_cast<int32_t>(dot + 1);
}

PathParts PathPositions(std::string_view file, std::u16string_view path) {
  constexpr int32_t kBadPathName = 161;
  const auto is_letter = [](char16_t ch) {
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
  };
  std::size_t root = 0;  // the root's length: the position of its last "\"
  // A drive root is a letter, a colon and a backslash: three characters.
  if (path.size() >= 3 && is_letter(path[0]) && path[1] == u':' && path[2] == u'\\') {
    root = 3;
  } else if (path.starts_with(u"\\\\")) {
    // A UNC root needs a non-empty server name; "\\server\share\x" has a root length of 15,
    // through the backslash after the share.
    const std::size_t after_server = path.find(u'\\', 2);
    if (after_server == std::u16string_view::npos || after_server == 2) {
      MErrors::RaiseWindowsError(file, kBadPathName);
    }
    const std::size_t after_share = path.find(u'\\', after_server + 1);
    // Without a backslash after the share, the whole path is the root.
    root = after_share == std::u16string_view::npos ? path.size() : after_share + 1;
  } else {
    // Relative paths, and anything else, are error 161.
    MErrors::RaiseWindowsError(file, kBadPathName);
  }
  PathParts parts;
  parts.root_end = static_cast<int32_t>(root);
  const std::size_t last_separator = path.rfind(u'\\');
  // The name starts after the last backslash but never inside the root; "C:\dir\file.txt" gives
  // name_start 8 and extension_start 12.
  const std::size_t name = last_separator != std::u16string_view::npos && last_separator + 1 > root
                               ? last_separator + 1
                               : root;
  parts.name_start = static_cast<int32_t>(name + 1);
  const std::size_t dot = path.rfind(u'.');
  // A dot in a folder or the root is ignored, and length + 1 marks no extension, so a substring
  // from it is empty.
  parts.extension_start = static_cast<int32_t>(
      dot != std::u16string_view::npos && dot >= name ? dot + 1 : path.size() + 1);
  return parts;
}

std::u16string FullPath(std::string_view file, std::u16string_view path) {
  // An empty path returns empty without the root check.
  if (path.empty()) return {};
  std::u16string slashed(path);
  // Forward slashes become backslashes before the root is located, so "C:/a" is read as a drive
  // path.
  std::replace(slashed.begin(), slashed.end(), u'/', u'\\');
  const PathParts parts = PathPositions(file, slashed);
  const std::size_t root = static_cast<std::size_t>(parts.root_end);
  std::vector<std::u16string_view> folders;
  std::u16string_view rest = std::u16string_view(slashed).substr(std::min(root, slashed.size()));
  // Remembers whether the input ended in a backslash, so the result can keep it.
  const bool trailing = rest.ends_with(u'\\');
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(u'\\'), rest.size());
    const std::u16string_view name = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // Empty names from doubled backslashes, and "." names, are dropped.
    if (name.empty() || name == u".") continue;
    if (name == u"..") {
      // ".." above the root is error 161; otherwise it drops the previous folder.
      if (folders.empty()) MErrors::RaiseWindowsError(file, 161);
      folders.pop_back();
    } else {
      folders.push_back(name);
    }
  }
  // Rebuilt from the root as written, then the kept names joined by backslashes: "C:\a\.\b\..\c\"
  // becomes "C:\a\c\".
  std::u16string full = slashed.substr(0, root);
  // A UNC root without a trailing backslash gets one before the first folder.
  if (!full.ends_with(u'\\') && !folders.empty()) full.push_back(u'\\');
  for (std::size_t k = 0; k < folders.size(); ++k) {
    if (k > 0) full.push_back(u'\\');
    full += folders[k];
  }
  // The trailing backslash is kept only when folders remain, so the root's own backslash is never
  // doubled.
  if (trailing && !folders.empty()) full.push_back(u'\\');
  return full;
}

PathParts SplitFullPath(std::string_view file, std::u16string_view path, std::u16string& full) {
  // full receives the normalised path, and the positions are computed on it rather than on the
  // input.
  full = FullPath(file, path);
  return PathPositions(file, full);
}

std::u16string FolderOfPath(std::string_view file, std::u16string_view path) {
  std::u16string full;
  const PathParts parts = SplitFullPath(file, path, full);
  // Everything before name_start, so the folder ends with its backslash: "C:\dir\file.txt" gives
  // "C:\dir\".
  return full.substr(0, static_cast<std::size_t>(parts.name_start - 1));
}

std::u16string FileNameOfPath(std::string_view file, std::u16string_view path) {
  std::u16string full;
  const PathParts parts = SplitFullPath(file, path, full);
  return full.substr(static_cast<std::size_t>(parts.name_start - 1));
}

std::u16string ExtensionOfPath(std::string_view file, std::u16string_view path) {
  std::u16string full;
  const PathParts parts = SplitFullPath(file, path, full);
  // With no extension, extension_start - 1 equals the length, giving an empty text.
  return full.substr(std::min(full.size(), static_cast<std::size_t>(parts.extension_start - 1)));
}

std::u16string BaseNameOfPath(std::string_view file, std::u16string_view path) {
  std::u16string full;
  const PathParts parts = SplitFullPath(file, path, full);
  // The length runs from the name to the extension: "C:\dir\file.txt" gives "file", and a name
  // without an extension runs to the end.
  return full.substr(static_cast<std::size_t>(parts.name_start - 1),
                     static_cast<std::size_t>(parts.extension_start - parts.name_start));
}

}  // namespace zk::general::MUtility
