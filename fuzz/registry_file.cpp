// The settings-file reader on any bytes: it either reads a tree or throws RegistryFileError.
// What it reads, written again and read back, gives the same text (nothing is lost or altered
// on the way through the file).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/registry_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zk::platform::RegistryRoots roots;
  try {
    roots = zk::platform::ParseRegistryText(text, "fuzz.reg");
  } catch (const zk::platform::RegistryFileError&) {
    return 0;
  }
  const std::string written = zk::platform::RegistryText(roots);
  const std::string again = zk::platform::RegistryText(zk::platform::ParseRegistryText(written, "written.reg"));
  if (again != written) __builtin_trap();
  return 0;
}
