/*
 * Backs the notepad's settings with the settings store: each call builds a fresh cRegistry through
 * Key (HKEY_CURRENT_USER, the editor section, REG_SZ) and names one value, so no state is kept
 * between calls.
 */
#include "shell/editor_settings.h"

#include "shell/c_registry.h"

namespace zk::shell {

using namespace zk::platform;

namespace {
cRegistry Key(IRegistry& registry, IEnvironment& environment, const std::u16string& exeName) {
  cRegistry r(registry, environment, exeName);
  r.ClassKey(HKEY_CURRENT_USER);
  r.SectionKey(accessories::kEditorSettingsKey);
  r.ValueType(REG_SZ);
  return r;
}
}  // namespace

bool EditorSettings::KeyExists() { return Key(registry_, environment_, exeName_).KeyExists(); }

std::u16string EditorSettings::Read(const std::u16string& name, const std::u16string& defaultValue) {
  cRegistry r = Key(registry_, environment_, exeName_);
  r.ValueKey(name);
  // Set as the default so that a failed read yields defaultValue, turned back into text by CStr.
  r.Default(defaultValue);
  return CStr(r.Value());
}

void EditorSettings::Write(const std::u16string& name, const std::u16string& value) {
  cRegistry r = Key(registry_, environment_, exeName_);
  r.ValueKey(name);
  r.Value(value);
}

}  // namespace zk::shell
