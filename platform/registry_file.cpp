/*
 * Converts the registry tree to and from the text of a .reg-style file and keeps such a file bound
 * to a tree. The writer emits the header, then each root in a fixed order with key lines and
 * escaped, typed value lines; the reader accepts that format plus regedit's continued hex lines
 * and rejects anything else with the file name and line. The name helpers set the case folding and
 * the limits Registry checks names against. RegistryFile remembers the text and stamp it last saw:
 * Refresh rereads only when the stamp moves, and Update rereads under the lock, applies a change,
 * and replaces the file only when the text differs, with the old comments put back.
 */
#include "platform/registry_file.h"

#include <cstdio>

#include "base/error.h"
#include "base/file_checks.h"
#include "base/safe_file.h"
#include "platform/registry.h"
#include "platform/registry_comments.h"
#include "base/text.h"

namespace zk::platform {

namespace {

// Must be the first line that is neither blank nor a comment; the reader compares it exactly.
constexpr char kHeader[] = "Windows Registry Editor Version 5.00";

struct RootName {
  uint32_t root;
  const char* name;
};
// The writer emits roots in this order, and the reader matches a key line's root name against
// these spellings exactly, case included.
constexpr RootName kRootNames[] = {{HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
                                   {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
                                   {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"}};

// Whether a name holds a character the file cannot carry back: an unpaired surrogate or U+FFFD
// (which the reader takes for broken UTF-8); `controls` adds the characters below U+0020.
bool HoldsUnstorable(std::u16string_view name, bool controls) {
  // The pair D83D DE00 passes as one character; a D800 at the end or a DC00 with no high half
  // before it is refused. Controls count only for key names, which the writer puts raw between
  // brackets, where a line end would split the key line.
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if ((controls && c < 0x20) || c == 0xFFFD) return true;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return true;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

// --- the writer --------------------------------------------------------------------------
void AppendEscaped(std::string& out, std::u16string_view text) {
  out.push_back('"');
  size_t plain = 0;  // where the run of characters written as UTF-8 began
  // Writes the characters since `plain` as UTF-8 before an escape is appended.
  auto flush = [&](size_t end) {
    out += ToUtf8(text.substr(plain, end - plain));  // whole, so that surrogate pairs stay pairs
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // The text a"b followed by a line feed is written "a\"b\x0a"; characters from U+0020 up,
    // non-ASCII included, go out as UTF-8.
    if (c == u'\\' || c == u'"') {
      flush(i);
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
      plain = i + 1;
    } else if (c < 0x20) {
      flush(i);
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(c));
      out += buf;
      plain = i + 1;
    }
  }
  flush(text.size());
  out.push_back('"');
}

// Lower-case byte pairs joined by commas on one line; the writer never breaks long data.
void AppendHexBytes(std::string& out, std::string_view bytes) {
  char buf[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(bytes[i]));
    if (i) out.push_back(',');
    out += buf;
  }
}

void AppendValue(std::string& out, const std::u16string& name, const RegValue& v) {
  // The empty name is the default value.
  if (name.empty()) {
    out.push_back('@');
  } else {
    AppendEscaped(out, name);
  }
  out.push_back('=');
  const std::string& d = v.data;
  // Only REG_SZ data ending in a NUL becomes text, decoded from CP1252 without the NUL; other
  // REG_SZ data goes out as hex(1): and reads back byte for byte.
  if (v.type == REG_SZ && !d.empty() && d.back() == '\0') {
    AppendEscaped(out, FromCp1252(std::string_view(d).substr(0, d.size() - 1)));
  } else if (v.type == REG_DWORD && d.size() == 4) {
    uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(d[i]);
    char buf[16];
    std::snprintf(buf, sizeof buf, "dword:%08x", n);
    out += buf;
  } else {
    char buf[24];
    if (v.type == REG_BINARY) {
      out += "hex:";
    } else {
      // Other types keep their number: REG_MULTI_SZ writes hex(7): and its bytes.
      std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
      out += buf;
    }
    AppendHexBytes(out, d);
  }
  out.push_back('\n');
}

// The lines of the keys below (and including) `top`, without recursion: a key gets its line when
// it holds values or is an empty leaf (its parents are implied by it).
void AppendTree(std::string& out, const std::string& rootName, const RegistryKey& top) {
  // Each frame holds a key, its next subkey to visit and where its name ends in `path`, which is
  // cut back to that length before a child's name is added.
  struct Frame {
    const RegistryKey* key;
    std::map<std::u16string, std::unique_ptr<RegistryKey>>::const_iterator next;
    size_t pathLength;  // of `path` up to and including this key's name
  };
  std::string path = rootName;
  std::vector<Frame> stack{{&top, top.subkeys.begin(), path.size()}};
  auto visit = [&](const RegistryKey& k, bool isRoot) {
    // A key with only subkeys gets no line, because the reader creates every key named on a deeper
    // line: HKCU\A\B with one value writes only [HKEY_CURRENT_USER\A\B]. A root gets a line only
    // when it holds values.
    if (!k.values.empty() || (!isRoot && k.subkeys.empty())) {
      out += "\n[" + path + "]\n";
      for (const auto& [folded, nv] : k.values) AppendValue(out, nv.first, nv.second);
    }
  };
  visit(top, true);
  // Depth first in folded-name order, so each key's line precedes its descendants'.
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next == f.key->subkeys.end()) {
      stack.pop_back();
      continue;
    }
    const RegistryKey& sub = *(f.next++)->second;
    path.resize(f.pathLength);
    path += '\\';
    path += ToUtf8(sub.name);
    visit(sub, false);
    stack.push_back({&sub, sub.subkeys.begin(), path.size()});
  }
}

// --- the reader --------------------------------------------------------------------------

class Parser {
 public:
  // Reads one line; the file and line number serve only error messages. file_ is a reference, so
  // the path must outlive the Parser.
  Parser(const std::filesystem::path& file, int line, std::string_view text)
      : file_(file), line_(line), s_(text) {}

  [[noreturn]] void Fail(const std::string& what) const { throw RegistryFileError(file_, line_, what); }
  bool AtEnd() const { return i_ >= s_.size(); }
  bool Eat(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool EatWord(std::string_view w) {
    if (s_.substr(i_, w.size()) == w) {
      i_ += w.size();
      return true;
    }
    return false;
  }

  // A quoted text with the escapes \\, \" and \xHH.
  std::u16string Quoted() {
    // Raw bytes gather in `utf8` and are decoded in runs; \xHH flushes the run first so its code
    // unit keeps its place. Any U+FFFD in the result is refused, whether from broken UTF-8 or
    // written literally.
    if (!Eat('"')) Fail("expected a quoted text");
    std::string utf8;
    std::u16string out;
    auto flush = [&] {
      out += FromUtf8(utf8);
      utf8.clear();
    };
    for (;;) {
      if (AtEnd()) Fail("unterminated quoted text");
      char c = s_[i_++];
      if (c == '"') break;
      if (c != '\\') {
        utf8.push_back(c);
        continue;
      }
      if (AtEnd()) Fail("unterminated quoted text");
      char e = s_[i_++];
      if (e == '\\' || e == '"') {
        utf8.push_back(e);
      } else if (e == 'x') {
        flush();
        out.push_back(static_cast<char16_t>(HexByte()));
      } else {
        Fail(std::string("unknown escape \\") + e);
      }
    }
    flush();
    if (out.find(u'\uFFFD') != std::u16string::npos) Fail("text is not valid UTF-8");
    return out;
  }

  // Both letter cases are accepted; Fail never returns, so no final return is needed.
  unsigned HexDigit() {
    if (AtEnd()) Fail("expected a hexadecimal digit");
    char c = s_[i_++];
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    Fail(std::string("'") + c + "' is not a hexadecimal digit");
  }
  unsigned HexByte() {
    unsigned hi = HexDigit();
    return hi * 16 + HexDigit();
  }

  // Empty data is allowed; a comma must be followed by another byte, so a trailing comma fails for
  // want of a digit.
  std::string HexList() {
    std::string bytes;
    if (AtEnd()) return bytes;
    do {
      bytes.push_back(static_cast<char>(HexByte()));
    } while (Eat(','));
    return bytes;
  }

  RegValue Data() {
    RegValue v;
    // Text must map wholly to CP1252 and is stored as those bytes plus a NUL, the form the writer
    // turns back into text.
    if (i_ < s_.size() && s_[i_] == '"') {
      std::u16string text = Quoted();
      for (char16_t c : text) {
        if (UnicodeToCp1252(c) < 0) Fail("text holds a character outside the ANSI code page");
      }
      v.type = REG_SZ;
      v.data = ToCp1252(text);
      v.data.push_back('\0');
    } else if (EatWord("dword:")) {
      uint32_t n = 0;
      // Exactly eight digits, stored little-endian: dword:0000002a gives 2a 00 00 00.
      for (int k = 0; k < 8; ++k) n = n * 16 + HexDigit();
      v.type = REG_DWORD;
      for (int k = 0; k < 4; ++k) v.data.push_back(static_cast<char>((n >> (8 * k)) & 0xFF));
    } else if (EatWord("hex:")) {
      v.type = REG_BINARY;
      v.data = HexList();
    } else if (EatWord("hex(")) {
      uint32_t t = 0;
      int digits = 0;
      // One to eight digits, then "):": hex(7): gives type 7; hex(): and a nine-digit type fail.
      while (i_ < s_.size() && s_[i_] != ')') {
        if (++digits > 8) Fail("value type too long");
        t = t * 16 + HexDigit();
      }
      if (digits == 0 || !Eat(')') || !Eat(':')) Fail("expected hex(TYPE):");
      v.type = t;
      v.data = HexList();
    } else {
      Fail("expected \"text\", dword:, hex: or hex(TYPE):");
    }
    // Anything after the data, even a space, fails the line.
    if (!AtEnd()) Fail("unexpected text after the value");
    return v;
  }

 private:
  const std::filesystem::path& file_;
  int line_;
  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

namespace {
std::string FileErrorText(const std::filesystem::path& file, int line, const std::string& what) {
  std::string text = file.string();
  if (line > 0) {
    text.push_back(':');
    text.append(std::to_string(line));
  }
  text.append(": ");
  text.append(what);
  return text;
}
}  // namespace

RegistryFileError::RegistryFileError(const std::filesystem::path& file, int line, const std::string& what)
    : std::runtime_error(FileErrorText(file, line, what)),
      file_(file),
      line_(line) {}

// Subtracts 0x20 from ASCII a-z and from U+00E0 to U+00FE except U+00F7, so U+00E9 folds to
// U+00C9; other characters, U+00DF and U+00FF among them, stay.
std::u16string FoldRegistryName(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) {
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c -= 0x20;
  }
  return out;
}

std::vector<std::u16string> SplitKeyPath(std::u16string_view path) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool ValidKeyPath(const std::vector<std::u16string>& names) {
  if (names.size() > kMaxKeyDepth) return false;
  for (const auto& n : names) {
    if (n.size() > kMaxKeyNameLength || HoldsUnstorable(n, true)) return false;
  }
  return true;
}

// Control characters are allowed, since the writer escapes them as \xHH.
bool ValidValueName(std::u16string_view name) {
  return name.size() <= kMaxValueNameLength && !HoldsUnstorable(name, false);
}

RegistryRoots EmptyRegistryRoots() {
  RegistryRoots roots;
  for (const auto& r : kRootNames) roots[r.root] = std::make_unique<RegistryKey>();
  return roots;
}

// Each key line is preceded by a blank line; a root missing from `roots` or null writes nothing.
std::string RegistryText(const RegistryRoots& roots) {
  std::string out = std::string(kHeader) + "\n";
  for (const auto& r : kRootNames) {
    auto it = roots.find(r.root);
    if (it != roots.end() && it->second) AppendTree(out, r.name, *it->second);
  }
  return out;
}

RegistryRoots ParseRegistryText(std::string_view text, const std::filesystem::path& file) {
  RegistryRoots roots = EmptyRegistryRoots();
  RegistryKey* current = nullptr;
  bool sawHeader = false;
  int lineNo = 0;
  size_t pos = 0;
  // A UTF-8 byte order mark at the start is skipped.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  std::string joined;  // a value line continued over several lines
  auto nextLine = [&]() {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // One carriage return before the line end goes, so CRLF files read like LF files.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  };
  while (pos < text.size()) {
    std::string_view line = nextLine();
    // Blank and ';' lines are skipped everywhere, before the header too.
    if (line.empty() || line.front() == ';') continue;
    // regedit breaks long hex data after a comma with a backslash; the next line, indented,
    // goes on with it.
    if (line.back() == '\\' && (line.front() == '"' || line.front() == '@') && line.find("=hex") != std::string_view::npos) {
      joined.assign(line.substr(0, line.size() - 1));
      for (;;) {
        if (pos >= text.size()) Parser(file, lineNo, line).Fail("the value goes on past the end of the file");
        std::string_view more = nextLine();
        while (!more.empty() && (more.front() == ' ' || more.front() == '\t')) more.remove_prefix(1);
        const bool goesOn = !more.empty() && more.back() == '\\';
        joined.append(more.substr(0, more.size() - (goesOn ? 1 : 0)));
        if (!goesOn) break;
      }
      line = joined;
    }
    Parser p(file, lineNo, line);
    if (!sawHeader) {
      if (line != kHeader) p.Fail(std::string("expected the first line \"") + kHeader + "\"");
      sawHeader = true;
      continue;
    }
    if (line.front() == '[') {
      if (line.size() < 2 || line.back() != ']') p.Fail("a key line must end with ']'");
      const std::u16string path = FromUtf8(line.substr(1, line.size() - 2));
      // Broken UTF-8 decodes to U+FFFD, so any U+FFFD in the name is refused.
      if (path.find(u'\uFFFD') != std::u16string::npos) p.Fail("key name is not valid UTF-8");
      const size_t slash = path.find(u'\\');
      const std::string rootName = ToUtf8(std::u16string_view(path).substr(0, slash));
      current = nullptr;
      for (const auto& r : kRootNames) {
        if (rootName == r.name) current = roots[r.root].get();
      }
      if (!current) p.Fail("unknown root key \"" + rootName + "\"");
      if (slash != std::u16string::npos) {
        const std::u16string_view rest = std::u16string_view(path).substr(slash + 1);
        // Empty names are refused though SplitKeyPath would drop them: [HKEY_CURRENT_USER\] and
        // [HKEY_CURRENT_USER\A\\B] both fail.
        if (rest.empty() || rest.back() == u'\\' || rest.find(u"\\\\") != std::u16string_view::npos) {
          p.Fail("empty key name in \"" + ToUtf8(path) + "\"");
        }
        const auto names = SplitKeyPath(rest);
        if (names.size() > kMaxKeyDepth) {
          p.Fail("the key path is deeper than " + std::to_string(kMaxKeyDepth) + " keys");
        }
        for (const auto& n : names) {
          if (n.size() > kMaxKeyNameLength) {
            p.Fail("a key name is longer than " + std::to_string(kMaxKeyNameLength) + " characters");
          }
          // With length checked just before, this fails only for a character HoldsUnstorable
          // refuses.
          if (!ValidKeyPath({n})) p.Fail("a key name holds a control character");
        }
        // Missing keys on the path are created, so a key line implies its parents; a key seen
        // again in any case is reused with its first spelling.
        for (const auto& n : names) {
          auto& slot = current->subkeys[FoldRegistryName(n)];
          if (!slot) {
            slot = std::make_unique<RegistryKey>();
            slot->name = n;
          }
          current = slot.get();
        }
      }
      continue;
    }
    if (line.front() != '"' && line.front() != '@') p.Fail("expected a [key] or a \"value\"=data line");
    if (!current) p.Fail("a value before the first [key]");
    std::u16string name;
    if (!p.Eat('@')) name = p.Quoted();
    if (name.size() > kMaxValueNameLength) {
      p.Fail("the value name is longer than " + std::to_string(kMaxValueNameLength) + " characters");
    }
    if (!p.Eat('=')) p.Fail("expected '=' after the value name");
    RegValue v = p.Data();
    // A name repeated within a key replaces the earlier value and its spelling.
    current->values[FoldRegistryName(name)] = {name, std::move(v)};
  }
  // A non-empty text without the header fails, even one of only comments; an empty text gives
  // three empty roots.
  if (!sawHeader && !text.empty()) {
    throw RegistryFileError(file, lineNo, std::string("expected the first line \"") + kHeader + "\"");
  }
  return roots;
}

// --- the bound file ----------------------------------------------------------------------

RegistryFile::RegistryFile(std::filesystem::path file, RegistryRoots& roots) : file_(std::move(file)) {
  const std::filesystem::path target = LinkTarget(file_);
  std::error_code ec;
  // Errors creating the folder are ignored at this step.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  CheckReplaceable(file_);
  // The stamp is taken before the read, so a write landing between them moves the stamp and the
  // next Refresh reads again.
  stamp_ = StampOf(file_);
  text_ = ReadText();
  // `roots` is assigned only after the parse succeeded, so a damaged file leaves the caller's tree
  // untouched.
  roots = ParseRegistryText(text_, file_);  // throws before anything changes
}

std::string RegistryFile::ReadText() const {
  try {
    return ReadRegularFile(LinkTarget(file_), kMaxSettingsFileBytes).value_or("");
  } catch (const ZkError& e) {
    throw RegistryFileError(file_, 0, e.Description());
  }
}

void RegistryFile::Refresh(RegistryRoots& roots) {
  const auto stamp = StampOf(file_);
  if (stamp == stamp_) return;
  try {
    std::string text = ReadText();
    // Reparsed only when the text differs, so a stamp change that keeps the text leaves the tree
    // alone.
    if (text != text_) roots = ParseRegistryText(text, file_);
    text_ = std::move(text);
    // stamp_ moves only after a good read, so a failed one is retried on the next Refresh.
    stamp_ = stamp;
  } catch (const RegistryFileError&) {
    // Unreadable or damaged just now: keep what was read before; a change will report it.
  }
}

int32_t RegistryFile::Update(RegistryRoots& roots, const std::function<int32_t()>& apply) {
  // Cleared so LastError describes only this call.
  lastError_.clear();
  auto failed = [&](const std::string& why) {
    lastError_ = why;
    return ERROR_REGISTRY_IO_FAILED;
  };
  try {
    // The lock is held until return; rereading under it makes the change apply to what other
    // writers left, not to the tree last seen.
    FileLock lock(file_, LockSlot::Update, true);
    std::string text = ReadText();
    if (text != text_) {
      roots = ParseRegistryText(text, file_);
      text_ = std::move(text);
    }
    // `before` tells whether anything changed and is what the tree returns to when the file cannot
    // be replaced.
    const std::string before = RegistryText(roots);
    const int32_t status = apply();
    // A failing status leaves the file unwritten; the tree is not restored here.
    if (status != ERROR_SUCCESS) return status;
    std::string after = RegistryText(roots);
    // Setting a value to its current data, for one, writes nothing and is not counted in writes_.
    if (after == before) return ERROR_SUCCESS;
    // Comments come from text_, the file as read under the lock.
    after = KeepComments(text_, std::move(after));
    try {
      // Counted before the write, so a failed attempt counts too.
      ++writes_;
      ReplaceFile(file_, after);
    } catch (const ZkError&) {
      // The rethrown ZkError reaches the catch below and becomes ERROR_REGISTRY_IO_FAILED.
      roots = ParseRegistryText(before, file_);
      throw;
    }
    // Recording the written text and its stamp keeps the next Refresh from rereading this
    // program's own write.
    text_ = std::move(after);
    stamp_ = StampOf(file_);
    return ERROR_SUCCESS;
  } catch (const RegistryFileError& e) {
    // A file damaged under the lock is left as it is, and the tree keeps what it held, since a
    // failing parse assigns nothing.
    return failed(std::string("the settings file cannot be read and was left as it is: ") + e.what());
  } catch (const ZkError& e) {
    return failed(e.Description());
  }
}

}  // namespace zk::platform
