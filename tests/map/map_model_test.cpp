// The map model: start state, categories, clearing and removing objects, records, new-map naming.
#include <gtest/gtest.h>

#include "core/text.h"
#include "editor/map_io.h"
#include "editor/settings.h"
#include "map_fixture.h"
#include "model/map_model.h"

using namespace maptest;

// Each test builds a map in memory, makes one change through the model's functions and then reads
// the cells, serials, records or info block directly. Tests on removal share a fixture whose map
// holds one six-piece object, rebuilt before each test, so they can count the pieces left. The
// test of new-map info also changes the process-wide settings, so it has to put them back before
// it ends.
TEST(MapModel, ClearedMapIsPlainWaterWithoutObjectsSerialsOrRecords) {
  auto map = std::make_unique<MapModel>();
  map->CellAt(5, 5).primaryType = 0x28;
  map->SerialsAt(5, 5) = {7, 8};
  ClearRegion(*map, ProcessRandom(), 0, 0, kMapWidth, kMapHeight);
  for (int i = 0; i < kCellCount; ++i) {
    const Cell& c = map->grid.cells[i];
    // Clearing picks the ground at random from tiles 0 to 3, so only the range can be checked.
    EXPECT_LE(c.ground, 3);
    Cell expected;
    // Copying the random ground into a default cell lets one comparison cover the other fields.
    expected.ground = c.ground;
    EXPECT_EQ(c, expected);
    EXPECT_EQ(map->grid.serials[i], CellSerials{});
  }
  // An empty table counts 1 because slot 0 is never handed out; index 0 means no record.
  EXPECT_EQ(map->recordCount, 1u);
}

TEST(MapModel, CellsAreStoredColumnAfterColumn) {
  MapModel map;
  // The index is x * 72 + y, so (1, 0) lands at 72, right after (0, 71), the last cell of the
  // first column.
  map.CellAt(1, 0).ground = 42;
  map.CellAt(0, 71).ground = 41;
  EXPECT_EQ(map.grid.cells[72].ground, 42);
  EXPECT_EQ(map.grid.cells[71].ground, 41);
}

TEST(MapModel, ObjectCategoryByGroupSpriteAndTerrain) {
  auto map = EmptyMap();
  map->CellAt(3, 4).ground = 4 * 20 + 2;  // lava
  // Sprites within groups 7 and 11 divide between treasure and the terrain below: in group 11,
  // sprite 61 is treasure but 60 counts under lava. Groups 14 and 15 give 0, which no category
  // mask can match.
  struct Case {
    int group, sprite;
    uint16_t category;
  } cases[] = {
      {11, 61, CATEGORY_TREASURE}, {11, 67, CATEGORY_TREASURE}, {11, 84, CATEGORY_TREASURE},
      {7, 3, CATEGORY_TREASURE},   {7, 4, CATEGORY_TREASURE},   {7, 42, CATEGORY_TREASURE},
      {7, 0, 1 << TERRAIN_LAVA},   {11, 60, 1 << TERRAIN_LAVA}, {8, 3, 1 << TERRAIN_LAVA},
      {0, 255, 1 << TERRAIN_LAVA}, {10, 22, CATEGORY_TOWNS},    {12, 5, CATEGORY_MONSTERS},
      {13, 9, CATEGORY_ARTIFACTS}, {14, 0, 0},                  {15, 61, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ObjectCategory(*map, c.group, c.sprite, 3, 4), c.category)
        << "group " << c.group << " sprite " << c.sprite;
}

TEST(MapModel, TerrainOfTiles) {
  EXPECT_EQ(TerrainOf(0), TERRAIN_WATER);
  EXPECT_EQ(TerrainOf(19), TERRAIN_WATER);
  EXPECT_EQ(TerrainOf(20), TERRAIN_GRASS);
  // Each terrain owns 20 tiles, so 139 / 20 = 6 makes this the last dirt tile.
  EXPECT_EQ(TerrainOf(139), TERRAIN_DIRT);
}

class RemoveObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map = EmptyMap();
    for (int x = 10; x < 14; ++x)
      for (int y = 10; y < 14; ++y) map->CellAt(x, y).ground = 20;  // grass
    // A 3 by 2 object with serial 9: lower layer on the bottom row, upper on the top row.
    for (int dx = 0; dx < 3; ++dx) {
      Put(*map, 10 + dx, 12, 1, 40 + dx, 0x31, 9).flags |= CELL_LOWER_ANIMATED;
      Cell& top = map->CellAt(10 + dx, 11);
      top.upperGroup = 1;
      top.upperSprite = static_cast<uint8_t>(50 + dx);
      top.primaryType = 0x31;
      top.flags |= CELL_UPPER_ANIMATED;
      map->SerialsAt(10 + dx, 11).upperSerial = 9;
    }
  }
  // Counts lower pieces on row 12 and upper pieces on row 11: 6 means untouched, 0 means fully
  // removed.
  int ObjectCells() const {
    int n = 0;
    for (int dx = 0; dx < 3; ++dx) {
      n += map->CellAt(10 + dx, 12).lowerSprite != kNoSprite;
      n += map->CellAt(10 + dx, 11).upperSprite != kNoSprite;
    }
    return n;
  }
  std::unique_ptr<MapModel> map;
};

