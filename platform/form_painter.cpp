/*
 * Paints a form's controls onto a canvas. PaintControl finds a control's pixel rectangle by adding
 * up its containers' offsets, clips drawing to that rectangle and to every container's, then
 * chooses a painter by the control's dynamic type. Each painter takes its colours and border from
 * Back, Fore and Border, which prefer the control's own settings and fall back to defaults for its
 * kind. Edge draws the two-pixel raised or sunken bevels, and Text lays out captions and contents
 * through Lines. A control that is not Shown, or that matches no painter, leaves the canvas
 * unchanged.
 */
#include "platform/form_painter.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "platform/bitmap.h"

namespace zk::platform {

namespace {

// The system colours a control uses when it has none of its own.
constexpr int64_t kButtonFace = 0x8000000F, kButtonText = 0x80000012, kWindow = 0x80000005,
                  kWindowText = 0x80000008, kButtonShadow = 0x80000010, kButtonHighlight = 0x80000014,
                  kDarkShadow = 0x80000015, kGreyText = 0x80000011;
constexpr COLORREF kDropButtonArrow = RGB(0, 0, 0);

// An OLE colour that TranslateColor cannot resolve is painted black (0).
COLORREF Colour(int64_t ole) {
  COLORREF c = 0;
  return TranslateColor(ole, c) ? c : 0;
}

// Rounds to the nearest pixel; lround rounds halves away from zero.
int32_t Px(int32_t twips) { return static_cast<int32_t>(std::lround(twips / static_cast<double>(kTwipsPerPixel))); }

// The kind is matched by its KindName text, so the default colours and borders follow that word
// and not the C++ type.
bool Is(const Control& c, const char* kind) { return c.KindName() == kind; }

// What a control is painted with: its own colours, else those of its kind.
std::optional<COLORREF> Back(const Control& c) {
  // A control's own BackColor wins even for kinds that are otherwise see-through; nullopt tells
  // the painter not to fill at all.
  if (c.BackColor) return Colour(*c.BackColor);
  if (Is(c, "text box") || Is(c, "combo box")) return Colour(kWindow);
  if (Is(c, "button") || Is(c, "picture box") || Is(c, "tab strip")) return Colour(kButtonFace);
  return std::nullopt;  // labels, frames, check and option buttons: what lies below shows through
}

COLORREF Fore(const Control& c) {
  // A disabled control always gets grey text, even when it has its own ForeColor.
  if (!c.Enabled) return Colour(kGreyText);
  if (c.ForeColor) return Colour(*c.ForeColor);
  return Colour(Is(c, "text box") || Is(c, "combo box") ? kWindowText : kButtonText);
}

int32_t Border(const Control& c) {
  if (c.BorderStyle) return *c.BorderStyle;
  return Is(c, "text box") || Is(c, "picture box") || Is(c, "combo box") ? 1 : 0;
}

}  // namespace

LogFont FontOf(const Font& f) {
  LogFont l;
  // The face name is cut to 31 characters, which is what a LOGFONT face name holds beside its
  // terminator. The height is negative, a character height in pixels at 96 per inch: 8.25 pt gives
  // lround(11.0) = 11, so -11.
  l.faceName = ToCp1252(f.Name).substr(0, 31);
  l.height = -static_cast<int32_t>(std::lround(f.Size * 96.0 / 72.0));
  l.weight = f.Bold ? 700 : 400;
  return l;
}

PixelRect PlaceOnForm(const Control& control) {
  int64_t left = control.Left, top = control.Top;
  size_t depth = 0;
  // Offsets are summed as int64 so that deep nesting cannot overflow. The depth cap stops after at
  // most 63 containers, so a chain of containers that loops back on itself still ends.
  for (const Control* k = control.Container; k && ++depth < 64; k = k->Container) {
    left += k->Left;
    top += k->Top;
  }
  const auto px = [](int64_t twips) {
    // Clamping to ±2^28 twips keeps the value inside int32 before Px converts it.
    return Px(static_cast<int32_t>(std::clamp<int64_t>(twips, -(1 << 28), 1 << 28)));
  };
  const int32_t l = px(left), t = px(top);
  // A negative Width or Height gives an empty rectangle, which PaintControl then skips.
  return {l, t, l + std::max(0, Px(control.Width)), t + std::max(0, Px(control.Height))};
}

namespace {

// A raised or sunken edge two pixels wide, as the system draws buttons and boxes.
void Edge(Canvas& c, const PixelRect& r, bool raised) {
  const COLORREF light = Colour(kButtonHighlight), shadow = Colour(kButtonShadow), dark = Colour(kDarkShadow),
                 face = Colour(kButtonFace);
  // A raised edge is light at the top left and dark at the bottom right; a sunken edge swaps
  // these, with an inner ring in the dark shadow and face colours.
  const COLORREF outerTopLeft = raised ? light : shadow, outerBottomRight = raised ? dark : light;
  const COLORREF innerTopLeft = raised ? face : dark, innerBottomRight = raised ? shadow : face;
  c.Line(r.left, r.top, r.right - 1, r.top, outerTopLeft);
  c.Line(r.left, r.top, r.left, r.bottom - 1, outerTopLeft);
  c.Line(r.left, r.bottom - 1, r.right, r.bottom - 1, outerBottomRight);
  c.Line(r.right - 1, r.top, r.right - 1, r.bottom, outerBottomRight);
  c.Line(r.left + 1, r.top + 1, r.right - 2, r.top + 1, innerTopLeft);
  c.Line(r.left + 1, r.top + 1, r.left + 1, r.bottom - 2, innerTopLeft);
  c.Line(r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 2, innerBottomRight);
  c.Line(r.right - 2, r.top + 1, r.right - 2, r.bottom - 1, innerBottomRight);
}

// The lines of a text: its own line breaks (CR LF, LF), and each line broken between words
// where it is wider than `width` (when `wrap`).
std::vector<std::u16string> Lines(Canvas& c, const std::u16string& text, const LogFont& font, int32_t width, bool wrap) {
  std::vector<std::u16string> out;
  std::u16string line;
  // The line's width, added up character by character (the canvas does not kern).
  int64_t lineWidth = 0;
  auto flush = [&] {
    out.push_back(line);
    line.clear();
    lineWidth = 0;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i];
    // CR LF counts as one break: the CR is skipped and the LF flushes the line. A lone CR or LF
    // also breaks.
    if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    if (ch == u'\n' || ch == u'\r') {
      flush();
      continue;
    }
    line.push_back(ch);
    if (!wrap) continue;
    lineWidth += c.TextSize(std::u16string_view(&line.back(), 1), font).width;
    // Only a non-space character that overflows forces a break, so trailing spaces never push a
    // line over. The line is cut at its last space, and the space itself is dropped. For example,
    // at width 50 with every character 10 wide, "ab cdef" overflows at 'e' (60), so "ab" is
    // emitted and "cde" (30) carries on.
    if (width > 0 && ch != u' ' && lineWidth > width) {
      const size_t space = line.find_last_of(u' ');
      // A line with no space, or whose only space is its first character, is not broken, so one
      // long word overflows the width.
      if (space != std::u16string::npos && space > 0) {
        std::u16string rest = line.substr(space + 1);
        line.resize(space);
        flush();
        line = std::move(rest);
        lineWidth = c.TextSize(line, font).width;
      }
    }
  }
  // An empty text still yields one empty line, so Text always has at least one line to place.
  if (!line.empty() || out.empty()) flush();
  return out;
}

enum class Align { Left, Right, Centre };

// A caption as drawn: an "&" marks the access key that follows it and is not drawn ("&&" is one
// "&"); the system draws no underline until the user asks for keyboard cues.
std::u16string WithoutAccessKeys(std::u16string_view caption) {
  std::u16string out;
  out.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    // "&File" draws "File" and "&&" draws "&"; a lone '&' at the end is kept because nothing
    // follows it.
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    out.push_back(caption[i]);
  }
  return out;
}

