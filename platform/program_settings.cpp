/*
 * Implements GetSetting and SaveSetting over the registry. Each value is stored as a CP1252 string
 * under the user's program-settings key, in a subkey of the form app\section.
 */
#include "platform/program_settings.h"

#include "base/error.h"
#include "base/text.h"

namespace zk::platform {

namespace {

// Example: app "Tray" and section "Options" give kProgramSettingsKey followed by "\Tray\Options".
std::u16string KeyOf(std::u16string_view appName, std::u16string_view section) {
  std::u16string k(kProgramSettingsKey);
  k.append(u"\\").append(appName).append(u"\\").append(section);
  return k;
}

// An open key, closed when it goes.
struct OpenKey {
  IRegistry& registry;
  HKEY key = 0;
  ~OpenKey() {
    if (key) registry.RegCloseKey(key);
  }
};

[[noreturn]] void InvalidCall() { throw ZkError(5, "ZKConv", "Invalid procedure call or argument"); }

}  // namespace

std::u16string GetSetting(IRegistry& registry, std::u16string_view appName, std::u16string_view section,
                          std::u16string_view key, std::u16string_view defaultValue) {
  // The guard comes first, so a key that RegOpenKeyExA opened is closed on every return.
  OpenKey k{registry};
  if (appName.empty() || section.empty() || key.empty() ||
      registry.RegOpenKeyExA(HKEY_CURRENT_USER, KeyOf(appName, section), KEY_QUERY_VALUE, k.key) != ERROR_SUCCESS) {
    return std::u16string(defaultValue);
  }
  RegValue v;
  // A missing value, or one of a non-string type, reads as the default.
  if (registry.RegQueryValueExA(k.key, key, v) != ERROR_SUCCESS || (v.type != REG_SZ && v.type != REG_EXPAND_SZ)) {
    return std::u16string(defaultValue);
  }
  std::string_view bytes = v.data;
  // Stops at the first NUL, dropping the terminator that SaveSetting stores and anything after it.
  const size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  return FromCp1252(bytes);
}

void SaveSetting(IRegistry& registry, std::u16string_view appName, std::u16string_view section,
                 std::u16string_view key, std::u16string_view value) {
  // Unlike GetSetting, which returns the default, empty names here raise error 5.
  if (appName.empty() || section.empty() || key.empty()) InvalidCall();
  OpenKey k{registry};
  if (registry.RegCreateKeyExA(HKEY_CURRENT_USER, KeyOf(appName, section), KEY_SET_VALUE | KEY_CREATE_SUB_KEY, k.key) !=
      ERROR_SUCCESS) {
    InvalidCall();
  }
  std::string data = ToCp1252(value);
  data.push_back('\0');
  if (registry.RegSetValueExA(k.key, key, REG_SZ, data) != ERROR_SUCCESS) InvalidCall();
}

}  // namespace zk::platform
