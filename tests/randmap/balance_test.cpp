// Balance figures: walking distances from castles around walls and water, the nearest places of
// each kind, objects close by, and the spread between castles.
#include "model/balance.h"

#include "model/object_type.h"

#include "randmap_fixture.h"

namespace {

class Balance : public RandmapTest {
 public:
  // The cases' builders reach these through the fixture.
  using RandmapTest::map;
  using RandmapTest::Rect;

  // The castle's entrance lands on (x, y), the middle of its bottom row.
  void Castle(int x, int y) { Put("xcast", x - 2, y); }
  void Put(const char* name, int x, int y) {
    const ObjectRecord* r = randmap::LastRecordNamed(name);
    ASSERT_NE(r, nullptr) << name;
    ASSERT_EQ(PlaceObject(*map, *r, x, y), PlaceResult::kPlaced) << name << " at " << x << "," << y;
  }
  // A cell of a mountain piece as the ranges leave it.
  void Mountain(int x, int y) {
    Cell& c = map->CellAt(x, y);
    c.lowerGroup = kGroupMountains;
    c.lowerSprite = 0;
    c.primaryType = 0x34;
  }
  void MountainRow(int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) Mountain(x, y);
  }
};

// The castle's entrance is (20, 30); a mine of kind 2 has its entrance at (22, 33), its upper row
// on (22..23, 32) and its marker on (23, 33), so a hero comes in from (21, 33) or (22, 34).
TEST_F(Balance, WalksGoAroundMountainsAndObjectsAndNeverOverWater) {
  struct Case {
    const char* what;
    void (*build)(Balance& t);
    int steps;
  } cases[] = {
      // Down two, right one, down one, into the entrance.
      {"open ground", [](Balance&) {}, 5},
      {"shore marks on the way",
       [](Balance& t) {
         for (auto [x, y] : {std::pair{20, 31}, {20, 32}, {20, 33}, {21, 33}, {21, 31}, {21, 32}})
           t.map->CellAt(x, y).primaryType = TYPE_SHORE;
       },
       5},
      // A wall on row 32 from x 15 to 30 (the mine's own upper row filling 22..23): round its left
      // end at x 14 and back, 6 cells out and 6 back: a detour of 12.
      {"mountain wall",
       [](Balance& t) {
         t.MountainRow(32, 15, 21);
         t.MountainRow(32, 24, 30);
       },
       17},
      {"water below the castle", [](Balance& t) { t.Rect(0, 31, 72, 1, TERRAIN_WATER); }, balance::kUnreached},
      // The wall spans the map but for a gap at x 10: 11 along row 31, 2 down, 11 back, 1 in.
      {"gap in a long wall",
       [](Balance& t) {
         t.MountainRow(32, 0, 9);
         t.MountainRow(32, 11, 21);
         t.MountainRow(32, 24, 71);
       },
       25},
      {"monster in the gap",
       [](Balance& t) {
         t.MountainRow(32, 0, 9);
         t.MountainRow(32, 11, 21);
         t.MountainRow(32, 24, 71);
         t.Put("mon-29", 10, 32);
       },
       balance::kUnreached},
      // Chests are objects too: a row of them is a wall like the mountains.
      {"chests in the way",
       [](Balance& t) {
         for (int x = 15; x <= 21; ++x) t.Put("chest", x, 32);
         t.MountainRow(32, 24, 30);
       },
       17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map = std::make_unique<MapModel>();
    Fill(TERRAIN_GRASS);
    Castle(20, 30);
    auto g = Gen();
    randmap::PlaceMine(g, 22, 33, 2);
    ASSERT_EQ(balance::WorksKind(*map, 22, 33), 2);
    c.build(*this);
    const balance::MapBalance b = balance::MeasureBalance(*map);
    ASSERT_EQ(b.castles.size(), 1u);
    EXPECT_EQ(b.castles[0].x, 20);
    EXPECT_EQ(b.castles[0].y, 30);
    EXPECT_EQ(b.castles[0].works[2][0], c.steps);
    EXPECT_EQ(b.castles[0].works[2][1], balance::kUnreached);
    EXPECT_EQ(balance::WalkingDistances(*map, 20, 30)[static_cast<size_t>(CellIndex(22, 33))], c.steps);
  }
}

TEST_F(Balance, NearestThreeOfEachKindAndTheObjectsWithinTenSteps) {
  Fill(TERRAIN_GRASS);
  Castle(20, 30);
  Put("chest", 17, 31);     // down 1, left 2, in: 4
  Put("xart", 23, 30);      // right of the castle's corner: down 1, right 3, up into it: 5
  Put("lamp", 20, 37);      // straight down: 7
  Put("chest", 20, 50);     // the fourth: not among the nearest three
  Put("obelisk1", 30, 40);  // 10 right, 10 down: 20
  // Past the chest on row 31 by row 32, then to (15, 30) or (14, 31), in: 10. No treasure.
  Put("mon-29", 14, 30);
  Put("xtown", 40, 35);     // entrance (42, 35), in from (42, 36): 22 right, 6 down, in: 29
  auto g = Gen();
  // Sawmill entrance (8, 34), its own cells right of and above it: to (8, 35) below it, 12 left
  // and 5 down, in: 18.
  randmap::PlaceMine(g, 8, 34, 0);
  randmap::PlaceMine(g, 30, 31, 5);  // kind 5: along row 31 to (29, 31), in: 11
  const balance::MapBalance b = balance::MeasureBalance(*map);
  ASSERT_EQ(b.castles.size(), 1u);
  const balance::CastleBalance& c = b.castles[0];
  using Three = std::array<int, balance::kNearest>;
  constexpr int none = balance::kUnreached;
  EXPECT_EQ(c.treasure, (Three{4, 5, 7}));
  EXPECT_EQ(c.obelisks, (Three{20, none, none}));
  EXPECT_EQ(c.towns, (Three{29, none, none}));
  EXPECT_EQ(c.works[0], (Three{18, none, none}));
  EXPECT_EQ(c.works[1], (Three{none, none, none}));
  EXPECT_EQ(c.works[5], (Three{11, none, none}));
  // Within 10 steps: the three treasures and the monster; the mine is 11 away.
  EXPECT_EQ(c.nearbyObjects, 4);
  const int far = balance::kFarSteps;
  EXPECT_EQ(c.cost, 18 + far + far + far + far + 11 + far + 29 + 4 + 20);
}

TEST_F(Balance, SpreadComparesTheBestAndTheWorstCastle) {
  struct Case {
    const char* what;
    bool island;  // the second castle stands on an island of its own
    double spread;
  } cases[] = {
      // Both reach the chest between them in 16, and nothing else: equal costs.
      {"mirror images", false, 0},
      // The islander reaches nothing: 10 far places against 9 and the chest 14 away.
      {"one on an island", true,
       (10.0 * balance::kFarSteps - (9 * balance::kFarSteps + 14)) / (10.0 * balance::kFarSteps)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map = std::make_unique<MapModel>();
    Fill(TERRAIN_GRASS);
    if (c.island) {
      Rect(0, 0, 72, 72, TERRAIN_WATER);
      Rect(5, 20, 30, 20, TERRAIN_GRASS);
      Rect(45, 20, 20, 20, TERRAIN_GRASS);
    }
    Castle(20, 30);
    Castle(50, 30);
    Put("chest", c.island ? 33 : 35, 31);
    const balance::MapBalance b = balance::MeasureBalance(*map);
    ASSERT_EQ(b.castles.size(), 2u);
    EXPECT_DOUBLE_EQ(b.spread, c.spread);
    EXPECT_DOUBLE_EQ(b.fairness, 1 - c.spread);
  }
  // Fewer than two castles: nothing to compare.
  map = std::make_unique<MapModel>();
  Fill(TERRAIN_GRASS);
  EXPECT_TRUE(balance::MeasureBalance(*map).castles.empty());
  EXPECT_EQ(balance::MeasureBalance(*map).fairness, 1);
}

}  // namespace

namespace {

class BalanceMisses : public RandmapTest {
 public:
  void Put(const char* name, int x, int y) {
    const ObjectRecord* r = randmap::LastRecordNamed(name);
    ASSERT_NE(r, nullptr) << name;
    ASSERT_EQ(PlaceObject(*map, *r, x, y), PlaceResult::kPlaced) << name << " at " << x << "," << y;
  }
};

// A wall of mountains below the castle, a town on an island, no lab at all.
TEST_F(BalanceMisses, EachKindNotReachedSaysWhatBlocksTheWayOverLand) {
  Fill(TERRAIN_GRASS);
  Put("xcast", 18, 30);
  Put("sawmill", 20, 45);
  for (int x = 0; x < 40; ++x) {
    Cell& c = map->CellAt(x, 34);
    c.lowerGroup = kGroupMountains;
    c.lowerSprite = 0;
    c.primaryType = 0x34;
  }
  Rect(40, 0, 32, kMapHeight, TERRAIN_WATER);
  Rect(50, 20, 12, 12, TERRAIN_GRASS);
  Put("xtown", 54, 28);
  const balance::MapBalance b = balance::MeasureBalance(*map);
  ASSERT_EQ(b.castles.size(), 1u);
  const std::vector<balance::Miss> misses = balance::Misses(*map, b.castles[0]);
  auto find = [&](int kind) -> const balance::Miss* {
    for (const balance::Miss& m : misses)
      if (m.kind == kind) return &m;
    return nullptr;
  };
  const balance::Miss* sawmill = find(0);
  ASSERT_NE(sawmill, nullptr);
  EXPECT_EQ(sawmill->y, 34);  // the first mountain cell on the way down
  EXPECT_TRUE(sawmill->onMap);
  const balance::Miss* town = find(balance::kTownsKind);
  ASSERT_NE(town, nullptr);
  EXPECT_EQ(town->x, -1);  // across the water
  EXPECT_TRUE(town->onMap);
  const balance::Miss* lab = find(1);
  ASSERT_NE(lab, nullptr);
  EXPECT_FALSE(lab->onMap);
  EXPECT_EQ(misses.size(), 10u);  // nothing but its own land is reached
}

}  // namespace
