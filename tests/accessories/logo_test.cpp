#include "accessories/c_logo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/bitmap.h"
#include "platform/machine.h"
#include "shell/frm_splash.h"
#include "shell/zk2009.h"

namespace zk::accessories {
namespace {

using namespace zk::platform;

// The logo's picture box, its size in pixels.
struct Box : PictureBox {
  Box(int32_t widthPx, int32_t heightPx)
      : PictureBox(u"picLogo", 0, 0, widthPx * kTwipsPerPixel, heightPx * kTwipsPerPixel) {
    font = {u"Verdana", 9.75, true};
  }
};

TEST(cLogo, GradientEndsAndMiddle) {
  Box box(20, 100);
  cLogo logo;
  logo.DrawingObject(box);
  logo.StartColor(RGB(0, 0, 0));  // the stored value: no repaint
  EXPECT_EQ(box.canvas.refreshes, 0);
  logo.EndColor(RGB(255, 255, 255));
  ASSERT_EQ(box.canvas.Height(), 100);
  ASSERT_EQ(box.canvas.Width(), 20);
  // The two bottom bands have the start colour; row r above them has start + (h - r - 2) / h
  // of the way; the top row reaches 98 %.
  EXPECT_EQ(box.canvas.Pixel(0, 99), RGB(0, 0, 0));
  EXPECT_EQ(box.canvas.Pixel(19, 98), RGB(0, 0, 0));
  EXPECT_EQ(box.canvas.Pixel(10, 50), RGB(122, 122, 122));  // 48 * 255 / 100 = 122.4
  EXPECT_EQ(box.canvas.Pixel(5, 0), RGB(250, 250, 250));    // 98 * 255 / 100 = 249.9
  // The caption runs upwards along the left edge, near the bottom.
  logo.Caption(u"Zanvik");
  logo.Draw();
  ASSERT_EQ(box.canvas.Texts().size(), 1u);
  const TextRun& t = box.canvas.Texts()[0];
  EXPECT_EQ(t.text, "Zanvik");
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 98);
  EXPECT_EQ(t.font, (LogFont{"Verdana", -13, 700, false, false, false, 900}));
}

TEST(cLogo, BandsOfTwoPixelsInTallBoxesAndOneColourBars) {
  Box box(4, 600);
  cLogo logo;
  logo.DrawingObject(box);
  logo.StartColor(RGB(0, 0, 200));
  logo.EndColor(RGB(200, 0, 0));
  for (int32_t y = 0; y + 1 < 600; y += 2) {
    EXPECT_EQ(box.canvas.Pixel(0, y), box.canvas.Pixel(3, y + 1)) << y;
  }
  EXPECT_EQ(box.canvas.Pixel(0, 599), RGB(0, 0, 200));
  EXPECT_EQ(box.canvas.Pixel(0, 0), RGB(199, 0, 1));  // 596 / 600 of the way

  // The default end colour is the button face, a system colour.
  Box plain(3, 50);
  cLogo same;
  same.DrawingObject(plain);
  same.StartColor(kButtonFaceColour);
  for (int32_t y = 0; y < 50; ++y) EXPECT_EQ(plain.canvas.Pixel(1, y), RGB(240, 240, 240)) << y;
}

TEST(cLogo, ImageAndCaptionPlaces) {
  Box box(40, 200);
  cLogo logo;
  logo.DrawingObject(box);
  logo.hImageList(77);
  logo.Draw();
  EXPECT_TRUE(logo.drawnImages.empty());  // IconIndex 0: no image
  EXPECT_EQ(box.canvas.Texts().back().y, 198);
  logo.IconIndex(3);
  logo.Draw();
  ASSERT_EQ(logo.drawnImages.size(), 1u);
  EXPECT_EQ(logo.drawnImages[0].index, 3);
  EXPECT_EQ(logo.drawnImages[0].x, 12);
  EXPECT_EQ(logo.drawnImages[0].y, 182);
  EXPECT_EQ(box.canvas.Texts().back().y, 180);
}

TEST(cLogo, HeightZeroDrawsNothing) {
  Box box(30, 0);
  box.canvas.Reset(30, 0);
  cLogo logo;
  logo.DrawingObject(box);
  logo.StartColor(RGB(255, 0, 0));
  logo.Draw();
  EXPECT_EQ(box.canvas.refreshes, 0);
  EXPECT_TRUE(box.canvas.Texts().empty());
  cLogo unset;
  unset.Draw();  // no box: nothing
}

TEST(cLogo, PictureWritesAsPpm) {
  Box box(2, 3);
  cLogo logo;
  logo.DrawingObject(box);
  logo.EndColor(RGB(0, 0, 255));
  const std::string ppm = box.canvas.ToPpm();
  ASSERT_EQ(ppm.substr(0, 11), "P6\n2 3\n255\n");
  ASSERT_EQ(ppm.size(), 11u + 2 * 3 * 3);
  EXPECT_EQ(static_cast<unsigned char>(ppm[11 + 5 * 3 + 2]), 0);  // bottom right: black
}

// Each band's colour is start + (h - i) x delta / h rounded as a whole, halves to the even
// number: from red 255 to 0 in 4 pixels the rows are 128, 191, 255, 255 (rounding only the
// step would give 127 for 127.5).  Start colours other than 0 round the same way.
TEST(cLogo, GradientRoundsTheWholeSum) {
  struct Case {
    COLORREF start, end;
    COLORREF rows[4];  // from the top
  };
  for (const Case& k : {Case{RGB(255, 0, 0), RGB(0, 0, 0), {RGB(128, 0, 0), RGB(191, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0)}},
                        Case{RGB(11, 20, 7), RGB(14, 20, 5),
                             {RGB(12, 20, 6), RGB(12, 20, 6), RGB(11, 20, 7), RGB(11, 20, 7)}},
                        Case{RGB(100, 200, 50), RGB(101, 197, 53),
                             {RGB(100, 198, 52), RGB(100, 199, 51), RGB(100, 200, 50), RGB(100, 200, 50)}}}) {
    Box box(3, 4);
    cLogo logo;
    logo.DrawingObject(box);
    logo.StartColor(k.start);
    logo.EndColor(k.end);
    for (int32_t y = 0; y < 4; ++y) {
      EXPECT_EQ(box.canvas.Pixel(1, y), k.rows[y]) << std::hex << k.start << " row " << y;
    }
  }
}

TEST(cLogo, PaintsTheImageAndTheRotatedCaptionWithPixels) {
  Box box(40, 200);
  ImageList list;
  Bitmap dot{2, 2, {RGB(1, 2, 3), Bitmap::kTransparent, Bitmap::kTransparent, RGB(4, 5, 6)}};
  list.images = {Bitmap{}, dot};
  cLogo logo;
  logo.DrawingObject(box);
  logo.StartColor(RGB(255, 255, 255));
  logo.EndColor(RGB(255, 255, 255));
  logo.hImageList(list.Handle());
  logo.IconIndex(1);
  logo.Caption(u"Zanvik");
  logo.Draw();
  const Canvas& c = box.canvas;
  EXPECT_EQ(c.Pixel(12, 182), RGB(1, 2, 3));
  EXPECT_EQ(c.Pixel(13, 182), RGB(255, 255, 255));  // transparent
  EXPECT_EQ(c.Pixel(13, 183), RGB(4, 5, 6));
  // The caption reads upwards from (0, h - 20), its letters to the right of the left edge.
  int inked = 0;
  for (int32_t y = 100; y < 180; ++y) {
    for (int32_t x = 0; x < 20; ++x) inked += c.Pixel(x, y) != RGB(255, 255, 255);
  }
  EXPECT_GT(inked, 60);
  for (int32_t x = 0; x < 40; ++x) EXPECT_EQ(c.Pixel(x, 195), RGB(255, 255, 255)) << x;
  // A handle that names no list draws nothing there.
  Box other(40, 200);
  cLogo stray;
  stray.DrawingObject(other);
  stray.StartColor(RGB(255, 255, 255));
  stray.EndColor(RGB(255, 255, 255));
  stray.hImageList(77);
  stray.IconIndex(1);
  stray.Draw();
  EXPECT_EQ(other.canvas.Pixel(12, 182), RGB(255, 255, 255));
}

TEST(FRMsPLASH, GradientPlusFromStartToEndColour) {
  Machine m;
  App app;
  shell::ZK2009 program(m.Seams(), app);
  shell::FRMsPLASH splash(program.ForSplash());
  Canvas& c = splash.canvas;
  ASSERT_EQ(c.Width(), 450);
  ASSERT_EQ(c.Height(), 239);
  splash.GradientPlus(c, 0, 0, 100, 200, 100, 0);
  // Rows 0 and 1 both fall on the top pixel; the later one paints over the first.
  EXPECT_EQ(c.Pixel(0, 0), RGB(1, 0, 100));
  EXPECT_EQ(c.Pixel(449, 238), RGB(200, 100, 0));
  // Row 128 of 256 sits at pixel 119: half-way, 128 / 255 of the way.
  EXPECT_EQ(c.Pixel(200, 119), RGB(100, 50, 50));
  // Small differences still move: the old step-wise rounding kept 0 + 0.39 at 0 forever.
  splash.GradientPlus(c, 0, 0, 0, 100, 0, 0);
  EXPECT_EQ(c.Pixel(0, 238), RGB(100, 0, 0));
}

// Whatever size the user drags the splash to, it takes its own size again.
TEST(FRMsPLASH, ResizeKeepsItsSize) {
  Machine m;
  App app;
  shell::ZK2009 program(m.Seams(), app);
  shell::FRMsPLASH splash(program.ForSplash());
  for (const auto& [w, h] : std::vector<std::pair<int32_t, int32_t>>{{1500, 900}, {9000, 3585}, {6750, 100}}) {
    splash.Resize(w, h);
    EXPECT_EQ(splash.Width(), 6750) << w << "x" << h;
    EXPECT_EQ(splash.Height(), 3585) << w << "x" << h;
  }
}

}  // namespace
}  // namespace zk::accessories
