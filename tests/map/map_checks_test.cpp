// What a save adjusts and checks: problems and their order, the tables for the game, shore marks,
// feature codes, repairs and hero identities.
#include <gtest/gtest.h>

#include "core/text.h"
#include "editor/map_io.h"
#include "map_fixture.h"
#include "model/map_adjust.h"
#include "model/map_problems.h"
#include "model/map_tables.h"

using namespace maptest;

namespace {

// Has compares whole strings, so these texts must match to the last character, line breaks
// included: the castle texts end with one, the gate and whirlpool texts do not.
const std::string kFewCastles = "На карте меньше 4 замков!\n"_cp;
const std::string kSomeCastlesUnset =
    "Для некоторых замков не заданы свойства. Все эти замки будут превращены в города!\n"_cp;
const std::string kTownsSetCastlesNot =
    "Найдены замки с заданными свойствами, но всем замкам были заданы свойства. Все эти замки "
    "будут превращены в города!\n"_cp;
const std::string kOneGate =
    "Только одни путевые врата на карте. Необходимо установить еще одни путевые врата."_cp;
const std::string kOneWhirlpool =
    "Только 1 водоворот на карте. Необходимо поместить еще один водоворот."_cp;

// The problems a save of this map would collect.
std::vector<std::string> SaveProblems(MapModel& map, DerivedTables* tables = nullptr) {
  MapProblems problems;
  // Changes the map in place, and the tables are then built from the adjusted map. Both steps add
  // to the same list, so its order is the order in which a save finds the problems.
  PreSaveAdjust(map, problems);
  DerivedTables t = BuildDerivedTables(map, problems);
  if (tables) *tables = t;
  return problems.Texts();
}

bool Has(const std::vector<std::string>& problems, const std::string& text) {
  return std::find(problems.begin(), problems.end(), text) != problems.end();
}

void PutCastles(MapModel& map, int n, int y = 60, int customised = 0) {
  // Castles stand at x = 2, 7, 12 and so on, and the first `customised` of them get their
  // properties set. A row of 72 cells has room for 14: the last would be at 2 + 5 * 13 = 67.
  for (int i = 0; i < n; ++i) PutTown(map, 2 + 5 * i, y, 46, 0xA8, i < customised);
}

void PutWhirlpool(MapModel& map, int x, int y) {
  // Two rows of three cells, the upper with type 0x2C and the lower with 0xAC. The check must
  // count these six cells as one whirlpool.
  for (int dx = 0; dx < 3; ++dx) {
    Put(map, x + dx, y, 0, 28, 0x2C);
    Put(map, x + dx, y + 1, 0, 49, 0xAC);
  }
}

}  // namespace

TEST(MapChecks, GatesAndWhirlpoolsComplainOnlyWhenAlone) {
  for (int gates : {0, 1, 2}) {
    auto map = EmptyMap();
    PutCastles(*map, 4);
    for (int i = 0; i < gates; ++i) Put(*map, 10 + i, 10, 2, 7, 0xA9);
    EXPECT_EQ(Has(SaveProblems(*map), kOneGate), gates == 1) << gates << " gates";
  }
  for (int whirlpools : {0, 1, 2}) {
    auto map = EmptyMap();
    PutCastles(*map, 4);
    for (int i = 0; i < whirlpools; ++i) PutWhirlpool(*map, 10 + 4 * i, 10);
    EXPECT_EQ(Has(SaveProblems(*map), kOneWhirlpool), whirlpools == 1) << whirlpools;
  }
  // A whirlpool at the right edge of the map is still a whirlpool.
  auto map = EmptyMap();
  PutCastles(*map, 4);
  PutWhirlpool(*map, 69, 70);
  EXPECT_TRUE(Has(SaveProblems(*map), kOneWhirlpool));
}

