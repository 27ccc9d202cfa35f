// Random decorations: where they go, what they are, and that the random draws come in scan order.
#include <gtest/gtest.h>

#include "core/random.h"
#include "model/scatter.h"

namespace {

// A map of plain grass; a few cells are made ineligible.
MapModel GrassMap() {
  MapModel m;
  for (int x = 0; x < kMapWidth; ++x)
    for (int y = 0; y < kMapHeight; ++y) m.CellAt(x, y).ground = static_cast<uint8_t>(20 + (x + y) % 4);
  return m;
}

TEST(Scatter, DecoratesOnlyEmptyPlainLandWithSerialsInColumnOrder) {
  MapModel m = GrassMap();
  m.CellAt(0, 0).ground = 20 + 4;        // a shaped tile
  m.CellAt(0, 1).lowerSprite = 3;        // an object below
  m.CellAt(0, 2).upperSprite = 3;        // an object above
  m.CellAt(0, 3).ground = 2;             // water
  const MapGrid before = m.grid;
  SeedRandom(7);
  edit::ScatterDecorations(m, ProcessRandom());

  EXPECT_TRUE(m.snapshot == before);
  int placed = 0;
  uint16_t lastSerial = 1;
  for (int x = 0; x < kMapWidth; ++x) {
    for (int y = 0; y < kMapHeight; ++y) {
      const Cell& c = m.CellAt(x, y);
      if (c == before.cells[CellIndex(x, y)]) continue;
      ASSERT_FALSE(x == 0 && y < 4) << "an ineligible cell was decorated";
      ++placed;
      EXPECT_EQ(c.primaryType, edit::kDecorationType);
      EXPECT_EQ(c.lowerGroup, 1);
      EXPECT_LE(c.lowerSprite, 9);
      // Serials count up in the order x outer, y inner.
      EXPECT_EQ(m.SerialsAt(x, y).lowerSerial, lastSerial + 1);
      lastSerial = m.SerialsAt(x, y).lowerSerial;
    }
  }
  EXPECT_EQ(m.placementCounter, 1 + placed);
  EXPECT_GT(placed, 50);   // about 3 in 100 of 5180 cells
  EXPECT_LT(placed, 320);
}

// The draws are part of the result: one for every empty plain cell, water included, and none for
// the others; so after the scatter the sequence stands where that many draws leave it.
TEST(Scatter, DrawsOneNumberForEveryEmptyPlainCellWaterIncluded) {
  struct Case {
    const char* what;
    int drawn;
    void (*prepare)(MapModel&);
  } cases[] = {
      {"all water", kCellCount, [](MapModel&) {}},
      {"objects on the first column", kCellCount - kMapHeight,
       [](MapModel& m) {
         for (int y = 0; y < kMapHeight; ++y) m.CellAt(0, y).lowerSprite = 1;
       }},
      {"shaped tiles on the last column", kCellCount - kMapHeight,
       [](MapModel& m) {
         for (int y = 0; y < kMapHeight; ++y) m.CellAt(71, y).ground = 5;
       }},
  };
  for (const Case& c : cases) {
    MapModel m;
    c.prepare(m);
    const MapGrid before = m.grid;
    SeedRandom(1234);
    edit::ScatterDecorations(m, ProcessRandom());
    const int after = RandomInt(1, 30000);
    SeedRandom(1234);
    for (int i = 0; i < c.drawn; ++i) RandomInt(1, 100);
    EXPECT_EQ(after, RandomInt(1, 30000)) << c.what;
    EXPECT_TRUE(m.grid == before) << c.what;
    EXPECT_EQ(m.placementCounter, 1) << c.what;
  }
}

TEST(Scatter, SameSeedGivesTheSameDecorations) {
  MapModel a = GrassMap(), b = GrassMap();
  SeedRandom(99);
  edit::ScatterDecorations(a, ProcessRandom());
  SeedRandom(99);
  edit::ScatterDecorations(b, ProcessRandom());
  EXPECT_TRUE(a.grid == b.grid);
  EXPECT_FALSE(a.grid == a.snapshot);
}

TEST(Scatter, EachTerrainGetsItsOwnSprites) {
  struct Case {
    uint8_t terrain;
    uint8_t group;
    int lowest, highest;
  } cases[] = {{TERRAIN_GRASS, 1, 0, 9}, {TERRAIN_SNOW, 2, 0, 2}, {TERRAIN_SWAMP, 3, 0, 1},
               {TERRAIN_LAVA, 4, 0, 0},  {TERRAIN_DESERT, 5, 2, 2}, {TERRAIN_DIRT, 6, 0, 10}};
  for (const Case& k : cases) {
    MapModel m;
    for (Cell& c : m.grid.cells) c.ground = static_cast<uint8_t>(k.terrain * 20);
    SeedRandom(3);
    edit::ScatterDecorations(m, ProcessRandom());
    int placed = 0;
    for (const Cell& c : m.grid.cells) {
      if (c.lowerSprite == kNoSprite) continue;
      ++placed;
      EXPECT_EQ(c.lowerGroup, k.group);
      EXPECT_GE(c.lowerSprite, k.lowest);
      EXPECT_LE(c.lowerSprite, k.highest);
    }
    EXPECT_GT(placed, 0) << "terrain " << int(k.terrain);
  }
}

}  // namespace
