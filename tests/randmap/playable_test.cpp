// The repair pass of playable maps: crafted maps where a castle is shut in, and the promises over
// many generated maps.
#include "model/randmap/playable.h"

#include <algorithm>
#include <functional>

#include "model/balance.h"
#include "model/map_file.h"
#include "model/map_tables.h"

#include "randmap_fixture.h"

namespace {

// The build and check functions of the tests reach the fixture through a Playable&. From a test
// class derived from this one, protected members can't be used through such a reference, so the
// helpers are public and the inherited map and Rect are brought in as public too.
class Playable : public RandmapTest {
 public:
  using RandmapTest::map;
  using RandmapTest::Rect;

  // A failed ASSERT here returns from Put alone; the calling builder carries on with its next
  // step. The same holds for Mine and Rocks.
  void Put(const char* name, int x, int y) {
    const ObjectRecord* r = randmap::LastRecordNamed(name);
    ASSERT_NE(r, nullptr) << name;
    ASSERT_EQ(PlaceObject(*map, *r, x, y), PlaceResult::kPlaced) << name << " at " << x << "," << y;
  }
  // A mine of kind 2 with its marker: its entrance is (x, y).
  void Mine(int x, int y) {
    // The record is chosen by the terrain class under the entrance, so the ground must be painted
    // before a mine is put on it. The marker goes one cell to the right, at (x + 1, y).
    const ObjectRecord* mine = randmap::LastWithPrefix("mine-0", randmap::ClassAt(*map, x, y));
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(PlaceObject(*map, *mine, x, y), PlaceResult::kPlaced);
    const ObjectRecord* marker = randmap::LastRecordNamed("rovr-02");
    ASSERT_NE(marker, nullptr);
    ASSERT_EQ(AttachMarker(*map, *marker, x + 1, y, true), PlaceResult::kPlaced);
  }
  // A castle with its entrance at (20, 30), and a town, a sawmill and a mine far off to the right.
  void Plain() {
    // Fill comes first because Mine looks up the terrain. Put takes the object's placement
    // position, which for the castle is not its entrance: placed at x 18, it has its entrance at x
    // 20.
    Fill(TERRAIN_GRASS);
    Put("xcast", 18, 30);
    Put("xtown", 48, 30);
    Put("sawmill", 50, 40);
    Mine(50, 50);
  }
  int Count(const std::function<bool(const Cell&)>& is) const {
    int n = 0;
    for (const Cell& c : map->grid.cells) n += is(c);
    return n;
  }
  // Cells of a one-cell piece of scenery, as many as fit into the rectangle's free cells.
  void Rocks(int x0, int y0, int x1, int y1) {
    // The first suitable record wins, since the loop skips the rest once rock is set. It must draw
    // and occupy cell 0 of its footprint and nothing else, so that each rock blocks exactly the
    // cell it is put on.
    const ObjectRecord* rock = nullptr;
    for (const ObjectRecord& r : Catalogue()) {
      if (rock || r.group > kGroupTrees || r.actionMask || r.upperMask || !r.AllowsTerrain(TERRAIN_GRASS)) continue;
      int drawn = 0;
      for (int i = 0; i < kFootprintCells; ++i) drawn += r.Draws(i);
      if (drawn == 1 && r.Draws(0) && r.occupiedMask == 1) rock = &r;
    }
    ASSERT_NE(rock, nullptr);
    // Walkability is tested just before each placement, so cells that already block the way, such
    // as the castle's body, are passed over.
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y)
        if (balance::Walkable(*map, x, y)) PlaceObject(*map, *rock, x, y);
  }
};

