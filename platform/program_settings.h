// The per-user program settings (GetSetting and SaveSetting): text values by application,
// section and key, kept in the settings store under HKEY_CURRENT_USER
// "Software\VB and VBA Program Settings\<application>\<section>" as REG_SZ values.
#pragma once

#include <string>
#include <string_view>

#include "base/export.h"
#include "platform/registry.h"

namespace zk::platform {

inline constexpr std::u16string_view kProgramSettingsKey = u"Software\\VB and VBA Program Settings";

// The stored text, or `defaultValue` when the value is missing or cannot be read.
ZK_HOST_API std::u16string GetSetting(IRegistry& registry, std::u16string_view appName, std::u16string_view section,
                          std::u16string_view key, std::u16string_view defaultValue = u"");

// Stores the text, creating the keys on the way; a ZkError (5, "Invalid procedure call or
// argument") when a name is empty or the store refuses the write.
ZK_HOST_API void SaveSetting(IRegistry& registry, std::u16string_view appName, std::u16string_view section,
                 std::u16string_view key, std::u16string_view value);

}  // namespace zk::platform
