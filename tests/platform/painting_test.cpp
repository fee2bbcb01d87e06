// The canvas with real pixels: lines, frames, pictures, clipping, text with the desktop's
// fonts (Latin, Ethiopic, a legacy font through its encoding, rotated), the PNG it writes, and
// forms painting their controls.
#include <gtest/gtest.h>
#include <png.h>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/form_painter.h"
#include "platform/forms.h"
#include "platform/machine.h"
#include "platform/typeface.h"

namespace zk::platform {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// The pixels of a rectangle that are not `background`.
int Inked(const Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF background = kWhite) {
  int n = 0;
  for (int32_t y = std::max(0, top); y < std::min(bottom, c.Height()); ++y) {
    for (int32_t x = std::max(0, left); x < std::min(right, c.Width()); ++x) n += c.Pixel(x, y) != background;
  }
  return n;
}

LogFont Font(const char* face, int32_t px, bool bold = false, int32_t escapement = 0) {
  LogFont f;
  f.faceName = face;
  f.height = -px;
  f.weight = bold ? 700 : 400;
  f.escapement = escapement;
  return f;
}

TEST(Canvas, LinesFramesPicturesAndClipping) {
  Canvas c(20, 10);
  c.Line(2, 3, 12, 3, kRed);  // the last point is left out
  EXPECT_EQ(c.Pixel(2, 3), kRed);
  EXPECT_EQ(c.Pixel(11, 3), kRed);
  EXPECT_EQ(c.Pixel(12, 3), kWhite);
  c.Line(5, 0, 5, 10, kBlue);
  EXPECT_EQ(c.Pixel(5, 0), kBlue);
  EXPECT_EQ(c.Pixel(5, 9), kBlue);
  c.Line(0, 0, 4, 4, kBlue);  // a diagonal
  EXPECT_EQ(c.Pixel(3, 3), kBlue);
  c.Line(-100000000, 8, 100000000, 8, kRed);  // far ends are clipped, not walked
  EXPECT_EQ(c.Pixel(19, 8), kRed);

  Canvas f(6, 6);
  f.FrameRect(1, 1, 5, 5, kRed);
  EXPECT_EQ(f.Pixel(1, 1), kRed);
  EXPECT_EQ(f.Pixel(4, 4), kRed);
  EXPECT_EQ(f.Pixel(2, 2), kWhite);
  EXPECT_EQ(f.Pixel(5, 5), kWhite);

  Bitmap b{2, 2, {kRed, Bitmap::kTransparent, Bitmap::kTransparent, kBlue}};
  Canvas p(4, 4, RGB(1, 2, 3));
  p.DrawBitmap(1, 1, b);
  p.DrawBitmap(3, 3, b);  // cut at the edge
  EXPECT_EQ(p.Pixel(1, 1), kRed);
  EXPECT_EQ(p.Pixel(2, 1), RGB(1, 2, 3));  // transparent
  EXPECT_EQ(p.Pixel(2, 2), kBlue);
  EXPECT_EQ(p.Pixel(3, 3), kRed);

  Canvas clip(10, 10);
  clip.SetClip(2, 2, 5, 5);
  clip.FillRect(0, 0, 10, 10, kRed);
  clip.Line(0, 7, 10, 7, kRed);
  EXPECT_EQ(Inked(clip, 0, 0, 10, 10), 9);
  clip.ClearClip();
  clip.Blit(8, 8, p);
  EXPECT_EQ(clip.Pixel(9, 9), kRed);  // p's (1, 1)
}

TEST(Typefaces, LatinEthiopicLegacyAndRotatedText) {
  auto& t = Typefaces::Desktop();
  ASSERT_TRUE(t.Available()) << "the fonts of tools/ensure-deps are missing";
  // Latin: ink inside the text's box, none outside it.
  Canvas c(200, 60);
  const LogFont arial = Font("Arial", 13);
  const TextExtent e = Canvas::TextSize(u"Geez Notepad", arial);
  EXPECT_GT(e.width, 50);
  EXPECT_LT(e.width, 100);
  EXPECT_GE(e.height, 13);
  c.DrawText(10, 5, u"Geez Notepad", arial, RGB(0, 0, 128));
  EXPECT_GT(Inked(c, 10, 5, 10 + e.width, 5 + e.height), 60);
  EXPECT_EQ(Inked(c, 0, 0, 200, 60) - Inked(c, 10, 5, 11 + e.width, 5 + e.height), 0);
  // Bold is wider; Verdana (the wide family) wider than Arial.
  EXPECT_GT(Canvas::TextSize(u"Geez Notepad", Font("Arial", 13, true)).width, e.width);
  EXPECT_GT(Canvas::TextSize(u"Geez Notepad", Font("Verdana", 13)).width, e.width);

  // Ethiopic from the Ethiopic family, whatever the font asked for: a syllable has ink.
  for (const char* face : {"ZK2000 Main", "Arial"}) {
    Canvas g(40, 30);
    g.DrawText(2, 2, u"\u1230", Font(face, 16), 0);
    EXPECT_GT(Inked(g, 0, 0, 40, 30), 20) << face;
  }

  // A legacy font: its glyph codes are drawn as the Ethiopic they stand for.
  Typefaces::Desktop().InstallEncoding("Test Legacy", [](std::u16string_view text) {
    std::u16string out;
    for (char16_t ch : text) out.push_back(ch == u'A' ? u'\u1200' : ch);
    return out;
  });
  Canvas legacy(40, 30), unicode(40, 30);
  legacy.DrawText(2, 2, u"A", Font("test legacy", 16), 0);
  unicode.DrawText(2, 2, u"\u1200", Font("Test Legacy", 16), 0);
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(legacy.Pixel(x, y), unicode.Pixel(x, y)) << x << "," << y;
  }

