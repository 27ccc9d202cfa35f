// Placement on a bare map: the footprint test, the stamping of sprites, types, serials and records,
// mine markers, the map-wide limits and their messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text.h"
#include "model/catalogue/catalogue.h"
#include "model/placement.h"

namespace {

const ObjectRecord& Rec(const char* name) {
  const ObjectRecord* r = FindObjectRecord(name);
  EXPECT_NE(r, nullptr) << name;
  return *r;
}

// The first land terrain the record may stand on.
int LandFor(const ObjectRecord& r) {
  for (int t = TERRAIN_GRASS; t <= TERRAIN_DIRT; ++t)
    if (r.AllowsTerrain(t)) return t;
  return TERRAIN_WATER;
}

class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    map = std::make_unique<MapModel>();
    Fill(TERRAIN_GRASS);
  }
  void Reset() {
    map = std::make_unique<MapModel>();
    shown.clear();
  }
  // Placement as the object tool does it: a refusal's text goes to the status line (`shown`).
  int Place(const ObjectRecord& r, int x, int y) { return Shown(PlaceObject(*map, r, x, y)); }
  int Attach(const ObjectRecord& marker, int x, int y, bool check) {
    return Shown(AttachMarker(*map, marker, x, y, check));
  }
  int Fits(const ObjectRecord& r, int x, int y) const { return CanPlace(*map, r, x, y) == PlaceResult::kPlaced; }
  int Shown(PlaceResult result) {
    if (result == PlaceResult::kPlaced) return 1;
    shown.push_back(PlaceResultText(result));
    return 0;
  }

  void Fill(int terrain) {
    for (Cell& c : map->grid.cells) c.ground = static_cast<uint8_t>(terrain * 20);
  }
  void SetTerrain(int x, int y, int terrain) { map->CellAt(x, y).ground = static_cast<uint8_t>(terrain * 20); }
  // Marks n cells of the bottom rows with a type byte, as the limits count them.
  void Seed(uint8_t type, int n) {
    for (int k = 0; k < n; ++k) map->CellAt(k % kMapWidth, 71 - k / kMapWidth).primaryType = type;
  }

  std::unique_ptr<MapModel> map;
  std::vector<std::string> shown;
};

