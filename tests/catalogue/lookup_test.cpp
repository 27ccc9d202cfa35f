// Finding records by name and prefix, their derived size and where they may stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue/catalogue.h"

// Padding and case don't count, so "Mon-28" and "mon-28  " both give 140. Anything else beyond the
// name does: "windmill2" and "mon-28 x" fail though their beginnings match, and an empty name
// finds nothing.
TEST(CatalogueLookup, FindsTheFirstRecordByPaddedNameWithoutRegardToCase) {
  struct Case { const char* name; int index; };
  const Case cases[] = {
      {"mon-28  ", 140}, {"xtown   ", 62}, {"xcast   ", 61}, {"stgate  ", 219},
      {"dtgate  ", 252}, {"xtgate  ", 292}, {"neutmtn0", 0},  {"atmn-02 ", 24},
      {"town_00 ", 53},  {"alch-00 ", 63},  {"rovr-02 ", 98}, {"mon-00  ", 112},
      {"art-04  ", 146}, {"xart    ", 179}, {"buoy    ", 180}, {"windmill", 294},
      {"XTOWN   ", 62},  {"Mon-28", 140},   {"bsign   ", 186},  // the first of four signposts
      {"lake-00 ", 196}, {"stream-8", 290},
      {"", -1}, {"mon-34  ", -1}, {"art-00  ", -1}, {"windmill2", -1}, {"mon-28 x", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FindObject(c.name), c.index) << '"' << c.name << '"';
  EXPECT_EQ(FindObjectRecord("nothing "), nullptr);
  // The pointer must be the table's own entry, not a copy with equal contents.
  EXPECT_EQ(FindObjectRecord("xtown   "), &CatalogueRecord(62));
}

// The one space between the joined names comes from the lambda, so these strings also show that
// Name() leaves the padding off.
TEST(CatalogueLookup, PrefixSearchKeepsTableOrder) {
  auto names = [](const char* prefix) {
    std::string s;
    for (int i : FindObjectsByPrefix(prefix)) s += std::string(CatalogueRecord(i).Name()) + " ";
    return s;
  };
  EXPECT_EQ(names("rovr-"), "rovr-02 rovr-03 rovr-04 rovr-05 rovr-06 ");
  EXPECT_EQ(names("ALCH-0"), "alch-00 alch-01 alch-02 ");
  EXPECT_EQ(names("mine-0"), "mine-00 mine-01 mine-02 mine-03 mine-04 ");
  EXPECT_EQ(names("obelisk"), "obelisk1 obelisk2 obelisk3 obelisk4 obelisk5 obelisk6 ");
  EXPECT_EQ(FindObjectsByPrefix("nmine").size(), 25u);
  EXPECT_EQ(FindObjectsByPrefix("nmine").front(), 73);
  EXPECT_EQ(FindObjectsByPrefix("").size(), 295u);
  EXPECT_TRUE(FindObjectsByPrefix("zzz").empty());
  // "stream-0" is itself a full eight-character name; cutting the longer prefix to that length
  // would wrongly find it.
  EXPECT_TRUE(FindObjectsByPrefix("stream-0 and more").empty());
}

// Record 98 + k draws sprite k, so the order of the markers in the table matters as well as their
// number.
TEST(CatalogueLookup, MarkerPiecesInTableOrder) {
  std::vector<int> markers;
  for (int i = 0; i < kCatalogueSize; ++i)
    if (CatalogueRecord(i).attachFlags & kAttachIsMarker) markers.push_back(i);
  ASSERT_EQ(markers, (std::vector<int>{98, 99, 100, 101, 102}));
  EXPECT_EQ(CatalogueRecord(98).sprites[0], 0);
}

// Sizes are counted from column 0 even where that column is empty: bigkeep occupies columns 1 to 3
// and is still 4 wide.
TEST(CatalogueLookup, DerivedSize) {
  struct Case { const char* name; int width, height; };
  const Case cases[] = {
      {"town_00 ", 4, 3}, {"bigkeep ", 4, 4}, {"stream-7", 3, 3}, {"mon-05  ", 1, 1},
      {"neutmtn0", 3, 3}, {"neutmtn1", 3, 2}, {"neutmtn2", 3, 3}, {"neutmtn3", 3, 2},
      {"lake-00 ", 5, 2}, {"mill    ", 3, 3}, {"litehous", 3, 2}, {"rock-00 ", 3, 2},
  };
  for (const Case& c : cases) {
    const ObjectRecord* r = FindObjectRecord(c.name);
    ASSERT_NE(r, nullptr) << c.name;
    EXPECT_EQ(ObjectWidth(*r), c.width) << c.name;
    EXPECT_EQ(ObjectHeight(*r), c.height) << c.name;
  }
  // The swamp lake claims 14 cells: the whole block but its top-right corner.
  const ObjectRecord& swampLake = CatalogueRecord(225);
  EXPECT_EQ(swampLake.occupiedMask, 0x3FFF);
  EXPECT_FALSE(swampLake.Draws(14));
  EXPECT_EQ(ObjectWidth(swampLake), 5);
  EXPECT_EQ(ObjectHeight(swampLake), 3);
  for (int i = 0; i < kCatalogueSize; ++i) EXPECT_GE(ObjectWidth(CatalogueRecord(i)), 1) << i;
}

// Cells 0 to 14 fill a block five wide, so cell 7 is column 2 of the second row: 7 % 5 = 2, 7 / 5
// = 1, and up is negative. Cell 15 breaks the rule: it stands alone above the middle column, not
// at column 0.
TEST(CatalogueLookup, FootprintCellsGrowRightAndUp) {
  EXPECT_EQ(FootprintCellOffset(0).dx, 0);
  EXPECT_EQ(FootprintCellOffset(0).dy, 0);
  EXPECT_EQ(FootprintCellOffset(7).dx, 2);
  EXPECT_EQ(FootprintCellOffset(7).dy, -1);
  EXPECT_EQ(FootprintCellOffset(14).dx, 4);
  EXPECT_EQ(FootprintCellOffset(14).dy, -2);
  EXPECT_EQ(FootprintCellOffset(15).dx, 2);
  EXPECT_EQ(FootprintCellOffset(15).dy, -3);
}

// Terrain t is bit t of the mask: neutmtn0 has 0xFE, which lacks bit 0. Numbers outside the eight
// bits are refused.
TEST(CatalogueLookup, TerrainMasks) {
  const ObjectRecord& neutral = *FindObjectRecord("neutmtn0");
  EXPECT_FALSE(neutral.AllowsTerrain(0));
  for (int t = 1; t <= 6; ++t) EXPECT_TRUE(neutral.AllowsTerrain(t)) << t;
  for (const char* name : {"stream-7", "stream-8"})
    for (int t = 0; t <= 6; ++t) EXPECT_TRUE(FindObjectRecord(name)->AllowsTerrain(t)) << name << t;
  EXPECT_FALSE(FindObjectRecord("stream-6")->AllowsTerrain(0));
  EXPECT_FALSE(neutral.AllowsTerrain(-1));
  EXPECT_FALSE(neutral.AllowsTerrain(8));
}

// The first argument runs over the record groups 0 to 13, the second picks the 32 or 16 variant;
// outside either range there is no name.
TEST(CatalogueLookup, SpriteSetNames) {
  EXPECT_STREQ(SpriteSetName(0, 0), "obj32-00.icn");
  EXPECT_STREQ(SpriteSetName(7, 1), "obj16-07.icn");
  EXPECT_STREQ(SpriteSetName(8, 0), "mtn32.icn");
  EXPECT_STREQ(SpriteSetName(13, 1), "art16.icn");
  EXPECT_EQ(SpriteSetName(14, 0), nullptr);
  EXPECT_EQ(SpriteSetName(-1, 0), nullptr);
  EXPECT_EQ(SpriteSetName(3, 2), nullptr);
}