TEST(MapChecks, CastleMessagesFirstMatchOnly) {
  struct Case {
    int castles, castlesSet, townsSet;
    std::string expected;  // empty: no castle message
  } cases[] = {
      {3, 3, 0, kFewCastles},         {0, 0, 1, kFewCastles},
      {4, 2, 0, kSomeCastlesUnset},   {4, 0, 1, kTownsSetCastlesNot},
      {4, 4, 1, ""},                  {4, 0, 0, ""},
  };
  for (const Case& c : cases) {
    auto map = EmptyMap();
    PutCastles(*map, c.castles, 60, c.castlesSet);
    PutTown(*map, 40, 40, 34, 0xA8, c.townsSet > 0);
    std::vector<std::string> problems = SaveProblems(*map);
    for (const std::string* m : {&kFewCastles, &kSomeCastlesUnset, &kTownsSetCastlesNot})
      EXPECT_EQ(Has(problems, *m), *m == c.expected)
          << c.castles << " castles, " << c.castlesSet << " set, towns set " << c.townsSet;
  }
}

TEST(MapChecks, TownTableListsCastlesBeforeTownsInScanOrder) {
  auto map = EmptyMap();
  // Three towns and five castles mixed over the map; the random castle counts as a castle.
  PutTown(*map, 50, 5, 10, 0xA8, false);
  PutTown(*map, 60, 3, 46, 0xA8, false);
  PutTown(*map, 10, 20, 106, 0xC0, false);
  PutTown(*map, 5, 20, 94, 0xA8, false);
  PutTown(*map, 30, 40, 118, 0xC1, false);
  PutTown(*map, 20, 40, 58, 0xA8, false);
  PutTown(*map, 40, 40, 22, 0xA8, false);
  PutTown(*map, 2, 70, 70, 0xA8, false);
  PutTown(*map, 3, 70, 12, 0xA8, false);  // not a gate sprite: neither
  DerivedTables t;
  SaveProblems(*map, &t);
  // The scan goes row by row from the top, so (60, 3) leads, while the town (50, 5) waits behind
  // all castles. The third number is (sprite - 22) / 24 plus 0x80 for these castles and (sprite -
  // 10) / 24 for these towns: 94 gives 0x83 and 106 gives 4.
  const TableEntry expected[] = {
      {60, 3, 0x81}, {5, 20, 0x83}, {30, 40, 0x84}, {40, 40, 0x80}, {2, 70, 0x82},
      {50, 5, 0},    {10, 20, 4},   {20, 40, 2},
  };
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(t.towns[i], expected[i]) << i;
  for (size_t i = std::size(expected); i < t.towns.size(); ++i)
    EXPECT_EQ(t.towns[i], (TableEntry{255, 255, 0})) << i;
}

// The first two places belong to the Dragon city and the lighthouse; mines, sawmills and labs
// follow from place 2 in scan order.
TEST(MapChecks, SpecialTableMinesMarkersAndLimits) {
  auto map = EmptyMap();
  PutCastles(*map, 4);
  Put(*map, 10, 10, 11, 58, 0x96);  // Dragon city, twice
  Put(*map, 12, 11, 11, 58, 0x96);
  Put(*map, 20, 10, 11, 68, 0x97);  // one lighthouse
  Put(*map, 5, 30, 11, 7, 0xA0);    // sawmill: lowerSprite 7
  Put(*map, 30, 30, 11, 17, 0x99);  // mine with a marker on its right
  // The marker is stored in the cell to the right, not in the mine's own cell. With it the mine
  // gets 5; the same mine sprite without a marker gives 1 in the next test.
  Cell& marker = map->CellAt(31, 30);
  marker.flags |= CELL_MARKER;
  marker.markerSprite = 3;
  Put(*map, 71, 31, 11, 43, 0x81);  // lab at the right edge: no cell to its right
  Put(*map, 0, 32, 11, 0, 0xC2);
  DerivedTables t;
  std::vector<std::string> problems = SaveProblems(*map, &t);
  // Of the two Dragon cities the one later in the scan, (12, 11), is stored, and the problem is
  // raised as well.
  EXPECT_EQ(t.specials[0], (TableEntry{12, 11, 22}));
  EXPECT_EQ(t.specials[1], (TableEntry{20, 10, 23}));
  EXPECT_EQ(t.specials[2], (TableEntry{5, 30, 0}));
  EXPECT_EQ(t.specials[3], (TableEntry{30, 30, 5}));
  EXPECT_EQ(t.specials[4], (TableEntry{71, 31, 1}));
  EXPECT_EQ(t.specials[5], (TableEntry{0, 32, 255}));
  EXPECT_EQ(t.specials[6], TableEntry{});
  EXPECT_FALSE(Has(problems, "Более одного маяка на карте"_cp));
  EXPECT_TRUE(Has(problems, "Более одного Драконьего города на карте"_cp));
}

