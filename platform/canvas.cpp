#include "platform/canvas.h"

#include <algorithm>
#include <array>
#include <stdexcept>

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

bool TranslateColor(int64_t oleColor, COLORREF& out) {
  if (oleColor >= 0 && oleColor <= 0xFFFFFF) {
    out = static_cast<COLORREF>(oleColor);
    return true;
  }
  const int64_t index = oleColor - kSystemColourBase;
  if (index >= 0 && index < static_cast<int64_t>(kSystemColours.size())) {
    out = kSystemColours[static_cast<size_t>(index)];
    return true;
  }
  return false;
}

Canvas::Canvas(int32_t widthPx, int32_t heightPx, COLORREF background) { Reset(widthPx, heightPx, background); }

void Canvas::Reset(int32_t widthPx, int32_t heightPx, COLORREF background) {
  width_ = std::max(0, widthPx);
  height_ = std::max(0, heightPx);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), background);
  texts_.clear();
}

COLORREF Canvas::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside the surface");
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Canvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF colour) {
  left = std::clamp(left, 0, width_);
  right = std::clamp(right, 0, width_);
  top = std::clamp(top, 0, height_);
  bottom = std::clamp(bottom, 0, height_);
  for (int32_t y = top; y < bottom; ++y) {
    const auto row = pixels_.begin() + static_cast<ptrdiff_t>(y) * width_;
    std::fill(row + left, row + std::max(left, right), colour);
  }
  // Text written where the rectangle now is is painted over.
  std::erase_if(texts_, [&](const TextRun& t) { return t.x >= left && t.x < right && t.y >= top && t.y < bottom; });
}

void Canvas::HLine(int32_t x1, int32_t x2, int32_t y, int32_t width, COLORREF colour) {
  const int32_t thick = std::max(1, width);
  // Far-off coordinates are clipped before they are added up.
  const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + thick, height_);
  FillRect(std::min(x1, x2), y, std::max(x1, x2), static_cast<int32_t>(bottom), colour);
}

void Canvas::TextOut(int32_t x, int32_t y, std::string text, const LogFont& font, COLORREF colour) {
  texts_.push_back({x, y, std::move(text), font, colour});
}

std::string Canvas::ToPpm() const {
  std::string out = "P6\n" + std::to_string(width_) + " " + std::to_string(height_) + "\n255\n";
  out.reserve(out.size() + pixels_.size() * 3);
  for (COLORREF c : pixels_) {
    out.push_back(static_cast<char>(GetRValue(c)));
    out.push_back(static_cast<char>(GetGValue(c)));
    out.push_back(static_cast<char>(GetBValue(c)));
  }
  return out;
}

}  // namespace zk::platform
