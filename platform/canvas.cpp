/*
 * Implements the pixel canvas and the colour translation for the forms toolkit. Every drawing call
 * ends in FillRect, SetPixel or Blend, and these are the only places that check the clip
 * rectangle. Because of that, a clip set by SetClip holds for lines, frames, pictures, blits and
 * glyphs alike, while Pixel reads the whole surface whatever the clip is. Reset sets the size
 * before it calls ClearClip, because the clip is clamped to the current size. FillRect also drops
 * the TextOut runs it covers, so that Texts() matches what is still visible.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

#include "base/text.h"
#include "platform/bitmap.h"
#include "platform/png_image.h"
#include "platform/typeface.h"

namespace zk::platform {

namespace {
// The desktop's system colours (GetSysColor), by index: scroll bar, desktop, active caption,
// inactive caption, menu, window, window frame, menu text, window text, caption text, active
// border, inactive border, application workspace, highlight, highlighted text, button face,
// button shadow, grey text, button text, inactive caption text, button highlight, 3-D dark
// shadow, 3-D light, tool-tip text, tool-tip background.
constexpr std::array<COLORREF, 25> kSystemColours = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225)};
constexpr int64_t kSystemColourBase = 0x80000000LL;
}  // namespace

// An RGB value from 0 to 0xFFFFFF is returned unchanged. Negative values, and values from
// 0x1000000 up to just below the system base, are rejected.
bool TranslateColor(int64_t oleColor, COLORREF& out) {
  if (oleColor >= 0 && oleColor <= 0xFFFFFF) {
    out = static_cast<COLORREF>(oleColor);
    return true;
  }
  // For example, 0x8000000F gives index 15, which is RGB(240, 240, 240) in the table. 0x80000019
  // gives index 25, which is past the 25 entries, so the call returns false.
  const int64_t index = oleColor - kSystemColourBase;
  if (index >= 0 && index < static_cast<int64_t>(kSystemColours.size())) {
    out = kSystemColours[static_cast<size_t>(index)];
    return true;
  }
  return false;
}

Canvas::Canvas(int32_t widthPx, int32_t heightPx, COLORREF background) { Reset(widthPx, heightPx, background); }

// The sizes are clamped to 0 to kMaxSide, so a request of 5000 by -3 makes a 4096 by 0 surface
// with no pixels.
void Canvas::Reset(int32_t widthPx, int32_t heightPx, COLORREF background) {
  width_ = std::clamp(widthPx, 0, kMaxSide);
  height_ = std::clamp(heightPx, 0, kMaxSide);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), background);
  texts_.clear();
  // This must come after width_ and height_ are set, because SetClip clamps against them.
  ClearClip();
}

// Right and bottom are clamped to at least left and top, so an inverted rectangle becomes an empty
// clip rather than an inverted one.
void Canvas::SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  clipLeft_ = std::clamp(left, 0, width_);
  clipTop_ = std::clamp(top, 0, height_);
  clipRight_ = std::clamp(right, clipLeft_, width_);
  clipBottom_ = std::clamp(bottom, clipTop_, height_);
}

void Canvas::ClearClip() { SetClip(0, 0, width_, height_); }

COLORREF Canvas::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside the surface");
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

// The clamping to the clip keeps every index inside pixels_. When right is below left, the
// std::max below turns the row into an empty range.
void Canvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF colour) {
  left = std::clamp(left, clipLeft_, clipRight_);
  right = std::clamp(right, clipLeft_, clipRight_);
  top = std::clamp(top, clipTop_, clipBottom_);
  bottom = std::clamp(bottom, clipTop_, clipBottom_);
  for (int32_t y = top; y < bottom; ++y) {
    const auto row = pixels_.begin() + static_cast<ptrdiff_t>(y) * width_;
    std::fill(row + left, row + std::max(left, right), colour);
  }
  // Text written where the rectangle now is is painted over.
  std::erase_if(texts_, [&](const TextRun& t) { return t.x >= left && t.x < right && t.y >= top && t.y < bottom; });
}

void Canvas::HLine(int32_t x1, int32_t x2, int32_t y, int32_t width, COLORREF colour) {
  // A width of zero or less still draws one row. When x1 equals x2, nothing is drawn.
  const int32_t thick = std::max(1, width);
  // Far-off coordinates are clipped before they are added up.
  const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + thick, height_);
  FillRect(std::min(x1, x2), y, std::max(x1, x2), static_cast<int32_t>(bottom), colour);
}

void Canvas::SetPixel(int32_t x, int32_t y, COLORREF colour) {
  // The top byte is dropped, so stored pixels always keep the 0x00BBGGRR form.
  if (Inside(x, y)) At(x, y) = colour & 0xFFFFFF;
}

void Canvas::Blend(int32_t x, int32_t y, COLORREF colour, uint8_t coverage) {
  if (!Inside(x, y)) return;
  COLORREF& p = At(x, y);
  // Each channel is rounded to the nearest value. For example, with coverage 128, white over black
  // gives (255*128 + 0 + 127)/255 = 128.
  auto mix = [coverage](uint8_t below, uint8_t over) {
    return static_cast<uint8_t>((over * coverage + below * (255 - coverage) + 127) / 255);
  };
  p = RGB(mix(GetRValue(p), GetRValue(colour)), mix(GetGValue(p), GetGValue(colour)),
          mix(GetBValue(p), GetBValue(colour)));
}

void Canvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF colour) {
  // Bresenham's walk; points far outside are clipped first, so the walk stays short.
  const int64_t limit = 4 * static_cast<int64_t>(kMaxSide);
  if (std::llabs(x1) > limit || std::llabs(x2) > limit || std::llabs(y1) > limit || std::llabs(y2) > limit) {
    // Beyond the limit, only a horizontal or vertical line that crosses the surface is drawn, as a
    // one-pixel rectangle. Any other far line draws nothing.
    if (y1 == y2 && y1 >= 0 && y1 < height_) {
      FillRect(std::min(x1, x2), y1, std::max(x1, x2), y1 + 1, colour);
    } else if (x1 == x2 && x1 >= 0 && x1 < width_) {
      FillRect(x1, std::min(y1, y2), x1 + 1, std::max(y1, y2), colour);
    }
    return;
  }
  const int32_t dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int32_t err = dx + dy, x = x1, y = y1;
  // The end point is never plotted. For example, (0,0) to (3,1) plots (0,0), (1,0) and (2,1), with
  // err going 2, 1, 3, 2.
  while (x != x2 || y != y2) {
    SetPixel(x, y, colour);
    const int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void Canvas::FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF colour) {
  // Each edge is a one-pixel FillRect, so the frame obeys the clip. An empty or inverted rectangle
  // draws nothing.
  if (right <= left || bottom <= top) return;
  FillRect(left, top, right, top + 1, colour);
  FillRect(left, bottom - 1, right, bottom, colour);
  FillRect(left, top, left + 1, bottom, colour);
  FillRect(right - 1, top, right, bottom, colour);
}

void Canvas::DrawBitmap(int32_t x, int32_t y, const Bitmap& picture) {
  for (int32_t row = 0; row < picture.height; ++row) {
    for (int32_t col = 0; col < picture.width; ++col) {
      // At reports kTransparent outside the picture, and those pixels are skipped. SetPixel clips
      // each pixel on the canvas side.
      const COLORREF c = picture.At(col, row);
      if (c != Bitmap::kTransparent) SetPixel(x + col, y + row, c);
    }
  }
}

void Canvas::Blit(int32_t x, int32_t y, const Canvas& from) {
  for (int32_t row = 0; row < from.height_; ++row) {
    // Every source pixel is copied, with no transparency. Reading stays inside from, so Pixel
    // cannot throw here.
    for (int32_t col = 0; col < from.width_; ++col) SetPixel(x + col, y + row, from.Pixel(col, row));
  }
}

void Canvas::TextOut(int32_t x, int32_t y, std::string text, const LogFont& font, COLORREF colour) {
  // The text is decoded and drawn before it is moved into the kept run, so the call order matters.
  // The run keeps the original 8-bit bytes.
  DrawText(x, y, FromCp1252(text), font, colour);
  texts_.push_back({x, y, std::move(text), font, colour});
}

void Canvas::DrawText(int32_t x, int32_t y, std::u16string_view text, const LogFont& font, COLORREF colour) {
  // Each glyph pixel's coverage is blended over what lies below, so anti-aliased edges mix with
  // the background, and the clip still holds.
  Typefaces::Desktop().Draw(text, font, x, y,
                            [&](int32_t px, int32_t py, uint8_t coverage) { Blend(px, py, colour, coverage); });
}

// This is static: the size depends only on the desktop typefaces and the font, never on this
// canvas.
TextExtent Canvas::TextSize(std::u16string_view text, const LogFont& font) {
  return Typefaces::Desktop().Measure(text, font);
}

std::string Canvas::ToPng() const { return EncodePng(width_, height_, pixels_); }

std::string Canvas::ToPpm() const {
  // For example, a 2 by 1 canvas gives the header "P6\n2 1\n255\n" followed by six bytes.
  std::string out = "P6\n" + std::to_string(width_) + " " + std::to_string(height_) + "\n255\n";
  out.reserve(out.size() + pixels_.size() * 3);
  // Bytes are written as R, G, B, which is the reverse of the order inside a COLORREF, where red
  // is the low byte.
  for (COLORREF c : pixels_) {
    out.push_back(static_cast<char>(GetRValue(c)));
    out.push_back(static_cast<char>(GetGValue(c)));
    out.push_back(static_cast<char>(GetBValue(c)));
  }
  return out;
}

}  // namespace zk::platform
