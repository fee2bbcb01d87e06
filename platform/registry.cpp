#include "platform/registry.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>

#include "platform/text.h"

namespace zk::platform {

struct Registry::Key {
  std::u16string name;
  std::map<std::u16string, std::unique_ptr<Key>> subkeys;  // by folded name
  std::map<std::u16string, std::pair<std::u16string, RegValue>> values;  // folded -> (name, value)
};

namespace {

constexpr uint32_t kWriteAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK;
constexpr char kHeader[] = "Windows Registry Editor Version 5.00";

struct RootName {
  uint32_t root;
  const char* name;
};
constexpr RootName kRootNames[] = {{HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
                                   {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
                                   {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"}};

std::vector<std::u16string> SplitPath(std::u16string_view path) {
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

// --- the text file ---------------------------------------------------------------------

void AppendEscaped(std::string& out, std::u16string_view text) {
  out.push_back('"');
  for (char16_t c : text) {
    if (c == u'\\' || c == u'"') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += ToUtf8(std::u16string_view(&c, 1));
    }
  }
  out.push_back('"');
}

void AppendHexBytes(std::string& out, std::string_view bytes) {
  char buf[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(bytes[i]));
    if (i) out.push_back(',');
    out += buf;
  }
}

void AppendValue(std::string& out, const std::u16string& name, const RegValue& v) {
  if (name.empty()) {
    out.push_back('@');
  } else {
    AppendEscaped(out, name);
  }
  out.push_back('=');
  const std::string& d = v.data;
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
      std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
      out += buf;
    }
    AppendHexBytes(out, d);
  }
  out.push_back('\n');
}

void AppendKey(std::string& out, const std::string& path, const Registry::Key& k, bool isRoot) {
  if (!isRoot || !k.values.empty()) {
    out += "\n[" + path + "]\n";
    for (const auto& [folded, nv] : k.values) AppendValue(out, nv.first, nv.second);
  }
  for (const auto& [folded, sub] : k.subkeys) {
    AppendKey(out, path + "\\" + ToUtf8(sub->name), *sub, false);
  }
}

class Parser {
 public:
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
      for (int k = 0; k < 8; ++k) n = n * 16 + HexDigit();
      v.type = REG_DWORD;
      for (int k = 0; k < 4; ++k) v.data.push_back(static_cast<char>((n >> (8 * k)) & 0xFF));
    } else if (EatWord("hex:")) {
      v.type = REG_BINARY;
      v.data = HexList();
    } else if (EatWord("hex(")) {
      uint32_t t = 0;
      int digits = 0;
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

std::u16string FoldRegistryName(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) {
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c -= 0x20;
  }
  return out;
}

std::filesystem::path DefaultRegistryFile() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : ".") / ".config";
  }
  return base / "zanvik" / "registry.reg";
}

Registry::Key* Registry::MakePath(Key* k, std::u16string_view subKey) {
  for (const auto& part : SplitPath(subKey)) {
    auto& slot = k->subkeys[FoldRegistryName(part)];
    if (!slot) {
      slot = std::make_unique<Key>();
      slot->name = part;
    }
    k = slot.get();
  }
  return k;
}

Registry::Registry() {
  for (const auto& r : kRootNames) {
    roots_[r.root] = std::make_unique<Key>();
    access_[r.root] = RootAccess::ReadWrite;
  }
}

Registry::~Registry() = default;

void Registry::SetAccess(uint32_t root, RootAccess access) { access_[root] = access; }

void Registry::FailNext(RegOp op, int32_t status, int times) { failures_[op] = {status, times}; }

bool Registry::Fails(RegOp op, int32_t& status) {
  auto it = failures_.find(op);
  if (it == failures_.end() || it->second.second <= 0) return false;
  status = it->second.first;
  if (--it->second.second == 0) failures_.erase(it);
  return true;
}

bool Registry::Readable(uint32_t root) const {
  auto it = access_.find(root);
  return it != access_.end() && it->second != RootAccess::Denied;
}

bool Registry::Writable(uint32_t root) const {
  auto it = access_.find(root);
  return it != access_.end() && it->second == RootAccess::ReadWrite;
}

Registry::Key* Registry::RootKey(uint32_t root) const {
  auto it = roots_.find(root);
  return it == roots_.end() ? nullptr : it->second.get();
}

Registry::Key* Registry::Find(uint32_t root, std::u16string_view subKey) const {
  Key* k = RootKey(root);
  for (const auto& part : SplitPath(subKey)) {
    if (!k) return nullptr;
    auto it = k->subkeys.find(FoldRegistryName(part));
    k = it == k->subkeys.end() ? nullptr : it->second.get();
  }
  return k;
}

Registry::Key* Registry::Resolve(const Handle& h) const {
  Key* k = RootKey(h.root);
  for (const auto& folded : h.path) {
    if (!k) return nullptr;
    auto it = k->subkeys.find(folded);
    k = it == k->subkeys.end() ? nullptr : it->second.get();
  }
  return k;
}