TEST_F(RemoveObjectsTest, CurrentFormatRemovesTheWholeObjectFromOneCell) {
  // Only the object's bottom right cell is in the region. The shared serial 9 leads to the other
  // five pieces, the upper ones included, although the last argument asks for the lower layer
  // alone.
  RemoveObjects(*map, 12, 12, 1, 1, 1 << TERRAIN_GRASS, false);
  EXPECT_EQ(ObjectCells(), 0);
  for (int dx = 0; dx < 3; ++dx) {
    const Cell& bottom = map->CellAt(10 + dx, 12);
    const Cell& top = map->CellAt(10 + dx, 11);
    EXPECT_EQ(bottom.primaryType, 0);
    EXPECT_EQ(bottom.flags, 0);
    EXPECT_EQ(top.primaryType, 0);
    EXPECT_EQ(top.flags, 0);
    EXPECT_EQ(map->SerialsAt(10 + dx, 12), CellSerials{});
    EXPECT_EQ(map->SerialsAt(10 + dx, 11), CellSerials{});
  }
}

TEST_F(RemoveObjectsTest, OldFormatEmptiesOnlyTheMatchingCellAndKeepsMirroring) {
  // With flag 0 serials do not tie the pieces together, so one of six goes and five stay.
  map->formatFlag = 0;
  // The mirror bits must outlive the object, while 0x40 and the animation bit set in SetUp must be
  // cleared with it.
  map->CellAt(12, 12).flags |= CELL_MIRROR_V | CELL_MIRROR_H | 0x40;
  RemoveObjects(*map, 12, 12, 1, 1, 1 << TERRAIN_GRASS, false);
  EXPECT_EQ(ObjectCells(), 5);
  const Cell& c = map->CellAt(12, 12);
  EXPECT_EQ(c.lowerSprite, kNoSprite);
  EXPECT_EQ(c.primaryType, 0);
  EXPECT_EQ(c.flags, CELL_MIRROR_V | CELL_MIRROR_H);
}

TEST_F(RemoveObjectsTest, CategoriesThatDoNotMatchLeaveTheObject) {
  // The region covers the whole object, so the missing grass bit alone keeps it in place.
  RemoveObjects(*map, 10, 10, 4, 4, CATEGORY_ALL & ~(1 << TERRAIN_GRASS), true);
  EXPECT_EQ(ObjectCells(), 6);
}

TEST_F(RemoveObjectsTest, TreasureBitTakesAChestButNotASign) {
  // Column 13 lies beside the object, so neither extra piece overwrites any of the six.
  Put(*map, 13, 13, 7, 3, 0x86, 20);  // chest
  Put(*map, 13, 10, 7, 0, 0x82, 21);  // sign, counted under grass
  RemoveObjects(*map, 10, 10, 4, 4, CATEGORY_TREASURE, false);
  EXPECT_EQ(map->CellAt(13, 13).lowerSprite, kNoSprite);
  // Sprite 0 is a real picture; an empty layer holds kNoSprite instead.
  EXPECT_EQ(map->CellAt(13, 10).lowerSprite, 0);
  EXPECT_EQ(ObjectCells(), 6);
}

TEST_F(RemoveObjectsTest, SecondObjectTypeBecomesTheCellsType) {
  Cell& c = map->CellAt(11, 12);
  // The mark bit has to be stripped when the second type moves up, leaving plain 0x34 as the
  // primary type.
  c.secondaryType = kMarkBit | 0x34;
  c.recordIndex = 3;
  c.markerSprite = 4;
  RemoveObjects(*map, 11, 12, 1, 1, CATEGORY_ALL, false);
  EXPECT_EQ(c.primaryType, 0x34);
  EXPECT_EQ(c.secondaryType, 0);
  EXPECT_EQ(c.recordIndex, 0);
  EXPECT_EQ(c.markerSprite, 0);
}

TEST_F(RemoveObjectsTest, UpperLayerOnlyWithBothLayers) {
  // The upper row matches through its own layer when both layers are asked for.
  RemoveObjects(*map, 10, 11, 1, 1, 1 << TERRAIN_GRASS, false);
  EXPECT_EQ(ObjectCells(), 6);  // the lower layer there is empty and has no serial
  // Now the upper sprite matches, and its serial takes the lower row along too.
  RemoveObjects(*map, 10, 11, 1, 1, 1 << TERRAIN_GRASS, true);
  EXPECT_EQ(ObjectCells(), 0);
}

