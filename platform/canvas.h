// A drawing surface with real pixels: the client area of a picture box or a form as its
// device context paints it.  Rectangles fill, lines draw, small pictures are copied in, and
// text is drawn with the desktop's fonts (platform/typeface.h); the runs written by TextOut
// are kept as well (position, font, angle, colour).  Painting may be clipped to a rectangle.
// The pixels can be read back and written out as a PNG or PPM image.
#pragma once

#include "base/export.h"

#include <cstdint>
#include <string>
#include <string_view>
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
ZK_HOST_API bool TranslateColor(int64_t oleColor, COLORREF& out);

// A font as a device context uses it (CreateFont's arguments that matter here).
struct LogFont {
  std::string faceName;  // ANSI, at most 31 characters
  int32_t height = 0;    // negative: the character height in pixels
  int32_t weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  int32_t escapement = 0;  // tenths of a degree, counter-clockwise
  bool operator==(const LogFont&) const = default;
};

// The size of a text in a font, in pixels.
struct TextExtent {
  int32_t width = 0;   // the advance of the whole text
  int32_t ascent = 0;  // from the top of the line to the base line
  int32_t height = 0;  // the line's height (ascent and descent)
};

struct Bitmap;

struct TextRun {
  int32_t x = 0, y = 0;
  std::string text;  // ANSI, as written
  LogFont font;
  COLORREF colour = 0;
};

class ZK_HOST_API Canvas {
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
  // One pixel (SetPixel); and a colour laid over a pixel with a coverage of 0 to 255.
  void SetPixel(int32_t x, int32_t y, COLORREF colour);
  void Blend(int32_t x, int32_t y, COLORREF colour, uint8_t coverage);
  // A line one pixel wide from (x1, y1) to (x2, y2), the last point left out (MoveTo, LineTo).
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF colour);
  // The outline of a rectangle, one pixel inside its edges (FrameRect).
  void FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF colour);
  // A picture with its top left corner at (x, y); its transparent pixels leave the canvas.
  void DrawBitmap(int32_t x, int32_t y, const Bitmap& picture);
  // Another canvas copied in with its top left corner at (x, y) (a child window's picture).
  void Blit(int32_t x, int32_t y, const Canvas& from);
  // TextOut with the selected font and the text colour: the run is kept and its glyphs drawn.
  void TextOut(int32_t x, int32_t y, std::string text, const LogFont& font, COLORREF colour = 0);
  // Text drawn with its line's top left corner at (x, y), in the text's direction.
  void DrawText(int32_t x, int32_t y, std::u16string_view text, const LogFont& font, COLORREF colour);
  // The size of a text in a font (GetTextExtentPoint32).
  static TextExtent TextSize(std::u16string_view text, const LogFont& font);
  const std::vector<TextRun>& Texts() const { return texts_; }
  // Painting stays inside the rectangle, until the clip is cleared.
  void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void ClearClip();
  // How many times the surface was painted (Refresh of its control).
  int32_t refreshes = 0;

  // The picture as a binary PPM (P6) image, and as a PNG one.
  std::string ToPpm() const;
  std::string ToPng() const;

  // The largest surface: a bigger one is cut to this size.
  static constexpr int32_t kMaxSide = 4096;

 private:
  bool Inside(int32_t x, int32_t y) const {
    return x >= clipLeft_ && y >= clipTop_ && x < clipRight_ && y < clipBottom_;
  }
  COLORREF& At(int32_t x, int32_t y) {
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  }
  int32_t width_ = 0, height_ = 0;
  int32_t clipLeft_ = 0, clipTop_ = 0, clipRight_ = 0, clipBottom_ = 0;
  std::vector<COLORREF> pixels_;
  std::vector<TextRun> texts_;
};

}  // namespace zk::platform
