// Pictures written as PNG files (8-bit RGB, no interlace), for a person to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace zk::platform {

// The PNG bytes of a picture of `width` x `height` pixels, row by row from the top.  Throws
// std::runtime_error when the picture is empty or its pixels do not match its size.
std::string EncodePng(int32_t width, int32_t height, const std::vector<COLORREF>& pixels);

}  // namespace zk::platform