TEST_F(Playable, RepairsCastlesShutInAndKeepsWhatItMoves) {
  struct Case {
    const char* what;
    std::function<void(Playable&)> build;
    std::function<void(Playable&, const randmap::PlayableStats&)> check;
  } cases[] = {
      {"walled in by rocks two cells thick",
       [](Playable& t) {
         t.Plain();
         t.Rocks(14, 24, 26, 33);
       },
       [](Playable& t, const randmap::PlayableStats& s) {
         // Through the wall below the gate: two rocks, not the whole ring.
         EXPECT_GE(s.removed, 2);
         EXPECT_LE(s.removed, 6);
         // The rectangle of rocks spans 13 x 10 = 130 cells. Requiring more than 60 pieces of
         // scenery afterwards fails a repair that clears the surroundings wholesale instead of
         // cutting a passage.
         EXPECT_GT(t.Count([](const Cell& c) { return c.lowerSprite != kNoSprite && c.lowerGroup < kGroupTowns; }), 60);
       }},
      {"a chest on the gate's exit cell",
       [](Playable& t) {
         t.Plain();
         t.Put("chest", 20, 31);
       },
       [](Playable& t, const randmap::PlayableStats& s) {
         // One move and still exactly one such object: it was neither deleted nor duplicated to
         // free the exit.
         EXPECT_EQ(s.moved, 1);
         EXPECT_EQ(t.Count([](const Cell& c) { return c.primaryType == Entrance(static_cast<ObjectType>(0x06)); }), 1);
       }},
      {"an obelisk in the harbour",
       [](Playable& t) {
         t.Plain();
         // The water is painted after the obelisk is placed and covers x 17 to 19 and y 31 to 33,
         // which leaves the obelisk in its middle cell.
         t.Put("obelisk1", 18, 32);
         t.Rect(17, 31, 3, 3, TERRAIN_WATER);
       },
       [](Playable& t, const randmap::PlayableStats&) {
         EXPECT_EQ(CountObelisks(*t.map), 1);
         for (int x = 0; x < kMapWidth; ++x)
           for (int y = 0; y < kMapHeight; ++y)
             if (TypeOf(t.map->CellAt(x, y).primaryType) == TYPE_OBELISK) {
               EXPECT_TRUE(randmap::IsLand(*t.map, x, y));
             }
       }},
      {"no town on the castle's island",
       [](Playable& t) {
         t.Plain();
         // The castle's island holds a sawmill and a mine; the town is across the water.
         t.Rect(0, 0, 44, kMapHeight, TERRAIN_WATER);
         // The island covers x 8 to 37 and y 18 to 57, so it takes in the castle and the sawmill
         // and mine added below. The town at x 48 lies beyond the water, which ends at x 43.
         t.Rect(8, 18, 30, 40, TERRAIN_GRASS);
         t.Put("sawmill", 30, 40);
         t.Mine(30, 50);
       },
       [](Playable& t, const randmap::PlayableStats& s) {
         EXPECT_EQ(s.added, 1);
         // The two entrances are the town across the water, which stays, and the new one.
         EXPECT_EQ(t.Count(IsTownEntrance), 2);
         EXPECT_EQ(s.filled, 0);  // a town is added on the island, no bridge is made
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map = std::make_unique<MapModel>();
    c.build(*this);
    // Each crafted map must fail the needs before the repair; otherwise the later check would pass
    // even if MakePlayable did nothing.
    ASSERT_FALSE(randmap::MeetsPlayableNeeds(*map));
    randmap::PlayableStats stats;
    EXPECT_EQ(randmap::MakePlayable(*map, ProcessRandom(), &stats), randmap::PlayableStatus::kDone);
    EXPECT_TRUE(randmap::MeetsPlayableNeeds(*map));
    c.check(*this, stats);
  }
}

TEST_F(Playable, AMapWithoutLandIsToldApart) {
  Fill(TERRAIN_WATER);
  EXPECT_EQ(randmap::MakePlayable(*map, ProcessRandom()), randmap::PlayableStatus::kNoLand);
}

// Over many seeds of the default settings, by construction: no seed is discarded.
TEST_F(Playable, EveryGeneratedMapMeetsTheNeedsAndIsFairEnough) {
#if defined(__SANITIZE_ADDRESS__)
  // Address-sanitized code runs much slower, so that build tries fewer seeds.
  constexpr int kSeeds = 40;
#else
  constexpr int kSeeds = 300;
#endif
  std::vector<double> fairness;
  for (uint32_t seed = 0; seed < kSeeds; ++seed) {
    SCOPED_TRACE(seed);
    map = std::make_unique<MapModel>();
    SeedRandom(seed);
    auto g = Gen();
    randmap::PlayableStatus status;
    // The option is passed by position, so reordering the fields of the options would silently
    // change what this call asks for.
    randmap::GenerateMapWith(g, {true}, status);
    ASSERT_EQ(status, randmap::PlayableStatus::kDone);
    ASSERT_TRUE(randmap::MeetsPlayableNeeds(*map));
    const double f = balance::MeasureBalance(*map).fairness;
    // This floor binds each map by itself. A miss doesn't stop the loop, so the value still counts
    // towards the median below.
    EXPECT_GE(f, randmap::kPlayableFloor);
    fairness.push_back(f);
  }
  std::sort(fairness.begin(), fairness.end());
  // After sorting, the middle element is the median, the upper one for an even count: index 150 of
  // 300. Single maps may fall below 0.85 as long as half of them reach it.
  EXPECT_GE(fairness[fairness.size() / 2], 0.85);
}

TEST_F(Playable, TheSameSeedGivesTheSameMap) {
  std::vector<uint8_t> first;
  for (int run = 0; run < 2; ++run) {
    map = std::make_unique<MapModel>();
    // Reseeding before each run is what makes the two comparable. A draw from any source outside
    // this seed, in generation or in repair, could make the saved bytes differ.
    SeedRandom(4242);
    auto g = Gen();
    randmap::PlayableStatus status;
    randmap::GenerateMapWith(g, {true}, status);
    MapProblems problems;
    const std::vector<uint8_t> bytes = EncodeMapForSave(*map, problems);
    if (run == 0) first = bytes;
    else EXPECT_TRUE(bytes == first);
  }
}

}  // namespace

namespace {

class Symmetric : public RandmapTest {};

// The four quarters turn onto one another: land and water cell for cell, a castle in each, and
// every castle with the same figures; over settings that leave little land or much.
TEST_F(Symmetric, QuartersTurnOntoEachOtherAndCastlesAreAlike) {
  struct Case {
    const char* what;
    // Indexed by terrain class, with water at 0, so the cases ask for 30, 70 and 0 percent water.
    // Each row adds up to 100.
    double shares[7];
    int scatter;
  } cases[] = {
      {"defaults", {30, 30, 20, 0, 0, 0, 20}, 1},
      {"much water, to the centre", {70, 10, 0, 10, 0, 10, 0}, 0},
      {"land only", {0, 50, 10, 10, 10, 10, 10}, 1},
  };
  for (const Case& c : cases) {
    for (uint32_t seed : {3u, 8u}) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(seed));
      map = std::make_unique<MapModel>();
      for (int t = 0; t < 7; ++t) params.terrainShare[t] = c.shares[t];
      params.scatterLand = c.scatter;
      SeedRandom(seed);
      auto g = Gen();
      randmap::PlayableStatus status;
      randmap::MapOptions options;
      options.symmetric = true;
      randmap::GenerateMapWith(g, options, status);
      ASSERT_EQ(status, randmap::PlayableStatus::kDone);
      for (int x = 0; x < kMapWidth; ++x)
        for (int y = 0; y < kMapHeight; ++y) {
          int tx = x, ty = y;
          // TurnCell changes its arguments, hence the copies. Comparing every cell with its image
          // after one turn is enough, because equality carries on along the chain to the further
          // turns.
          randmap::TurnCell(tx, ty, 1);
          ASSERT_EQ(randmap::ClassAt(*map, x, y), randmap::ClassAt(*map, tx, ty)) << x << "," << y;
        }
      const balance::MapBalance b = balance::MeasureBalance(*map);
      // This has to be an ASSERT: the loop below reads castles[0] as the reference for all the
      // others.
      ASSERT_EQ(b.castles.size(), 4u);
      std::vector<int> quarters;
      for (const balance::CastleBalance& castle : b.castles) {
        // Numbers the quarters 0 to 3 by the halves of the map: (10, 50) gives 0 * 2 + 1 = 1 and
        // (50, 10) gives 1 * 2 + 0 = 2. Two castles in one quarter would repeat a number and leave
        // another out of the sorted list.
        quarters.push_back((castle.x >= 36) * 2 + (castle.y >= 36));
        EXPECT_EQ(castle.cost, b.castles[0].cost);
        EXPECT_EQ(castle.works, b.castles[0].works);
        EXPECT_EQ(castle.towns, b.castles[0].towns);
        EXPECT_EQ(castle.treasure, b.castles[0].treasure);
        EXPECT_EQ(castle.obelisks, b.castles[0].obelisks);
        EXPECT_EQ(castle.nearbyObjects, b.castles[0].nearbyObjects);
      }
      std::sort(quarters.begin(), quarters.end());
      EXPECT_EQ(quarters, (std::vector<int>{0, 1, 2, 3}));
      // Compared exactly, with no tolerance: castles with identical figures must come out as
      // perfectly fair.
      EXPECT_EQ(b.fairness, 1.0);
      EXPECT_TRUE(randmap::MeetsPlayableNeeds(*map));
    }
  }
}

// MakeSymmetric is called directly on an all-water map and must report the lack of land through
// its status, as MakePlayable does.
TEST_F(Symmetric, AMapWithoutLandIsToldApart) {
  Fill(TERRAIN_WATER);
  EXPECT_EQ(randmap::MakeSymmetric(*map, ProcessRandom()), randmap::PlayableStatus::kNoLand);
}

}  // namespace
