#include "accessories/c_logo.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "platform/bitmap.h"

namespace zk::accessories {

using namespace zk::platform;

namespace {
// Rounds to the nearest integer, halves to the even one.
int32_t RoundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
}  // namespace

cLogo::cLogo() {
  int64_t none = -1;
  SetColour(0, none, start_);
  none = -1;
  SetColour(kButtonFaceColour, none, end_);
}

bool cLogo::SetColour(int64_t value, int64_t& stored, int16_t components[3]) {
  if (value == stored) return false;
  stored = value;
  COLORREF rgb = 0;
  if (!TranslateColor(value, rgb)) rgb = 0;
  components[0] = GetRValue(rgb);
  components[1] = GetGValue(rgb);
  components[2] = GetBValue(rgb);
  return true;
}

void cLogo::StartColor(int64_t oColor) {
  if (SetColour(oColor, startColor_, start_) && box_) Draw();
}

void cLogo::EndColor(int64_t oColor) {
  if (SetColour(oColor, endColor_, end_) && box_) Draw();
}

void cLogo::Draw() {
  if (!box_) return;
  const int32_t h = box_->Height / kTwipsPerPixel;
  const int32_t w = box_->Width / kTwipsPerPixel;
  // A box without height has nothing to paint (and no colour steps to divide by).
  if (h <= 0 || w < 0) return;
  Canvas& canvas = box_->canvas;
  if (canvas.Width() != w || canvas.Height() != h) canvas.Reset(w, h);
  const int32_t step = std::max(1, h / 255);
  int32_t colour[3] = {start_[0], start_[1], start_[2]};
  const int32_t delta[3] = {end_[0] - start_[0], end_[1] - start_[1], end_[2] - start_[2]};
  int32_t bottom = h;
  for (int32_t i = h; i >= 0; i -= step) {
    canvas.FillRect(0, bottom - step, w, bottom,
                    RGB(static_cast<uint8_t>(colour[0]), static_cast<uint8_t>(colour[1]),
                        static_cast<uint8_t>(colour[2])));
    bottom -= step;
    for (int k = 0; k < 3; ++k) {
      // The whole sum is rounded, not only the step: 255 + 2 x (-255) / 4 = 127.5 gives 128.
      colour[k] = RoundHalfEven(start_[k] + static_cast<double>(h - i) * delta[k] / h);
    }
  }
  int32_t textY = h - 2;
  if (imageList_ != 0 && iconIndex_ > 0) {
    const int32_t x = (w - 16) / 2, y = h - 18;
    drawnImages.push_back({imageList_, iconIndex_, x, y});
    // ImageList_Draw, transparently: a handle that names no list, or an index past its end,
    // draws nothing.
    if (const ImageList* list = ImageList::FromHandle(imageList_);
        list && static_cast<size_t>(iconIndex_) < list->images.size()) {
      canvas.DrawBitmap(x, y, list->images[static_cast<size_t>(iconIndex_)]);
    }
    textY = h - 20;
  }
  LogFont font;
  font.faceName = ToCp1252(box_->font.Name).substr(0, 31);
  font.height = -static_cast<int32_t>(std::lround(std::nearbyint(box_->font.Size) * kLogPixelsY / 72.0));
  font.weight = box_->font.Bold ? 700 : 400;
  font.escapement = 900;
  canvas.TextOut(0, textY, ToCp1252(caption_), font);
  ++canvas.refreshes;
}

}  // namespace zk::accessories