TEST(MapChecks, MoreTownsOrMinesThanTheTablesHoldAreCutWithAProblem) {
  auto map = EmptyMap();
  for (int i = 0; i < 40; ++i) Put(*map, i, 10, 10, 46, 0xA8);
  for (int i = 0; i < 35; ++i) Put(*map, i, 20, 11, 17, 0x99);
  DerivedTables t;
  std::vector<std::string> problems = SaveProblems(*map, &t);
  // The last town place, 35, holds the castle at x = 35. Mines start at place 2, so place 35 holds
  // the one at x = 35 - 2 = 33, the 34th and last one kept.
  EXPECT_EQ(t.towns[35], (TableEntry{35, 10, 0x81}));
  EXPECT_EQ(t.specials[35], (TableEntry{33, 20, 1}));
  EXPECT_TRUE(Has(problems, "Более 36 городов и замков на карте. В карту записаны только первые 36."_cp));
  EXPECT_TRUE(Has(problems,
                  "Более 34 шахт, лесопилок и лабораторий на карте. В карту записаны только первые 34."_cp));
  // Tables that are exactly full raise nothing: 36 and 34 are still allowed.
  auto fits = EmptyMap();
  for (int i = 0; i < 36; ++i) Put(*fits, i, 10, 10, 46, 0xA8);
  for (int i = 0; i < 34; ++i) Put(*fits, i, 20, 11, 17, 0x99);
  EXPECT_TRUE(SaveProblems(*fits).empty());
}

TEST(MapChecks, ArtifactsAndObelisks) {
  struct Case {
    int obelisks;
    // The stored count stays between 1 and 255: no obelisks give 1, and 300 give 255. Passing the
    // limit of 48 raises the problem but does not cut the count, so 49 is stored as it is.
    uint8_t stored;
    bool problem;
  } cases[] = {{0, 1, false}, {2, 2, false}, {48, 48, false}, {49, 49, true}, {300, 255, true}};
  for (const Case& c : cases) {
    auto map = EmptyMap();
    PutCastles(*map, 4);
    for (int i = 0; i < c.obelisks; ++i) Put(*map, i % 72, 10 + i / 72, 1, 15, 0x9B);
    DerivedTables t;
    std::vector<std::string> problems = SaveProblems(*map, &t);
    EXPECT_EQ(t.obeliskCount, c.stored) << c.obelisks;
    char text[120];
    std::snprintf(text, sizeof text, "%d обелисков на карте. Их должно быть не более 48 штук."_cp,
                  c.obelisks);
    EXPECT_EQ(Has(problems, text), c.problem) << c.obelisks;
  }
  auto map = EmptyMap();
  Put(*map, 1, 1, 13, 9, 0xB0);
  Put(*map, 2, 1, 13, 36, 0xB0);
  Put(*map, 3, 1, 13, 37, 0xBD);  // the random artifact is not in the table
  DerivedTables t;
  SaveProblems(*map, &t);
  // The sprite number is the index into the table: a kind found on the map holds 36, a missing one
  // 255.
  for (int i = 0; i < kArtifactKinds; ++i)
    EXPECT_EQ(t.artifacts[i], (i == 9 || i == 36) ? 36 : 255) << i;
}

// Heroes are taken row by row, and one whose identity is already used moves up to the next free
// one. After 35, the last, comes 0, so the hero at (1, 7) ends with 0.
TEST(MapChecks, HeroIdentitiesBecomeUnique) {
  auto map = EmptyMap();
  PutHero(*map, 10, 5, 5);
  PutHero(*map, 3, 6, 5);   // later in scan order: moves on to 6
  PutHero(*map, 0, 7, 35);  // 35 is free
  PutHero(*map, 1, 7, 35);  // taken: wraps round to 0
  // A hero object without a record has no identity to read or change, so the renumbering must pass
  // over it.
  Cell& unrecorded = Put(*map, 2, 7, 12, 33, 0xC7);
  unrecorded.recordIndex = 0;
  PutHero(*map, 3, 7, 200);  // no hero has this identity: left alone
  SaveProblems(*map);
  EXPECT_EQ(HeroIdentity(*map, 10, 5), 5);
  EXPECT_EQ(HeroIdentity(*map, 3, 6), 6);
  EXPECT_EQ(HeroIdentity(*map, 0, 7), 35);
  EXPECT_EQ(HeroIdentity(*map, 1, 7), 0);
  EXPECT_EQ(HeroIdentity(*map, 3, 7), 200);
}

