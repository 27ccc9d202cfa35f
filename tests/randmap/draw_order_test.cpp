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

}  // namespace