// A text in a rectangle, line by line from its top (or centred in its height).
void Text(Canvas& c, const std::u16string& text, const Font& font, COLORREF colour, const PixelRect& r, Align align,
          bool wrap, bool middle) {
  const LogFont f = FontOf(font);
  const auto lines = Lines(c, text, f, r.Width(), wrap);
  // Every line is as tall as "x" in the font, and at least 1 pixel.
  const int32_t lineHeight = std::max(1, c.TextSize(u"x", f).height);
  int32_t y = r.top;
  if (middle) y = r.top + (r.Height() - lineHeight * static_cast<int32_t>(lines.size())) / 2;
  for (const auto& line : lines) {
    const int32_t w = c.TextSize(line, f).width;
    const int32_t x = align == Align::Left ? r.left : align == Align::Right ? r.right - w : r.left + (r.Width() - w) / 2;
    c.DrawText(x, y, line, f, colour);
    y += lineHeight;
    // Drawing stops once the next line would start at or below the bottom; a line that only partly
    // fits is still drawn, and the clip trims it.
    if (y >= r.bottom) break;
  }
}

Align AlignmentOf(const Control& c) {
  // Any Alignment value other than 1 or 2 is drawn left-aligned.
  return c.Alignment == 1 ? Align::Right : c.Alignment == 2 ? Align::Centre : Align::Left;
}

