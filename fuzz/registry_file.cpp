// The settings-file reader on any bytes: it either reads a tree or throws RegistryFileError.
// What it reads, written again and read back, gives the same text (nothing is lost or altered
// on the way through the file).  The old text's comments kept across that write change nothing
// the reader sees, and keeping them again changes nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/registry_comments.h"
#include "platform/registry_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zk::platform;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RegistryRoots roots;
  try {
    roots = ParseRegistryText(text, "fuzz.reg");
  } catch (const RegistryFileError&) {
    return 0;
  }
  const std::string written = RegistryText(roots);
  if (RegistryText(ParseRegistryText(written, "written.reg")) != written) __builtin_trap();
  const std::string kept = KeepComments(text, written);
  if (RegistryText(ParseRegistryText(kept, "kept.reg")) != written) __builtin_trap();
  if (KeepComments(kept, written) != kept) __builtin_trap();
  return 0;
}
