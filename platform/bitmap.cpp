#include "platform/bitmap.h"

#include <map>

namespace zk::platform {

namespace {
// The image lists alive, by handle (one user-interface thread reaches them).
std::map<intptr_t, const ImageList*>& Lists() {
  static std::map<intptr_t, const ImageList*> lists;
  return lists;
}
intptr_t nextHandle = 0x7100;
}  // namespace

ImageList::ImageList() : handle_(nextHandle++) { Lists()[handle_] = this; }

ImageList::~ImageList() { Lists().erase(handle_); }

const ImageList* ImageList::FromHandle(intptr_t handle) {
  const auto it = Lists().find(handle);
  return it == Lists().end() ? nullptr : it->second;
}

}  // namespace zk::platform
