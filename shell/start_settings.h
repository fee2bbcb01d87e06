// The settings a start is given on the command line (the engine, the layout, Geez or Latin
// typing): stored before the program starts, as the options dialog would have stored them, so
// that the program starts with them; what is not given keeps its stored value.
#pragma once

#include <optional>
#include <string>

#include "engine/state.h"
#include "platform/environment.h"
#include "platform/forms.h"
#include "platform/os_version.h"
#include "platform/registry.h"

namespace zk::shell {

struct StartSettings {
  std::optional<engine::EncodingModeId> encoding;
  // In the Unicode engine's numbering; the legacy engine has the typewriter and the phonetic
  // layout only.
  std::optional<engine::LayoutId> layout;
  std::optional<engine::TypingModeId> typingMode;
};

// Stores `given` as text under the program's settings key: "Encoding", "KBType" in the
// meaning of the engine that will start (toolbar::EncodingIsLegacy), "TypingMode".  A layout
// that engine does not have is refused before anything is stored: the reason is returned.  A
// value that cannot be stored throws ZkError.
[[nodiscard]] std::optional<std::string> StoreStartSettings(platform::Registry& registry,
                                                            platform::IEnvironment& environment,
                                                            const platform::IOsVersion& os, const platform::App& app,
                                                            const StartSettings& given);

}  // namespace zk::shell