TEST(MapChecks, OnlyTheFirst36HeroObjectsAreRenumbered) {
  auto map = EmptyMap();
  // x = 0 keeps 4, x = 31 gets 35, x = 32 wraps round to 0 and x = 35 gets 3, which uses up all 36
  // identities. For the 37th hero a search for a free one could find nothing, so it has to be left
  // out.
  for (int i = 0; i < 37; ++i) PutHero(*map, i, 30, 4);
  SaveProblems(*map);
  std::vector<bool> seen(kHeroIdentities);
  for (int i = 0; i < 36; ++i) seen[HeroIdentity(*map, i, 30)] = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 36);
  EXPECT_EQ(HeroIdentity(*map, 36, 30), 4);
}

// The row cleared lies two above the town: 20 - 2 = 18. For the town at x = 14 column 12 is
// cleared and 11 is not, so the rectangle starts at x - 2. For y = 1 the row would be -1, outside
// the map.
TEST(MapChecks, RandomTownsClearTheLowerLayerAboveTheirTopRow) {
  auto map = EmptyMap();
  for (int x = 0; x < 72; ++x)
    for (int y = 0; y < 72; ++y) map->CellAt(x, y).ground = 20;
  Put(*map, 12, 18, 1, 5, 0x32, 70);  // above the random town at (14, 20): goes
  Put(*map, 11, 18, 1, 5, 0x32, 71);  // left of the rectangle: stays
  Put(*map, 16, 18, 1, 5, 0x32, 72);  // right of it: stays
  Put(*map, 69, 0, 1, 5, 0x32, 73);   // above a town at the top edge: y below 2, nothing happens
  Put(*map, 70, 18, 1, 5, 0x32, 74);  // cut to the map at the right edge
  PutTown(*map, 14, 20, 106, 0xC0, false);
  PutTown(*map, 71, 1, 118, 0xC1, false);
  PutTown(*map, 71, 20, 118, 0xC1, false);
  SaveProblems(*map);
  EXPECT_EQ(map->CellAt(12, 18).lowerSprite, kNoSprite);
  EXPECT_EQ(map->CellAt(11, 18).lowerSprite, 5);
  EXPECT_EQ(map->CellAt(16, 18).lowerSprite, 5);
  EXPECT_EQ(map->CellAt(69, 0).lowerSprite, 5);
  EXPECT_EQ(map->CellAt(70, 18).lowerSprite, kNoSprite);
}

TEST(MapChecks, ShoreMarksFollowTheWaterTileAndStayPutOnASecondSave) {
  // Shape 1 marks the vertical neighbour, 3 the horizontal one, 4 the diagonal one, and 2 all
  // three. Bit 0 of mirror turns up into down and bit 1 right into left, so shape 2 with mirror 3
  // marks below, left and the corner between them.
  struct Case {
    int shape;  // tile = shape * 4
    uint8_t mirror;
    std::vector<std::pair<int, int>> marked;  // offsets from the water cell
  } cases[] = {
      {0, 0, {}},
      {1, 0, {{0, -1}}},
      {1, 1, {{0, 1}}},
      {2, 0, {{0, -1}, {1, 0}, {1, -1}}},
      {2, 1, {{0, 1}, {1, 0}, {1, 1}}},
      {2, 2, {{0, -1}, {-1, 0}, {-1, -1}}},
      {2, 3, {{0, 1}, {-1, 0}, {-1, 1}}},
      {3, 0, {{1, 0}}},
      {3, 2, {{-1, 0}}},
      {4, 0, {{1, -1}}},
      {4, 3, {{-1, 1}}},
  };
  for (const Case& c : cases) {
    auto map = EmptyMap();
    for (int x = 0; x < 72; ++x)
      for (int y = 0; y < 72; ++y) map->CellAt(x, y).ground = 20;
    Cell& water = map->CellAt(30, 30);
    water.ground = static_cast<uint8_t>(c.shape * 4);
    water.flags = c.mirror;
    // The second save meets the marks of the first. Counting over the whole grid shows that none
    // are added or lost, wherever they might fall.
    for (int save = 0; save < 2; ++save) {
      SaveProblems(*map);
      int marks = 0;
      for (const Cell& cell : map->grid.cells) marks += cell.primaryType == TYPE_SHORE;
      EXPECT_EQ(marks, static_cast<int>(c.marked.size())) << c.shape << "/" << int(c.mirror);
      for (auto [dx, dy] : c.marked)
        EXPECT_EQ(map->CellAt(30 + dx, 30 + dy).primaryType, TYPE_SHORE)
            << c.shape << "/" << int(c.mirror) << " at " << dx << "," << dy;
    }
  }
  // A neighbour that already has a type keeps it, and the map edge is no neighbour.
  auto map = EmptyMap();
  map->CellAt(30, 29).ground = 20;
  Put(*map, 30, 29, 1, 5, 0x32);
  // Tile 4 is shape 1, which marks the cell above. For (30, 30) that cell already has type 0x32,
  // which must not be overwritten; for (0, 0) it would lie at y = -1.
  map->CellAt(30, 30).ground = 4;
  map->CellAt(0, 0).ground = 4;
  SaveProblems(*map);
  EXPECT_EQ(map->CellAt(30, 29).primaryType, 0x32);
  EXPECT_EQ(map->featureCodes[CellIndex(0, 0)], kFeatureCoast);
}