void Arrow(Canvas& c, int32_t cx, int32_t cy, bool down, COLORREF colour) {
  for (int32_t k = 0; k < 4; ++k) {
    // Four rows narrowing from 8 pixels to 2 form a triangle: pointing down it starts widest at
    // cy-2, and pointing up it starts widest at cy+1.
    const int32_t y = down ? cy - 2 + k : cy + 1 - k;
    c.Line(cx - 3 + k, y, cx + 4 - k, y, colour);
  }
}

void PaintButton(const Button& b, Canvas& c, const PixelRect& r) {
  // Back gives the button, text box, combo box, picture box and tab strip kinds a colour, so these
  // painters dereference it without a check.
  c.FillRect(r.left, r.top, r.right, r.bottom, *Back(b));
  Edge(c, r, true);
  // The picture is centred and drawn before the caption, so the caption lands on top of it.
  if (b.Picture.width > 0) {
    c.DrawBitmap(r.left + (r.Width() - b.Picture.width) / 2, r.top + (r.Height() - b.Picture.height) / 2, b.Picture);
  }
  Text(c, WithoutAccessKeys(b.Caption), b.font, Fore(b), {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, Align::Centre,
       false, true);
}

void PaintLabel(const Label& l, Canvas& c, const PixelRect& r) {
  if (const auto back = Back(l)) c.FillRect(r.left, r.top, r.right, r.bottom, *back);
  if (Border(l) == 1) c.FrameRect(r.left, r.top, r.right, r.bottom, RGB(0, 0, 0));
  const int32_t inset = Border(l) == 1 ? 1 : 0;
  Text(c, WithoutAccessKeys(l.Caption), l.font, Fore(l), {r.left + inset, r.top + inset, r.right - inset, r.bottom - inset},
       AlignmentOf(l), true, false);
}

void PaintTextBox(const TextBox& t, Canvas& c, const PixelRect& r) {
  c.FillRect(r.left, r.top, r.right, r.bottom, *Back(t));
  // A bordered text box gets a sunken two-pixel edge with its text one pixel further in. A
  // single-line box centres its text vertically, and a multi-line box wraps it from the top.
  const int32_t inset = Border(t) == 1 ? 2 : 0;
  if (Border(t) == 1) Edge(c, r, false);
  Text(c, t.Text(), t.font, Fore(t), {r.left + inset + 1, r.top + inset + 1, r.right - inset - 1, r.bottom - inset},
       AlignmentOf(t), t.MultiLine, !t.MultiLine);
}

void PaintComboBox(const ComboBox& b, Canvas& c, const PixelRect& r) {
  c.FillRect(r.left, r.top, r.right, r.bottom, *Back(b));
  Edge(c, r, false);
  // The drop-down button at the right.
  const int32_t bw = std::min(17, std::max(0, r.Width() - 4));
  const PixelRect button{r.right - 2 - bw, r.top + 2, r.right - 2, r.bottom - 2};
  c.FillRect(button.left, button.top, button.right, button.bottom, Colour(kButtonFace));
  Edge(c, button, true);
  Arrow(c, button.left + button.Width() / 2 - 1, button.top + button.Height() / 2, true, kDropButtonArrow);
  Text(c, b.Text(), b.font, Fore(b), {r.left + 4, r.top + 2, button.left - 1, r.bottom - 2}, Align::Left, false, true);
}

void PaintFrame(const Frame& f, Canvas& c, const PixelRect& r) {
  if (const auto back = Back(f)) c.FillRect(r.left, r.top, r.right, r.bottom, *back);
  const LogFont font = FontOf(f.font);
  const std::u16string shown = WithoutAccessKeys(f.Caption);
  const TextExtent caption = c.TextSize(shown, font);
  // An etched line round the frame, broken by the caption at its top left.
  const int32_t top = r.top + caption.height / 2;
  const COLORREF shadow = Colour(kButtonShadow), light = Colour(kButtonHighlight);
  // The shadow line is drawn first and the highlight one pixel right and down from it, which gives
  // the etched look.
  for (int k = 0; k < 2; ++k) {
    const COLORREF col = k == 0 ? shadow : light;
    const PixelRect e{r.left + k, top + k, r.right - 1 + k, r.bottom - 1 + k};
    c.Line(e.left, e.top, r.left + 6, e.top, col);
    c.Line(r.left + 10 + caption.width, e.top, e.right, e.top, col);
    c.Line(e.left, e.top, e.left, e.bottom, col);
    c.Line(e.left, e.bottom - 1, e.right, e.bottom - 1, col);
    c.Line(e.right - 1, e.top, e.right - 1, e.bottom, col);
  }
  c.DrawText(r.left + 8, r.top, shown, font, Fore(f));
}

void PaintCheck(const Control& k, const std::u16string& caption, bool round, int32_t value, Canvas& c,
                const PixelRect& r) {
  if (const auto back = Back(k)) c.FillRect(r.left, r.top, r.right, r.bottom, *back);
  // The 13-pixel box sits at the left, centred vertically, and its caption starts 4 px to its
  // right.
  const int32_t size = 13, top = r.top + (r.Height() - size) / 2;
  const PixelRect box{r.left, top, r.left + size, top + size};
  c.FillRect(box.left, box.top, box.right, box.bottom, Colour(kWindow));
  Edge(c, box, false);
  // Only a check box can reach vbGrayed (an option button passes vbChecked or vbUnchecked); its
  // mark is drawn in the shadow colour.
  const COLORREF mark = value == vbGrayed ? Colour(kButtonShadow) : RGB(0, 0, 0);
  if (value != vbUnchecked) {
    if (round) {
      // A 3×5 and a 5×3 rectangle overlap to form the small round dot of a chosen option button.
      c.FillRect(box.left + 5, box.top + 4, box.left + 8, box.top + 9, mark);
      c.FillRect(box.left + 4, box.top + 5, box.left + 9, box.top + 8, mark);
    } else {
      // The tick is seven one-pixel columns, each 3 tall, whose tops fall 5, 6, 7 and then rise 6,
      // 5, 4, 3.
      for (int32_t i = 0; i < 7; ++i) {
        const int32_t x = box.left + 3 + i, y = box.top + (i < 3 ? 5 + i : 9 - i);
        c.FillRect(x, y, x + 1, y + 3, mark);
      }
    }
  }
  Text(c, WithoutAccessKeys(caption), k.font, Fore(k), {box.right + 4, r.top, r.right, r.bottom}, Align::Left, false,
       true);
}

void PaintPictureBox(const PictureBox& p, Canvas& c, const PixelRect& r) {
  c.FillRect(r.left, r.top, r.right, r.bottom, *Back(p));
  const int32_t inset = Border(p) == 1 ? 2 : 0;
  // The box's own canvas is copied inside the border, and the sunken edge is drawn afterwards so
  // it covers whatever the copy laid on the border.
  c.Blit(r.left + inset, r.top + inset, p.canvas);
  if (Border(p) == 1) Edge(c, r, false);
}

void PaintTabStrip(const TabStrip& t, Canvas& c, const PixelRect& r) {
  const LogFont font = FontOf(t.font);
  // Each tab is as tall as a text line plus 6 px and as wide as its caption plus 12 px; tabs are
  // laid out from the left edge, and the panel's raised edge starts below them.
  const int32_t tabHeight = c.TextSize(u"x", font).height + 6;
  c.FillRect(r.left, r.top, r.right, r.bottom, *Back(t));
  Edge(c, {r.left, r.top + tabHeight, r.right, r.bottom}, true);
  int32_t x = r.left;
  for (size_t i = 0; i < t.Tabs.size(); ++i) {
    const int32_t w = c.TextSize(t.Tabs[i], font).width + 12;
    const bool selected = static_cast<int32_t>(i) == t.SelectedIndex();
    // The selected tab starts 2 px higher and reaches 1 px lower, over the panel's top edge, which
    // was drawn first, so it stands in front of the panel.
    const PixelRect tab{x, r.top + (selected ? 0 : 2), x + w, r.top + tabHeight + (selected ? 1 : 0)};
    c.FillRect(tab.left, tab.top, tab.right, tab.bottom, *Back(t));
    Edge(c, tab, true);
    c.DrawText(tab.left + 6, tab.top + 3, t.Tabs[i], font, Fore(t));
    x += w;
  }
}

}  // namespace

