/*
 * Keeps a table of the simulated machine's variables, keyed by upper-cased name and seeded by the
 * constructor, and expands %NAME% references in a text against it, leaving anything it cannot
 * match as written.
 */
#include "platform/environment.h"

#include <cctype>

namespace zk::platform {

namespace {
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

Environment::Environment() {
  Set("SystemRoot", "C:\\Windows");
  Set("windir", "C:\\Windows");
  Set("ProgramFiles", "C:\\Program Files");
  Set("USERPROFILE", "C:\\Users\\User");
  Set("APPDATA", "C:\\Users\\User\\AppData\\Roaming");
  Set("TEMP", "C:\\Users\\User\\AppData\\Local\\Temp");
}

// Upper-casing makes "windir" and "WINDIR" the same key, so a later Set of either spelling
// overwrites the earlier value.
void Environment::Set(std::string_view name, std::string value) { vars_[Upper(name)] = std::move(value); }

std::string Environment::ExpandEnvironmentStringsA(std::string_view text) const {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('%', i);
    if (open == std::string_view::npos) break;
    size_t close = text.find('%', open + 1);
    // A '%' with no closing partner ends the scan, and the tail from i is appended unchanged
    // below.
    if (close == std::string_view::npos) break;
    out.append(text.substr(i, open - i));
    auto it = vars_.find(Upper(text.substr(open + 1, close - open - 1)));
    if (close > open + 1 && it != vars_.end()) {
      out += it->second;
      i = close + 1;
    } else {
      // Not a variable: the first '%' stays and the search goes on from the second.
      out.push_back('%');
      i = open + 1;
    }
  }
  out.append(text.substr(i));
  return out;
}

}  // namespace zk::platform
