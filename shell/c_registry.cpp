/*
 * Gives the program's registry object on top of an IRegistry: each call acts on the current root
 * from Root(), the section key sectionKey_ and the value name valueKey_, which SetDefaultText and
 * the association members set. Every key that is opened is held by an OpenKey guard, so it is
 * closed whether the member returns or throws. Failures are thrown through Raise as ZkError, with
 * "<exe>.cRegistry" as their source. Value() remembers the type it read in valueType_, and the
 * setter Value(v) writes in that type, so a read sets the format of the next write.
 */
#include "shell/c_registry.h"

#include "base/error.h"
#include "base/text.h"

namespace zk::shell {

using namespace zk::platform;

namespace {

constexpr uint32_t kAllAccess = 0x3F;  // query, set, create subkey, enumerate, notify, create link

// Names and texts pass the ANSI functions: characters outside the code page become '?'.
std::u16string Ansi(const std::u16string& s) { return FromCp1252(ToCp1252(s)); }

// Closes the key it holds, whatever way the member leaves.
class OpenKey {
 public:
  // A key of 0 means nothing was opened, and the destructor closes nothing then.
  explicit OpenKey(IRegistry& r) : r_(r) {}
  ~OpenKey() {
    if (key) r_.RegCloseKey(key);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY key = 0;

 private:
  IRegistry& r_;
};

// A stored text: the bytes without their terminating NUL (only a final NUL is dropped).
std::string TextBytes(const std::string& data) {
  // "abc\0" gives "abc", while "a\0\0" gives "a\0"; the inner NULs of a multi-string stay.
  if (!data.empty() && data.back() == '\0') return data.substr(0, data.size() - 1);
  return data;
}

// A name that stays one key: not empty and without the path separator.
bool IsKeyName(const std::u16string& name) { return !name.empty() && name.find(u'\\') == std::u16string::npos; }

int32_t Dword(const std::string& data, bool bigEndian) {
  uint8_t b[4] = {0, 0, 0, 0};
  // Missing bytes count as zero and bytes past the fourth are ignored: "\x01\x02" gives 513
  // little-endian and 0x01020000 big-endian.
  for (size_t i = 0; i < 4 && i < data.size(); ++i) b[i] = static_cast<uint8_t>(data[i]);
  uint32_t v = bigEndian ? (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3]
                         : (uint32_t{b[3]} << 24) | (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0];
  return static_cast<int32_t>(v);
}

}  // namespace

cRegistry::cRegistry(IRegistry& registry, IEnvironment& environment, std::u16string exeName)
    : registry_(registry), environment_(environment), source_(ToUtf8(exeName) + ".cRegistry") {}

void cRegistry::Transact(const std::function<void()>& changes) {
  // Whatever changes does, the transaction is handed ERROR_SUCCESS as its result.
  registry_.Transact([&] {
    changes();
    return platform::ERROR_SUCCESS;
  });
}

void cRegistry::Raise(int32_t number, const std::u16string& description) const {
  throw ZkError(number, source_, ToUtf8(description));
}

std::u16string cRegistry::ClassKeyText() const { return FromUtf8(std::to_string(classKey_)); }

std::u16string cRegistry::SetFailure(const Variant& v) const {
  return u"Failed to set registry value Key: '" + ClassKeyText() + u"',Section: '" + sectionKey_ + u"',Key: '" +
         valueKey_ + u"' to value: '" + CStr(v) + u"'";
}

bool cRegistry::KeyExists() {
  OpenKey k(registry_);
  // The key is only opened for query, then closed at once by the guard.
  return registry_.RegOpenKeyExA(Root(), Ansi(sectionKey_), KEY_QUERY_VALUE, k.key) == ERROR_SUCCESS;
}

bool cRegistry::CreateKey() {
  OpenKey k(registry_);
  if (registry_.RegCreateKeyExA(Root(), Ansi(sectionKey_), kAllAccess, k.key) != ERROR_SUCCESS) {
    Raise(kRegistryError, u"Failed to create registry Key: '" + sectionKey_);
  }
  return true;
}

bool cRegistry::DeleteKey() {
  // No key handle is opened here, so no guard is needed.
  if (registry_.RegDeleteKeyA(Root(), Ansi(sectionKey_)) != ERROR_SUCCESS) {
    Raise(kRegistryError, u"Failed to delete registry Key: '" + ClassKeyText() + u"',Section: '" + sectionKey_);
  }
  return true;
}

bool cRegistry::DeleteValue() {
  OpenKey k(registry_);
  if (registry_.RegOpenKeyExA(Root(), Ansi(sectionKey_), kAllAccess, k.key) != ERROR_SUCCESS) {
    Raise(kRegistryError,
          u"Failed to open key '" + ClassKeyText() + u"',Section: '" + sectionKey_ + u"' for delete access");
  }
  if (registry_.RegDeleteValueA(k.key, Ansi(valueKey_)) != ERROR_SUCCESS) {
    Raise(kRegistryError, u"Failed to delete registry Key: '" + ClassKeyText() + u"',Section: '" + sectionKey_ +
                              u"',Key: '" + valueKey_);
  }
  return true;
}

Variant cRegistry::Value() {
  OpenKey k(registry_);
  registry_.RegOpenKeyExA(Root(), Ansi(sectionKey_), KEY_QUERY_VALUE, k.key);
  RegValue stored;
  // On any failure to read, default_ is returned and valueType_ keeps its earlier value.
  if (registry_.RegQueryValueExA(k.key, Ansi(valueKey_), stored) != ERROR_SUCCESS) return default_;
  // Recorded here so that the next write stores the value in the same type it was read in.
  valueType_ = static_cast<int32_t>(stored.type);
  switch (stored.type) {
    case REG_SZ:
    case REG_MULTI_SZ:
      return FromCp1252(TextBytes(stored.data));
    case REG_EXPAND_SZ:
      // The stored text is expanded before it is decoded, so a reference such as %PATH% comes back
      // already replaced.
      return FromCp1252(environment_.ExpandEnvironmentStringsA(TextBytes(stored.data)));
    case REG_DWORD:
      return Dword(stored.data, false);
    case REG_DWORD_BIG_ENDIAN:
      return Dword(stored.data, true);
    default:
      return std::vector<uint8_t>(stored.data.begin(), stored.data.end());
  }
}

void cRegistry::Value(const Variant& vValue) {
  const Variant v = vValue;
  OpenKey k(registry_);
  // Creating the key also opens one that already exists, so a write never needs the key to be
  // there first.
  if (registry_.RegCreateKeyExA(Root(), Ansi(sectionKey_), kAllAccess, k.key) != ERROR_SUCCESS) {
    Raise(kRegistryError, SetFailure(v));
  }
  int32_t status = ERROR_SUCCESS;
  switch (valueType_) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      const std::u16string text = CStr(v);
      // A "%" with another one at least two places later marks an environment reference.
      const size_t p = text.find(u'%');
      // "%PATH%" has its second "%" at 5, beyond 0 + 2, so it is stored as REG_EXPAND_SZ; "%%" and
      // "50% off" stay REG_SZ. The type chosen can differ from valueType_.
      const bool expand = p != std::u16string::npos && text.find(u'%', p + 2) != std::u16string::npos;
      std::string data = ToCp1252(text);
      data.push_back('\0');
      status = registry_.RegSetValueExA(k.key, Ansi(valueKey_), expand ? REG_EXPAND_SZ : REG_SZ, data);
      break;
    }
    case REG_BINARY: {
      const auto* bytes = std::get_if<std::vector<uint8_t>>(&v);
      // Only a byte array can be written as binary; this error has no source and no description.
      if (!bytes) throw ZkError(kRegistryError, "", "");
      status = registry_.RegSetValueExA(k.key, Ansi(valueKey_), REG_BINARY, std::string(bytes->begin(), bytes->end()));
      break;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
      int32_t n = 0;
      if (const auto* l = std::get_if<int32_t>(&v)) {
        n = *l;
      } else if (const auto* i = std::get_if<int16_t>(&v)) {
        n = *i;
      } else {
        break;  // any other type writes nothing
      }
      const auto u = static_cast<uint32_t>(n);
      const char data[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                            static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
      // Both DWORD kinds are written little-endian as REG_DWORD.
      status = registry_.RegSetValueExA(k.key, Ansi(valueKey_), REG_DWORD, std::string(data, 4));
      break;
    }
    default:
      // Any type that was read but has no write form here ends in a write error, and nothing is
      // stored.
      status = ERROR_INVALID_DATA;
  }
  if (status != ERROR_SUCCESS) Raise(kRegistryWriteError, SetFailure(v));
}

bool cRegistry::EnumerateValues(std::vector<std::u16string>& sKeyNames, int32_t& iKeyCount) {
  iKeyCount = 0;
  sKeyNames.clear();
  OpenKey k(registry_);
  platform::RegKeyInfo info;
  // When the key cannot be opened or queried, the result is an empty list and a count of 0, and
  // the member still returns true.
  if (registry_.RegOpenKeyExA(Root(), Ansi(sectionKey_), KEY_QUERY_VALUE, k.key) == ERROR_SUCCESS &&
      registry_.RegQueryInfoKeyA(k.key, info) == ERROR_SUCCESS) {
    // A name buffer one character longer than the longest name.
    const uint32_t capacity = info.maxValueNameLen < UINT32_MAX ? info.maxValueNameLen + 1 : UINT32_MAX;
    std::u16string name;
    // The names are read one index at a time until the first failure, which ends the list.
    for (uint32_t i = 0; registry_.RegEnumValueA(k.key, i, name, capacity) == ERROR_SUCCESS; ++i) {
      sKeyNames.push_back(name);
      ++iKeyCount;
    }
  }
  return true;
}

bool cRegistry::EnumerateSections(std::vector<std::u16string>& sSect, int32_t& iSectCount) {
  iSectCount = 0;
  sSect.clear();
  OpenKey k(registry_);
  registry_.RegOpenKeyExA(Root(), Ansi(sectionKey_), KEY_ENUMERATE_SUB_KEYS, k.key);
  std::u16string name;
  // The count always matches the size of the list, and the member returns true in every case.
  for (uint32_t i = 0; registry_.RegEnumKeyA(k.key, i, name) == ERROR_SUCCESS; ++i) {
    sSect.push_back(name);
    ++iSectCount;
  }
  return true;
}

void cRegistry::SetDefaultText(const std::u16string& section, const std::u16string& text) {
  // The section, the value name and the type chosen here stay set after the call; an empty value
  // name stands for the key's default value.
  sectionKey_ = section;
  valueKey_.clear();
  valueType_ = REG_SZ;
  Value(Variant(text));
}

void cRegistry::CreateEXEAssociation(const std::u16string& sExePath, const std::u16string& sClassName,
                                     const std::u16string& sClassDescription, const std::u16string& sAssociation,
                                     const std::u16string& sOpenMenuText, bool bSupportPrint,
                                     const std::u16string& sPrintMenuText, bool bSupportNew,
                                     const std::u16string& sNewMenuText, bool bSupportInstall,
                                     const std::u16string& sInstallMenuText, int32_t lDefaultIconIndex) {
  // The program path quoted once, so that blanks never split it; a quote inside it would end
  // the path early and let the rest pass as arguments, and no Windows path holds one.
  std::u16string path(TrimSpaces(sExePath));
  // One pair of surrounding quotes is taken off, so both `"C:\App\a.exe"` and `C:\App\a.exe` give
  // the same path.
  if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"') path = path.substr(1, path.size() - 2);
  if (path.empty() || path.find(u'"') != std::u16string::npos) {
    Raise(kRegistryError, u"Invalid program path for a file association: '" + sExePath + u"'");
  }
  // The class and the extension each become a single key name, so a backslash in either would
  // place keys elsewhere.
  if (!IsKeyName(sClassName) || !IsKeyName(sAssociation)) {
    Raise(kRegistryError, u"Invalid file association: '" + sAssociation + u"',Class: '" + sClassName + u"'");
  }
  const std::u16string exe = u"\"" + path + u"\"";
  const std::u16string shell = sClassName + u"\\shell\\";
  auto verb = [&](const char16_t* name, const std::u16string& text, const std::u16string& fallback,
                  const char16_t* option) {
    SetDefaultText(shell + name, text.empty() ? fallback : text);
    // For C:\App\a.exe, print writes `"C:\App\a.exe" /p "%1"`, and open writes `"C:\App\a.exe"
    // "%1"`. Having one "%", these stay REG_SZ in SetDefaultText.
    SetDefaultText(shell + name + u"\\command", exe + u" " + option + u"\"%1\"");
  };
  // This root stays the current one after the call, for every later member.
  classKey_ = static_cast<int32_t>(HKEY_CLASSES_ROOT);
  SetDefaultText(u"." + sAssociation, sClassName);
  SetDefaultText(sClassName, sClassDescription);
  verb(u"open", sOpenMenuText, u"&Open", u"");
  if (bSupportPrint) verb(u"print", sPrintMenuText, u"&Print", u"/p ");
  if (bSupportInstall) verb(u"add", sInstallMenuText, u"&Install " + sAssociation, u"/a ");
  if (bSupportNew) verb(u"new", sNewMenuText, u"&New", u"/n ");
  if (lDefaultIconIndex >= 0) {
    // Index 0 gives `"C:\App\a.exe",0`, and a negative index writes no icon key.
    SetDefaultText(sClassName + u"\\DefaultIcon", exe + u"," + FromUtf8(std::to_string(lDefaultIconIndex)));
  }
}

void cRegistry::CreateAdditionalEXEAssociations(const std::u16string& sClassName, const std::vector<Variant>& vItems) {
  // The items are triples of verb, menu text and command; a count that is not a multiple of 3
  // writes nothing.
  if (vItems.size() % 3 != 0) return;
  bool known = false;
  SkipOnError([&] {
    sectionKey_ = sClassName;
    // The class is looked for under whatever root is current, which need not be HKEY_CLASSES_ROOT;
    // a class that does not exist stops the whole call.
    known = IsKeyName(sClassName) && KeyExists();
  });
  if (!known) return;
  for (size_t i = 0; i < vItems.size(); i += 3) {
    // Each triple runs in its own SkipOnError call; its command text is stored as given, with no
    // quoting added.
    SkipOnError([&] {
      const std::u16string verb = CStr(vItems[i]);
      if (!IsKeyName(verb)) throw ZkError(kRegistryError, source_, "Invalid verb: '" + ToUtf8(verb) + "'");
      const std::u16string key = sClassName + u"\\shell\\" + verb;
      SetDefaultText(key, CStr(vItems[i + 1]));
      SetDefaultText(key + u"\\command", CStr(vItems[i + 2]));
    });
  }
}

}  // namespace zk::shell