HKEY Registry::NewHandle(uint32_t root, std::u16string_view subKey, uint32_t access) {
  Handle h{root, {}, access};
  for (const auto& part : SplitPath(subKey)) h.path.push_back(FoldRegistryName(part));
  HKEY id = nextHandle_++;
  handles_[id] = std::move(h);
  return id;
}

int32_t Registry::Commit() {
  if (!file_) return ERROR_SUCCESS;
  const std::filesystem::path tmp = file_->string() + ".tmp";
  std::error_code ec;
  if (file_->has_parent_path()) std::filesystem::create_directories(file_->parent_path(), ec);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << ExportText();
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(tmp, ec);
      return ERROR_REGISTRY_IO_FAILED;
    }
  }
  std::filesystem::rename(tmp, *file_, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return ERROR_REGISTRY_IO_FAILED;
  }
  return ERROR_SUCCESS;
}

Registry::Key* Registry::OpenedKey(HKEY key, RegOp op, uint32_t need, bool write, int32_t& status) {
  if (Fails(op, status)) return nullptr;
  auto h = handles_.find(key);
  status = ERROR_INVALID_HANDLE;
  if (h == handles_.end()) return nullptr;
  status = ERROR_ACCESS_DENIED;
  if (!(h->second.access & need) || (write && !Writable(h->second.root))) return nullptr;
  status = ERROR_KEY_DELETED;
  Key* k = Resolve(h->second);
  if (k) status = ERROR_SUCCESS;
  return k;
}

int32_t Registry::Change(const std::function<void()>& mutate) {
  const std::string before = ExportText();
  mutate();
  const int32_t s = Commit();
  if (s != ERROR_SUCCESS) ImportText(before, file_.value_or(""));
  return s;
}

int32_t Registry::RegOpenKeyEx(uint32_t root, std::u16string_view subKey, uint32_t access, HKEY& key) {
  key = 0;
  int32_t status;
  if (Fails(RegOp::Open, status)) return status;
  if (!RootKey(root)) return ERROR_INVALID_HANDLE;
  if (!Readable(root) || ((access & kWriteAccess) && !Writable(root))) return ERROR_ACCESS_DENIED;
  if (!Find(root, subKey)) return ERROR_FILE_NOT_FOUND;
  key = NewHandle(root, subKey, access);
  return ERROR_SUCCESS;
}

int32_t Registry::RegCreateKeyEx(uint32_t root, std::u16string_view subKey, uint32_t access, HKEY& key) {
  key = 0;
  int32_t status;
  if (Fails(RegOp::Create, status)) return status;
  Key* k = RootKey(root);
  if (!k) return ERROR_INVALID_HANDLE;
  if (!Writable(root)) return ERROR_ACCESS_DENIED;
  if (!Find(root, subKey)) {
    const int32_t s = Change([&] { MakePath(k, subKey); });
    if (s != ERROR_SUCCESS) return s;
  }
  key = NewHandle(root, subKey, access);
  return ERROR_SUCCESS;
}

int32_t Registry::RegQueryValueEx(HKEY key, std::u16string_view name, RegValue& value) {
  int32_t status;
  Key* k = OpenedKey(key, RegOp::Query, KEY_QUERY_VALUE, false, status);
  if (!k) return status;
  auto it = k->values.find(FoldRegistryName(name));
  if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
  value = it->second.second;
  return ERROR_SUCCESS;
}

int32_t Registry::RegSetValueEx(HKEY key, std::u16string_view name, uint32_t type, std::string_view data) {
  int32_t status;
  Key* k = OpenedKey(key, RegOp::Set, KEY_SET_VALUE, true, status);
  if (!k) return status;
  return Change([&] {
    auto& slot = k->values[FoldRegistryName(name)];
    if (slot.first.empty()) slot.first = name;
    slot.second = RegValue{type, std::string(data)};
  });
}

int32_t Registry::RegDeleteValue(HKEY key, std::u16string_view name) {
  int32_t status;
  Key* k = OpenedKey(key, RegOp::DeleteValue, KEY_SET_VALUE, true, status);
  if (!k) return status;
  auto it = k->values.find(FoldRegistryName(name));
  if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
  return Change([&] { k->values.erase(it); });
}

int32_t Registry::RegDeleteKey(uint32_t root, std::u16string_view subKey) {
  int32_t status;
  if (Fails(RegOp::DeleteKey, status)) return status;
  if (!RootKey(root)) return ERROR_INVALID_HANDLE;
  if (!Writable(root)) return ERROR_ACCESS_DENIED;
  auto parts = SplitPath(subKey);
  if (parts.empty()) return ERROR_ACCESS_DENIED;  // a root cannot be deleted
  Key* k = Find(root, subKey);
  if (!k) return ERROR_FILE_NOT_FOUND;
  if (!k->subkeys.empty()) return ERROR_ACCESS_DENIED;  // only a key without subkeys goes
  std::u16string parentPath;
  for (size_t i = 0; i + 1 < parts.size(); ++i) parentPath += parts[i] + u"\\";
  return Change([&] { Find(root, parentPath)->subkeys.erase(FoldRegistryName(parts.back())); });
}

