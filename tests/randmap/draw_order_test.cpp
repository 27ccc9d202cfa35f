// The order of random draws in the generator's stages: the same seed gives the same map only when
// every stage makes its draws where the generator always made them. Each case finds a seed that
// sets up the situation, works out from the raw sequence which draw the stage must take next, and
// checks that the draw after the stage is the one after those.
#include <cstdlib>
#include <functional>
#include <vector>

#include "randmap_fixture.h"

namespace {

// The first n raw numbers (0..32767) of the sequence from `seed`; RandomInt (lo, hi) is lo plus
// the raw number modulo the span.
std::vector<int> Raw(uint32_t seed, int n) {
  SeedRandom(seed);
  std::vector<int> raw(static_cast<size_t>(n));
  for (int& r : raw) r = RandomInt(0, 32767);
  return raw;
}

class DrawOrder : public RandmapTest {
 protected:
  // Runs the stage from `seed` and tells whether the next draw is raw number `next` of the seed.
  ::testing::AssertionResult NextDrawIs(uint32_t seed, int next, const std::function<void()>& stage) {
    const std::vector<int> raw = Raw(seed, next + 1);
    SeedRandom(seed);
    stage();
    const int drawn = RandomInt(0, 32767);
    if (drawn == raw[static_cast<size_t>(next)]) return ::testing::AssertionSuccess();
    for (size_t i = 0; i < raw.size(); ++i)
      if (raw[i] == drawn)
        return ::testing::AssertionFailure() << "the stage stopped at draw " << i << ", not " << next;
    return ::testing::AssertionFailure() << "the stage made more than " << next << " draws";
  }
};

TEST_F(DrawOrder, AMountainChainThatStopsStillDrawsItsTurn) {
  // A 10 by 10 island: its 100 cells give a budget of 13, so one placed piece and one failed
  // start end the stage.
  Fill(TERRAIN_WATER);
  Rect(30, 30, 10, 10, TERRAIN_GRASS);
  const MapModel start = *map;
  auto g = Gen();

  uint32_t seed = 0;
  int next = -1;
  for (uint32_t s = 1; s < 200000 && next < 0; ++s) {
    const std::vector<int> r = Raw(s, 12);
    int x = r[0] % 72, y = r[1] % 72;
    const int dir = r[2] % 4 * 2 + (r[3] % 100 + 1 <= 25 ? 1 : 0);
    *map = start;
    if (!randmap::PlacePiece(g, x, y, dir, kGroupMountains, 0)) continue;
    if (r[4] % 100 + 1 >= (dir % 2 ? 40 : 20)) continue;  // the chain goes on
    // The stop is drawn, then the turn chance, then the side of a turn taken.
    const int after = r[5] % 100 + 1 < 40 ? 7 : 6;
    int x2 = r[static_cast<size_t>(after)] % 72, y2 = r[static_cast<size_t>(after) + 1] % 72;
    if (randmap::ClassAt(*map, x2, y2) != TERRAIN_WATER) continue;  // the second start fails
    seed = s;
    next = after + 4;  // the second start draws x, y and its heading
  }
  ASSERT_GE(next, 0) << "no seed sets up the case";
  *map = start;
  EXPECT_TRUE(NextDrawIs(seed, next, [&] { randmap::PlaceRanges(g, 50, kGroupMountains); }))
      << "seed " << seed;
}

TEST_F(DrawOrder, ATreeChainThatStopsStillDrawsItsShiftAndTurn) {
  Fill(TERRAIN_WATER);
  Rect(30, 30, 10, 10, TERRAIN_GRASS);
  const MapModel start = *map;
  auto g = Gen();

  uint32_t seed = 0;
  int next = -1;
  for (uint32_t s = 1; s < 200000 && next < 0; ++s) {
    const std::vector<int> r = Raw(s, 12);
    int x = r[0] % 72, y = r[1] % 72;
    const int dir = r[2] % 4 * 2 + (r[3] % 100 + 1 <= 25 ? 1 : 0);
    const char letter = y < 36 ? 'p' : 't';  // grass; the family draw r[4] is overridden
    *map = start;
    if (!randmap::PlacePiece(g, x, y, dir, kGroupTrees, letter)) continue;
    if (r[5] % 100 + 1 >= (dir % 2 ? 30 : 10)) continue;
    // Stop, shift (below 35 it takes away the turn), turn chance, side of a turn taken.
    const int turnChance = r[6] % 100 + 1 < 35 ? 0 : 50;
    const int after = r[7] % 100 + 1 < turnChance ? 9 : 8;
    int x2 = r[static_cast<size_t>(after)] % 72, y2 = r[static_cast<size_t>(after) + 1] % 72;
    if (randmap::ClassAt(*map, x2, y2) != TERRAIN_WATER) continue;
    seed = s;
    next = after + 5;  // x, y, heading and the family draw of the second start
  }
  ASSERT_GE(next, 0) << "no seed sets up the case";
  *map = start;
  EXPECT_TRUE(NextDrawIs(seed, next, [&] { randmap::PlaceRanges(g, 50, kGroupTrees); }))
      << "seed " << seed;
}


// A cell that the towns stage takes for the entrance of a castle.
void MarkEntrance(MapModel& map, int x, int y) {
  Cell& c = map.CellAt(x, y);
  c.lowerGroup = kGroupTowns;
  c.primaryType = 0xC1;
}

TEST_F(DrawOrder, ATownSiteOnWaterStillDrawsForEveryFarEntrance) {
  // Every site is rejected for its water; each entrance 10 or more cells away draws all the same.
  Fill(TERRAIN_WATER);
  const int ex = 20, ey = 30;
  MarkEntrance(*map, ex, ey);
  auto g = Gen();
  g.landCount = 100;  // one town, 100 tries
  const uint32_t seed = 77;
  const std::vector<int> r = Raw(seed, 1000);
  int next = 0;
  for (int tries = 0; tries < 100; ++tries) {
    const int x = 2 + r[static_cast<size_t>(next)] % 68, y = 2 + r[static_cast<size_t>(next) + 1] % 69;
    next += 2;
    if (std::abs(x - ex) + std::abs(y - ey) >= 10) ++next;
  }
  EXPECT_TRUE(NextDrawIs(seed, next, [&] { randmap::PlaceTowns(g); })) << "seed " << seed;
}


TEST_F(DrawOrder, TownEntrancesDrawRowByRow) {
  // Two far entrances: the one in the upper row takes the first draw although it lies further
  // right. A seed whose first site passes only with the draws in that order gets its town there.
  Fill(TERRAIN_GRASS);
  const int ax = 5, ay = 60, bx = 60, by = 5;
  MarkEntrance(*map, ax, ay);
  MarkEntrance(*map, bx, by);
  const MapModel start = *map;
  auto g = Gen();
  g.landCount = 100;
  uint32_t seed = 0;
  for (uint32_t s = 1; s < 200000 && !seed; ++s) {
    const std::vector<int> r = Raw(s, 4);
    const int x = 2 + r[0] % 68, y = 2 + r[1] % 69;
    const int da = std::abs(x - ax) + std::abs(y - ay), db = std::abs(x - bx) + std::abs(y - by);
    if (da < 10 || db < 10) continue;
    const bool rowByRow = r[2] % 41 <= db && r[3] % 41 <= da;
    const bool columnByColumn = r[2] % 41 <= da && r[3] % 41 <= db;
    if (rowByRow && !columnByColumn) seed = s;
  }
  ASSERT_NE(seed, 0u) << "no seed sets up the case";
  *map = start;
  // The town takes the whole budget of one town at the first site.
  EXPECT_TRUE(NextDrawIs(seed, 4, [&] { randmap::PlaceTowns(g); })) << "seed " << seed;
  const std::vector<int> r = Raw(seed, 2);
  const Cell& site = map->CellAt(2 + r[0] % 68, 2 + r[1] % 69);
  EXPECT_EQ(site.lowerGroup, kGroupTowns);
}


TEST_F(DrawOrder, GatesNearAGateSiteDrawRowByRow) {
  // Two gates within 40 cells of the site: the one in the upper row draws first although it lies
  // further right. A seed whose first site passes only with the draws in that order gets the gate.
  Fill(TERRAIN_GRASS);
  const int cx = 36, cy = 36, ax = 25, ay = 50, bx = 50, by = 25;
  map->CellAt(ax, ay).primaryType = 0xA9;
  map->CellAt(bx, by).primaryType = 0xA9;
  const MapModel start = *map;
  const std::vector<uint8_t> reach(kCellCount, 1);
  uint32_t seed = 0;
  int x = 0, y = 0;
  for (uint32_t s = 1; s < 200000 && !seed; ++s) {
    const std::vector<int> r = Raw(s, 5);
    x = r[0] % 72, y = r[1] % 72;
    const int d = std::abs(x - cx) + std::abs(y - cy);
    const int da = std::abs(x - ax) + std::abs(y - ay), db = std::abs(x - bx) + std::abs(y - by);
    if (r[2] % 101 >= d || da >= 40 || db >= 40 || da == 0 || db == 0) continue;
    const bool rowByRow = r[3] % 101 <= db && r[4] % 101 <= da;
    const bool columnByColumn = r[3] % 101 <= da && r[4] % 101 <= db;
    if (rowByRow && !columnByColumn) seed = s;
  }
  ASSERT_NE(seed, 0u) << "no seed sets up the case";
  *map = start;
  randmap::Generator g = Gen();
  EXPECT_TRUE(NextDrawIs(seed, 5, [&] { randmap::PlaceGate(g, cx, cy, reach); })) << "seed " << seed;
  EXPECT_EQ(map->CellAt(x, y).primaryType, 0xA9) << x << "," << y;
}

}  // namespace
