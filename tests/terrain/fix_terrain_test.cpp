// Terrain repair on small maps built in the test: thinning against the snapshot and against the
// neighbours, the shape and mirroring of every cell, the map edge, dirt, and stability.
#include <gtest/gtest.h>

#include <memory>

#include "model/map_model.h"
#include "model/fix_terrain.h"

namespace {

std::unique_ptr<MapModel> WaterMap() {
  auto map = std::make_unique<MapModel>();
  for (Cell& c : map->grid.cells) c = Cell{};
  TakeSnapshot(*map);
  return map;
}

void Paint(MapModel& map, int x, int y, int w, int h, int terrain) {
  for (int i = x; i < x + w; ++i)
    for (int j = y; j < y + h; ++j) map.CellAt(i, j).ground = static_cast<uint8_t>(terrain * 20);
}

int Terrain(const MapModel& map, int x, int y) { return TerrainOf(map.CellAt(x, y).ground); }
int Shape(const MapModel& map, int x, int y) { return map.CellAt(x, y).ground % 20 / 4 * 4; }
int Mirror(const MapModel& map, int x, int y) { return map.CellAt(x, y).flags & 3; }

TEST(FixTerrainThinning, PatchesNotInsideATwoByTwoBlockRevertToTheSnapshot) {
  struct Case {
    const char* what;
    int x, y, w, h;
    bool stays;
  } cases[] = {
      {"one cell", 10, 10, 1, 1, false},
      {"a line one cell wide", 10, 10, 1, 6, false},
      {"a row one cell high", 10, 10, 6, 1, false},
      {"a 2 by 2 block", 10, 10, 2, 2, true},
      {"a 3 by 5 block", 10, 10, 3, 5, true},
  };
  for (const Case& c : cases) {
    auto map = WaterMap();
    Paint(*map, 30, 30, 4, 4, TERRAIN_SNOW);
    TakeSnapshot(*map);  // the snow patch was there before the stroke
    Paint(*map, c.x, c.y, c.w, c.h, TERRAIN_GRASS);
    FixTerrain(*map, ProcessRandom(), TERRAIN_GRASS, true, true, false);
    for (int i = c.x; i < c.x + c.w; ++i)
      for (int j = c.y; j < c.y + c.h; ++j)
        EXPECT_EQ(Terrain(*map, i, j), c.stays ? TERRAIN_GRASS : TERRAIN_WATER) << c.what << " " << i << "," << j;
    EXPECT_EQ(Terrain(*map, 31, 31), TERRAIN_SNOW) << c.what;
  }
}

TEST(FixTerrainThinning, RevertsToTheSnapshotsTerrainOfThatCell) {
  auto map = WaterMap();
  Paint(*map, 10, 10, 3, 3, TERRAIN_LAVA);
  TakeSnapshot(*map);
  // A grass line across the lava and the water beside it.
  Paint(*map, 8, 11, 6, 1, TERRAIN_GRASS);
  FixTerrain(*map, ProcessRandom(), TERRAIN_GRASS, true, true, false);
  EXPECT_EQ(Terrain(*map, 8, 11), TERRAIN_WATER);
  EXPECT_EQ(Terrain(*map, 11, 11), TERRAIN_LAVA);
  EXPECT_EQ(Terrain(*map, 13, 11), TERRAIN_WATER);
  EXPECT_EQ(map->CellAt(11, 11).ground, TERRAIN_LAVA * 20) << "the first plain tile";
}

TEST(FixTerrainThinning, WithoutTheSnapshotAThinCellTakesTheLastDifferingNeighbour) {
  auto map = WaterMap();
  // Grass dot at (10, 10): up desert, down water, right lava, left snow; left is tested last.
  Paint(*map, 10, 10, 1, 1, TERRAIN_GRASS);
  Paint(*map, 10, 9, 1, 1, TERRAIN_DESERT);
  Paint(*map, 11, 10, 1, 1, TERRAIN_LAVA);
  Paint(*map, 9, 10, 1, 1, TERRAIN_SNOW);
  auto dotWithObject = std::make_unique<MapModel>(*map);
  FixTerrain(*map, ProcessRandom(), TERRAIN_GRASS, false, true, false);
  // The block test replaces it again after the diagonals (all water) were tested.
  EXPECT_EQ(Terrain(*map, 10, 10), TERRAIN_WATER);
  // An object keeps the block test from replacing it, so the left neighbour's terrain stays.
  dotWithObject->CellAt(10, 10).lowerGroup = 5;
  FixTerrain(*dotWithObject, ProcessRandom(), TERRAIN_GRASS, false, true, false);
  EXPECT_EQ(Terrain(*dotWithObject, 10, 10), TERRAIN_SNOW);

  auto map2 = WaterMap();
  Paint(*map2, 0, 0, 72, 72, TERRAIN_DIRT);
  Paint(*map2, 20, 20, 1, 1, TERRAIN_GRASS);
  FixTerrain(*map2, ProcessRandom(), TERRAIN_GRASS, false, true, false);
  EXPECT_EQ(Terrain(*map2, 20, 20), TERRAIN_DIRT);
}

TEST(FixTerrainThinning, AnObjectKeepsACellThatOnlyLacksACompleteBlock) {
  for (int lowerGroup : {0, 5}) {
    auto map = WaterMap();
    // Two grass blocks touching (10, 10) from above and from the left; (10, 10) has a grass
    // neighbour up and left but lies in no 2 by 2 block of grass.
    Paint(*map, 10, 8, 2, 2, TERRAIN_GRASS);
    Paint(*map, 8, 10, 2, 2, TERRAIN_GRASS);
    Paint(*map, 10, 10, 1, 1, TERRAIN_GRASS);
    map->CellAt(10, 10).lowerGroup = static_cast<uint8_t>(lowerGroup);
    FixTerrain(*map, ProcessRandom(), TERRAIN_GRASS, true, true, false);
    EXPECT_EQ(Terrain(*map, 10, 10), lowerGroup ? TERRAIN_GRASS : TERRAIN_WATER) << lowerGroup;
    EXPECT_EQ(Terrain(*map, 11, 9), TERRAIN_GRASS);
    EXPECT_EQ(Terrain(*map, 8, 11), TERRAIN_GRASS);
  }
}

TEST(FixTerrainThinning, TheMapEdgeCountsAsTheSameTerrain) {
  auto map = WaterMap();
  Paint(*map, 71, 10, 1, 5, TERRAIN_GRASS);  // a line along the right edge
  Paint(*map, 0, 71, 1, 1, TERRAIN_GRASS);   // a single cell in the bottom-left corner
  Paint(*map, 30, 0, 1, 1, TERRAIN_GRASS);   // a single cell on the top edge
  FixTerrain(*map, ProcessRandom(), TERRAIN_GRASS, true, true, false);
  for (int y = 10; y < 15; ++y) EXPECT_EQ(Terrain(*map, 71, y), TERRAIN_GRASS) << y;
  EXPECT_EQ(Terrain(*map, 0, 71), TERRAIN_GRASS);
  EXPECT_EQ(Terrain(*map, 30, 0), TERRAIN_WATER);
}

TEST(FixTerrainThinning, OnlyTheGivenTerrainIsThinned) {
  auto map = WaterMap();
  TakeSnapshot(*map);
  Paint(*map, 10, 10, 1, 1, TERRAIN_SWAMP);
  FixTerrain(*map, ProcessRandom(), TERRAIN_GRASS, true, true, false);
  EXPECT_EQ(Terrain(*map, 10, 10), TERRAIN_SWAMP);
  FixTerrain(*map, ProcessRandom(), TERRAIN_SWAMP, true, true, true);  // thinning skipped
  EXPECT_EQ(Terrain(*map, 10, 10), TERRAIN_SWAMP);
}

TEST(FixTerrainShapes, ATwoByTwoBlockOnWaterGetsCornersAndItsShore) {
  auto map = WaterMap();
  Paint(*map, 10, 10, 2, 2, TERRAIN_GRASS);
  FixTerrain(*map, ProcessRandom(), TERRAIN_GRASS, true, false, false);
  struct Expect {
    int x, y, terrain, shape, mirror;
  } cells[] = {
      // the four grass cells: outer corners
      {10, 10, TERRAIN_GRASS, 8, 2}, {11, 10, TERRAIN_GRASS, 8, 0},
      {10, 11, TERRAIN_GRASS, 8, 3}, {11, 11, TERRAIN_GRASS, 8, 1},
      // water beside them: edges and side edges
      {10, 9, TERRAIN_WATER, 4, 1},  {11, 9, TERRAIN_WATER, 4, 1},
      {10, 12, TERRAIN_WATER, 4, 0}, {9, 10, TERRAIN_WATER, 12, 0},
      {12, 11, TERRAIN_WATER, 12, 2},
      // water at the diagonals: inner corners
      {9, 9, TERRAIN_WATER, 16, 1},  {12, 9, TERRAIN_WATER, 16, 3},
      {9, 12, TERRAIN_WATER, 16, 0}, {12, 12, TERRAIN_WATER, 16, 2},
      // open water
      {20, 20, TERRAIN_WATER, 0, 0}, {13, 13, TERRAIN_WATER, 0, 0},
  };
  for (const Expect& e : cells) {
    EXPECT_EQ(Terrain(*map, e.x, e.y), e.terrain) << e.x << "," << e.y;
    EXPECT_EQ(Shape(*map, e.x, e.y), e.shape) << e.x << "," << e.y;
    EXPECT_EQ(Mirror(*map, e.x, e.y), e.mirror) << e.x << "," << e.y;
  }
}

TEST(FixTerrainShapes, DirtStaysPlainAndItsNeighboursDrawTheBorder) {
  auto map = WaterMap();
  Paint(*map, 0, 0, 72, 72, TERRAIN_GRASS);
  Paint(*map, 20, 20, 3, 3, TERRAIN_DIRT);
  map->CellAt(21, 21).ground = TERRAIN_DIRT * 20 + 2;
  map->CellAt(21, 21).flags = CELL_MIRROR_V;
  FixTerrain(*map, ProcessRandom(), TERRAIN_DIRT, true, false, true);
  EXPECT_EQ(map->CellAt(20, 20).ground, TERRAIN_DIRT * 20);
  EXPECT_EQ(map->CellAt(21, 21).ground, TERRAIN_DIRT * 20 + 2);
  EXPECT_EQ(Mirror(*map, 21, 21), CELL_MIRROR_V) << "dirt cells are left alone";
  EXPECT_EQ(Shape(*map, 21, 19), 4);
  EXPECT_EQ(Mirror(*map, 21, 19), 1);
  EXPECT_EQ(Shape(*map, 23, 21), 12);
  EXPECT_EQ(Mirror(*map, 23, 21), 2);
}

TEST(FixTerrainShapes, TheEdgeDoesNotCountAsADifferentTerrain) {
  auto map = WaterMap();
  Paint(*map, 70, 0, 2, 72, TERRAIN_SNOW);
  FixTerrain(*map, ProcessRandom(), TERRAIN_SNOW, true, false, false);
  EXPECT_EQ(Shape(*map, 71, 0), 0);
  EXPECT_EQ(Shape(*map, 71, 71), 0);
  EXPECT_EQ(Shape(*map, 70, 71), 12);
  EXPECT_EQ(Mirror(*map, 70, 71), 2);
  EXPECT_EQ(Shape(*map, 0, 0), 0) << "water in the corner";
}

TEST(FixTerrainShapes, ARepairedMapKeepsItsTilesWhenRepairedAgain) {
  auto map = WaterMap();
  Paint(*map, 10, 10, 5, 4, TERRAIN_GRASS);
  Paint(*map, 12, 12, 6, 6, TERRAIN_LAVA);
  Paint(*map, 30, 30, 8, 2, TERRAIN_DESERT);
  FixTerrain(*map, ProcessRandom(), TERRAIN_GRASS, false, false, false);
  const MapGrid once = map->grid;
  FixTerrain(*map, ProcessRandom(), TERRAIN_GRASS, false, false, false);
  EXPECT_EQ(map->grid, once);

  // Drawn again, the variants change; one of the 5184 cells changing is all but certain.
  FixTerrain(*map, ProcessRandom(), TERRAIN_GRASS, false, false, true, Variants::kDrawnAgain);
  EXPECT_NE(map->grid, once);
  for (int i = 0; i < kCellCount; ++i) {
    EXPECT_EQ(map->grid.cells[i].ground / 4, once.cells[i].ground / 4) << "same shapes " << i;
    EXPECT_EQ(map->grid.cells[i].flags, once.cells[i].flags) << i;
  }
}

TEST(FixTerrainShapes, AnObjectDoesNotHoldBackTheShape) {
  // The shape always belongs to the cell's own terrain, so objects never hold a tile back.
  auto map = WaterMap();
  Paint(*map, 10, 10, 2, 2, TERRAIN_GRASS);
  map->CellAt(10, 10).lowerGroup = 8;
  FixTerrain(*map, ProcessRandom(), TERRAIN_GRASS, true, false, false);
  EXPECT_EQ(Shape(*map, 10, 10), 8);
}

}  // namespace
