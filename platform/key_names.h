// The names of keys in braces that both send-keys notations share ("{ENTER}", "{NUMLOCK}",
// "{F12}"): one table (data/platform/send-keys-names.tsv), read and checked once.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zk::platform {

// The virtual-key code of a key name, compared without regard to case; none for a name the
// table does not hold.  Throws a DataFileError when the table is damaged.
std::optional<uint16_t> KeyByName(std::u16string_view name);

}  // namespace zk::platform
