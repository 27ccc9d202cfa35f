#include "model/fix_terrain.h"

#include <algorithm>
#include <iterator>

#include "core/random.h"

namespace {

constexpr int kTilesPerTerrain = 20;
constexpr int kVariants = 4;
enum Shape : int { SHAPE_PLAIN = 0, SHAPE_EDGE = 4, SHAPE_CORNER = 8, SHAPE_SIDE = 12, SHAPE_INNER = 16 };
constexpr uint8_t kMirrorBits = CELL_MIRROR_V | CELL_MIRROR_H;

// The terrains of the map with a border of kOutside around them, so a neighbour needs no test of
// the map edge: cell (x, y) is at (y + 1) * kStride + x + 1.
constexpr int kStride = kMapWidth + 2;
constexpr uint8_t kOutside = 0xFF;

struct TerrainGrid {
  explicit TerrainGrid(const MapModel& map) {
    std::fill(std::begin(t), std::end(t), kOutside);
    for (int y = 0; y < kMapHeight; ++y)
      for (int x = 0; x < kMapWidth; ++x) t[At(x, y)] = static_cast<uint8_t>(TerrainOf(map.CellAt(x, y).ground));
  }
  static int At(int x, int y) { return (y + 1) * kStride + x + 1; }
  uint8_t t[kStride * (kMapHeight + 2)];
};

// A thin cell takes the first plain tile of what it was before the stroke, or of the terrain
// around it.
void Revert(MapModel& map, TerrainGrid& grid, int x, int y, bool fromSnapshot, int other) {
  const int terrain = fromSnapshot ? TerrainOf(map.snapshot.cells[CellIndex(x, y)].ground) : other;
  map.CellAt(x, y).ground = static_cast<uint8_t>(terrain * kTilesPerTerrain);
  grid.t[TerrainGrid::At(x, y)] = static_cast<uint8_t>(terrain);
}

void ThinCell(MapModel& map, TerrainGrid& grid, int x, int y, int t, bool fromSnapshot) {
  // Remembers each neighbour that is not of terrain t (beyond the edge counts as t); the last one
  // tested wins.
  const uint8_t* at = grid.t + TerrainGrid::At(x, y);
  int other = t;
  auto is = [&](int dx, int dy) {
    const int n = at[dy * kStride + dx];
    if (n == kOutside || n == t) return true;
    other = n;
    return false;
  };
  const bool up = is(0, -1), down = is(0, 1), right = is(1, 0), left = is(-1, 0);
  if (!((up && left) || (up && right) || (down && left) || (down && right)))
    Revert(map, grid, x, y, fromSnapshot, other);

  const bool upLeft = is(-1, -1), downLeft = is(-1, 1), downRight = is(1, 1), upRight = is(1, -1);
  const bool block = (up && upRight && right) || (up && upLeft && left) ||
                     (down && downRight && right) || (down && downLeft && left);
  // A cell that carries an object in group 0 or none at all is the only one the block test
  // may take back.
  if (!block && map.CellAt(x, y).lowerGroup == 0) Revert(map, grid, x, y, fromSnapshot, other);
}

void SetTile(Cell& cell, int shapeBase, Random& random, Variants variants) {
  if (cell.lowerGroup != 0 && TerrainOf(shapeBase) != TerrainOf(cell.ground)) return;
  const bool hasShape = cell.ground >= shapeBase && cell.ground < shapeBase + kVariants;
  // Leaving a tile of the right shape alone keeps repeated repairs from changing the picture.
  if (hasShape && variants == Variants::kKept) return;
  cell.ground = static_cast<uint8_t>(shapeBase + RandomInt(random, 0, kVariants - 1));
}

// The shape pass keeps every cell's terrain (a shape is a tile of the cell's own terrain), so the
// grid read before it stays true throughout.
void ShapeCell(MapModel& map, const TerrainGrid& grid, int x, int y, Random& random, Variants variants) {
  const uint8_t* at = grid.t + TerrainGrid::At(x, y);
  const int c = *at;
  if (c == TERRAIN_DIRT) return;  // the neighbouring terrains draw the borders with dirt
  Cell& cell = map.CellAt(x, y);
  const int base = c * kTilesPerTerrain;
  // Beyond the edge nothing differs.
  auto differs = [&](int dx, int dy) {
    const int n = at[dy * kStride + dx];
    return n != c && n != kOutside;
  };
  const bool u = differs(0, -1), d = differs(0, 1), r = differs(1, 0), l = differs(-1, 0);

  int shape = SHAPE_PLAIN;
  uint8_t mirror = 0;
  if (u && l) shape = SHAPE_CORNER, mirror = CELL_MIRROR_H;
  else if (u && r) shape = SHAPE_CORNER;
  else if (u) shape = SHAPE_EDGE;
  else if (d && l) shape = SHAPE_CORNER, mirror = CELL_MIRROR_V | CELL_MIRROR_H;
  else if (d && r) shape = SHAPE_CORNER, mirror = CELL_MIRROR_V;
  else if (d) shape = SHAPE_EDGE, mirror = CELL_MIRROR_V;
  else if (l) shape = SHAPE_SIDE, mirror = CELL_MIRROR_H;
  else if (r) shape = SHAPE_SIDE;
  else if (differs(-1, -1)) shape = SHAPE_INNER, mirror = CELL_MIRROR_H;
  else if (differs(1, 1)) shape = SHAPE_INNER, mirror = CELL_MIRROR_V;
  else if (differs(1, -1)) shape = SHAPE_INNER;
  else if (differs(-1, 1)) shape = SHAPE_INNER, mirror = CELL_MIRROR_V | CELL_MIRROR_H;

  cell.flags = static_cast<uint8_t>((cell.flags & ~kMirrorBits) | mirror);
  SetTile(cell, base + shape, random, variants);
}

}  // namespace

void ThinTerrain(MapModel& map, int terrain, bool fromSnapshot) {
  // In place: later cells of the scan see the cells already reverted.
  TerrainGrid grid(map);
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x)
      if (grid.t[TerrainGrid::At(x, y)] == terrain) ThinCell(map, grid, x, y, terrain, fromSnapshot);
}

void ShapeTerrain(MapModel& map, Random& random, Variants variants) {
  const TerrainGrid grid(map);
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x) ShapeCell(map, grid, x, y, random, variants);
}

void FixTerrain(MapModel& map, Random& random, int terrain, bool fromSnapshot, bool skipShapes,
                bool skipThinning, Variants variants) {
  if (!skipThinning) ThinTerrain(map, terrain, fromSnapshot);
  if (!skipShapes) ShapeTerrain(map, random, variants);
}

