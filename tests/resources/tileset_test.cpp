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

namespace {

// Every tile width the drawing has its own path for (16, 32) and the general one (8, 24, 40), in
// each orientation, at the corners of the target and in between, over a background that must stay:
// the whole frame is compared with the tile set down pixel by pixel.
TEST_F(TilesetTest, EveryPathDrawsWhatThePlainRuleGives) {
  for (int n : {8, 16, 24, 32, 40}) {
    std::vector<archive::IndexedImage> tiles(3, Solid(n, n, 0));
    for (int t = 0; t < 3; ++t)
      for (int i = 0; i < n * n; ++i) tiles[t].px[i] = static_cast<uint8_t>((i * 37 + t * 101 + i / n) % 251 + 1);
    archive::Writer w;
    w.Add("g.til", archive::EncodeTileset(n, n, tiles));
    Open(w);
    Tileset* set = resources->GetTileset("g.til");
    for (uint16_t bits : {0x0000, 0x4000, 0x8000, 0xC000})
      for (auto [x, y] : {std::pair{0, 0}, std::pair{640 - n, 480 - n}, std::pair{17, 5}, std::pair{3, 480 - n}}) {
        std::vector<uint8_t> want(640 * 480);
        for (size_t i = 0; i < want.size(); ++i) want[i] = static_cast<uint8_t>(i * 13 + 7);
        std::copy(want.begin(), want.end(), screen->pixels);
        const bool mirror = bits & 0x8000, flip = bits & 0x4000;
        for (int r = 0; r < n; ++r)
          for (int c = 0; c < n; ++c)
            want[(y + r) * 640 + x + c] = tiles[1].px[(flip ? n - 1 - r : r) * n + (mirror ? n - 1 - c : c)];
        DrawTile(set, static_cast<uint16_t>(bits | 1), screen.get(), x, y);
        ASSERT_TRUE(std::equal(want.begin(), want.end(), screen->pixels))
            << "tile " << n << " bits " << std::hex << bits << std::dec << " at " << x << "," << y;
      }
    resources->Release(set);
  }
}

}  // namespace
