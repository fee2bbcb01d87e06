// Small pictures (icons, button faces, images of an image list): pixels with a transparent
// colour, drawn onto a canvas.  An image list is known to the desktop by its handle, as the
// system's image lists are: a handle that names no list draws nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas.h"

namespace zk::platform {

struct Bitmap {
  // A pixel that lets what lies below show through.
  static constexpr COLORREF kTransparent = 0xFF000000;
  int32_t width = 0, height = 0;
  std::vector<COLORREF> pixels;  // row by row from the top; kTransparent or 0x00BBGGRR
  COLORREF At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return kTransparent;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

class ImageList {
 public:
  ImageList();
  ~ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;
  intptr_t Handle() const { return handle_; }
  std::vector<Bitmap> images;
  // The list a handle names, or none.
  static const ImageList* FromHandle(intptr_t handle);

 private:
  intptr_t handle_;
};

}  // namespace zk::platform
