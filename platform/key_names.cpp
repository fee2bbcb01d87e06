/*
 * Maps key names to virtual-key codes from a two-column name/vk table in a platform data file. The
 * table is read and checked on the first lookup and kept in a map keyed by the name with ASCII
 * letters upper-cased, so lookups ignore ASCII case only.
 */
#include "platform/key_names.h"

#include <map>
#include <string>

#include "base/data_file.h"
#include "base/text.h"
#include "platform/data.h"

namespace zk::platform {

namespace {

constexpr std::string_view kNamesFile = "send-keys-names.tsv";

std::u16string Upper(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return out;
}

// Upper-cased names to virtual keys.
const std::map<std::u16string, uint16_t>& Names() {
  // A function-local static, so the file is read once; an initialiser that throws leaves it unset,
  // and the next call reads again.
  static const std::map<std::u16string, uint16_t> names = [] {
    std::map<std::u16string, uint16_t> m;
    for (const TsvRecord& r : ReadTsv(PlatformDataFile(kNamesFile), kNamesFile, {"name", "vk"})) {
      int vk = 0;
      for (char d : r.Field(1)) {
        // Checking before each digit stops growth early: "3000" is refused at its last digit,
        // while "300" reaches the range check below.
        if (d < '0' || d > '9' || vk > 255) r.Fail("no virtual key \"" + std::string(r.Field(1)) + "\"");
        vk = vk * 10 + (d - '0');
      }
      if (vk < 1 || vk > 254) r.Fail("no virtual key " + std::to_string(vk));
      // The key is the upper-cased name, so "Enter" and "ENTER" count as a repeat.
      if (r.Field(0).empty() || !m.emplace(Upper(FromUtf8(r.Field(0))), static_cast<uint16_t>(vk)).second) {
        r.Fail("empty or repeated key name \"" + std::string(r.Field(0)) + "\"");
      }
    }
    return m;
  }();
  return names;
}

}  // namespace

std::optional<uint16_t> KeyByName(std::u16string_view name) {
  const auto& names = Names();
  if (const auto it = names.find(Upper(name)); it != names.end()) return it->second;
  return std::nullopt;
}

}  // namespace zk::platform
