// A drawing surface with real pixels: the client area of a picture box or a form as its
// device context paints it.  Rectangles fill and lines draw into the pixel buffer; text is
// kept as the runs written (position, font, angle, colour), since the stand-in has no glyphs.
// The pixels can be read back and written out as a PPM image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zk::platform {

// A colour as the platform keeps it: 0x00BBGGRR.
using COLORREF = uint32_t;
inline constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}
inline constexpr uint8_t GetRValue(COLORREF c) { return c & 0xFF; }
inline constexpr uint8_t GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
inline constexpr uint8_t GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

// The colour a value of the forms toolkit stands for: an RGB value as it is, a system colour
// (0x80000000 plus the index, &H8000000F the button face) as the desktop's current colour for
// it (OleTranslateColor).  Returns false for a value that is neither.
bool TranslateColor(int64_t oleColor, COLORREF& out);

// A font as a device context uses it (CreateFont's arguments that matter here).
struct LogFont {
  std::string faceName;  // ANSI, at most 31 characters
  int32_t height = 0;    // negative: the character height in pixels
  int32_t weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  int32_t escapement = 0;  // tenths of a degree, counter-clockwise
  bool operator==(const LogFont&) const = default;
};

struct TextRun {
  int32_t x = 0, y = 0;
  std::string text;  // ANSI, as written
  LogFont font;
  COLORREF colour = 0;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int32_t widthPx, int32_t heightPx, COLORREF background = RGB(255, 255, 255));

  // A new size, every pixel the background, no text.
  void Reset(int32_t widthPx, int32_t heightPx, COLORREF background = RGB(255, 255, 255));
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // The pixel at (x, y); throws std::out_of_range outside the surface.
  COLORREF Pixel(int32_t x, int32_t y) const;

  // FillRect: the pixels left <= x < right, top <= y < bottom, clipped to the surface; the
  // text runs that start there are painted over.
  void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF colour);
  // A horizontal line from x1 to x2 (x2 excluded) `width` pixels thick, its top row at y.
  void HLine(int32_t x1, int32_t x2, int32_t y, int32_t width, COLORREF colour);
  // TextOut with the selected font and the text colour.
  void TextOut(int32_t x, int32_t y, std::string text, const LogFont& font, COLORREF colour = 0);
  const std::vector<TextRun>& Texts() const { return texts_; }
  // How many times the surface was painted (Refresh of its control).
  int32_t refreshes = 0;

  // The picture as a binary PPM (P6) image.
  std::string ToPpm() const;

 private:
  int32_t width_ = 0, height_ = 0;
  std::vector<COLORREF> pixels_;
  std::vector<TextRun> texts_;
};

}  // namespace zk::platform
