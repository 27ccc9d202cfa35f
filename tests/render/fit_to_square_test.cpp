// Fitting a rendered picture into an N x N box for `redmap render --size`.
#include <gtest/gtest.h>

#include "../../tools/redmap/render_picture.h"

namespace {

IndexPicture Numbered(int w, int h) {
  IndexPicture p{w, h, {}};
  for (int i = 0; i < w * h; ++i) p.pixels.push_back(static_cast<uint8_t>(i));
  return p;
}

TEST(FitToSquare, ShrinksAndEnlargesTakingTheSourcePixelUnderEachPixel) {
  // 4 x 4 numbered 0..15 into 2 x 2: every second pixel of every second row.
  IndexPicture half = FitToSquare(Numbered(4, 4), 2);
  EXPECT_EQ(half.pixels, (std::vector<uint8_t>{0, 2, 8, 10}));
  // 2 x 2 into 4 x 4: each pixel becomes a 2 x 2 block, rows stay rows.
  IndexPicture twice = FitToSquare(Numbered(2, 2), 4);
  EXPECT_EQ(twice.pixels, (std::vector<uint8_t>{0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3}));
  // A wide picture is squeezed along x only.
  IndexPicture wide = FitToSquare(Numbered(6, 3), 3);
  EXPECT_EQ(wide.pixels, (std::vector<uint8_t>{0, 2, 4, 6, 8, 10, 12, 14, 16}));
  EXPECT_EQ(FitToSquare(Numbered(4, 4), 4).pixels, Numbered(4, 4).pixels);
}

TEST(FitToSquare, NothingToFit) {
  EXPECT_TRUE(FitToSquare(Numbered(4, 4), 0).pixels.empty());
  EXPECT_TRUE(FitToSquare(IndexPicture{}, 10).pixels.empty());
  EXPECT_TRUE(FitToSquare(IndexPicture{5, 5, {1, 2}}, 10).pixels.empty());  // pixels missing
}

}  // namespace
