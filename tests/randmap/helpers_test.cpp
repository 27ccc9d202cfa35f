// The generator's shared helpers: density scaling, castle counting, records found by name.
#include "core/text.h"
#include "randmap_fixture.h"

namespace {

TEST(ScaleByDensity, FirstGrowsWithTheSquareThenHalvesKeepsOrDoubles) {
  struct Case {
    int n, density, expected;
  } cases[] = {
      {0, 0, 0},    {0, 50, 0},   {0, 100, 0},   // nothing stays nothing
      {10, 50, 6},  {10, 0, 3},   {10, 100, 12},  // 10 * 60 / 100 = 6 first
      {10, 25, 4},  {10, 75, 9},  {10, 49, 5},    // 99 * 6 / 100 = 5 (integer division)
      {129, 50, 230}, {1, 50, 0}, {100, 100, 300},
  };
  for (const Case& c : cases) {
    int n = c.n;
    randmap::ScaleByDensity(n, c.density);
    EXPECT_EQ(n, c.expected) << "n " << c.n << " density " << c.density;
  }
}

class Helpers : public RandmapTest {};

TEST_F(Helpers, CountCastlesCountsRandomCastlesAndCastleTownsByTheirEntranceOnly) {
  Fill(TERRAIN_GRASS);
  const ObjectRecord* castle = randmap::LastRecordNamed("xcast");
  ASSERT_NE(castle, nullptr);
  EXPECT_EQ(randmap::CountCastles(*map), 0);
  ASSERT_EQ(PlaceObject(*map, *castle, 10, 10), PlaceResult::kPlaced);
  ASSERT_EQ(PlaceObject(*map, *castle, 30, 10), PlaceResult::kPlaced);
  EXPECT_EQ(randmap::CountCastles(*map), 2);

  // Catalogue castles show one of four entrance sprites; a town entrance with any other is a town.
  for (uint8_t sprite : {22, 46, 70, 94}) {
    Cell& entrance = map->CellAt(60, sprite % 60);
    entrance.primaryType = 0xA8;
    entrance.lowerSprite = sprite;
  }
  map->CellAt(61, 0).primaryType = 0xA8;
  map->CellAt(61, 0).lowerSprite = 23;
  EXPECT_EQ(randmap::CountCastles(*map), 6);
}

TEST_F(Helpers, RecordsAreFoundByTheirWholeNameWithoutRegardToCase) {
  const ObjectRecord* town = randmap::LastRecordNamed("XTOWN");
  ASSERT_NE(town, nullptr);
  EXPECT_EQ(town->Name(), "xtown");
  EXPECT_EQ(randmap::LastRecordNamed("xtow"), nullptr);       // no prefix matches
  EXPECT_EQ(randmap::LastRecordNamed("xtownxxxx"), nullptr);  // longer than a name
  EXPECT_NE(randmap::LastRecordNamed("mon-31"), nullptr);
}

TEST(TerrainNames, OnePerClassInTheProgressTexts) {
  EXPECT_STREQ(randmap::TerrainName(0), "Вода"_cp);
  EXPECT_STREQ(randmap::TerrainName(6), "Земля"_cp);
  EXPECT_STREQ(randmap::TerrainName(7), "");
}

}  // namespace