TEST(MapModel, SnapshotCopiesAndUndoSwaps) {
  auto map = EmptyMap();
  map->CellAt(1, 1).ground = 30;
  map->SerialsAt(1, 1).lowerSerial = 5;
  TakeSnapshot(*map);
  map->CellAt(1, 1).ground = 60;
  // The swap puts the edited map into the snapshot, so a second swap works as redo: ground goes
  // 60, 30, 60.
  SwapSnapshot(*map);
  EXPECT_EQ(map->CellAt(1, 1).ground, 30);
  EXPECT_EQ(map->SerialsAt(1, 1).lowerSerial, 5);
  SwapSnapshot(*map);
  EXPECT_EQ(map->CellAt(1, 1).ground, 60);
}

// The model refuses without a word; placement refuses such objects beforehand with the message
// (the placement suite checks its text).
TEST(MapModel, RecordTableRefusesBeyondItsSlots) {
  BoxRecorder boxes;
  auto map = EmptyMap();
  // Slots are handed out in order from 1, and the returned value is the slot's index.
  for (int i = 1; i < kRecordSlots; ++i) ASSERT_EQ(AddRecord(*map, std::vector<uint8_t>(70)), i);
  EXPECT_TRUE(RecordTableFull(*map));
  // The refused record has 75 bytes rather than 70, so the size check below would reveal an
  // overwritten last slot.
  EXPECT_EQ(AddRecord(*map, std::vector<uint8_t>(75)), 0);
  EXPECT_EQ(map->recordCount, static_cast<uint32_t>(kRecordSlots));
  EXPECT_EQ(map->records[kRecordSlots - 1].size(), 70u);
  EXPECT_TRUE(boxes.texts.empty());
  ClearRecords(*map);
  EXPECT_EQ(map->recordCount, 1u);
  EXPECT_TRUE(map->records[1].empty());
}

TEST(MapModel, FourLetterNames) {
  // The last three letters count in base 26 and the first moves on from V every 17576. For 64990
  // that is 3 steps to Y, leaving 12262 = 18 * 676 + 3 * 26 + 16, or SDQ. After Z, the fifth
  // letter, it returns to V.
  struct Case {
    int n;
    const char* name;
  } cases[] = {{0, "VAAA"}, {27, "VABB"}, {17576, "WAAA"}, {64990, "YSDQ"}, {5 * 17576, "VAAA"}};
  for (const Case& c : cases) EXPECT_EQ(FourLetterName(c.n), c.name) << c.n;
}

TEST(MapModel, ResetMapInfoCountsNewMapsAndWrapsTheCounter) {
  TempWorkingDir tmp;
  // A full copy, written back at the end. EXPECT failures do not leave the test, so the restore is
  // still reached.
  Settings saved = GetSettings();
  GetSettings().firstMapOffset = 64990;
  GetSettings().currentMapOffset = 10;
  auto map = EmptyMap();
  AddRecord(*map, std::vector<uint8_t>(70));
  map->formatFlag = 0;
  map->info.difficulty = 3;
  map->info.sizeClass = 0;
  // A marker byte that shows whether the reset keeps the reserved area.
  map->info.reserved1[0] = 0x5A;

  ResetMapInfo(*map, false);
  // The counter goes back to 0 instead of on to 11, and the file name is then built from 64990 +
  // 0.
  EXPECT_EQ(GetSettings().currentMapOffset, 0);
  EXPECT_EQ(MapName(map->info), std::string("Нет имени 0"_cp));
  EXPECT_EQ(std::string(map->fileName), FourLetterName(64990) + "1234.MAP");
  EXPECT_EQ(map->info.difficulty, 1);
  EXPECT_EQ(map->info.sizeClass, 1);
  EXPECT_EQ(map->formatFlag, 1);
  EXPECT_EQ(map->recordCount, 1u);
  EXPECT_EQ(map->info.reserved1[0], 0x5A);  // carried through
  for (const auto& copy : map->info.descriptions) EXPECT_STREQ(copy, "Нет описания"_cp);

  GetSettings().firstMapOffset = 100;
  GetSettings().currentMapOffset = 1233;
  ResetMapInfo(*map, true);
  EXPECT_EQ(GetSettings().currentMapOffset, 1234);
  // The title takes only the last three digits of 1234, while the file name uses the full sum 100
  // + 1234 = 1334, which gives VBZI.
  for (const auto& copy : map->info.names) EXPECT_STREQ(copy, "Случайная 234"_cp);
  EXPECT_EQ(std::string(map->fileName), FourLetterName(1334) + "1234.MAP");
  GetSettings() = saved;
}

TEST(MapModel, LongTextsAreCutToTheirFields) {
  MapInfo info;
  // Both inputs exceed their fields, so the setters must cut them: 40 letters to 14 and 300 to
  // 120.
  SetMapName(info, std::string(40, 'n'));
  SetMapDescription(info, std::string(300, 'd'));
  EXPECT_EQ(MapName(info), std::string(14, 'n'));
  EXPECT_EQ(MapDescription(info), std::string(120, 'd'));
}
