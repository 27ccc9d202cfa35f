// Terrain stages: blobs painted onto the base class, smoothing of small regions, mountain and tree
// pieces and their chains.
#include <set>

#include "randmap_fixture.h"

namespace {

using randmap::ClassAt;

// Runs the terrain stages one at a time on small hand-painted maps and checks the cells they
// leave. Painting and smoothing are judged by the class of the ground, mountains and trees by the
// sprites in the lower and upper layers. Since placement is random, most checks give bounds or
// compare two runs, while the fixed rules, such as the size at which a region survives, are
// checked exactly. Loops that need empty layers build a new map and then a new Generator.
class Terrain : public RandmapTest {};

TEST_F(Terrain, FullShareFillsTheWholeMapWhateverTheBase) {
  // The lava patch is not of the base class, yet a share of 100 has to cover it too.
  Rect(0, 0, 10, 10, TERRAIN_LAVA);
  auto g = Gen();
  randmap::PaintTerrain(g, TERRAIN_SNOW, 100, TERRAIN_GRASS);
  EXPECT_EQ(CountClass(TERRAIN_SNOW), kCellCount);
}

TEST_F(Terrain, BlobsPaintOnlyBaseCellsAndNearlyTheirShare) {
  for (int scatter : {1, 0}) {
    SCOPED_TRACE(scatter);
    params.scatterLand = scatter;
    Fill(TERRAIN_WATER);
    Rect(0, 0, 72, 8, TERRAIN_LAVA);  // another class already painted: never overwritten
    auto g = Gen();
    randmap::PaintTerrain(g, TERRAIN_DESERT, 25, TERRAIN_WATER);
    EXPECT_EQ(CountClass(TERRAIN_LAVA), 72 * 8);
    const int painted = CountClass(TERRAIN_DESERT);
    // 25 * 5184 / 100 = 1296 cells is the ceiling; the blobs may fall short of it, but not below
    // 1296 * 9 / 10 = 1166.
    const int total = 25 * kCellCount / 100;
    EXPECT_LE(painted, total);
    EXPECT_GE(painted, total * 9 / 10);
    for (const Cell& c : map->grid.cells) EXPECT_EQ(c.ground % 20, 0);  // plain class tiles
  }
}

TEST_F(Terrain, SnowBlobsStartNearTheTopOrBottomEdge) {
  Fill(TERRAIN_WATER);
  auto g = Gen();
  randmap::PaintTerrain(g, TERRAIN_SNOW, 5, TERRAIN_WATER);
  int middle = 0;
  // Rows 30 to 41 are the middle twelve of 72; less than a quarter of the snow may lie there.
  for (int x = 0; x < kMapWidth; ++x)
    for (int y = 30; y < 42; ++y) middle += ClassAt(*map, x, y) == TERRAIN_SNOW;
  EXPECT_GT(CountClass(TERRAIN_SNOW), 0);
  EXPECT_LT(middle, CountClass(TERRAIN_SNOW) / 4);
}

TEST_F(Terrain, SmoothingMergesRegionsBelowSixteenCells) {
  struct Case {
    const char* what;
    int w, h;
    int expected;  // class of the patch afterwards
  } cases[] = {
      {"one-cell island", 1, 1, TERRAIN_GRASS},
      {"15-cell lake", 5, 3, TERRAIN_GRASS},
      {"16-cell lake", 4, 4, TERRAIN_WATER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Refilling the ground wipes the previous patch, so one map serves all three cases.
    Fill(TERRAIN_GRASS);
    Rect(20, 20, c.w, c.h, TERRAIN_WATER);
    auto g = Gen();
    randmap::SmoothTerrain(g);
    EXPECT_EQ(ClassAt(*map, 20, 20), c.expected);
    // Smoothing also has to leave landCount up to date: 5184 once the 15-cell lake is filled, 5168
    // while the 16-cell lake stays.
    EXPECT_EQ(g.landCount, kCellCount - CountClass(TERRAIN_WATER));
  }
}

TEST_F(Terrain, SmallRegionBetweenTwoClassesTakesTheOneMetFirst) {
  // A three-cell strip on the border of two large regions; the pass reads the row above first.
  struct Case {
    int above, below;
  } cases[] = {{TERRAIN_LAVA, TERRAIN_DIRT}, {TERRAIN_DIRT, TERRAIN_LAVA}};
  for (const Case& c : cases) {
    Fill(c.below);
    Rect(0, 0, 72, 36, c.above);
    // The strip takes the place of three cells in row 36, the first row of the lower region, so
    // row 35 above it is still the upper class. The second case swaps the two classes, which shows
    // that position decides and not the class number.
    Rect(30, 36, 3, 1, TERRAIN_GRASS);
    auto g = Gen();
    randmap::SmoothTerrain(g);
    EXPECT_EQ(ClassAt(*map, 31, 36), c.above);
    EXPECT_EQ(CountClass(TERRAIN_GRASS), 0);
  }
}

TEST_F(Terrain, PiecesFollowTheirTerrainAndMoveByTheirStep) {
  struct Case {
    const char* what;
    int terrain, kind;
    char letter;
    int placed;
  } cases[] = {
      {"mountain on grass", TERRAIN_GRASS, kGroupMountains, 0, 1},
      {"mountain on lava takes the any-land family", TERRAIN_LAVA, kGroupMountains, 0, 1},
      {"mountain on water", TERRAIN_WATER, kGroupMountains, 0, 0},
      {"snow trees", TERRAIN_SNOW, kGroupTrees, 'p', 1},
      {"desert trees", TERRAIN_DESERT, kGroupTrees, 'a', 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map = std::make_unique<MapModel>();
    Fill(c.terrain);
    auto g = Gen();
    for (int dir = 0; dir < 8; ++dir) {
      // PlacePiece moves x and y to the next anchor of a chain, so each direction starts again
      // from the centre.
      int x = 36, y = 36;
      const int placed = randmap::PlacePiece(g, x, y, dir, c.kind, c.letter);
      EXPECT_EQ(placed, c.placed) << "dir " << dir;
      if (placed) {
        int cells = 0;  // the footprint lies above and to the right of the anchor
        for (int fx = 36; fx < 41; ++fx)
          for (int fy = 32; fy <= 36; ++fy) {
            const Cell& f = map->CellAt(fx, fy);
            cells += f.lowerSprite != kNoSprite && (f.lowerGroup & 0x0F) == c.kind;
            cells += f.upperSprite != kNoSprite && (f.upperGroup & 0x0F) == c.kind;
          }
        EXPECT_GT(cells, 0);
        // The expected step for each direction: direction 0 leads from (36, 36) to (37, 34),
        // direction 4 to (35, 38). A refused piece leaves the anchor where it was.
        constexpr int kStepX[8] = {1, 1, 1, 1, -1, -1, -1, -1};
        constexpr int kStepY[8] = {-2, -1, 2, 1, 2, 1, -2, -1};
        EXPECT_EQ(x, 36 + kStepX[dir]);
        EXPECT_EQ(y, 36 + kStepY[dir]);
        // Clears the piece just placed, so the next direction meets empty ground again.
        RemoveObjects(*map, 0, 0, kMapWidth, kMapHeight, CATEGORY_ALL, true);
      } else {
        EXPECT_EQ(x, 36);
        EXPECT_EQ(y, 36);
      }
    }
  }
  auto g = Gen();
  // An anchor left of the map is refused with 0.
  int x = -1, y = 5;
  EXPECT_EQ(randmap::PlacePiece(g, x, y, 0, kGroupMountains, 0), 0);
}

TEST_F(Terrain, RangesPlaceOnlyPiecesOfTheirKindOnLandWithoutRefusals) {
  for (int kind : {kGroupMountains, kGroupTrees}) {
    SCOPED_TRACE(kind);
    map = std::make_unique<MapModel>();
    Fill(TERRAIN_WATER);
    // Grass takes columns 0 to 35 and snow 36 to 53; the last 18 columns stay water, giving the
    // ranges a shore they must not cross.
    Rect(0, 0, 36, 72, TERRAIN_GRASS);
    Rect(36, 0, 18, 72, TERRAIN_SNOW);
    auto g = Gen();
    randmap::PlaceRanges(g, 50, kind);
    int pieces = 0;
    for (int x = 0; x < kMapWidth; ++x) {
      for (int y = 0; y < kMapHeight; ++y) {
        const Cell& c = map->CellAt(x, y);
        if (c.upperSprite != kNoSprite) {
          EXPECT_EQ(c.upperGroup & 0x0F, kind);
        }
        if (c.lowerSprite == kNoSprite) continue;
        ++pieces;
        EXPECT_EQ(c.lowerGroup & 0x0F, kind) << x << "," << y;
        // Tops in the upper layer may overhang water; what stands on the ground may not.
        EXPECT_NE(ClassAt(*map, x, y), TERRAIN_WATER) << x << "," << y;
      }
    }
    EXPECT_GT(pieces, 100);
    EXPECT_TRUE(refusals.empty());
  }
  // No land: nothing to do, and the stage ends.
  map = std::make_unique<MapModel>();
  auto g = Gen();
  randmap::PlaceRanges(g, 100, kGroupTrees);
  for (const Cell& c : map->grid.cells) EXPECT_EQ(c.lowerSprite, kNoSprite);
}

TEST_F(Terrain, DensityScalesTheRanges) {
  int pieces[2] = {};
  for (int i = 0; i < 2; ++i) {
    map = std::make_unique<MapModel>();
    Fill(TERRAIN_GRASS);
    // Both runs start from the same seed, so density is the only setting that differs; without
    // this the second would carry on with the first one's random sequence.
    SeedRandom(5);
    auto g = Gen();
    randmap::PlaceRanges(g, i == 0 ? 0 : 100, kGroupMountains);
    for (const Cell& c : map->grid.cells) pieces[i] += c.lowerSprite != kNoSprite;
  }
  EXPECT_GT(pieces[1], pieces[0] * 2);
}

}  // namespace
