// Drawing cells and whole maps from the sprite and tile sets, checked pixel by pixel against the
// fixture archive whose pictures name themselves.
#include <gtest/gtest.h>

#include <memory>

#include "base/res/bitmap.h"
#include "base/res/res_mgr.h"
#include "editor/view/cell_drawing.h"
#include "support/headless_harness.h"
#include "render_fixture.h"

using namespace render_fixture;

namespace {

class CellDrawingTest : public harness::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    bytes_ = ArchiveBytes();
    resources_ = std::make_unique<ResMgr>();
    ASSERT_EQ(resources_->OpenArchiveBytes(bytes_.data(), bytes_.size()), 0);
    art_ = std::make_unique<CellArtSets>(*resources_);
    map_ = std::make_unique<MapModel>();
    Grass(*map_);
  }
  void TearDown() override {
    art_.reset();
    resources_.reset();
    HeadlessTest::TearDown();
  }

  // Draws cell (x, y) into a fresh one-cell picture filled with colour 255.
  std::unique_ptr<Bitmap> Draw(int x, int y, int zoom, int layers, int frame = 0, bool hidden = false) {
    const int s = zoom ? 16 : 32;
    auto b = std::make_unique<Bitmap>(0, s, s);
    std::fill(b->pixels, b->pixels + s * s, 255);
    DrawCell(*map_, x, y, art_->At(zoom), *b, 0, 0, layers, frame, hidden);
    return b;
  }
  static int At(const Bitmap& b, int x, int y) { return b.pixels[y * b.width + x]; }

  std::vector<uint8_t> bytes_;
  std::unique_ptr<ResMgr> resources_;
  std::unique_ptr<CellArtSets> art_;
  std::unique_ptr<MapModel> map_;
};

TEST_F(CellDrawingTest, GroundTileFollowsTheMirroringBits) {
  // Where the corner block of tile 27 ends up: top-left, mirrored to the right, flipped down, both.
  struct Case { uint8_t flags; int cornerX, cornerY; };
  const Case cases[] = {{0, 0, 0}, {CELL_MIRROR_H, 31, 0}, {CELL_MIRROR_V, 0, 31},
                        {CELL_MIRROR_H | CELL_MIRROR_V, 31, 31}};
  for (const Case& c : cases) {
    map_->CellAt(3, 4) = Cell{.ground = 27, .flags = c.flags};
    auto b = Draw(3, 4, 0, LAYER_GROUND);
    EXPECT_EQ(At(*b, c.cornerX, c.cornerY), kCornerColour) << int(c.flags);
    EXPECT_EQ(At(*b, 31 - c.cornerX, 31 - c.cornerY), TileColour(27)) << int(c.flags);
  }
}

TEST_F(CellDrawingTest, LayersStackGroundLowerMarkerUpper) {
  Cell& c = map_->CellAt(5, 5);
  c = Cell{.ground = 21, .lowerGroup = 8, .lowerSprite = 3};
  auto lower = Draw(5, 5, 0, LAYER_ALL);
  EXPECT_EQ(At(*lower, 0, 0), GroupColour(8, 32));
  EXPECT_EQ(At(*lower, 28, 8), SpriteColour(3));
  EXPECT_EQ(At(*lower, 29, 8), TileColour(21));  // right of the sprite's strip
  EXPECT_EQ(At(*lower, 10, 20), TileColour(21));                           // its transparent half

  c.upperGroup = 9;
  c.upperSprite = 5;
  auto both = Draw(5, 5, 0, LAYER_ALL);
  EXPECT_EQ(At(*both, 0, 0), GroupColour(9, 32));
  EXPECT_EQ(At(*both, 26, 8), SpriteColour(5));
  EXPECT_EQ(At(*both, 27, 8), SpriteColour(3));  // the lower sprite shows past the upper one

  // Layers drawn alone leave the rest of the picture as it was.
  auto groundOnly = Draw(5, 5, 0, LAYER_GROUND);
  EXPECT_EQ(At(*groundOnly, 0, 0), kCornerColour);
  EXPECT_EQ(At(*groundOnly, 10, 10), TileColour(21));
  auto upperOnly = Draw(5, 5, 0, LAYER_UPPER);
  EXPECT_EQ(At(*upperOnly, 0, 0), GroupColour(9, 32));
  EXPECT_EQ(At(*upperOnly, 27, 8), 255);
  EXPECT_EQ(At(*upperOnly, 10, 20), 255);

  // A mine marker is drawn from group 11 after the lower sprite, whatever the lower group says.
  c = Cell{.ground = 21, .lowerGroup = 0xB0 | 11, .lowerSprite = 9, .markerSprite = 2, .flags = CELL_MARKER};
  auto marked = Draw(5, 5, 0, LAYER_LOWER);
  EXPECT_EQ(At(*marked, 29, 8), SpriteColour(2));
  EXPECT_EQ(At(*marked, 30, 8), 255);
  EXPECT_EQ(At(*marked, 22, 8), SpriteColour(2));  // over sprite 9, which ends there
}