int32_t Registry::RegEnumValue(HKEY key, uint32_t index, std::u16string& name) {
  int32_t status;
  Key* k = OpenedKey(key, RegOp::Enum, KEY_QUERY_VALUE, false, status);
  if (!k) return status;
  if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
  auto it = k->values.begin();
  std::advance(it, index);
  name = it->second.first;
  return ERROR_SUCCESS;
}

int32_t Registry::RegEnumKey(HKEY key, uint32_t index, std::u16string& name) {
  int32_t status;
  Key* k = OpenedKey(key, RegOp::Enum, KEY_ENUMERATE_SUB_KEYS, false, status);
  if (!k) return status;
  if (index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  auto it = k->subkeys.begin();
  std::advance(it, index);
  name = it->second->name;
  return ERROR_SUCCESS;
}

int32_t Registry::RegCloseKey(HKEY key) {
  return handles_.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

std::optional<RegValue> Registry::Peek(uint32_t root, std::u16string_view subKey, std::u16string_view name) const {
  Key* k = Find(root, subKey);
  if (!k) return std::nullopt;
  auto it = k->values.find(FoldRegistryName(name));
  if (it == k->values.end()) return std::nullopt;
  return it->second.second;
}

bool Registry::KeyPresent(uint32_t root, std::u16string_view subKey) const { return Find(root, subKey) != nullptr; }

void Registry::Put(uint32_t root, std::u16string_view subKey, std::u16string_view name, RegValue value) {
  Key* k = RootKey(root);
  if (!k) throw std::invalid_argument("unknown registry root");
  k = MakePath(k, subKey);
  auto& v = k->values[FoldRegistryName(name)];
  if (v.first.empty()) v.first = name;
  v.second = std::move(value);
  if (Commit() != ERROR_SUCCESS) {
    throw std::runtime_error("cannot write the registry file " + file_->string());
  }
}

std::string Registry::ExportText() const {
  std::string out = std::string(kHeader) + "\n";
  for (const auto& r : kRootNames) AppendKey(out, r.name, *RootKey(r.root), true);
  return out;
}

void Registry::ImportText(std::string_view text, const std::filesystem::path& file) {
  std::map<uint32_t, std::unique_ptr<Key>> roots;
  for (const auto& r : kRootNames) roots[r.root] = std::make_unique<Key>();
  Key* current = nullptr;
  bool sawHeader = false;
  int lineNo = 0;
  size_t pos = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    Parser p(file, lineNo, line);
    if (!sawHeader) {
      if (line != kHeader) p.Fail(std::string("expected the first line \"") + kHeader + "\"");
      sawHeader = true;
      continue;
    }
    if (line.front() == '[') {
      if (line.back() != ']') p.Fail("a key line must end with ']'");
      std::u16string path = FromUtf8(line.substr(1, line.size() - 2));
      if (path.find(u'\uFFFD') != std::u16string::npos) p.Fail("key name is not valid UTF-8");
      size_t slash = path.find(u'\\');
      std::string rootName = ToUtf8(path.substr(0, slash));
      current = nullptr;
      for (const auto& r : kRootNames) {
        if (rootName == r.name) current = roots[r.root].get();
      }
      if (!current) p.Fail("unknown root key \"" + rootName + "\"");
      if (slash != std::u16string::npos) {
        std::u16string_view rest = std::u16string_view(path).substr(slash + 1);
        if (rest.empty() || rest.back() == u'\\' || rest.find(u"\\\\") != std::u16string_view::npos) {
          p.Fail("empty key name in \"" + ToUtf8(path) + "\"");
        }
        current = MakePath(current, rest);
      }
      continue;
    }
    if (line.front() != '"' && line.front() != '@') p.Fail("expected a [key] or a \"value\"=data line");
    if (!current) p.Fail("a value before the first [key]");
    std::u16string name;
    if (!p.Eat('@')) name = p.Quoted();
    if (!p.Eat('=')) p.Fail("expected '=' after the value name");
    RegValue v = p.Data();
    auto& slot = current->values[FoldRegistryName(name)];
    slot = {name, std::move(v)};
  }
  if (!sawHeader && !text.empty()) {
    throw RegistryFileError(file, lineNo, std::string("expected the first line \"") + kHeader + "\"");
  }
  roots_ = std::move(roots);
}

void Registry::BindFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    if (!std::filesystem::is_regular_file(file, ec)) throw RegistryFileError(file, 0, "is not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RegistryFileError(file, 0, "cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw RegistryFileError(file, 0, "cannot be read");
    ImportText(ss.str(), file);  // throws before anything changes
  }
  file_ = file;
}

}  // namespace zk::platform
