// Castles: the spread over the ranked islands, the distance between castles, harbours, corridors,
// gates, and an island that leaves no place.
#include <cstdlib>

#include "core/text.h"
#include "randmap_fixture.h"

namespace {

using randmap::IsLand;

class CastleStage : public RandmapTest {
 protected:
  randmap::Generator Ready() {
    auto g = Gen();
    g.landCount = kCellCount - CountClass(TERRAIN_WATER);
    return g;
  }
  int CastlesIn(int x0, int y0, int w, int h) const {
    int n = 0;
    for (auto [x, y] : Castles())
      n += x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
    return n;
  }
};

TEST_F(CastleStage, OneIslandTakesAllFourSpreadApart) {
  Fill(TERRAIN_GRASS);
  auto g = Ready();
  ASSERT_TRUE(randmap::PlaceCastles(g));
  const auto castles = Castles();
  ASSERT_EQ(castles.size(), 4u);
  EXPECT_EQ(randmap::CountCastles(*map), 4);
  for (size_t i = 0; i < castles.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      EXPECT_GE(std::abs(castles[i].first - castles[j].first) +
                    std::abs(castles[i].second - castles[j].second),
                10);
  ASSERT_GE(progress.size(), 1u);
  EXPECT_EQ(progress[0], "Генерация карты - размещаю замки..."_cp);
  EXPECT_TRUE(refusals.empty());
}

TEST_F(CastleStage, IslandsRankedBySizeDecideTheSpread) {
  struct Island {
    int x, y, w, h, castles;
  };
  struct Case {
    const char* what;
    std::vector<Island> islands;
  } cases[] = {
      // 50 and 30 percent of the land: two castles on each, none on the two of 10 percent.
      {"two islands", {{2, 2, 30, 50, 2}, {40, 2, 30, 30, 2}, {40, 40, 30, 10, 0}, {2, 60, 30, 10, 0}}},
      // Four islands of a quarter each: one castle on each.
      {"four islands", {{2, 2, 30, 30, 1}, {40, 2, 30, 30, 1}, {2, 40, 30, 30, 1}, {40, 40, 30, 30, 1}}},
      // The big island holds 90 percent: all four on it, none on the small one.
      {"one big island", {{2, 2, 60, 60, 4}, {64, 2, 6, 67, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map = std::make_unique<MapModel>();
    for (const Island& i : c.islands) Rect(i.x, i.y, i.w, i.h, TERRAIN_DIRT);
    auto g = Ready();
    ASSERT_TRUE(randmap::PlaceCastles(g));
    // The harbour pool below-left of a castle may cut its island; count on the island's box.
    for (const Island& i : c.islands) EXPECT_EQ(CastlesIn(i.x, i.y, i.w, i.h + 2), i.castles);
  }
}

TEST_F(CastleStage, CastleGroundIsFlattenedToItsOwnClassAndTheHarbourDug) {
  // Two large islands put the castles in pairs; in that spread every castle digs a pool.
  Rect(2, 2, 30, 50, TERRAIN_SNOW);
  Rect(10, 10, 5, 5, TERRAIN_LAVA);
  Rect(40, 2, 30, 30, TERRAIN_SNOW);
  Rect(40, 40, 30, 10, TERRAIN_SNOW);
  Rect(2, 60, 30, 10, TERRAIN_SNOW);
  auto g = Ready();
  ASSERT_TRUE(randmap::PlaceCastles(g));
  ASSERT_EQ(Castles().size(), 4u);
  for (auto [x, y] : Castles()) {
    // The entrance is the middle cell of the castle's bottom row.
    for (int hx = x - 2; hx <= x - 1; ++hx)
      for (int hy = y + 1; hy <= y + 2; ++hy) EXPECT_FALSE(IsLand(*map, hx, hy)) << hx << "," << hy;
    const int k = randmap::ClassAt(*map, x, y);
    EXPECT_NE(k, TERRAIN_WATER);
    for (int gx = x - 2; gx <= x + 2; ++gx)
      for (int gy = y - 2; gy <= y; ++gy) EXPECT_EQ(randmap::ClassAt(*map, gx, gy), k) << gx << "," << gy;
  }
}

TEST_F(CastleStage, NoIslandLeavesNoPlaceAndSaysSo) {
  struct Case {
    const char* what;
    int w, h;
  } cases[] = {{"open water", 0, 0}, {"one small island", 6, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map = std::make_unique<MapModel>();
    complaints.clear();
    Rect(30, 30, c.w, c.h, TERRAIN_GRASS);
    auto g = Ready();
    EXPECT_FALSE(randmap::PlaceCastles(g));
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_EQ(complaints[0], "Невозможно установить замки"_cp);
    EXPECT_LT(randmap::CountCastles(*map), 4);
  }
}

TEST_F(CastleStage, CastlesThatCannotReachEachOtherGetGates) {
  // One island in two halves joined by a neck that artifacts block: corridors keep artifacts.
  Rect(2, 2, 31, 68, TERRAIN_GRASS);
  Rect(39, 2, 31, 68, TERRAIN_GRASS);
  Rect(33, 34, 6, 1, TERRAIN_GRASS);
  const ObjectRecord* artifact = randmap::LastRecordNamed("xart");
  ASSERT_NE(artifact, nullptr);
  for (int x = 33; x < 39; ++x) ASSERT_EQ(PlaceObject(*map, *artifact, x, 34), PlaceResult::kPlaced);
  SeedRandom(3);
  auto g = Ready();
  ASSERT_TRUE(randmap::PlaceCastles(g));
  const int left = CastlesIn(0, 0, 34, 72), right = CastlesIn(36, 0, 36, 72);
  ASSERT_EQ(left + right, 4);
  ASSERT_GT(left, 0);
  ASSERT_GT(right, 0);
  EXPECT_GE(CountType(0xA9), 4);  // every castle has someone it cannot reach
  EXPECT_EQ(progress.back(), "Генерация карты - соединяю замки..."_cp);
}

}  // namespace

namespace {

class LoneGate : public RandmapTest {};

TEST_F(LoneGate, OneGateOnTheMapIsTakenAwayTwoOrMoreStay) {
  const ObjectRecord* gate = randmap::LastRecordNamed("xtgate");
  ASSERT_NE(gate, nullptr);
  struct Case {
    std::vector<std::pair<int, int>> gates;
    int left;
  } cases[] = {{{}, 0}, {{{40, 30}}, 0}, {{{40, 30}, {5, 60}}, 2}, {{{40, 30}, {5, 60}, {70, 1}}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gates.size());
    map = std::make_unique<MapModel>();
    Fill(TERRAIN_GRASS);
    for (auto [x, y] : c.gates) ASSERT_EQ(PlaceObject(*map, *gate, x, y), PlaceResult::kPlaced);
    const MapGrid before = map->grid;
    randmap::RemoveLoneGate(*map);
    EXPECT_EQ(CountType(0xA9), c.left);
    if (c.left == 0 && !c.gates.empty()) {
      // The cell is bare ground again; nothing else moved.
      const auto [x, y] = c.gates[0];
      EXPECT_EQ(map->CellAt(x, y).lowerSprite, kNoSprite);
      EXPECT_EQ(map->SerialsAt(x, y).lowerSerial, 0);
      map->CellAt(x, y) = before.cells[static_cast<size_t>(CellIndex(x, y))];
      map->SerialsAt(x, y) = before.serials[static_cast<size_t>(CellIndex(x, y))];
    }
    EXPECT_TRUE(map->grid == before);
  }
}

}  // namespace
