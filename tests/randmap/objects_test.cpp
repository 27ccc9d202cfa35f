// Objects stage: decorations, towns, mines with markers and guards, obelisks, treasure with its
// corner guards, wandering monsters.
#include <cstdlib>
#include <set>

#include "randmap_fixture.h"

namespace {

using randmap::ClassAt;

class ObjectStage : public RandmapTest {
 protected:
  randmap::Generator Ready() {
    auto g = Gen();
    g.landCount = kCellCount - CountClass(TERRAIN_WATER);
    return g;
  }
  static uint8_t EntranceOf(const char* name) {
    const ObjectRecord* r = randmap::LastRecordNamed(name);
    EXPECT_NE(r, nullptr) << name;
    return r ? static_cast<uint8_t>(r->objectType | kActionBit) : 0;
  }
  std::vector<std::pair<int, int>> CellsOfType(uint8_t type) const {
    std::vector<std::pair<int, int>> found;
    for (int x = 0; x < kMapWidth; ++x)
      for (int y = 0; y < kMapHeight; ++y)
        if (map->CellAt(x, y).primaryType == type) found.emplace_back(x, y);
    return found;
  }
  int Monsters() const {
    int n = 0;
    for (const Cell& c : map->grid.cells) n += c.lowerSprite != kNoSprite && (c.lowerGroup & 0x0F) == kGroupMonsters;
    return n;
  }
};

TEST_F(ObjectStage, TownsFollowTheLandAndKeepTenCellsApart) {
  struct Case {
    int w, h, most;
  } cases[] = {{72, 72, 8}, {20, 20, 1}};  // 5184 / 640 = 8; 400 land cells still get one try series
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    map = std::make_unique<MapModel>();
    Rect(0, 0, c.w, c.h, TERRAIN_GRASS);
    auto g = Ready();
    // The towns stage as PlaceObjects runs it, after the decorations; the mines that follow may
    // erase a town they are put onto.
    randmap::ScatterDecorations(g);
    randmap::PlaceTowns(g);
    const auto towns = CellsOfType(EntranceOf("xtown"));
    EXPECT_GE(towns.size(), 1u);
    EXPECT_LE(static_cast<int>(towns.size()), c.most);
    for (size_t i = 0; i < towns.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        EXPECT_GE(std::abs(towns[i].first - towns[j].first) + std::abs(towns[i].second - towns[j].second), 10);
  }
}

TEST_F(ObjectStage, WorksStayWithinTheirCountAndGetGuardsByTheMonsterDensity) {
  for (int monsters : {0, 100}) {
    SCOPED_TRACE(monsters);
    map = std::make_unique<MapModel>();
    Fill(TERRAIN_DIRT);
    auto g = Ready();
    randmap::PlaceObjects(g, 50, monsters);
    // 5184 / 140 = 37, scaled 37 * 87 / 100 = 32.
    const int works = CountWorksEntrances(*map);
    EXPECT_GE(works, 10);
    EXPECT_LE(works, 32);
    int guarded = 0;
    std::set<int> kinds;
    for (uint8_t type : {0x99, 0xA0, 0x81}) {
      for (auto [x, y] : CellsOfType(type)) {
        const Cell& guard = map->CellAt(x - 1, y + 1);
        guarded += guard.lowerSprite != kNoSprite && (guard.lowerGroup & 0x0F) == kGroupMonsters;
        kinds.insert(type == 0x99 ? 2 + map->CellAt(x + 1, y).markerSprite % 5 : type == 0xA0 ? 0 : 1);
      }
    }
    EXPECT_EQ(Monsters(), guarded);  // the only monsters of this stage stand below-left of works
    if (monsters == 0)
      EXPECT_EQ(guarded, 0);
    else
      EXPECT_GE(guarded * 10, works * 8);
    EXPECT_GE(kinds.size(), 5u);
  }
}

TEST_F(ObjectStage, EachMineKindPlacesItsRecordAndResourceMarker) {
  struct Case {
    int kind;
    uint8_t type;
  } cases[] = {{0, 0xA0}, {1, 0x81}, {2, 0x99}, {4, 0x99}, {6, 0x99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    map = std::make_unique<MapModel>();
    Fill(TERRAIN_GRASS);
    auto g = Ready();
    randmap::PlaceMine(g, 30, 30, c.kind);
    EXPECT_EQ(map->CellAt(30, 30).primaryType, c.type);
    if (c.type == 0x99) {
      EXPECT_EQ(2 + map->CellAt(31, 30).markerSprite % 5, c.kind);
    }
  }
  EXPECT_TRUE(refusals.empty());
}

TEST_F(ObjectStage, DecorationsGoOnlyOntoPlainGround) {
  struct Case {
    int tile;
    bool some;
  } cases[] = {{TERRAIN_GRASS * 20 + 2, true}, {TERRAIN_GRASS * 20 + 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    map = std::make_unique<MapModel>();
    for (Cell& cell : map->grid.cells) cell.ground = static_cast<uint8_t>(c.tile);
    auto g = Ready();
    randmap::ScatterDecorations(g);
    int objects = 0;
    for (const Cell& cell : map->grid.cells) objects += cell.lowerSprite != kNoSprite;
    EXPECT_EQ(objects > 0, c.some);
  }
  EXPECT_TRUE(refusals.empty());
}

TEST_F(ObjectStage, ObelisksStandOnLandUpToTheirCount) {
  Fill(TERRAIN_WATER);
  Rect(0, 0, 36, 72, TERRAIN_SNOW);
  Rect(36, 0, 20, 72, TERRAIN_DESERT);
  auto g = Ready();  // 4032 land cells: 4032 / 180 = 22 obelisks at most
  randmap::PlaceObjects(g, 0, 0);
  // The obelisks share one type; each draws from the scenery group of its own terrain.
  int obelisks = 0;
  for (auto [x, y] : CellsOfType(EntranceOf("obelisk1"))) {
    ++obelisks;
    EXPECT_EQ(map->CellAt(x, y).lowerGroup & 0x0F, ClassAt(*map, x, y)) << x << "," << y;
  }
  EXPECT_GE(obelisks, 8);
  EXPECT_LE(obelisks, 22);
}

TEST_F(ObjectStage, TreasureKeepsOffTheEdgeAndWithinItsCount) {
  Fill(TERRAIN_GRASS);
  auto g = Ready();
  randmap::PlaceTreasure(g, 50, 0);
  int treasure = 0;
  for (const char* name : {"chest", "xart", "lamp", "firemult", "xrsrc"}) {
    for (auto [x, y] : CellsOfType(EntranceOf(name))) {
      ++treasure;
      EXPECT_TRUE(x >= 1 && x <= 70 && y >= 1 && y <= 70) << x << "," << y;
    }
  }
  EXPECT_GT(treasure, 0);
  EXPECT_LE(treasure, 230);  // 5184 / 40 = 129, scaled 129 * 179 / 100
  // Treasure beside treasure makes corners; their guards come on top of the 13 wanderers that
  // density 0 leaves (5184 / 160 = 32, scaled 26, halved), one guard in six treasures at most.
  EXPECT_GE(Monsters(), 13);
  EXPECT_LE(Monsters() - 13, std::min(31, treasure / 6 + 1));
}

TEST_F(ObjectStage, TreasureInACornerGetsAGuardOnItsOpenDiagonalOneInSixAtMost) {
  // Islands of two by two cells: every cell is a corner with one open diagonal.
  for (int x = 1; x < 70; x += 4)
    for (int y = 1; y < 70; y += 4) Rect(x, y, 2, 2, TERRAIN_GRASS);
  auto g = Ready();  // 1296 land cells: 8 wanderers scaled to 4, halved at density 0
  randmap::PlaceTreasure(g, 50, 0);
  int treasure = 0;
  std::vector<std::pair<int, int>> valuables;
  for (const char* name : {"chest", "xart", "lamp", "firemult", "xrsrc"}) {
    for (auto cell : CellsOfType(EntranceOf(name))) {
      ++treasure;
      if (name[0] == 'c' || (name[0] == 'x' && name[1] == 'a')) valuables.push_back(cell);
    }
  }
  int guards = 0, others = 0;
  for (int x = 0; x < kMapWidth; ++x) {
    for (int y = 0; y < kMapHeight; ++y) {
      const Cell& c = map->CellAt(x, y);
      if (c.lowerSprite == kNoSprite || (c.lowerGroup & 0x0F) != kGroupMonsters) continue;
      bool diagonal = false;
      for (auto [vx, vy] : valuables) diagonal = diagonal || (std::abs(vx - x) == 1 && std::abs(vy - y) == 1);
      ++(diagonal ? guards : others);
    }
  }
  EXPECT_TRUE(refusals.empty());
  EXPECT_LE(others, 2);
  EXPECT_GE(guards, 2);
  EXPECT_LE(guards - 1, treasure / 6 + 1);
  EXPECT_LE(guards, 32);
}

TEST_F(ObjectStage, WanderingMonstersFollowTheirDensity) {
  Fill(TERRAIN_GRASS);
  auto g = Ready();
  randmap::PlaceTreasure(g, 0, 100);
  // Treasure 5184 / 40 = 129 scaled at density 0: 115; monsters 5184 / 160 = 32, scaled 26 * 2.
  EXPECT_EQ(Monsters(), 52);
}

}  // namespace
