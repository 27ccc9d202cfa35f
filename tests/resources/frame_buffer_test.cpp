/*
 * Checks the pixel arithmetic behind the 640 by 480 picture: the colour map, filling, shading and
 * copying, and the rectangles passed on for display. FillRect, ShadeRect and CopyRect change a
 * bitmap's pixels, while PresentRect and ShowFrameRect also hand a rectangle to the backend, whose
 * frame and last call the tests read. The fixture's screen and gFrameBuffer share the same pixels.
 * RepaintRect depends on the global client size and on the enlarge switch, so tests set these
 * before calling it.
 */
#include "base/display.h"
#include "base/frame_buffer.h"
#include "base/system.h"
#include "res_fixture.h"

namespace {

TEST(ColourMap, LogicalToPhysical) {
  struct Case {
    int logical, physical;
  } cases[] = {{0, 10}, {1, 11}, {2, 12}, {3, 12}, {4, 13}, {31, 31},
               {32, 32}, {35, 34}, {63, 53}, {64, 54}, {200, 190}, {255, 245}};
  for (const Case& c : cases) EXPECT_EQ(ColourMap[c.logical], c.physical) << c.logical;
  // Over the whole range the map stays within 10 to 245, so the ten entries at either end of the
  // palette are never drawn with.
  for (int n = 0; n < 256; ++n) {
    EXPECT_GE(ColourMap[n], 10);
    EXPECT_LE(ColourMap[n], 245);
  }
}

class FrameBufferTest : public ResFixture {
 protected:
  int Count(uint8_t v) const {
    return static_cast<int>(std::count(screen->pixels, screen->pixels + 640 * 480, v));
  }
};

// The rectangle is filled afresh for each case, and the second shading works on the result of the
// first: 20 becomes 25, then 30. Colours 31 and 0 stay as they are.
TEST_F(FrameBufferTest, ShadeSteps) {
  struct Case {
    uint8_t colour, once, twice;
  } cases[] = {{20, 25, 30}, {31, 31, 31}, {5, 0, 0}, {214, 188, 193}};
  for (const Case& c : cases) {
    FillRect(screen.get(), 3, 4, 2, 2, c.colour);
    ShadeRect(screen.get(), 3, 4, 2, 2);
    EXPECT_EQ(Px(4, 5), c.once) << int(c.colour);
    ShadeRect(screen.get(), 3, 4, 2, 2);
    EXPECT_EQ(Px(3, 4), c.twice) << int(c.colour);
  }
}

TEST_F(FrameBufferTest, RectanglesWiderThanThePictureAreIgnoredOthersClipped) {
  FillRect(screen.get(), 0, 10, 640, 2, 9);
  EXPECT_EQ(Count(9), 1280);
  FillRect(screen.get(), 0, 20, 641, 2, 8);
  ShadeRect(screen.get(), 0, 10, 641, 2);
  EXPECT_EQ(Count(8), 0);
  EXPECT_EQ(Count(9), 1280);
  // Columns 630 to 639 and rows 475 to 479 are inside, so 10 * 5 pixels are filled.
  FillRect(screen.get(), 630, 475, 20, 20, 7);  // runs off both edges: only the inside is filled
  EXPECT_EQ(Count(7), 10 * 5);
  FillRect(screen.get(), 5, 5, 0, 3, 6);
  EXPECT_EQ(Count(6), 0);
}

// Source pixel (1, 1) is index 1 * 5 + 1 = 6 and holds 106; the next row starts at index 11 with
// 111. Counting the zeros shows that just 3 * 2 pixels changed.
TEST_F(FrameBufferTest, CopyRectCopiesExactlyTheRectangle) {
  Bitmap src(0, 5, 3);
  for (int i = 0; i < 15; ++i) src.pixels[i] = static_cast<uint8_t>(100 + i);
  CopyRect(&src, 1, 1, 3, 2, screen.get(), 50, 60);  // w = 3: no whole word per row
  EXPECT_EQ(Px(50, 60), 106);
  EXPECT_EQ(Px(52, 60), 108);
  EXPECT_EQ(Px(53, 60), 0);
  EXPECT_EQ(Px(50, 61), 111);
  EXPECT_EQ(Px(50, 62), 0);
  EXPECT_EQ(Count(0), 640 * 480 - 6);
  CopyRect(&src, 0, 0, 6, 1, screen.get(), 0, 0);  // wider than the source
  EXPECT_EQ(Px(0, 0), 0);
}

TEST_F(FrameBufferTest, PresentRectCopiesIntoTheFrameBufferAndShowsIt) {
  Bitmap src(0, 4, 4);
  std::fill(src.pixels, src.pixels + 16, uint8_t{77});
  PresentRect(&src, 0, 0, 4, 4, 100, 100);
  EXPECT_EQ(Px(103, 103), 77);
  EXPECT_EQ(backend.presentCount, 1);
  EXPECT_EQ(backend.frame[103 * 640 + 103], 77);

  screen->pixels[0] = 5;
  PresentRect(gFrameBuffer, 0, 0, 10, 10, 0, 0);  // the frame buffer itself: only shown
  EXPECT_EQ(backend.presentCount, 2);
  EXPECT_EQ(backend.frame[0], 5);
  EXPECT_EQ(Px(103, 103), 77);
}

// The right and bottom bounds are inclusive. At 640 by 480, x 10 and width 30 end at 39, and
// enlarging makes that 40. The right bound stops at the client's last column, 639, but the bottom
// one does not stop at 479.
TEST_F(FrameBufferTest, RepaintRectangleRules) {
  struct Case {
    int clientW, clientH;
    int x, y, w, h;
    display::ClientRect want;
  } cases[] = {
      {640, 480, 10, 20, 30, 40, {10, 20, 40, 60}},
      {1280, 960, 10, 20, 30, 40, {18, 38, 85, 125}},
      {640, 480, 0, 0, 640, 480, {0, 0, 639, 480}},  // the height always grows by one
      {800, 600, 0, 0, 640, 480, {0, 0, 799, 604}},
  };
  for (const Case& c : cases) {
    sys::Get().clientWidth = c.clientW;
    sys::Get().clientHeight = c.clientH;
    int x = c.x, y = c.y, w = c.w, h = c.h;
    display::ClientRect r = display::RepaintRect(x, y, w, h);
    EXPECT_EQ(r.left, c.want.left) << c.clientW;
    EXPECT_EQ(r.top, c.want.top) << c.clientW;
    EXPECT_EQ(r.right, c.want.right) << c.clientW;
    EXPECT_EQ(r.bottom, c.want.bottom) << c.clientW;
  }
  display::Get().enlarge = false;  // the colour-cycling transition shows rectangles exactly
  sys::Get().clientWidth = 640;
  sys::Get().clientHeight = 480;
  int x = 10, y = 20, w = 30, h = 40;
  display::ClientRect r = display::RepaintRect(x, y, w, h);
  EXPECT_EQ(r.right, 39);
  EXPECT_EQ(r.bottom, 59);
}

// The rectangle grows by one pixel each way, 30 by 40 to 31 by 41, unless it already touches the
// picture's edge, as 630 + 10 = 640 does.
TEST_F(FrameBufferTest, ShowFrameRectPresentsTheEnlargedRectangleInsideThePicture) {
  ShowFrameRect(10, 20, 30, 40);
  EXPECT_EQ(backend.lastX, 10);
  EXPECT_EQ(backend.lastW, 31);
  EXPECT_EQ(backend.lastH, 41);
  ShowFrameRect(630, 470, 10, 10);
  EXPECT_EQ(backend.lastW, 10);  // the extra pixel would leave the picture
  EXPECT_EQ(backend.lastH, 10);
}

}  // namespace
