#include "base/res/tileset.h"
#include "res_fixture.h"

namespace {

class TilesetTest : public ResFixture {};

TEST_F(TilesetTest, FlipBitsGiveTheFourOrientations) {
  for (int n : {8, 16}) {
    // Tile 3 holds the values 1 + (r * n + c) % 250, the others zeros.
    std::vector<archive::IndexedImage> tiles(4, Solid(n, n, 0));
    for (int i = 0; i < n * n; ++i) tiles[3].px[i] = static_cast<uint8_t>(1 + i % 250);
    archive::Writer w;
    w.Add("g.til", archive::EncodeTileset(n, n, tiles));
    Open(w);
    Tileset* set = resources->GetTileset("g.til");
    ASSERT_EQ(set->count, 4);

    struct Case {
      uint16_t index;
      bool mirror, flip;
    } cases[] = {{0x0003, false, false}, {0x8003, true, false}, {0x4003, false, true},
                 {0xC003, true, true},   {0x3003, false, false}};
    for (const Case& c : cases) {
      DrawTile(set, c.index, screen.get(), 16, 8);
      for (int r = 0; r < n; ++r)
        for (int col = 0; col < n; ++col) {
          int sr = c.flip ? n - 1 - r : r, sc = c.mirror ? n - 1 - col : col;
          ASSERT_EQ(Px(16 + col, 8 + r), 1 + (sr * n + sc) % 250)
              << "tile " << n << " index " << std::hex << c.index << std::dec << " at " << col << ","
              << r;
        }
    }
    EXPECT_EQ(Px(15, 8), 0);
    EXPECT_EQ(Px(16 + n, 8), 0);
    resources->Release(set);
  }
}

TEST_F(TilesetTest, TilesOutsideTheSetOrTheTargetAreNotDrawn) {
  archive::Writer w;
  w.Add("g.til", archive::EncodeTileset(8, 8, {Solid(8, 8, 9), Solid(8, 8, 9)}));
  Open(w);
  Tileset* set = resources->GetTileset("g.til");
  DrawTile(set, 2, screen.get(), 0, 0);       // equal to the count
  DrawTile(set, 0x0FFF, screen.get(), 0, 0);  // far beyond
  DrawTile(set, 0, screen.get(), 633, 0);     // one column short of room
  DrawTile(set, 0, screen.get(), 0, -1);
  EXPECT_EQ(std::count(screen->pixels, screen->pixels + 640 * 480, 9), 0);
  DrawTile(set, 0xF001, screen.get(), 632, 472);  // the last room there is, flip bits and all
  EXPECT_EQ(std::count(screen->pixels, screen->pixels + 640 * 480, 9), 64);
  resources->Release(set);
}

}  // namespace
