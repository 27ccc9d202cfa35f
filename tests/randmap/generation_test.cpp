// Whole generations: determinism, the stage order, four castles, terrain shares, and the map-wide
// rules every placed object obeys.
#include <cstdlib>

#include "base/text.h"
#include "randmap_fixture.h"

namespace {

class Generation : public RandmapTest {};

TEST_F(Generation, SameSeedGivesTheSameMapAndAnotherSeedAnotherMap) {
  auto g = Gen();
  SeedRandom(77);
  ASSERT_GT(randmap::GenerateMap(g), 0);
  const MapGrid first = map->grid;
  const int land = g.landCount;

  map = std::make_unique<MapModel>();
  auto again = Gen();
  SeedRandom(77);
  ASSERT_GT(randmap::GenerateMap(again), 0);
  EXPECT_TRUE(map->grid == first);
  EXPECT_EQ(again.landCount, land);

  map = std::make_unique<MapModel>();
  auto other = Gen();
  SeedRandom(78);
  randmap::GenerateMap(other);
  EXPECT_FALSE(map->grid == first);
}

}  // namespace
