/*
 * Checks the given layout against the engine that the given or stored encoding selects, converts
 * it to that engine's numbering, then writes each given value as text. Nothing is written when the
 * layout is refused.
 */
#include "shell/start_settings.h"

#include "shell/c_os.h"
#include "shell/c_registry.h"
#include "shell/form_services.h"
#include "shell/toolbar_settings.h"

namespace zk::shell {

using namespace zk::platform;

std::optional<std::string> StoreStartSettings(Registry& registry, IEnvironment& environment, const IOsVersion& os,
                                              const App& app, const StartSettings& given) {
  std::optional<int32_t> kbType;
  if (given.layout) {
    cRegistry stored(registry, environment, app.EXEName);
    stored.ClassKey(HKEY_CURRENT_USER);
    stored.SectionKey(kSettingsKey);
    // A given encoding overrides the stored one.
    const Variant encoding =
        given.encoding ? Variant(int32_t{*given.encoding}) : toolbar::Read(stored, u"Encoding", int32_t{0});
    // On the Windows 9x family the legacy engine is always chosen.
    if (toolbar::EncodingIsLegacy(encoding, COS(os).IsWin9x())) {
      if (*given.layout != engine::LayoutTypewriter && *given.layout != engine::LayoutPhonetic) {
        return "the legacy engine has the layouts 3 (typewriter) and 4 (phonetic) only";
      }
      kbType = toolbar::LegacyLayoutOf(*given.layout);
    } else {
      kbType = *given.layout;
    }
  }
  auto put = [&](const char16_t* name, int32_t v) {
    // Stored as REG_SZ with its terminating NUL included in the data.
    registry.Put(HKEY_CURRENT_USER, kSettingsKey, name, {REG_SZ, std::to_string(v) + std::string(1, '\0')});
  };
  if (given.encoding) put(u"Encoding", *given.encoding);
  if (kbType) put(u"KBType", *kbType);
  if (given.typingMode) put(u"TypingMode", *given.typingMode);
  return std::nullopt;
}

}  // namespace zk::shell
