// The controls as a person sees them on a form's picture (Form::Paint): labels, buttons, text
// and combo boxes, frames, check and option buttons, picture boxes with what is painted on
// them, tab strips, each in its place, colours and font.
#pragma once

#include "platform/canvas.h"
#include "platform/forms.h"

namespace zk::platform {

// The font a device context uses for a control's font (96 pixels to the inch).
LogFont FontOf(const Font& font);

// Paints one control at its place on a canvas whose origin is the form's client area.
void PaintControl(const Control& control, Canvas& canvas);

// A control's place in the form's client area, in pixels (its containers' places added).
struct PixelRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};
PixelRect PlaceOnForm(const Control& control);

}  // namespace zk::platform
