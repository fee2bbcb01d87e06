// cLogo: a side bar of the kind shown beside menus and dialogs, painted into a picture box: a
// vertical colour gradient from StartColor at the bottom to EndColor at the top, an optional
// small image from an image list near the bottom, and a caption rotated by 90 degrees along
// the left edge, reading upwards.
#pragma once

#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "platform/forms.h"

namespace zk::accessories {

// The system button-face colour (&H8000000F).
inline constexpr int64_t kButtonFaceColour = 0x8000000FLL;
// The screen's logical pixels per inch.
inline constexpr int32_t kLogPixelsY = 96;

class cLogo {
 public:
  cLogo();

  void hImageList(intptr_t hIml) { imageList_ = hIml; }
  void IconIndex(int32_t index) { iconIndex_ = index; }
  const std::u16string& Caption() const { return caption_; }
  void Caption(std::u16string sCaption) { caption_ = std::move(sCaption); }
  void DrawingObject(platform::PictureBox& picThis) { box_ = &picThis; }
  int64_t StartColor() const { return startColor_; }
  void StartColor(int64_t oColor);
  int64_t EndColor() const { return endColor_; }
  void EndColor(int64_t oColor);

  // Paints the bar; a box without height (or none set) is left as it is.
  void Draw();

  // The images drawn, for tests: the list, the index and the place of each.
  struct DrawnImage {
    intptr_t list;
    int32_t index, x, y;
  };
  std::vector<DrawnImage> drawnImages;

 private:
  // Stores and translates a colour; false when it is the stored one already.
  static bool SetColour(int64_t value, int64_t& stored, int16_t components[3]);

  intptr_t imageList_ = 0;
  int32_t iconIndex_ = 0;
  std::u16string caption_;
  platform::PictureBox* box_ = nullptr;
  int64_t startColor_ = 0, endColor_ = kButtonFaceColour;
  int16_t start_[3] = {0, 0, 0}, end_[3] = {0, 0, 0};
};

}  // namespace zk::accessories
