// Filling a dragged rectangle: plain tiles of the terrain with their variants drawn row by row,
// flags 0x20 and 0x40 cleared and the rest kept, clipped to the map.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/random.h"
#include "model/map_model.h"
#include "editor/terrain/terrain_manager.h"

namespace {

TEST(FillTerrain, VariantsAreDrawnRowByRowAndOnlyTheTwoFlagsGo) {
  // A 3 by 2 rectangle, and a seed whose six variants differ read row by row and column by column.
  uint32_t seed = 0;
  std::vector<int> variants(6);
  for (uint32_t s = 1; s < 1000 && !seed; ++s) {
    SeedRandom(s);
    for (int& v : variants) v = RandomInt(0, 3);
    for (int i = 0; i < 6; ++i)
      if (variants[static_cast<size_t>(i)] != variants[static_cast<size_t>(i % 3 * 2 + i / 3)]) seed = s;
  }
  ASSERT_NE(seed, 0u);
  auto map = std::make_unique<MapModel>();
  for (int x = 10; x < 13; ++x)
    for (int y = 20; y < 22; ++y) map->CellAt(x, y).flags = 0x20 | 0x40 | CELL_MIRROR_H | CELL_MARKER;
  SeedRandom(seed);
  terrain::FillTerrain(*map, 10, 20, 3, 2, TERRAIN_LAVA);
  for (int y = 20; y < 22; ++y) {
    for (int x = 10; x < 13; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const Cell& c = map->CellAt(x, y);
      EXPECT_EQ(c.ground, TERRAIN_LAVA * 20 + variants[static_cast<size_t>((y - 20) * 3 + (x - 10))]);
      EXPECT_EQ(c.flags, CELL_MIRROR_H | CELL_MARKER);
    }
  }
  EXPECT_EQ(map->CellAt(13, 20).ground, 0);
  EXPECT_EQ(map->CellAt(10, 22).ground, 0);
}

TEST(FillTerrain, ARectangleOverTheEdgeFillsWhatLiesOnTheMap) {
  auto map = std::make_unique<MapModel>();
  terrain::FillTerrain(*map, 70, -1, 5, 3, TERRAIN_SNOW);
  int filled = 0;
  for (int x = 0; x < kMapWidth; ++x)
    for (int y = 0; y < kMapHeight; ++y) filled += TerrainOf(map->CellAt(x, y).ground) == TERRAIN_SNOW;
  EXPECT_EQ(filled, 2 * 2);
  EXPECT_EQ(TerrainOf(map->CellAt(71, 1).ground), TERRAIN_SNOW);
}

}  // namespace