TEST(MapChecks, FeatureCodes) {
  // The code depends on type, group and sprite together, and 255 means none. Type 0x31 gives 19,
  // 13, 5, 7 or 6 depending on the object, and sprite 150 of group 7 gives 14 as type 0x32 but
  // none as 0x01. An object wins over coast, as the buoy shows. Group 0xB1 gives 13 just like
  // group 1, since its high nibble does not count.
  struct Case {
    const char* what;
    int group, sprite;
    uint8_t type;
    uint8_t ground;
    uint8_t code;
  } cases[] = {
      {"nothing", 0, 255, 0, 20, 255},          {"coast", 0, 255, 0, 7, 20},
      {"buoy on coast", 0, 7, 0x83, 7, 0},      {"shipwreck", 0, 14, 0x23, 0, 1},
      {"whirlpool", 0, 28, 0x2C, 0, 2},         {"large shrine gate", 1, 23, 0xA1, 20, 3},
      {"large shrine side", 1, 21, 0x21, 20, 255}, {"gate", 2, 7, 0xA9, 20, 4},
      {"lab", 11, 44, 0x01, 20, 8},             {"lab other sprite", 11, 25, 0x01, 20, 255},
      {"mill wheel", 7, 70, 0x18, 20, 9},       {"mill top", 7, 33, 0x18, 20, 14},
      {"mill other", 7, 77, 0x18, 20, 255},     {"fire", 7, 42, 0x88, 20, 10},
      {"windmill", 7, 91, 0x2D, 20, 11},        {"fountain", 7, 49, 0x89, 20, 12},
      {"mine gate", 11, 17, 0x99, 20, 15},      {"mine side", 11, 18, 0x19, 20, 255},
      {"sawmill", 11, 7, 0xA0, 20, 16},         {"sawmill no lower", 0, 255, 0x20, 20, 255},
      {"cave", 3, 9, 0x85, 60, 17},             {"small shrine", 1, 17, 0xA2, 20, 18},
      {"rock", 0, 72, 0x31, 0, 19},             {"lake", 1, 52, 0x31, 20, 13},
      {"vent", 4, 39, 0x31, 80, 5},             {"lava lake", 4, 24, 0x31, 80, 7},
      {"lava pool", 4, 17, 0x31, 80, 6},        {"stream", 7, 150, 0x32, 20, 14},
      {"lab on a stream sprite", 7, 150, 0x01, 20, 255},
      {"mine marker nibble", 0xB1, 52, 0x31, 20, 13},
  };
  for (const Case& c : cases) {
    auto map = EmptyMap();
    for (int x = 0; x < 72; ++x)
      for (int y = 0; y < 72; ++y) map->CellAt(x, y).ground = 20;
    Put(*map, 40, 40, c.group, c.sprite, c.type).ground = c.ground;
    SaveProblems(*map);
    EXPECT_EQ(map->featureCodes[CellIndex(40, 40)], c.code) << c.what;
  }
}