TEST_F(CellDrawingTest, AnimatedLayersDrawTheFrameOverTheSprite) {
  for (int frame = 0; frame < 6; ++frame) {
    map_->CellAt(0, 0) = Cell{.ground = 2, .lowerGroup = 0, .lowerSprite = 7, .flags = CELL_LOWER_ANIMATED};
    auto b = Draw(0, 0, 0, LAYER_ALL, frame);
    const int shown = 7 + 1 + frame;  // narrower than sprite 7 by 1 + frame columns
    EXPECT_EQ(At(*b, 31 - shown, 8), SpriteColour(shown)) << frame;
    EXPECT_EQ(At(*b, 32 - shown, 8), SpriteColour(7)) << frame;
  }
  // The upper layer animates by its own flag, the lower one not at all without its flag.
  map_->CellAt(0, 0) = Cell{.ground = 2, .lowerGroup = 1, .lowerSprite = 2, .upperGroup = 1,
                            .upperSprite = 4, .flags = CELL_UPPER_ANIMATED};
  auto b = Draw(0, 0, 1, LAYER_ALL, 3);
  EXPECT_EQ(At(*b, 7, 4), SpriteColour(8));   // upper frame 4 + 1 + 3 covers columns 0..7
  EXPECT_EQ(At(*b, 8, 4), SpriteColour(4));
  EXPECT_EQ(At(*b, 12, 4), SpriteColour(2));  // the lower sprite, not animated
  EXPECT_EQ(At(*b, 0, 0), GroupColour(1, 16));
}

TEST_F(CellDrawingTest, HiddenMapShowsOnlyTheCoverTile) {
  map_->CellAt(6, 3) = Cell{.ground = 25, .lowerGroup = 8, .lowerSprite = 1, .upperGroup = 9, .upperSprite = 1};
  auto hidden = Draw(6, 3, 0, LAYER_ALL, 0, true);
  for (int p : {0, 100, 1023}) EXPECT_EQ(hidden->pixels[p], CoverColour((6 + 3) & 3));
  auto withoutUpper = Draw(6, 3, 0, LAYER_GROUND | LAYER_LOWER, 0, true);
  for (int p : {0, 100, 1023}) EXPECT_EQ(withoutUpper->pixels[p], 255);
}

