// The comments of a settings file kept across a write, on any old text: the text written with
// them is read as the same tree as without them, and keeping them again changes nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/registry_comments.h"
#include "platform/registry_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view old(reinterpret_cast<const char*>(data), size);
  zk::platform::RegistryRoots roots;
  try {
    roots = zk::platform::ParseRegistryText(old, "fuzz.reg");
  } catch (const zk::platform::RegistryFileError&) {
    return 0;
  }
  const std::string plain = zk::platform::RegistryText(roots);
  const std::string kept = zk::platform::KeepComments(old, plain);
  // Comments change nothing the reader sees.
  if (zk::platform::RegistryText(zk::platform::ParseRegistryText(kept, "kept.reg")) != plain) __builtin_trap();
  if (zk::platform::KeepComments(kept, plain) != kept) __builtin_trap();
  return 0;
}