TEST_F(Placement, FootprintMustStayInsideTheGridAndOnFreeSuitableCells) {
  const ObjectRecord& town = Rec("town_00");  // 4 wide, 3 rows, upper top row, any land
  struct Case {
    const char* what;
    int x, y;
    int expected;
  } cases[] = {
      {"top row above row 0", 10, 1, 0},
      {"top row on row 0", 10, 2, 1},
      {"right column past 71", 69, 30, 0},
      {"right column on 71", 68, 30, 1},
      {"anchor left of the grid", -1, 30, 0},
      {"anchor below the grid", 10, 72, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Fits(town, c.x, c.y), c.expected) << c.what;

  // A lower cell on water, a taken lower layer, a taken upper layer.
  SetTerrain(11, 30, TERRAIN_WATER);
  EXPECT_EQ(Fits(town, 10, 30), 0);
  SetTerrain(11, 30, TERRAIN_GRASS);
  map->CellAt(13, 29).lowerSprite = 4;
  EXPECT_EQ(Fits(town, 10, 30), 0);
  map->CellAt(13, 29).lowerSprite = kNoSprite;
  map->CellAt(12, 28).upperSprite = 4;  // the town's top row is upper layer
  EXPECT_EQ(Fits(town, 10, 30), 0);
  // A taken lower layer under the town's upper row does not matter.
  map->CellAt(12, 28).upperSprite = kNoSprite;
  map->CellAt(12, 28).lowerSprite = 4;
  EXPECT_EQ(Fits(town, 10, 30), 1);
  EXPECT_TRUE(shown.empty());
}

TEST_F(Placement, UpperPiecesMayHangOverWater) {
  const ObjectRecord& tree = Rec("tree-02");  // upper cells 5, 11, 12
  SetTerrain(10, 19, TERRAIN_WATER);
  SetTerrain(11, 18, TERRAIN_WATER);
  SetTerrain(12, 18, TERRAIN_WATER);
  EXPECT_EQ(Fits(tree, 10, 20), 1);
  SetTerrain(11, 20, TERRAIN_WATER);  // a lower cell
  EXPECT_EQ(Fits(tree, 10, 20), 0);
}

TEST_F(Placement, TownStampsSerialsLayersAndOneTownRecordAtItsGate) {
  const ObjectRecord& town = Rec("town_00");
  map->placementCounter = 41;
  ASSERT_EQ(Place(town, 10, 20), 1);
  EXPECT_EQ(map->placementCounter, 42);

  const Cell& gate = map->CellAt(12, 20);
  EXPECT_EQ(gate.primaryType, 0xA8);
  EXPECT_EQ(gate.recordIndex, 1);
  EXPECT_EQ(map->recordCount, 2u);
  EXPECT_EQ(map->records[1], std::vector<uint8_t>(kTownRecordSize, 0));

  for (int i = 0; i < kFootprintCells; ++i) {
    if (!town.Draws(i)) continue;
    const FootprintOffset o = FootprintCellOffset(i);
    const Cell& c = map->CellAt(10 + o.dx, 20 + o.dy);
    const CellSerials& s = map->SerialsAt(10 + o.dx, 20 + o.dy);
    const bool upper = (town.upperMask >> i) & 1;
    SCOPED_TRACE(i);
    EXPECT_EQ(upper ? c.upperSprite : c.lowerSprite, town.sprites[i]);
    EXPECT_EQ(upper ? c.upperGroup : c.lowerGroup, kGroupTowns);
    EXPECT_EQ(upper ? s.upperSerial : s.lowerSerial, 42);
    EXPECT_EQ(upper ? s.lowerSerial : s.upperSerial, 0);
    EXPECT_EQ((c.secondaryType & kMarkBit) != 0, ((town.markMask >> i) & 1) != 0);
    if (i != 2) {
      EXPECT_EQ(c.recordIndex, 0);
    }
  }
}

TEST_F(Placement, HeroObjectGetsItsRecordWithUnsetFields) {
  ASSERT_EQ(Place(Rec("mon-33"), 5, 5), 1);
  const Cell& c = map->CellAt(5, 5);
  EXPECT_EQ(c.primaryType, 0xC7);
  ASSERT_EQ(c.recordIndex, 1);
  std::vector<uint8_t> expected(kHeroRecordSize, 0);
  for (int b = 17; b <= 20; ++b) expected[b] = 255;
  EXPECT_EQ(map->records[1], expected);
}

TEST_F(Placement, PaletteMineGetsItsOwnResourceMarker) {
  Fill(TERRAIN_SWAMP);
  ASSERT_EQ(Place(Rec("nmine2d3"), 10, 20), 1);
  EXPECT_EQ(map->CellAt(10, 20).primaryType, 0x99);
  const Cell& c = map->CellAt(11, 20);
  EXPECT_EQ(c.primaryType, 0x19);
  EXPECT_TRUE(c.flags & CELL_MARKER);
  EXPECT_EQ(c.lowerGroup, 0xB0 | kGroupResources);
  EXPECT_EQ(c.markerSprite, 3);
  EXPECT_EQ(MarkerFor(Rec("nmine2d3")), &Rec("rovr-05"));
  // A plain mine attaches the first marker piece.
  EXPECT_EQ(MarkerFor(Rec("mine-00")), &Rec("rovr-02"));
}

TEST_F(Placement, LowerObjectUnderATreeTopTakesThePrimaryType) {
  const ObjectRecord& tree = Rec("tree-02");
  ASSERT_EQ(Place(tree, 10, 20), 1);
  ASSERT_EQ(map->CellAt(10, 19).primaryType, tree.objectType);  // cell 5: upper piece
  const ObjectRecord& flower = Rec("flowr-00");
  ASSERT_EQ(Place(flower, 10, 19), 1);
  const Cell& c = map->CellAt(10, 19);
  EXPECT_EQ(c.primaryType, flower.objectType);
  EXPECT_EQ(c.secondaryType & 0x7F, tree.objectType);
  EXPECT_EQ(map->SerialsAt(10, 19).upperSerial, 2);
  EXPECT_EQ(map->SerialsAt(10, 19).lowerSerial, 3);
}

TEST_F(Placement, UpperPieceOverATypedCellGoesToTheSecondaryType) {
  const ObjectRecord& flower = Rec("flowr-00");
  ASSERT_EQ(Place(flower, 10, 19), 1);
  const ObjectRecord& tree = Rec("tree-02");
  ASSERT_EQ(Place(tree, 10, 20), 1);
  const Cell& c = map->CellAt(10, 19);
  EXPECT_EQ(c.primaryType, flower.objectType);
  EXPECT_EQ(c.secondaryType & 0x7F, tree.objectType);
}

// A mountain's upper piece may hang over a town gate or the hero; the cell keeps its owner's
// record, so settings made in the town or hero editor survive.
TEST_F(Placement, UpperPieceOverAGateOrTheHeroKeepsTheirRecord) {
  const ObjectRecord& mountain = Rec("neutmtn3");  // cell 5, (0, -1), is an upper piece
  struct Case {
    const char* owner;
    int ownerX;  // the owner's anchor; its gate or hero cell is (12, 20)
  } cases[] = {{"town_00", 10}, {"mon-33", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    Reset();
    Fill(TERRAIN_GRASS);
    ASSERT_EQ(Place(Rec(c.owner), c.ownerX, 20), 1);
    const uint8_t type = map->CellAt(12, 20).primaryType;
    ASSERT_EQ(map->CellAt(12, 20).recordIndex, 1);
    map->records[1][0] = 3;  // as if edited
    ASSERT_EQ(Place(mountain, 12, 21), 1);
    const Cell& cell = map->CellAt(12, 20);
    EXPECT_EQ(cell.upperSprite, mountain.sprites[5]);
    EXPECT_EQ(cell.primaryType, type);
    EXPECT_EQ(cell.recordIndex, 1);
    EXPECT_EQ(map->recordCount, 2u);
    EXPECT_EQ(map->records[1][0], 3);
  }
}

TEST_F(Placement, MapWideLimitsRefuseWithTheirMessages) {
  struct Case {
    const char* record;
    uint8_t seededType;
    int allowed;  // cells of that type that still allow one more
    const char* message;
  } cases[] = {
      {"town_03", 0xC0, 35, "Лимит городов (36) достигнут."},
      {"xcast", 0xA8, 35, "Лимит городов (36) достигнут."},
      {"mine-01", 0x81, 33, "Лимит шахт, мельниц и алхимических лабораторий (34) достигнут."},
      {"nmine0d0", 0x99, 33, "Лимит шахт, мельниц и алхимических лабораторий (34) достигнут."},
      {"sawmill", 0xC2, 33, "Лимит шахт, мельниц и алхимических лабораторий (34) достигнут."},
      {"alch-02", 0xA0, 33, "Лимит шахт, мельниц и алхимических лабораторий (34) достигнут."},
      {"art-04", 0xB0, 32, "Установлено максимальное количество артефактов."},
      {"xart", 0x3D, 32, "Установлено максимальное количество артефактов."},
      {"art-10", 0x30, 32, "Установлено максимальное количество артефактов."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const ObjectRecord& r = Rec(c.record);
    Reset();
    Fill(LandFor(r));
    Seed(c.seededType, c.allowed);
    EXPECT_EQ(Place(r, 20, 20), 1);
    // The placed object is itself counted from now on (for artifacts, towns and works entrances).
    Reset();
    Fill(LandFor(r));
    Seed(c.seededType, c.allowed + 1);
    const MapGrid before = map->grid;
    EXPECT_EQ(Place(r, 20, 20), 0);
    EXPECT_EQ(map->grid, before);
    EXPECT_EQ(map->placementCounter, 1);
    EXPECT_EQ(map->recordCount, 1u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], text::FromUtf8(c.message));
  }
}

TEST_F(Placement, PlacedObjectsCountTowardsTheirLimits) {
  // 33 artifacts placed one by one; the 34th is refused.
  int placed = 0;
  for (int k = 0; k < 40; ++k) placed += Place(Rec("art-05"), k, 10 + (k % 2));
  EXPECT_EQ(placed, kMaxArtifacts);
  EXPECT_EQ(CountArtifacts(*map), kMaxArtifacts);
  // Works entrances: 34 mines fit.
  placed = 0;
  for (int k = 0; k < 36; ++k) placed += Place(Rec("nmine0d1"), (k % 18) * 4, 30 + (k / 18) * 4);
  EXPECT_EQ(placed, kMaxWorksEntrances);
}

TEST_F(Placement, OneLighthouseAndOneDragonCity) {
  Fill(TERRAIN_DIRT);
  for (const char* name : {"litehous", "bigkeep"}) {
    SCOPED_TRACE(name);
    shown.clear();
    ASSERT_EQ(Place(Rec(name), 10, 10 + (name[0] == 'b' ? 20 : 0)), 1);
    EXPECT_EQ(Place(Rec(name), 30, 50), 0);
    ASSERT_EQ(shown.size(), 1u);
  }
  EXPECT_EQ(PlaceResultText(PlaceResult::kSecondLighthouse), "На карте уже стоит маяк."_cp);
  EXPECT_EQ(PlaceResultText(PlaceResult::kSecondDragonCity), "На карте уже стоит Драконий город."_cp);
  // Other objects are not affected.
  EXPECT_EQ(Place(Rec("sawmill"), 30, 50), 1);
}

TEST_F(Placement, UnsuitablePlaceChangesNothing) {
  const MapGrid before = map->grid;
  EXPECT_EQ(Place(Rec("town_00"), 10, 0), 0);
  EXPECT_EQ(map->grid, before);
  EXPECT_EQ(map->placementCounter, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Неподходящее место"_cp);
}

TEST_F(Placement, FullRecordTableRefusesTownsAndHeroesWhole) {
  map->recordCount = kRecordSlots - 1;  // room for one more record
  ASSERT_EQ(Place(Rec("mon-33"), 5, 5), 1);
  EXPECT_EQ(map->CellAt(5, 5).recordIndex, kRecordSlots - 1);
  const MapGrid before = map->grid;
  EXPECT_EQ(Place(Rec("town_00"), 10, 20), 0);
  EXPECT_EQ(Place(Rec("mon-33"), 6, 6), 0);
  EXPECT_EQ(map->grid, before);
  EXPECT_EQ(map->recordCount, static_cast<uint32_t>(kRecordSlots));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], RecordTableFullText());
  // Objects without records still go on.
  EXPECT_EQ(Place(Rec("art-05"), 7, 7), 1);
}

TEST_F(Placement, CheckedMarkerNeedsAMineCellBesideItsEntrance) {
  const ObjectRecord& marker = Rec("rovr-04");
  ASSERT_EQ(Place(Rec("mine-00"), 10, 20), 1);
  struct Case {
    int x, y, expected;
  } cases[] = {{10, 20, 0}, {12, 20, 0}, {10, 19, 0}, {0, 0, 0}, {-1, 3, 0}, {72, 3, 0}, {11, 20, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    shown.clear();
    EXPECT_EQ(Attach(marker, c.x, c.y, true), c.expected);
    EXPECT_EQ(shown.size(), c.expected ? 0u : 1u);
  }
  EXPECT_EQ(map->CellAt(11, 20).markerSprite, 2);
  // Unchecked, any cell takes a marker.
  EXPECT_EQ(Attach(marker, 40, 40, false), 1);
  EXPECT_TRUE(map->CellAt(40, 40).flags & CELL_MARKER);
}

TEST_F(Placement, RefusalsComeBackWithTheirReason) {
  const MapGrid before = map->grid;
  EXPECT_EQ(PlaceObject(*map, Rec("town_00"), 0, 0), PlaceResult::kUnsuitable);
  EXPECT_EQ(AttachMarker(*map, Rec("rovr-04"), 0, 0, true), PlaceResult::kUnsuitable);
  EXPECT_EQ(PlaceResultText(PlaceResult::kPlaced), "");
  EXPECT_EQ(map->grid, before);
  EXPECT_EQ(map->placementCounter, 1);
}

}  // namespace