void PaintControl(const Control& control, Canvas& canvas) {
  // Shown requires the control and every container to be visible; a disabled control is still
  // painted, with grey text.
  if (!control.Shown()) return;
  const PixelRect r = PlaceOnForm(control);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // What a control paints stays inside it (and inside its containers).
  PixelRect clip = r;
  size_t depth = 0;
  // The clip shrinks to the overlap with each container's rectangle, capped at the same depth as
  // PlaceOnForm.
  for (const Control* k = control.Container; k && ++depth < 64; k = k->Container) {
    const PixelRect outer = PlaceOnForm(*k);
    clip = {std::max(clip.left, outer.left), std::max(clip.top, outer.top), std::min(clip.right, outer.right),
            std::min(clip.bottom, outer.bottom)};
  }
  if (clip.Width() <= 0 || clip.Height() <= 0) return;
  canvas.SetClip(clip.left, clip.top, clip.right, clip.bottom);
  // Each kind is tested in turn by dynamic_cast. An Image, or any kind not listed, matches no
  // branch, so only the clip is set and cleared.
  if (const auto* b = dynamic_cast<const Button*>(&control)) {
    PaintButton(*b, canvas, r);
  } else if (const auto* l = dynamic_cast<const Label*>(&control)) {
    PaintLabel(*l, canvas, r);
  } else if (const auto* t = dynamic_cast<const TextBox*>(&control)) {
    PaintTextBox(*t, canvas, r);
  } else if (const auto* cb = dynamic_cast<const ComboBox*>(&control)) {
    PaintComboBox(*cb, canvas, r);
  } else if (const auto* f = dynamic_cast<const Frame*>(&control)) {
    PaintFrame(*f, canvas, r);
  } else if (const auto* k = dynamic_cast<const CheckBox*>(&control)) {
    PaintCheck(*k, k->Caption, false, k->Value(), canvas, r);
  } else if (const auto* o = dynamic_cast<const OptionButton*>(&control)) {
    PaintCheck(*o, o->Caption, true, o->Value() ? vbChecked : vbUnchecked, canvas, r);
  } else if (const auto* p = dynamic_cast<const PictureBox*>(&control)) {
    PaintPictureBox(*p, canvas, r);
  } else if (const auto* s = dynamic_cast<const TabStrip*>(&control)) {
    PaintTabStrip(*s, canvas, r);
  }
  // The clip is cleared so that the next control painted is not held inside this one.
  canvas.ClearClip();
}


}  // namespace zk::platform