  // Rotated by 90 degrees: the text reads upwards from its point, its glyphs to the right.
  Canvas r(40, 120);
  r.DrawText(5, 110, u"Zanvik", Font("Verdana", 13, true, 900), 0);
  EXPECT_GT(Inked(r, 5, 40, 25, 110), 60);
  EXPECT_EQ(Inked(r, 0, 111, 40, 120), 0);
  EXPECT_EQ(Inked(r, 0, 0, 4, 120), 0);
}

TEST(Canvas, WritesPngThatReadsBackPixelForPixel) {
  Canvas c(7, 5, RGB(10, 20, 30));
  c.FillRect(2, 1, 5, 4, RGB(200, 100, 50));
  c.SetPixel(6, 4, RGB(1, 2, 3));
  const std::string png = c.ToPng();
  ASSERT_EQ(png.substr(1, 3), "PNG");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  ASSERT_EQ(image.width, 7u);
  ASSERT_EQ(image.height, 5u);
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 7; ++x) {
      const size_t i = (static_cast<size_t>(y) * 7 + static_cast<size_t>(x)) * 3;
      EXPECT_EQ(RGB(rgb[i], rgb[i + 1], rgb[i + 2]), c.Pixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_THROW(Canvas().ToPng(), std::runtime_error);  // nothing to write
  // A surface asked far too big is cut to the largest one.
  Canvas huge(1 << 30, 3);
  EXPECT_EQ(huge.Width(), Canvas::kMaxSide);
}

// A form with one control of each kind the painter draws.
struct Sample : Form {
  explicit Sample(Forms& forms) : Form(forms, u"frmSample", 3000, 1500) {
    BackColor = RGB(250, 240, 230);
    label.Caption = u"Right";
    label.Alignment = vbRightJustify;
    label.ForeColor = kRed;
    opaque.Caption = u"x";
    opaque.BackColor = kBlue;
    box.Text(u"12");
    box.Alignment = vbRightJustify;
    button.Caption = u"To EC";
    picture.BackColor = kWhite;
    picture.canvas.Reset(10, 10, RGB(0, 200, 0));
    inFrame.Caption = u"in";
    AddControl(label);
    AddControl(opaque);
    AddControl(box);
    AddControl(button);
    AddControl(picture);
    AddControl(frame);
    AddControl(inFrame, &frame);
  }
  Label label{u"label", 150, 150, 1500, 300};          // 10,10 - 110,30
  Label opaque{u"opaque", 1800, 150, 300, 300};        // 120,10 - 140,30
  TextBox box{u"box", 150, 600, 1500, 375};            // 10,40 - 110,65
  Button button{u"button", 1800, 600, 900, 375};       // 120,40 - 180,65
  PictureBox picture{u"picture", 2250, 150, 450, 375};  // 150,10 - 180,35
  Frame frame{u"frame", 150, 1050, 1500, 450};         // 10,70 - 110,100
  Label inFrame{u"inFrame", 1650, 150, 600, 300};      // outside its frame: cut away
  bool painted = false;
  void Form_Paint() override {
    painted = true;
    canvas.FillRect(0, 0, 5, 5, RGB(0, 0, 0));
  }
};

TEST(FormPainter, FormPaintsBackgroundItsOwnDrawingThenControls) {
  Machine m;
  App app;
  Forms forms{m.windows, m.messageBoxes, app};
  Sample f(forms);
  f.Show();
  EXPECT_TRUE(f.painted);
  const Canvas& c = f.canvas;
  ASSERT_EQ(c.Width(), 200);
  ASSERT_EQ(c.Height(), 100);
  const COLORREF back = RGB(250, 240, 230);
  EXPECT_EQ(c.Pixel(2, 2), RGB(0, 0, 0));    // Form_Paint
  EXPECT_EQ(c.Pixel(195, 95), back);         // the background
  // A transparent label: red ink at its right end only; an opaque one fills its place.
  EXPECT_GT(Inked(c, 70, 10, 110, 30, back), 20);
  EXPECT_EQ(Inked(c, 10, 10, 60, 30, back), 0);
  EXPECT_EQ(c.Pixel(121, 11), kBlue);
  // A text box: white inside a sunken edge, its text at the right.
  EXPECT_EQ(c.Pixel(13, 43), kWhite);
  EXPECT_GT(Inked(c, 85, 42, 106, 63), 10);
  EXPECT_EQ(Inked(c, 13, 43, 70, 62), 0);
  // A button: the face colour, its caption in the middle.
  EXPECT_EQ(c.Pixel(123, 43), RGB(240, 240, 240));
  EXPECT_GT(Inked(c, 130, 45, 170, 60, RGB(240, 240, 240)), 20);
  // A picture box shows what is painted on it, inside its border.
  EXPECT_EQ(c.Pixel(155, 15), RGB(0, 200, 0));
  // A control outside its frame is cut away.
  EXPECT_EQ(Inked(c, 111, 70, 200, 100, back), 0);
  EXPECT_EQ(PlaceOnForm(f.inFrame).left, 120);
}

// A caption's access-key mark is not drawn: "&OK" looks as "OK" does; "&&" draws one "&".
TEST(FormPainter, AccessKeyMarksAreNotDrawn) {
  Machine m;
  App app;
  Forms forms{m.windows, m.messageBoxes, app};
  Sample f(forms);
  f.Show();
  auto buttonPixels = [&](const char16_t* caption) {
    f.button.Caption = caption;
    f.Refresh();
    std::vector<COLORREF> pixels;
    for (int32_t y = 40; y < 65; ++y) {
      for (int32_t x = 120; x < 180; ++x) pixels.push_back(f.canvas.Pixel(x, y));
    }
    return pixels;
  };
  EXPECT_EQ(buttonPixels(u"&OK"), buttonPixels(u"OK"));
  EXPECT_EQ(buttonPixels(u"R&D"), buttonPixels(u"RD"));
  EXPECT_NE(buttonPixels(u"R&&D"), buttonPixels(u"RD"));  // an "&" drawn
  EXPECT_NE(buttonPixels(u"&OK"), buttonPixels(u"&&OK"));
}

TEST(FormPainter, PointsReachTheControlOnTopElseTheForm) {
  Machine m;
  App app;
  Forms forms{m.windows, m.messageBoxes, app};
  struct Pad : Sample {
    using Sample::Sample;
    std::vector<std::string> downs;
    void Form_MouseDown(int32_t button, int32_t, double x, double y) override {
      downs.push_back(std::to_string(button) + "@" + std::to_string(static_cast<int>(x)) + "," +
                      std::to_string(static_cast<int>(y)));
    }
  } f(forms);
  int pictureDowns = 0;
  f.picture.MouseDown = [&](int32_t) { ++pictureDowns; };
  f.Show();
  f.UserMouseDown(1, 190, 90);
  f.UserMouseDown(1, 160, 20);  // the picture box
  f.UserMouseDown(1, 20, 50);   // the text box: nothing
  EXPECT_EQ(f.downs, std::vector<std::string>{"1@190,90"});
  EXPECT_EQ(pictureDowns, 1);
  EXPECT_THROW(f.UserMouseDown(1, 200, 5), FormCommandError);
  // A control brought to the front is reached first.
  f.label.ZOrder();
  EXPECT_EQ(f.Controls().back(), &f.label);
}

}  // namespace
}  // namespace zk::platform
