/*
 * Encodes a buffer of COLORREF pixels as an 8-bit RGB PNG in memory with libpng, writing through
 * callbacks that append to a string. libpng errors are turned into exceptions, and a guard
 * destroys the write and info structures on every exit.
 */
#include "platform/png_image.h"

#include <png.h>

#include <stdexcept>

namespace zk::platform {

namespace {

// libpng's write callback: the io pointer is the output string set by png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// Nothing is buffered outside the string, so flushing has nothing to do.
void Flush(png_structp) {}

// libpng reports errors by a long jump; a C++ exception leaves its frames the same way.
[[noreturn]] void Fail(png_structp, png_const_charp message) { throw std::runtime_error(std::string("PNG: ") + message); }

void Warn(png_structp, png_const_charp) {}

}  // namespace

std::string EncodePng(int32_t width, int32_t height, const std::vector<COLORREF>& pixels) {
  // PNG's own limit is 2^31 - 1 pixels a side; a canvas is far smaller.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    throw std::runtime_error("PNG: no picture to write");
  }
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
  if (!png) throw std::runtime_error("PNG: out of memory");
  png_infop info = png_create_info_struct(png);
  // The guard is built before the info check, so the write struct is freed even when creating the
  // info struct fails.
  struct Release {
    png_structp& png;
    png_infop& info;
    ~Release() { png_destroy_write_struct(&png, &info); }
  } release{png, info};
  if (!info) throw std::runtime_error("PNG: out of memory");
  png_set_write_fn(png, &out, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One row of three bytes per pixel, reused for every row: a width of 2 gives 6 bytes laid out R
  // G B R G B.
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const COLORREF c = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      row[static_cast<size_t>(x) * 3] = GetRValue(c);
      row[static_cast<size_t>(x) * 3 + 1] = GetGValue(c);
      row[static_cast<size_t>(x) * 3 + 2] = GetBValue(c);
    }
    png_write_row(png, row.data());
  }
  // Passing no info writes no chunks after the image data, only the end chunk.
  png_write_end(png, nullptr);
  return out;
}

}  // namespace zk::platform
