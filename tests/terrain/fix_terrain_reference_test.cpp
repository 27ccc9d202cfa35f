// Terrain repair against the rules read cell by cell with every neighbour's edge tested, over
// random maps of every terrain with objects, from the snapshot and without: the repaired cells and
// the random numbers drawn must come out the same.
#include <gtest/gtest.h>

#include <memory>

#include "core/random.h"
#include "model/map_model.h"
#include "model/fix_terrain.h"

namespace {

namespace reference {

// Callers pass the cell's own terrain as `outside`, so the map's edge never counts as a different
// neighbour.
int TerrainAt(const MapModel& map, int x, int y, int outside) {
  return InsideMap(x, y) ? TerrainOf(map.CellAt(x, y).ground) : outside;
}

// Sets the terrain's first tile without drawing a random number, so thinning leaves the random
// sequence untouched.
void Revert(MapModel& map, int x, int y, bool fromSnapshot, int other) {
  const int terrain = fromSnapshot ? TerrainOf(map.snapshot.cells[CellIndex(x, y)].ground) : other;
  map.CellAt(x, y).ground = static_cast<uint8_t>(terrain * 20);
}

void ThinCell(MapModel& map, int x, int y, int t, bool fromSnapshot) {
  int other = t;
  // Besides answering, this records the last differing neighbour as the terrain to revert to, so
  // the order of the calls affects the result.
  auto is = [&](int dx, int dy) {
    const int n = TerrainAt(map, x + dx, y + dy, t);
    if (n != t) other = n;
    return n == t;
  };
  const bool up = is(0, -1), down = is(0, 1), right = is(1, 0), left = is(-1, 0);
  // The cell needs two like sides that meet at a corner. A strip one cell wide, with only up and
  // down alike, fails.
  if (!((up && left) || (up && right) || (down && left) || (down && right))) Revert(map, x, y, fromSnapshot, other);
  const bool upLeft = is(-1, -1), downLeft = is(-1, 1), downRight = is(1, 1), upRight = is(1, -1);
  const bool block = (up && upRight && right) || (up && upLeft && left) || (down && downRight && right) ||
                     (down && downLeft && left);
  // The cell must also belong to a 2 by 2 block of its terrain. An object exempts it from this
  // rule but not from the one above. A second revert may pick another terrain, as the diagonals
  // have updated `other`.
  if (!block && map.CellAt(x, y).lowerGroup == 0) Revert(map, x, y, fromSnapshot, other);
}

void SetTile(Cell& cell, int shapeBase, Random& random, bool rerandomise) {
  if (cell.lowerGroup != 0 && TerrainOf(shapeBase) != TerrainOf(cell.ground)) return;
  // A tile already among the shape's four variants stays and draws nothing, which matters because
  // the test compares the random sequence too.
  const bool hasShape = cell.ground >= shapeBase && cell.ground < shapeBase + 4;
  if (hasShape && !rerandomise) return;
  cell.ground = static_cast<uint8_t>(shapeBase + RandomInt(random, 0, 3));
}

void ShapeCell(MapModel& map, int x, int y, Random& random, bool rerandomise) {
  Cell& cell = map.CellAt(x, y);
  const int c = TerrainOf(cell.ground);
  if (c == TERRAIN_DIRT) return;
  auto differs = [&](int dx, int dy) { return TerrainAt(map, x + dx, y + dy, c) != c; };
  const bool u = differs(0, -1), d = differs(0, 1), r = differs(1, 0), l = differs(-1, 0);
  int shape = 0;
  uint8_t mirror = 0;
  // The first match wins, so corners come before single sides and sides before diagonals. With up,
  // left and down all different, the cell gets shape 8 mirrored horizontally; for terrain 2 that
  // means tiles 48 to 51.
  if (u && l) shape = 8, mirror = CELL_MIRROR_H;
  else if (u && r) shape = 8;
  else if (u) shape = 4;
  else if (d && l) shape = 8, mirror = CELL_MIRROR_V | CELL_MIRROR_H;
  else if (d && r) shape = 8, mirror = CELL_MIRROR_V;
  else if (d) shape = 4, mirror = CELL_MIRROR_V;
  else if (l) shape = 12, mirror = CELL_MIRROR_H;
  else if (r) shape = 12;
  else if (differs(-1, -1)) shape = 16, mirror = CELL_MIRROR_H;
  else if (differs(1, 1)) shape = 16, mirror = CELL_MIRROR_V;
  else if (differs(1, -1)) shape = 16;
  else if (differs(-1, 1)) shape = 16, mirror = CELL_MIRROR_V | CELL_MIRROR_H;
  // Both mirror flags are replaced even when SetTile then keeps the tile. The other flags stay.
  cell.flags = static_cast<uint8_t>((cell.flags & ~(CELL_MIRROR_V | CELL_MIRROR_H)) | mirror);
  SetTile(cell, c * 20 + shape, random, rerandomise);
}

void Fix(MapModel& map, Random& random, int terrain, bool fromSnapshot, bool skipShapes, bool skipThinning,
         bool rerandomise) {
  // Thinning finishes over the whole map first, because shapes depend on the neighbours' final
  // terrain. It works in place, so later cells see earlier reverts.
  if (!skipThinning)
    for (int y = 0; y < kMapHeight; ++y)
      for (int x = 0; x < kMapWidth; ++x)
        if (TerrainOf(map.CellAt(x, y).ground) == terrain) ThinCell(map, x, y, terrain, fromSnapshot);
  if (!skipShapes)
    for (int y = 0; y < kMapHeight; ++y)
      for (int x = 0; x < kMapWidth; ++x) ShapeCell(map, x, y, random, rerandomise);
}

}  // namespace reference

// Blobs and specks of every terrain, tiles beyond the terrain tiles now and then, objects on some
// cells, and a snapshot that differs from the map.
std::unique_ptr<MapModel> RandomMap(uint32_t seed) {
  SeedRandom(seed);
  auto map = std::make_unique<MapModel>();
  for (Cell& c : map->grid.cells) c.ground = static_cast<uint8_t>(RandomInt(0, 6) * 20);
  // Taken before the blobs are drawn, so that reverting from the snapshot and from a neighbour can
  // give different terrains.
  map->snapshot = map->grid;
  for (int i = 0; i < 120; ++i) {
    // Blobs may start outside the map or run over its edge; InsideMap clips them.
    const int t = RandomInt(0, 6), x0 = RandomInt(-2, 71), y0 = RandomInt(-2, 71);
    const int w = RandomInt(1, 9), h = RandomInt(1, 9);
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (InsideMap(x, y)) map->CellAt(x, y).ground = static_cast<uint8_t>(t * 20 + RandomInt(0, 19));
  }
  for (Cell& c : map->grid.cells) {
    // Seven terrains of 20 tiles end at 139, so 140 is the first tile beyond them.
    if (RandomInt(0, 40) == 0) c.ground = static_cast<uint8_t>(RandomInt(140, 255));
    if (RandomInt(0, 6) == 0) c.lowerGroup = static_cast<uint8_t>(RandomInt(1, 13));
    c.flags = static_cast<uint8_t>(RandomInt(0, 255));
  }
  return map;
}

TEST(FixTerrainReference, RepairsEveryCellAsTheRulesReadCellByCell) {
  for (uint32_t seed = 1; seed <= 12; ++seed)
    for (int terrain = 0; terrain < 7; ++terrain)
      for (int mode = 0; mode < 4; ++mode) {
        // Bit 0 of the mode selects the snapshot and bit 1 the redrawing, so mode 2 redraws
        // without the snapshot.
        const bool fromSnapshot = mode & 1, rerandomise = mode & 2;
        auto fast = RandomMap(seed);
        auto plain = std::make_unique<MapModel>(*fast);
        // Equal seeds make both repairs draw the same numbers as long as they draw in the same
        // order.
        Random fastRandom(seed * 31), plainRandom(seed * 31);
        FixTerrain(*fast, fastRandom, terrain, fromSnapshot, false, false,
                   rerandomise ? Variants::kDrawnAgain : Variants::kKept);
        reference::Fix(*plain, plainRandom, terrain, fromSnapshot, false, false, rerandomise);
        // Compares the next number from each generator, which exposes a repair that drew more or
        // fewer numbers even if the cells agree.
        EXPECT_EQ(RandomInt(fastRandom, 0, 1 << 20), RandomInt(plainRandom, 0, 1 << 20)) << "seed " << seed << " terrain " << terrain;
        for (int i = 0; i < kCellCount; ++i) {
          const Cell &a = fast->grid.cells[i], &b = plain->grid.cells[i];
          ASSERT_TRUE(a.ground == b.ground && a.flags == b.flags)
              << "seed " << seed << " terrain " << terrain << " mode " << mode << " cell " << i % kMapWidth
              << "," << i / kMapWidth << ": " << int(a.ground) << "/" << int(a.flags) << " for "
              << int(b.ground) << "/" << int(b.flags);
        }
      }
}

}  // namespace