TEST_F(CellDrawingTest, OutsideInputDrawsNothingAndNeverOutsideTheTarget) {
  struct Case { const char* what; Cell cell; };
  const Case cases[] = {
      {"group beyond 13", Cell{.ground = 200, .lowerGroup = 14, .lowerSprite = 1, .upperGroup = 15, .upperSprite = 2}},
      {"sprite beyond the set", Cell{.ground = 130, .lowerGroup = 3, .lowerSprite = 200,
                                     .upperGroup = 3, .upperSprite = 254, .flags = 0x1C}},
      {"frame beyond the set", Cell{.ground = 250, .lowerGroup = 3, .lowerSprite = 15, .flags = CELL_LOWER_ANIMATED}},
  };
  for (const Case& c : cases) {
    map_->CellAt(1, 1) = c.cell;
    auto b = Draw(1, 1, 0, LAYER_ALL, 5);
    EXPECT_EQ(At(*b, 20, 20), 255) << c.what;
    if (c.cell.lowerSprite == 15) {
      EXPECT_EQ(At(*b, 0, 8), SpriteColour(15)) << c.what;  // the sprite without its frame
    }
  }
  map_->CellAt(1, 1) = Cell{.ground = 20, .lowerGroup = 1, .lowerSprite = 1};
  EXPECT_EQ(At(*Draw(-1, 0, 0, LAYER_ALL), 0, 0), 255);
  EXPECT_EQ(At(*Draw(72, 5, 0, LAYER_ALL), 0, 0), 255);
  // A picture too small for the tile: no tile, and the sprite is refused as well.
  Bitmap small(0, 20, 20);
  std::fill(small.pixels, small.pixels + 400, 255);
  DrawCell(*map_, 1, 1, art_->At(0), small, 0, 0, LAYER_ALL, 0);
  EXPECT_EQ(small.pixels[0], 255);
  EXPECT_EQ(small.pixels[399], 255);
  // An animation frame number outside 0..5 is taken as 0.
  map_->CellAt(0, 0) = Cell{.ground = 2, .lowerGroup = 0, .lowerSprite = 7, .flags = CELL_LOWER_ANIMATED};
  EXPECT_EQ(At(*Draw(0, 0, 0, LAYER_ALL, 99), 23, 8), SpriteColour(8));
}

TEST_F(CellDrawingTest, WholeMapPictureAtBothScales) {
  map_->CellAt(0, 0).ground = 3;  // water under the buoy
  Stamp(*map_, *FindObjectRecord("town_00"), 10, 20);   // 4 x 3, cells (10..13, 18..20)
  Stamp(*map_, *FindObjectRecord("mon-05"), 71, 71);
  Stamp(*map_, *FindObjectRecord("buoy"), 0, 0);
  for (int zoom = 0; zoom < 2; ++zoom) {
    const int s = zoom ? 16 : 32;
    Bitmap picture(0, static_cast<uint16_t>(72 * s), static_cast<uint16_t>(72 * s));
    std::fill(picture.pixels, picture.pixels + picture.width * picture.height, 255);
    DrawMapPicture(*map_, art_->At(zoom), picture, 0);
    auto at = [&](int cx, int cy, int dx, int dy) {
      return int(picture.pixels[(cy * s + dy) * picture.width + cx * s + dx]);
    };
    // The town's gate (cell 2: sprite 10 at the bottom row) and its upper top-left (sprite 0).
    EXPECT_EQ(at(12, 20, 0, 0), GroupColour(10, s)) << s;
    EXPECT_EQ(at(12, 20, 0, s / 4), SpriteColour(10)) << s;
    EXPECT_EQ(at(10, 18, 0, s / 4), SpriteColour(0)) << s;
    EXPECT_EQ(at(14, 20, s - 1, 0), TileColour(20)) << s;  // beside the town
    EXPECT_EQ(at(71, 71, 0, 0), GroupColour(12, s)) << s;
    EXPECT_EQ(at(71, 71, 0, s / 4), SpriteColour(5)) << s;
    EXPECT_EQ(at(0, 0, s - 8, s / 4), SpriteColour(7)) << s;  // the buoy shows past its frame 8
    EXPECT_EQ(at(0, 0, s - 9, s / 4), SpriteColour(8)) << s;
    EXPECT_EQ(at(0, 0, 0, s - 1), TileColour(3)) << s;
    EXPECT_EQ(at(40, 40, s - 1, s - 1), TileColour(20)) << s;
  }
  // A picture too small for the whole map is left alone.
  Bitmap small(0, 100, 100);
  std::fill(small.pixels, small.pixels + 10000, 255);
  DrawMapPicture(*map_, art_->At(0), small, 0);
  EXPECT_EQ(small.pixels[0], 255);
}

}  // namespace