TEST(MapChecks, MountainTypesAreRepairedOrReportedAsCorrupt) {
  auto map = EmptyMap();
  // Four castles keep the castle message out, so the two reports below are the whole list.
  PutCastles(*map, 4);
  // 0xB4 still holds the missing type: its low seven bits, 0x34, move to primaryType and 0x80
  // stays behind. 0x00 and 0x80 have no low bits to recover a type from, so those cells are
  // reported, x = 3 before x = 5 as the scan meets them.
  for (auto [x, y, secondary] : {std::tuple{12, 7, 0xB4}, std::tuple{5, 9, 0x00}, std::tuple{3, 9, 0x80}}) {
    Cell& c = map->CellAt(x, y);
    c.ground = 20;
    c.upperGroup = 8;
    c.upperSprite = 3;
    c.secondaryType = static_cast<uint8_t>(secondary);
  }
  std::vector<std::string> problems = SaveProblems(*map);
  EXPECT_EQ(map->CellAt(12, 7).primaryType, 0x34);
  EXPECT_EQ(map->CellAt(12, 7).secondaryType, 0x80);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0],
            "Data corrupt at    X:3   Y:9.  Try clearing the affected area and relaying anything you "
            "have there.");
  EXPECT_EQ(problems[1],
            "Data corrupt at    X:5   Y:9.  Try clearing the affected area and relaying anything you "
            "have there.");
}

// The map gives one cause for each of the seven problems: a lone gate, a lone whirlpool, a cell
// without a type, no castles, two lighthouses, two Dragon cities and 49 obelisks. A check moved
// within the save would change the indexes below.
TEST(MapChecks, ProblemsComeInSaveOrder) {
  auto map = EmptyMap();
  Put(*map, 1, 1, 2, 7, 0xA9);
  PutWhirlpool(*map, 10, 10);
  Cell& tree = map->CellAt(20, 20);
  tree.ground = 20;
  tree.upperGroup = 9;
  for (int i = 0; i < 2; ++i) Put(*map, 30 + i, 30, 11, 68, 0x97);
  for (int i = 0; i < 2; ++i) Put(*map, 40 + i, 30, 11, 58, 0x96);
  for (int i = 0; i < 49; ++i) Put(*map, i, 50, 1, 15, 0x9B);
  std::vector<std::string> problems = SaveProblems(*map);
  ASSERT_EQ(problems.size(), 7u);
  EXPECT_EQ(problems[0], kOneGate);
  EXPECT_EQ(problems[1], kOneWhirlpool);
  EXPECT_EQ(problems[2].rfind("Data corrupt at    X:20   Y:20.", 0), 0u);
  EXPECT_EQ(problems[3], kFewCastles);
  EXPECT_EQ(problems[4], std::string("Более одного маяка на карте"_cp));
  EXPECT_EQ(problems[5], std::string("Более одного Драконьего города на карте"_cp));
  EXPECT_EQ(problems[6].rfind("49 "_cp, 0), 0u);
}

TEST(MapProblems, ListHoldsAHundredAndShowingStopsAtTheFirstNo) {
  MapProblems problems;
  // Add drops what comes after the hundredth text, so "99" stays the last one.
  for (int i = 0; i < 120; ++i) problems.Add(std::to_string(i).c_str());
  ASSERT_EQ(problems.Texts().size(), static_cast<size_t>(kMaxProblems));
  EXPECT_EQ(problems.Texts().back(), "99");

  problems.Clear();
  for (const char* p : {"one", "two", "three"}) problems.Add(p);
  {
    BoxRecorder boxes;
    // Yes leads on to "two"; no ends the showing there, so "three" never appears.
    boxes.answers = {kIdYes, kIdNo};
    ShowProblems(problems);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0], "one\n\nПоказать следующую ошибку?"_cp);
    EXPECT_EQ(boxes.texts[1], "two\n\nПоказать следующую ошибку?"_cp);
  }
  {
    BoxRecorder boxes;
    boxes.answers = {kIdNo};
    ShowProblems(problems);
    EXPECT_EQ(boxes.texts.size(), 1u);
  }
  problems.Clear();
  BoxRecorder boxes;
  ShowProblems(problems);
  EXPECT_TRUE(boxes.texts.empty());
}
