// Reducing a 32-pixel picture to its 16-pixel twin keeps its shape and its materials.
#include <gtest/gtest.h>

#include "image.h"

namespace {

using datagen::Image;
namespace pal = datagen::pal;

TEST(HalfSize, InkNeedsTwoOfFourPixelsAndKeepsTheMajorityMaterial) {
  // Four 2 x 2 blocks side by side: one ink pixel, two, a green block with one grey pixel, and a
  // block mixing two greens.
  Image src(8, 2);
  src.Set(0, 0, pal::kGreen[5]);
  src.Set(2, 0, pal::kGrey[3]);
  src.Set(3, 1, pal::kGrey[3]);
  src.FillRect(4, 0, 2, 2, pal::kGreen[4]);
  src.Set(5, 1, pal::kGrey[20]);
  src.FillRect(6, 0, 2, 1, pal::kGreen[2]);
  src.FillRect(6, 1, 2, 1, pal::kGreen[10]);

  const Image half = datagen::HalfSize(src);
  ASSERT_EQ(half.W(), 4);
  ASSERT_EQ(half.H(), 1);
  EXPECT_EQ(half.Get(0, 0), datagen::kClear);
  EXPECT_EQ(half.Get(1, 0), pal::kGrey[3]);
  EXPECT_TRUE(pal::kGreen.Contains(half.Get(2, 0)));  // the stray grey does not recolour grass
  // Between the two greens, not one of the ends.
  EXPECT_GT(half.Get(3, 0), pal::kGreen[2]);
  EXPECT_LT(half.Get(3, 0), pal::kGreen[10]);
}

TEST(HalfSize, OddSizesKeepTheirLastRowAndColumn) {
  Image src(5, 3);
  src.FillRect(4, 0, 1, 3, pal::kBrown[6]);  // a line down the last column
  const Image half = datagen::HalfSize(src);
  EXPECT_EQ(half.W(), 3);
  EXPECT_EQ(half.H(), 2);
  // A one-pixel line in a block of two columns is two of four pixels only where the block is full.
  EXPECT_EQ(half.Get(2, 0), pal::kBrown[6]);
}

}  // namespace
