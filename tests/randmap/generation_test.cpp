// Whole generations: determinism, the stage order, four castles, terrain shares, and the map-wide
// rules every placed object obeys.
#include <cstdlib>

#include "core/text.h"
#include "model/map_adjust.h"
#include "model/map_file.h"
#include "model/map_problems.h"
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

namespace {

class WholeMap : public RandmapTest {};

TEST_F(WholeMap, TerrainSharesComeNearTheRequestedOnes) {
  struct Case {
    double shares[7];
    int scatter;
  } cases[] = {
      {{30, 30, 20, 0, 0, 0, 20}, 1},
      {{20, 20, 0, 20, 10, 30, 0}, 0},
      {{0, 100, 0, 0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    for (uint32_t seed : {1u, 2u}) {
      SCOPED_TRACE(seed);
      map = std::make_unique<MapModel>();
      for (int t = 0; t < 7; ++t) params.terrainShare[t] = c.shares[t];
      params.scatterLand = c.scatter;
      SeedRandom(seed);
      auto g = Gen();
      ASSERT_GT(randmap::GenerateMap(g), 0);
      for (int t = 0; t < 7; ++t) {
        const double share = 100.0 * CountClass(t) / kCellCount;
        EXPECT_NEAR(share, c.shares[t], 8) << "terrain " << t;
      }
    }
  }
}

}  // namespace

namespace {

class Rules : public RandmapTest {};

TEST_F(Rules, EveryObjectComesThroughPlacementAndTheMapWideLimitsHold) {
  for (uint32_t seed : {3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    map = std::make_unique<MapModel>();
    params.density[dialogs::DENSITY_MINES] = 100;
    params.density[dialogs::DENSITY_TREASURE] = 100;
    SeedRandom(seed);
    auto g = Gen();
    ASSERT_GT(randmap::GenerateMap(g), 0);
    EXPECT_EQ(randmap::CountCastles(*map), 4);
    EXPECT_LE(CountWorksEntrances(*map), kMaxWorksEntrances);
    EXPECT_LE(CountTownGates(*map), kMaxTownGates);
    EXPECT_LE(CountArtifacts(*map), kMaxArtifacts);
    for (int x = 0; x < kMapWidth; ++x) {
      for (int y = 0; y < kMapHeight; ++y) {
        const Cell& c = map->CellAt(x, y);
        const CellSerials& s = map->SerialsAt(x, y);
        EXPECT_FALSE(c.lowerSprite != kNoSprite && s.lowerSerial == 0) << x << "," << y;
        EXPECT_FALSE(c.upperSprite != kNoSprite && s.upperSerial == 0) << x << "," << y;
      }
    }
    for (auto [x, y] : Castles()) EXPECT_TRUE(randmap::IsLand(*map, x, y));
  }
}

}  // namespace

namespace {

class Gates : public RandmapTest {};

// With the default settings about one map in six places a single gate (a castle alone with its
// random gate) before the lone gate is taken away; seeds 1, 5, 6, 7, 14 and 23 are such maps.
TEST_F(Gates, NoGeneratedMapHasASingleGateAndTheCheckFindsNoneMissing) {
  int withGates = 0;
  for (uint32_t seed = 0; seed < 24; ++seed) {
    SCOPED_TRACE(seed);
    map = std::make_unique<MapModel>();
    SeedRandom(seed);
    auto g = Gen();
    ASSERT_GT(randmap::GenerateMap(g), 0);
    const int gates = CountType(0xA9);
    EXPECT_NE(gates, 1);
    withGates += gates > 0;
    MapProblems problems;
    PreSaveAdjust(*map, problems);
    for (const std::string& problem : problems.Texts())
      EXPECT_EQ(problem.find("путевые врата"_cp), std::string::npos) << text::ToUtf8(problem);
  }
  EXPECT_GE(withGates, 12);
}

}  // namespace

namespace {

class Bytes : public RandmapTest {};

// Any change to the order or the values of the draws changes every map made from a seed: people
// keep seeds to make their maps again. These digests of whole map files (FNV-1a, 64 bits) were
// taken from the generator as it stood when they were written, and speeding it up must not move
// them.
TEST_F(Bytes, MapsFromTheSameSeedsKeepTheirBytes) {
  struct Case {
    const char* what;
    double shares[7];
    double densities[5];
    int scatter;
    uint32_t seed;
    uint64_t digest;
  } cases[] = {
      {"defaults", {30, 30, 20, 0, 0, 0, 20}, {50, 50, 50, 50, 50}, 1, 1, 0xb3d55c3191ecc0b7},
      {"defaults", {30, 30, 20, 0, 0, 0, 20}, {50, 50, 50, 50, 50}, 1, 77, 0xa2840b8f2b0aca90},
      {"to the centre", {20, 20, 0, 20, 10, 30, 0}, {80, 20, 100, 0, 70}, 0, 5, 0xdd77180a3b3370f8},
      {"land only", {0, 50, 10, 10, 10, 10, 10}, {100, 100, 30, 60, 40}, 1, 9, 0x1e0a5e074327eddb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.seed));
    map = std::make_unique<MapModel>();
    for (int t = 0; t < 7; ++t) params.terrainShare[t] = c.shares[t];
    for (int d = 0; d < 5; ++d) params.density[d] = c.densities[d];
    params.scatterLand = c.scatter;
    SeedRandom(c.seed);
    auto g = Gen();
    randmap::GenerateMap(g);
    MapProblems problems;
    uint64_t digest = 14695981039346656037ull;
    for (uint8_t b : EncodeMapForSave(*map, problems)) digest = (digest ^ b) * 1099511628211ull;
    EXPECT_EQ(digest, c.digest) << std::hex << "0x" << digest;
  }
}

}  // namespace
