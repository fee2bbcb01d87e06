// The notepad's settings key through the settings store: HKEY_CURRENT_USER
// "Software\VELKOR\ZKEditor", every value REG_SZ text.
#pragma once

#include "accessories/frm_zk_editor.h"
#include "platform/environment.h"
#include "platform/registry.h"

namespace zk::shell {

class EditorSettings : public accessories::IEditorSettings {
 public:
  EditorSettings(platform::IRegistry& registry, platform::IEnvironment& environment, std::u16string exeName)
      : registry_(registry), environment_(environment), exeName_(std::move(exeName)) {}
  bool KeyExists() override;
  std::u16string Read(const std::u16string& name, const std::u16string& defaultValue) override;
  void Write(const std::u16string& name, const std::u16string& value) override;

 private:
  platform::IRegistry& registry_;
  platform::IEnvironment& environment_;
  std::u16string exeName_;
};

}  // namespace zk::shell
