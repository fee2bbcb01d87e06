// The Unicode toolbar's hook keys: the starting list (starting-keys.tsv), the literal keys
// (literal-keys.tsv) and the key set of each layout (key-sets.tsv).
#pragma once

#include "engine/engine_tables.h"

namespace zk::engine {

inline constexpr TableView<&EngineTables::startingKeys> kStartingKeys{};
inline constexpr TableView<&EngineTables::literalKeys> kLiteralKeys{};
inline constexpr TableView<&EngineTables::releasePunctuation> kReleasePunctuation{};
inline constexpr TableView<&EngineTables::trapPunctuation> kTrapPunctuation{};
inline constexpr TableView<&EngineTables::keySetAgafari> kKeySetAgafari{};
inline constexpr TableView<&EngineTables::keySetAlpas> kKeySetAlpas{};
inline constexpr TableView<&EngineTables::keySetPowerGeez> kKeySetPowerGeez{};
inline constexpr TableView<&EngineTables::keySetTypewriter> kKeySetTypewriter{};
inline constexpr TableView<&EngineTables::keySetPhonetic> kKeySetPhonetic{};
inline constexpr TableView<&EngineTables::keySetPhonetic4> kKeySetPhonetic4{};
inline constexpr TableView<&EngineTables::keySetPhonetic5> kKeySetPhonetic5{};

}  // namespace zk::engine
